#include "script/CPScriptWebAccess.h"
#include "script/CPScriptText.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "script/CPWebAccess.h"
#include "script/CPWebAccessView.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

CPWebAccessFactory* gFactory = nullptr;





bool SameName(const std::string& a, const unsigned char* b) {
    return PlatformEqualText(reinterpret_cast<const unsigned char*>(a.data()), a.size(), b + 1, b[0], false, false);
}

// A form field's name: at most 32 characters.
std::string FieldName(const std::string& name) {
    return name.substr(0, 32);
}

int16_t TargetKind(const std::string& word) {
    static constexpr const char* kWords[] = {"PAGE",      "FRAMESET",  "FRAME", "FORM",  "TABLE",
                                             "TABLEHEADER", "TABLEROW", "TABLEDATA", "", "LINK",
                                             "IMAGE",     "INPUT",     "SELECT", "OPTION"};
    for (int16_t i = 0; i < int16_t(std::size(kWords)); ++i)
        if (kWords[i][0] && word == kWords[i]) return int16_t(i + 1);
    return kCPWebItemNone;
}

} // namespace

void CPSetWebAccessFactory(CPWebAccessFactory* factory) {
    gFactory = factory;
}

CPWebAccessFactory* CPGetWebAccessFactory() {
    return gFactory;
}

CPWebAccess::CPWebAccess(CPCommandHandler* handler, const CPFileContainer& container)
    : CPSimpleScriptRunner(handler, container) {
    if (gFactory) mCookies = gFactory->NewCookies();
}

CPWebAccess::~CPWebAccess() {
    // Sessions may refer to pages: they go first.
    mSessions.clear();
    mPages.clear();
}

void CPWebAccess::SetStandardVar() {
    Str255 date;
    CPDateToStr(CPGetDate(), date);
    SetVar(0, CPString("_DATE"), date, 0);
    SetVar(0, CPString("_JOUR"), CPScriptPascal(std::to_string(CPGetCurrentDayOfMonth())), 0);
    SetVar(0, CPString("_MOIS"), CPScriptPascal(std::to_string(CPGetCurrentMonth())), 0);
    SetVar(0, CPString("_ANNEE"), CPScriptPascal(std::to_string(CPGetCurrentYear())), 0);
}

void CPWebAccess::DisplayURL(const unsigned char* url) {
    if (mWebView)
        mWebView->SetURL(url);
    else
        CPDisplayWebBrowser(url);
}

bool CPWebAccess::ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command,
                                 bool hasOptions, bool* atEnd) {
    if (CPScriptIs(command, "DOWNLOAD"))
        *atEnd = DoDownload(id, reader, hasOptions);
    else if (CPScriptIs(command, "SETMARKER"))
        *atEnd = DoSetMarker(id, reader, hasOptions);
    else if (CPScriptIs(command, "GETMARKER"))
        *atEnd = DoGetMarker(id, reader, hasOptions);
    else if (CPScriptIs(command, "NEWSESSION"))
        *atEnd = DoNewSession(id, reader, hasOptions);
    else if (CPScriptIs(command, "SETINPUT"))
        *atEnd = DoSetInput(id, reader, hasOptions);
    else if (CPScriptIs(command, "GETINPUT"))
        *atEnd = DoGetInput(id, reader, hasOptions);
    else if (CPScriptIs(command, "BROWSER"))
        *atEnd = DoBrowser(id, reader, hasOptions);
    else
        return false;
    return true;
}

bool CPWebAccess::CallBack(const std::vector<CPSimpleScriptCallBackParam>&) {
    return false;
}

bool CPWebAccess::DoReturn(int32_t id) {
    std::erase_if(mSessions, [id](const auto& e) { return e.scriptId == id; });
    std::erase_if(mPages, [id](const auto& e) { return e.scriptId == id; });
    return CPSimpleScriptRunner::DoReturn(id);
}

// ---------------------------------------------------------------- registries

bool CPWebAccess::GetSession(const unsigned char* name, int32_t* ownerId, CPWebAccessSession** session) {
    for (auto it = mSessions.rbegin(); it != mSessions.rend(); ++it)
        if (SameName(it->name, name)) {
            if (ownerId) *ownerId = it->scriptId;
            *session = it->object.get();
            return true;
        }
    return false;
}

