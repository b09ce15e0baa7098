// The runner of web-access scripts: they fetch pages through named HTTP sessions, walk
// a page's items (frames, forms, tables, rows, cells, links, images, inputs, lists)
// with its marker, copy texts and values into variables, fill in and submit forms,
// and hand results back through variables or CALLBACK. The page model and the session
// (cookies, forms, requests) are reached through the two interfaces below, which the
// HTML page and HTTP session classes implement; a factory installed by the program
// makes them. Without a factory every download fails (ONERROR applies).
#pragma once

#include "script/CPScriptRunner.h"

#include <memory>
#include <string>
#include <vector>

class CPWebAccessView;

// Item kinds of a page, as TARGET names them (9 is never produced).
enum CPWebAccessItemKind : int16_t {
    kCPWebItemPage = 1, kCPWebItemFrameSet, kCPWebItemFrame, kCPWebItemForm, kCPWebItemTable,
    kCPWebItemTableHeader, kCPWebItemTableRow, kCPWebItemTableData, kCPWebItemNone, kCPWebItemLink,
    kCPWebItemImage, kCPWebItemInput, kCPWebItemSelect, kCPWebItemOption,
};
// Where a search for an item looks from the marker: the rest of the page, the marker
// item's level, its direct children, anything inside it.
enum CPWebAccessScope : int16_t { kCPWebScopePage = 0, kCPWebScopeSame = 1, kCPWebScopeSub = 2, kCPWebScopeAllSub = 3 };
// How an item's text is compared, ignoring case and diacritics.
enum CPWebAccessTest : int16_t { kCPWebTestEqual = 1, kCPWebTestNotEqual = 2, kCPWebTestBeginsWith = 3, kCPWebTestContains = 4 };

// A downloaded page tokenized into numbered items, with a marker on its current item.
class CPWebAccessPage {
public:
    virtual ~CPWebAccessPage() = default;
    virtual void Parse() = 0;
    virtual int32_t GetMarker() = 0;
    virtual void SetMarker(int32_t marker) = 0;
    // Moves the marker to the count-th next item of the kind within the scope.
    virtual bool SetMarker(int16_t kind, int32_t count, int16_t scope) = 0;
    // Moves the marker to the next item of the kind whose name attribute (byName) or
    // value (a cell's value being its text) passes the test; false leaves the marker.
    virtual bool SetMarker(int16_t kind, int16_t test, const unsigned char* text, bool byName, int16_t scope) = 0;
    // The item's kind (0 for no such item) and value: valueType 0 a link's address, an
    // image's source, an input's or option's value; 1 a link's onclick text.
    virtual int16_t GetItemKind(int32_t item) = 0;
    virtual std::string GetItemValue(int32_t item, int16_t valueType) = 0;
    // The page's text from the item up to until (0: the next item; past the last: the
    // end of the page), with or without its markup.
    virtual std::string GetText(int32_t item, int32_t until, bool withMarkup) = 0;
    // The response's properties, its raw content and the item list, for the log.
    virtual void SaveProperties(CPStream& stream) = 0;
    virtual void SaveContent(CPStream& stream) = 0;
    virtual void SaveItems(CPStream& stream) = 0;
    virtual bool IsTheSamePage(CPWebAccessPage& other) = 0;
};

// A form field as a session holds it; type 2 is a password.
struct CPWebAccessInput {
    std::string name;
    std::string value;
    int16_t type = 0;
};

// The cookies every session of one runner shares.
class CPWebAccessCookies {
public:
    virtual ~CPWebAccessCookies() = default;
};

