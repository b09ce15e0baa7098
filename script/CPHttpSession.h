// An HTTP session of the web-access scripts: the address of its next request, the page
// it came from, the form values it sends (in the query of a GET or the body of a POST),
// a cookie jar its owner shares between sessions, and the properties of the last
// answer. Made empty or from an item of a parsed page: a form with its fields, a link
// or a frame. Transfers are synchronous, through CPHttpTransfer (certificates checked,
// redirects judged), and failures are thrown.
#pragma once

#include "platform/MemoryHandle.h"
#include "script/CPHtmlPage.h"

#include <cstdint>
#include <string>
#include <vector>

// Where a form value comes from.
enum CPHtmlInputKind : uint8_t {
    kCPHtmlValueSet = 0,    // set by a caller
    kCPHtmlValueInput = 1,  // an input field
    kCPHtmlValueSelect = 2, // a selection list
    kCPHtmlValueImage = 3,  // an image of the page
};

enum CPHtmlInputType : uint8_t {
    kCPHtmlInputNone = 0,
    kCPHtmlInputText = 1, // also any type not listed
    kCPHtmlInputPassword = 2,
    kCPHtmlInputRadio = 3,
    kCPHtmlInputCheckbox = 4,
    kCPHtmlInputImage = 5,
    kCPHtmlInputSubmit = 6,
    kCPHtmlInputHidden = 7,
};

// One form value; name and value at most 255 bytes.
struct CPHtmlInputItem {
    uint8_t kind = kCPHtmlValueSet;
    uint8_t type = kCPHtmlInputNone;
    std::string name;
    std::string value;

    // From an input field, image or selection list of a page; an option gives its value
    // (else its text) to a selection list's value. Other items change nothing.
    void SetData(const CPHtmlParserItem& item);
};

// One cookie of a jar. Its domain is the host that set it when the answer named none
// (hostOnly); it goes only to that domain and path, and a secure one only over https.
struct CPHtmlCookie {
    std::string name;
    std::string value;
    std::string domain;
    std::string path = "/";
    int32_t version = 1;
    int32_t maxAge = -1; // -1: as long as the jar; 0 deletes
    bool secure = false;
    bool hostOnly = false;
};

class CPHtmlWebSession {
public:
    CPHtmlWebSession() = default;
    // From item index (from 1) of the page: its form, link or frame becomes the next
    // request; an index outside the items throws CPException(7).
    CPHtmlWebSession(const CPHtmlWebPage& page, int32_t index);
    virtual ~CPHtmlWebSession() = default;
    CPHtmlWebSession(const CPHtmlWebSession&) = default;
    CPHtmlWebSession& operator=(const CPHtmlWebSession&) = default;

    // The next request's address, resolved against the base (at most 255 bytes).
    virtual void GetRequestUrl(std::string& out) const;
    // The form values encoded as a query or a body; null without form values.
    virtual Handle GetRequestBody() const;
    // For the log: its first 255 bytes, passwords masked.
    virtual void GetRequestBody(std::string& out) const;
    // The header lines a request to the address carries (its cookies); null for none.
    virtual Handle GetRequestHeader(const std::string& address) const;
    // For the log: its first 255 bytes, the cookies' values masked.
    virtual void GetRequestHeader(const std::string& address, std::string& out) const;
    virtual Handle GetCookiesHeader(const std::string& address) const;
    virtual void SetFormClicPos(int32_t x, int32_t y);
    virtual void AddFormValue(const std::string& name, const std::string& value);
    // The first value of that name (case and accents ignored) takes the value: true;
    // without one a caller's value is appended: false.
    virtual bool SetFormValue(const std::string& name, const std::string& value);
    virtual bool GetFormValue(const std::string& name, std::string& out) const;
    std::vector<CPHtmlInputItem>& GetFormValues() { return mFormValues; }
    const std::vector<CPHtmlInputItem>& GetFormValues() const { return mFormValues; }

    // Transfers: the answer into the caller's buffer (made when null) or a page. A
    // transfer that fails, or that the server answers with an error (400 or more),
    // throws a CPException naming the address, and leaves the page or the buffer, the
    // request address and the properties as they were.
    virtual bool Get(const std::string& address, Handle* buffer);
    virtual void Get(const std::string& address, CPHtmlWebPage& page);
    virtual void Get(CPHtmlWebPage& page);
    virtual void Post(CPHtmlWebPage& page);
    virtual void Post(const std::string& address, CPHtmlWebPage& page);

    virtual void GetProperties(std::vector<CPHtmlPageProp>& out) const { out = mProperties; }
    // The jar (not owned; null: no cookies sent or kept).
    virtual void SetCookies(std::vector<CPHtmlCookie>* jar) { mJar = jar; }
    std::vector<CPHtmlCookie>* GetCookies() const { return mJar; }
    // Replaces the jar's cookie of the same name, domain and path; a max-age of 0 deletes it.
    virtual void AddCookie(const CPHtmlCookie& cookie);
    // The properties of the answer that came from url with these header lines.
    virtual void ReadResponseHeaders(const std::string& url, const std::string& headers, size_t bodySize);
    // The cookies of one Set-Cookie value, as answered by url.
    virtual void ReadCookies(const std::string& url, const char* text, size_t length);
    // The transfer hook: every event is left to the transfer.
    virtual bool CallbackProc(long event);
    static bool sCallbackProc(void* context, long event);

    const std::string& GetRequestAddress() const { return mRequest; }
    void SetRequestAddress(const std::string& address);
    const std::string& GetBaseAddress() const { return mBase; }

private:
    std::string RequestBody(bool forLog) const;
    std::string CookiesHeader(const std::string& address, bool forLog) const;
    // One transfer: a GET of url, or a POST of body; the answer, or a thrown failure.
    std::string Transfer(const std::string& url, const std::string* body, const std::string& named);

    std::string mRequest;
    std::string mBase;
    std::vector<CPHtmlPageProp> mProperties;
    std::vector<CPHtmlCookie>* mJar = nullptr;
    std::vector<CPHtmlInputItem> mFormValues;
    int32_t mClickX = 0, mClickY = 0;
};