bool CPWebAccess::GetPage(const unsigned char* name, int32_t* ownerId, CPWebAccessPage** page) {
    for (auto it = mPages.rbegin(); it != mPages.rend(); ++it)
        if (SameName(it->name, name)) {
            if (ownerId) *ownerId = it->scriptId;
            *page = it->object.get();
            return true;
        }
    return false;
}

bool CPWebAccess::SetSession(int32_t id, const unsigned char* name, std::unique_ptr<CPWebAccessSession>& session) {
    for (auto it = mSessions.rbegin(); it != mSessions.rend(); ++it)
        if (it->scriptId == id && SameName(it->name, name)) {
            if (it->object != session) it->object = std::move(session);
            return true;
        }
    // A session that another entry holds keeps being found under that entry.
    for (const auto& entry : mSessions)
        if (entry.object == session) return false;
    mSessions.push_back({id, CPScriptText(name), std::move(session)});
    return false;
}

bool CPWebAccess::SetPage(int32_t id, const unsigned char* name, std::unique_ptr<CPWebAccessPage>& page) {
    for (auto it = mPages.rbegin(); it != mPages.rend(); ++it)
        if (SameName(it->name, name)) {
            // The entry keeps its id; the page it held goes unless it is the same one.
            if (it->object.get() != page.get() && !(it->object && it->object->IsTheSamePage(*page)))
                it->object = std::move(page);
            return true;
        }
    mPages.push_back({id, CPScriptText(name), std::move(page)});
    return false;
}

void CPWebAccess::ClearSessions(int32_t id) {
    std::erase_if(mSessions, [id](const auto& e) { return id == 0 || e.scriptId == id; });
}

void CPWebAccess::ClearPages(int32_t id) {
    std::erase_if(mPages, [id](const auto& e) { return id == 0 || e.scriptId == id; });
}

// ---------------------------------------------------------------- commands

void CPWebAccess::LogText(const char* label, const std::string& text) {
    CPStream* log = GetLogStream();
    if (!log) return;
    log->WriteData(label, int32_t(std::strlen(label)));
    if (!text.empty()) log->WriteData(text.data(), int32_t(text.size()));
}

bool CPWebAccess::OnError(int32_t id, CPSimpleScriptReader& reader, const std::vector<Option>& options, bool end) {
    const Option* onError = Find(options, "ONERROR");
    if (!onError) return end;
    if (CPScriptIs(onError->raw, "RETURN")) {
        DoReturn(id);
        return true;
    }
    return Jump(id, reader, onError->value) ? false : end;
}

