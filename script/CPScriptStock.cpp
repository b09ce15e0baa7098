#include "script/CPScriptStock.h"
#include "script/CPScriptText.h"

#include "core/CPException.h"
#include "script/CPHtmlData.h"
#include "script/CPHttpSession.h"

#include <string>

namespace {

// Item kinds, scopes and tests of the scripts have the page model's numbers.
static_assert(int(kCPWebItemTableData) == int(kCPHtmlDataCell) && int(kCPWebItemOption) == int(kCPHtmlOption));
static_assert(int(kCPWebScopeAllSub) == int(kCPHtmlDescendants) && int(kCPWebTestContains) == int(kCPHtmlContains));

class ScriptHtmlPage : public CPWebAccessPage {
public:
    void Parse() override { mPage.Parse(); }
    int32_t GetMarker() override { return mPage.GetMarker(); }
    void SetMarker(int32_t marker) override { mPage.SetMarker(marker); }
    bool SetMarker(int16_t kind, int32_t count, int16_t scope) override {
        return Known(kind, scope) && mPage.SetMarker(CPHtmlParserItemType(kind), count, CPHtmlMove(scope));
    }
    bool SetMarker(int16_t kind, int16_t test, const unsigned char* text, bool byName, int16_t scope) override {
        if (!Known(kind, scope) || test < kCPWebTestEqual || test > kCPWebTestContains) return false;
        return mPage.SetMarker(CPHtmlParserItemType(kind), CPHtmlFindTest(test), CPScriptText(text), byName,
                               CPHtmlMove(scope));
    }
    int16_t GetItemKind(int32_t item) override {
        return item >= 1 && item <= mPage.GetNbOfItems() ? mPage.Item(item).kind : 0;
    }
    std::string GetItemValue(int32_t item, int16_t valueType) override {
        std::string out;
        if (GetItemKind(item))
            mPage.Item(item).GetValue(out, valueType ? kCPHtmlItemOnClick : kCPHtmlItemValue);
        return out;
    }
    std::string GetText(int32_t item, int32_t until, bool withMarkup) override {
        if (!GetItemKind(item)) return {};
        CPHtmlWebData data(mPage, item, until);
        data.Parse();
        return data.GetData(0, withMarkup);
    }
    void SaveProperties(CPStream& stream) override { mPage.SaveProperties(stream); }
    void SaveContent(CPStream& stream) override { mPage.SaveContent(stream); }
    void SaveItems(CPStream& stream) override { mPage.SaveItems(stream); }
    bool IsTheSamePage(CPWebAccessPage& other) override {
        auto* html = dynamic_cast<ScriptHtmlPage*>(&other);
        return html && mPage.IsTheSamePage(html->mPage);
    }

    CPHtmlWebPage mPage;

private:
    static bool Known(int16_t kind, int16_t scope) {
        return kind >= kCPWebItemPage && kind <= kCPWebItemOption && kind != kCPWebItemNone &&
               scope >= kCPWebScopePage && scope <= kCPWebScopeAllSub;
    }
};

// The jar every session of one runner shares.
struct HtmlCookies : CPWebAccessCookies {
    std::vector<CPHtmlCookie> jar;
};

class HtmlSession : public CPWebAccessSession {
public:
    HtmlSession() = default;
    HtmlSession(const CPHtmlWebPage& page, int32_t item) : mSession(page, item) {}