// An HTTP session with its prepared request (a form, a link or a frame of a page).
class CPWebAccessSession {
public:
    virtual ~CPWebAccessSession() = default;
    virtual void SetCookies(CPWebAccessCookies* cookies) = 0;
    // The prepared request, or the address; the answer fills the page. CPException on
    // failure.
    virtual void Get(CPWebAccessPage& page) = 0;
    virtual void Post(CPWebAccessPage& page) = 0;
    virtual void Get(const std::string& url, CPWebAccessPage& page) = 0;
    virtual void Post(const std::string& url, CPWebAccessPage& page) = 0;
    // The texts of the last request; the body shows password fields masked.
    virtual std::string GetRequestUrl() = 0;
    virtual std::string GetRequestHeader() = 0;
    virtual std::string GetRequestBody() = 0;
    virtual void SetFormValue(const std::string& name, const std::string& value) = 0;
    virtual bool GetFormValue(const std::string& name, std::string& value) = 0;
    virtual void SetFormClicPos(int32_t x, int32_t y) = 0;
    virtual std::vector<CPWebAccessInput> GetFormValues() = 0;
    virtual void AddFormValues(const std::vector<CPWebAccessInput>& inputs) = 0;
};

class CPWebAccessFactory {
public:
    virtual ~CPWebAccessFactory() = default;
    virtual std::unique_ptr<CPWebAccessPage> NewPage() = 0;
    virtual std::unique_ptr<CPWebAccessSession> NewSession() = 0;
    // A session whose prepared request is the form, link or frame at that item.
    virtual std::unique_ptr<CPWebAccessSession> NewSession(CPWebAccessPage& page, int32_t item) = 0;
    virtual std::unique_ptr<CPWebAccessCookies> NewCookies() = 0;
};
// Installs the factory (not owned); null removes it.
void CPSetWebAccessFactory(CPWebAccessFactory* factory);
CPWebAccessFactory* CPGetWebAccessFactory();

class CPWebAccess : public CPSimpleScriptRunner {
public:
    CPWebAccess(CPCommandHandler* handler, const CPFileContainer& container);
    ~CPWebAccess() override;

    // "_DATE", "_JOUR", "_MOIS" and "_ANNEE" of today under id 0.
    virtual void SetStandardVar();
    virtual void SetWebView(CPWebAccessView* view) { mWebView = view; }
    // In the web view when there is one, else in the user's browser.
    virtual void DisplayURL(const unsigned char* url);

    bool ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command, bool hasOptions,
                        bool* atEnd) override;
    // The plain web-access runner lets the script go on.
    bool CallBack(const std::vector<CPSimpleScriptCallBackParam>& params) override;
    // Also drops the pages and sessions of that id.
    bool DoReturn(int32_t id) override;
    using CPSimpleScriptRunner::DoReturn;

    // By name ignoring case and diacritics, newest first, whatever the id.
    bool GetSession(const unsigned char* name, int32_t* ownerId, CPWebAccessSession** session);
    bool GetPage(const unsigned char* name, int32_t* ownerId, CPWebAccessPage** page);
    // true when an entry was replaced, false when one was added.
    bool SetSession(int32_t id, const unsigned char* name, std::unique_ptr<CPWebAccessSession>& session);
    bool SetPage(int32_t id, const unsigned char* name, std::unique_ptr<CPWebAccessPage>& page);
    // The entries of that id, or all of them for 0.
    void ClearSessions(int32_t id);
    void ClearPages(int32_t id);

private:
    template <class T>
    struct Named {
        int32_t scriptId = 0;
        std::string name;
        std::unique_ptr<T> object;
    };
    bool DoDownload(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoSetMarker(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoGetMarker(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoNewSession(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoSetInput(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoGetInput(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoBrowser(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    // After a failure: RETURN (raw) ends the script, a label is jumped to; the end flag.
    bool OnError(int32_t id, CPSimpleScriptReader& reader, const std::vector<Option>& options, bool end);
    void LogText(const char* label, const std::string& text);

    std::vector<Named<CPWebAccessSession>> mSessions;
    std::vector<Named<CPWebAccessPage>> mPages;
    std::unique_ptr<CPWebAccessCookies> mCookies;
    CPWebAccessView* mWebView = nullptr; // not owned
};