bool CPWebAccess::DoDownload(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    auto given = [&](const char* name) {
        const Option* o = Find(options, name);
        return o ? CPScriptText(o->value) : std::string();
    };
    const std::string sessionName = given("SESSION"), pageName = given("PAGE"), method = given("METHOD"),
                      url = given("URL");
    CPWebAccessSession* session = nullptr;
    CPWebAccessPage* page = nullptr;
    std::unique_ptr<CPWebAccessSession> newSession;
    std::unique_ptr<CPWebAccessPage> newPage;
    if (sessionName.empty() || !GetSession(CPScriptPascal(sessionName), nullptr, &session)) {
        if (gFactory) newSession = gFactory->NewSession();
        session = newSession.get();
    }
    if (pageName.empty() || !GetPage(CPScriptPascal(pageName), nullptr, &page)) {
        if (gFactory) newPage = gFactory->NewPage();
        page = newPage.get();
    }
    bool ok = session && page;
    if (ok) {
        session->SetCookies(mCookies.get());
        const bool get = method.empty() || CPScriptEqualIgnoringCase(method, "GET");
        const bool post = CPScriptEqualIgnoringCase(method, "POST");
        try {
            if (get || post) {
                if (url.empty())
                    get ? session->Get(*page) : session->Post(*page);
                else
                    get ? session->Get(url, *page) : session->Post(url, *page);
            }
        } catch (const CPException&) {
            ok = false;
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (const std::exception&) {
            ok = false;
        }
        LogText("\rURL: ", session->GetRequestUrl());
        LogText("\rHEADER: ", session->GetRequestHeader());
        LogText("\rBODY: ", session->GetRequestBody());
    }
    if (!ok) return OnError(id, reader, options, end);
    if (CPStream* log = GetLogStream()) {
        LogText("\rPROPERTIES:\r", {});
        page->SaveProperties(*log);
        LogText("\rCONTENT:\r", {});
        page->SaveContent(*log);
    }
    page->Parse();
    if (CPStream* log = GetLogStream()) {
        LogText("\rITEMS:\r", {});
        page->SaveItems(*log);
    }
    if (!pageName.empty() && newPage) SetPage(id, CPScriptPascal(pageName), newPage);
    if (!sessionName.empty() && newSession) SetSession(id, CPScriptPascal(sessionName), newSession);
    return end;
}

bool CPWebAccess::DoSetMarker(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    auto given = [&](const char* name) {
        const Option* o = Find(options, name);
        return o ? CPScriptText(o->value) : std::string();
    };
    CPWebAccessPage* page = nullptr;
    const std::string pageName = given("PAGE");
    if (pageName.empty() || !GetPage(CPScriptPascal(pageName), nullptr, &page)) return end;
    const std::string action = given("ACTION");
    if (action == "SET") {
        const std::string marker = given("MARKER");
        Str255 value;
        if (!marker.empty() && GetVar(CPScriptPascal(marker), nullptr, value, 0)) {
            page->SetMarker(PlatformStringToNum(value));
            LogText("\rRESULT: Marker=", std::to_string(page->GetMarker()));
        }
        return end;
    }
    if (action != "FINDNEXT") return end;
    const int16_t kind = TargetKind(given("TARGET"));
    const std::string level = given("LEVEL"), test = given("TEST"), name = given("NAME"), value = given("VALUE");
    const int16_t scope = level == "SAME" ? kCPWebScopeSame : level == "SUB" ? kCPWebScopeSub
                        : level == "ALLSUB" ? kCPWebScopeAllSub : kCPWebScopePage;
    const int16_t how = test == "NOTEQUAL" ? kCPWebTestNotEqual : test == "BEGINSWITH" ? kCPWebTestBeginsWith
                      : test == "CONTAINS" ? kCPWebTestContains : kCPWebTestEqual;
    const std::string indexText = given("INDEX");
    const int32_t index = Find(options, "INDEX") ? PlatformStringToNum(CPScriptPascal(indexText)) : 1;
    bool found = false;
    if (!name.empty())
        found = page->SetMarker(kind, how, CPScriptPascal(name), true, scope);
    else if (!value.empty())
        found = page->SetMarker(kind, how, CPScriptPascal(value), false, scope);
    else if (index >= 1)
        found = page->SetMarker(kind, index, scope);
    if (!found) return OnError(id, reader, options, end);

    const int32_t marker = page->GetMarker();
    LogText("\rRESULT: Marker=", std::to_string(marker));
    const std::string get = given("GET"), var = given("VAR"), array = given("ARRAY");
    if (!var.empty()) {
        const int16_t itemKind = page->GetItemKind(marker);
        const bool valued = itemKind == kCPWebItemLink || itemKind == kCPWebItemImage ||
                            itemKind == kCPWebItemInput || itemKind == kCPWebItemSelect ||
                            itemKind == kCPWebItemOption;
        const std::string text = valued && get != "TEXT" ? page->GetItemValue(marker, get == "ONCLICK" ? 1 : 0)
                                                         : page->GetText(marker, 0, false);
        SetVar(id, CPScriptPascal(var), CPScriptPascal(text), 0);
    }
    if (!array.empty()) {
        const std::string until = given("UNTIL"), size = given("ARRAYSIZE");
        const std::string text = page->GetText(marker, until.empty() ? 0 : PlatformStringToNum(CPScriptPascal(until)),
                                               get == "SOURCE");
        Handle h = PlatformNewHandle(text.size());
        if (!h) throw CPException(short(2));
        if (!text.empty()) std::memcpy(*h, text.data(), text.size());
        SetVarAsArray(id, CPScriptPascal(array), h, size.empty() ? 255 : PlatformStringToNum(CPScriptPascal(size)));
        PlatformDisposeHandle(h);
    }
    return end;
}

bool CPWebAccess::DoGetMarker(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* pageName = Find(options, "PAGE");
    const Option* marker = Find(options, "MARKER");
    CPWebAccessPage* page = nullptr;
    if (pageName && marker && marker->value[0] && GetPage(pageName->value, nullptr, &page))
        SetVar(id, marker->value, CPScriptPascal(std::to_string(page->GetMarker())), 0);
    return end;
}

bool CPWebAccess::DoNewSession(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    if (!gFactory) return end;
    const Option* pageName = Find(options, "PAGE");
    CPWebAccessPage* page = nullptr;
    std::unique_ptr<CPWebAccessSession> session =
        pageName && pageName->value[0] && GetPage(pageName->value, nullptr, &page)
            ? gFactory->NewSession(*page, page->GetMarker())
            : gFactory->NewSession();
    if (!session) throw CPException(short(2));
    const Option* name = Find(options, "NAME");
    if (name && name->value[0]) SetSession(id, name->value, session);
    return end;
}

bool CPWebAccess::DoSetInput(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    // The options are traced here rather than by the reader, so that a password typed
    // into a form never reaches the log in the clear.
    CPStream* log = reader.GetLogStream();
    reader.SetLogStream(nullptr);
    std::vector<Option> options;
    bool end = false;
    try {
        end = ReadOptions(reader, hasOptions, options);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        reader.SetLogStream(log);
        throw;
    }
    reader.SetLogStream(log);
    const Option* sessionName = Find(options, "SESSION");
    CPWebAccessSession* session = nullptr;
    if (sessionName) GetSession(sessionName->value, nullptr, &session);
    if (log) {
        const Option* field = Find(options, "NAME");
        bool secret = false;
        if (session && field)
            for (const CPWebAccessInput& input : session->GetFormValues())
                secret = secret || (input.type == 2 && input.name == FieldName(CPScriptText(field->value)));
        for (const Option& option : options) {
            if (option.name[0] == 0) continue;
            const bool masked = secret && CPScriptEqualIgnoringCase(CPScriptText(option.name), "VALUE");
            const std::string line = ", " + CPScriptText(option.name) + "=" + (masked ? "****" : CPScriptText(option.raw)) + " [" +
                                     (masked ? "****" : CPScriptText(option.value)) + "]";
            log->WriteData(line.data(), int32_t(line.size()));
        }
    }
    if (!session) return end;
    const Option* from = Find(options, "FROM", true);
    CPWebAccessSession* source = nullptr;
    if (from && GetSession(from->value, nullptr, &source)) {
        // What the source holds now, even when it is the session itself.
        const std::vector<CPWebAccessInput> inputs = source->GetFormValues();
        session->AddFormValues(inputs);
        return end;
    }
    const Option* name = Find(options, "NAME");
    const Option* x = Find(options, "X", true);
    const Option* y = Find(options, "Y", true);
    const int32_t px = x ? PlatformStringToNum(x->value) : 0, py = y ? PlatformStringToNum(y->value) : 0;
    if ((!name || name->value[0] == 0) && (px > 0 || py > 0)) {
        session->SetFormClicPos(px, py);
        return end;
    }
    const Option* value = Find(options, "VALUE", true);
    session->SetFormValue(FieldName(name ? CPScriptText(name->value) : std::string()), value ? CPScriptText(value->value) : "");
    return end;
}

bool CPWebAccess::DoGetInput(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* sessionName = Find(options, "SESSION");
    const Option* name = Find(options, "NAME");
    CPWebAccessSession* session = nullptr;
    if (!sessionName || !name || !GetSession(sessionName->value, nullptr, &session)) return end;
    std::string value;
    session->GetFormValue(FieldName(CPScriptText(name->value)), value);
    const Option* var = Find(options, "VAR", true);
    if (var && var->value[0]) SetVar(id, var->value, CPScriptPascal(value), 0);
    return end;
}

bool CPWebAccess::DoBrowser(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* url = Find(options, "URL");
    if (url && url->value[0]) DisplayURL(url->value);
    return end;
}