    void SetCookies(CPWebAccessCookies* cookies) override {
        auto* html = dynamic_cast<HtmlCookies*>(cookies);
        mSession.SetCookies(html ? &html->jar : nullptr);
    }
    void Get(CPWebAccessPage& page) override { mSession.Get(CPHtmlWebAccessFactory::HtmlPage(page)); }
    void Post(CPWebAccessPage& page) override { mSession.Post(CPHtmlWebAccessFactory::HtmlPage(page)); }
    void Get(const std::string& url, CPWebAccessPage& page) override {
        mSession.Get(url, CPHtmlWebAccessFactory::HtmlPage(page));
    }
    void Post(const std::string& url, CPWebAccessPage& page) override {
        mSession.Post(url, CPHtmlWebAccessFactory::HtmlPage(page));
    }
    std::string GetRequestUrl() override {
        std::string out;
        mSession.GetRequestUrl(out);
        return out;
    }
    std::string GetRequestHeader() override {
        std::string out;
        mSession.GetRequestHeader(GetRequestUrl(), out);
        return out;
    }
    std::string GetRequestBody() override {
        std::string out;
        mSession.GetRequestBody(out);
        return out;
    }
    void SetFormValue(const std::string& name, const std::string& value) override {
        mSession.SetFormValue(name, value);
    }
    bool GetFormValue(const std::string& name, std::string& value) override {
        return mSession.GetFormValue(name, value);
    }
    void SetFormClicPos(int32_t x, int32_t y) override { mSession.SetFormClicPos(x, y); }
    std::vector<CPWebAccessInput> GetFormValues() override {
        std::vector<CPWebAccessInput> out;
        for (const CPHtmlInputItem& item : mSession.GetFormValues()) out.push_back({item.name, item.value, item.type});
        return out;
    }
    // Types come along, so a copied password stays masked in the log.
    void AddFormValues(const std::vector<CPWebAccessInput>& inputs) override {
        for (const CPWebAccessInput& input : inputs) {
            CPHtmlInputItem item;
            item.type = uint8_t(input.type);
            item.name = input.name;
            item.value = input.value;
            mSession.GetFormValues().push_back(std::move(item));
        }
    }

private:
    CPHtmlWebSession mSession;
};

// A rate download's runner: its CALLBACK lines go to the download's call-back.
class RatesAccess : public CPWebAccess {
public:
    RatesAccess(const CPFileContainer& scripts, CPRatesCallBack callBack)
        : CPWebAccess(nullptr, scripts), mCallBack(std::move(callBack)) {}
    bool CallBack(const std::vector<CPSimpleScriptCallBackParam>& params) override {
        if (!mCallBack) return CPWebAccess::CallBack(params);
        CPRatesCallBackParams out;
        out.reserve(params.size());
        for (const CPSimpleScriptCallBackParam& param : params)
            out.push_back({CPScriptText(param.name), CPScriptText(param.value)});
        return mCallBack(out);
    }

private:
    CPRatesCallBack mCallBack;
};

class ScriptRatesRunner : public CPRatesScriptRunner {
public:
    ScriptRatesRunner(const CPFileContainer& scripts, CPRatesCallBack callBack)
        : mRunner(scripts, std::move(callBack)) {}
    void SetLogStream(CPStream* log) override { mRunner.SetLogStream(log); }
    void SetWebView(CPWebAccessView* view) override { mRunner.SetWebView(view); }
    void SetStandardVar() override { mRunner.SetStandardVar(); }
    void SetVar(const std::string& name, const std::string& value) override {
        mRunner.SetVar(0, CPScriptPascal(name), CPScriptPascal(value));
    }
    bool GetVar(const std::string& name, std::string& value) override {
        Str255 text;
        if (!mRunner.GetVar(CPScriptPascal(name), nullptr, text)) return false;
        value = CPScriptText(text);
        return true;
    }
    Handle ReadScript(const unsigned char* name) override {
        CPSimpleScriptRef source(mRunner.GetFileContainer(), name);
        CPStream* in = source.GetStream();
        if (!in) throw CPException(kFnfErr);
        in->SetMarker(0, kCPFromStart);
        return in->ReadData();
    }
    void ExecuteScript(const unsigned char* name) override { mRunner.ExecuteScript(name); }

private:
    RatesAccess mRunner;
};

CPHtmlWebAccessFactory gFactory;

} // namespace

CPHtmlWebPage& CPHtmlWebAccessFactory::HtmlPage(CPWebAccessPage& page) {
    auto* html = dynamic_cast<ScriptHtmlPage*>(&page);
    if (!html) throw CPException(kParamErr);
    return html->mPage;
}

std::unique_ptr<CPWebAccessPage> CPHtmlWebAccessFactory::NewPage() {
    return std::make_unique<ScriptHtmlPage>();
}

std::unique_ptr<CPWebAccessSession> CPHtmlWebAccessFactory::NewSession() {
    return std::make_unique<HtmlSession>();
}

std::unique_ptr<CPWebAccessSession> CPHtmlWebAccessFactory::NewSession(CPWebAccessPage& page, int32_t item) {
    return std::make_unique<HtmlSession>(HtmlPage(page), item);
}

std::unique_ptr<CPWebAccessCookies> CPHtmlWebAccessFactory::NewCookies() {
    return std::make_unique<HtmlCookies>();
}

CPRatesRunnerMaker CPScriptRatesRunnerMaker() {
    return [](const CPFileContainer& scripts, CPRatesCallBack callBack) -> std::unique_ptr<CPRatesScriptRunner> {
        if (!CPGetWebAccessFactory()) return nullptr;
        return std::make_unique<ScriptRatesRunner>(scripts, std::move(callBack));
    };
}

void CPInstallStockScripts(bool on) {
    CPSetWebAccessFactory(on ? &gFactory : nullptr);
    CPSetRatesRunnerMaker(on ? CPScriptRatesRunnerMaker() : CPRatesRunnerMaker());
}
