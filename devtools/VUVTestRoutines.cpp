#include "devtools/VUVTestRoutines.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFilesPack.h"
#include "core/CPQuestions.h"
#include "core/CPSystemHelpers.h"
#include "platform/Clock.h"
#include "platform/MemoryHandle.h"
#include "script/CPHtmlData.h"
#include "script/CPHtmlPage.h"
#include "script/CPHttpSession.h"
#include "script/CPScriptWebAccess.h"
#include "script/CPWebAccess.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kTextCreator = CPFourCC("ttxt");

const unsigned char* P(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

struct PText {
    explicit PText(const std::string& s) {
        bytes[0] = uint8_t(std::min<size_t>(s.size(), 255));
        std::memcpy(bytes + 1, s.data(), bytes[0]);
    }
    unsigned char bytes[256];
};

Handle ToHandle(const std::string& text) {
    Handle h = PlatformNewHandle(text.size());
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
}

// The currency file: chosen by the user, replaced, its title line written.
class CurrencyFile {
public:
    // false when the dialog is cancelled.
    bool Open() {
        FSSpec file;
        bool replacing = false;
        if (!CPStandardSaveFile(P("\x14" "Fichier de devises :"), P("\x07" "Devises"), nullptr, kTextCreator, &file,
                                &replacing))
            return false;
        mStream = std::make_unique<CPFileStream>(file);
        mStream->Create(kTextCreator, kTextType, true);
        mStream->Open(kCPReadWriteAccess);
        mFields = std::make_unique<CPTabCrStream>(*mStream, true);
        Line("Nom", "Taux", "Base");
        return true;
    }
    void Line(const std::string& name, const std::string& rate, const std::string& base) {
        mFields->WriteField(PText(name).bytes, false);
        mFields->WriteField(PText(rate).bytes, false);
        mFields->WriteField(PText(base).bytes, true);
    }
    void Close() {
        if (mStream) mStream->Close();
    }

private:
    std::unique_ptr<CPFileStream> mStream;
    std::unique_ptr<CPTabCrStream> mFields;
};

// A form's values set by their fields' names (the form client holds names without quotes).
void Set(CPHtmlWebSession& form, std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) form.SetFormValue(name, value);
}

// The page parsed, its marker on its n-th form; false when it has none.
bool FindForm(CPHtmlWebPage& page, short n) {
    page.Parse();
    page.ResetMarker();
    return page.SetMarker(kCPHtmlForm, n, kCPHtmlForward);
}

// The text of one cell; false when it cannot be extracted.
bool CellText(const CPHtmlWebPage& page, std::string& out) {
    CPHtmlWebData data(page, page.GetMarker());
    if (!data.Parse()) return false;
    out = data.GetData(0, false);
    return true;
}

// Each row from the marker on, with the texts of its three cells; a row without its
// three cells has no currency to write. The marker goes back to the row after each.
template <class Take> void EachRowOfThree(CPHtmlWebPage& answer, Take take) {
    while (answer.SetMarker(kCPHtmlRow, 1, kCPHtmlSameLevel)) {
        const int32_t row = answer.GetMarker();
        std::string texts[3];
        int found = 0;
        bool ok = true;
        for (int cell = 0; cell < 3; ++cell) {
            if (!answer.SetMarker(kCPHtmlDataCell, 1, cell == 0 ? kCPHtmlChildren : kCPHtmlSameLevel)) break;
            if (!CellText(answer, texts[cell])) ok = false;
            ++found;
        }
        if (ok && found == 3) take(texts);
        answer.SetMarker(row);
    }
}

// Posts the form into a new page; a failing post ends the scraper quietly.
std::unique_ptr<CPHtmlWebPage> PostForm(CPHtmlWebSession& form) {
    auto answer = std::make_unique<CPHtmlWebPage>();
    try {
        form.Post(*answer);
    } catch (const CPException&) {
        return nullptr;
    }
    answer->Parse();
    return answer;
}

void RemoveLineEnds(std::string& text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
}

} // namespace

void CheckDates() {
    if (CPGetDate(1, 1, 1970) == CPGetDate(1, 1, 1904)) CPBeep();
    if (CPGetDate(1, 1, 2005) == CPGetDate(15, 5, 2005)) CPBeep();
}

void SpeedTest(VUVCompte& compte) {
    const uint32_t start = PlatformTickCount();
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        Operation again;
        compte.GetOperation(id, &again);
        SousOperation line;
        int32_t lineId = 0;
        for (bool next = compte.GetFirstSousOperation(op, &line, &lineId); next;
             next = compte.GetNextSousOperation(op, &line, &lineId)) {
            SousOperation lineAgain;
            compte.GetSousOperation(lineId, &lineAgain);
        }
    }
    CPErrorDialog(int16_t(PlatformTickCount() - start), P("\x0F" "Test de vitesse"));
}

void TestDevisesScript(const VUVDevTestHosts& hosts) {
    // A script decides what the program fetches and runs: https with its certificate
    // checked, never plain http.
    if (hosts.scripts.rfind("https://", 0) != 0) throw CPException(kBdNamErr, PText(hosts.scripts).bytes);
    const PText folder(hosts.scripts + "/vuv/scripts/3.1.0/");
    CPFileContainer container(folder.bytes);
    CPWebAccess runner(nullptr, container);
    runner.ExecuteScript(P("\x0B" "devises.txt"));
}

void TestDevisesOuanda(const VUVDevTestHosts& hosts) {
    CPHtmlWebSession client;
    CPHtmlWebPage page;
    client.Get(hosts.quotesFirst + "/converter/cc_quotes?lang=fr", page);
    {
        FSSpec unused;
        bool replacing = false;
        if (!CPStandardSaveFile(P("\x17" "Analyse du fichier HTML"), P("\x04" "HTML"), nullptr, kTextCreator, &unused,
                                &replacing))
            return;
    }
    if (!FindForm(page, 2)) return;
    CPHtmlWebSession form(page, page.GetMarker());
    Set(form, {{"value", "1"}, {"date", "25/10/99"}, {"date_fmt", "normal"}, {"result", "1"}, {"lang", "fr"},
               {"exch", "XEU"}, {"exch2", ""}});
    for (const char* currency : {"FRF", "DEM", "USD"}) form.AddFormValue("Currency", currency);
    Set(form, {{"expr2", ""}, {"format", "HTML"}, {"dest", "Obtenir la table\""}});
    std::unique_ptr<CPHtmlWebPage> answer = PostForm(form);
    if (!answer) return;
    answer->ResetMarker();
    const bool table = answer->SetMarker(kCPHtmlTable, 2, kCPHtmlForward) &&
                       answer->SetMarker(kCPHtmlRow, 1, kCPHtmlChildren);

    CurrencyFile file;
    if (!file.Open()) return;
    if (table) EachRowOfThree(*answer, [&](std::string* texts) { file.Line(texts[1], texts[2], "1"); });
    file.Close();
}

void TestDevisesXE(const VUVDevTestHosts& hosts) {
    CPHtmlWebSession client;
    CPHtmlWebPage page;
    client.Get(hosts.quotesSecond + "/ict", page);
    if (!FindForm(page, 1)) return;
    CPHtmlWebSession form(page, page.GetMarker());
    Set(form, {{"currency", "EUR+Euro"}, {"historical", "false"}, {"month", "01"}, {"day", "01"}, {"year", "2000"},
               {"template", ""}});
    std::unique_ptr<CPHtmlWebPage> answer = PostForm(form);
    if (!answer) return;

    CurrencyFile file;
    if (!file.Open()) return;
    answer->ResetMarker();
    // The rows are the table's children: the third one is the last before the rates.
    if (answer->SetMarker(kCPHtmlTable, 2, kCPHtmlChildren) && answer->SetMarker(kCPHtmlRow, 3, kCPHtmlChildren)) {
        EachRowOfThree(*answer, [&](std::string* texts) {
            RemoveLineEnds(texts[0]);
            RemoveLineEnds(texts[2]);
            file.Line(texts[0], texts[2], "1");
        });
    }
    file.Close();
}

std::string VUVOFXProbeRequest() {
    return "\r\nOFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:151\r\nSECURITY:TYPE1\r\nENCODING:USASCII"
           "\r\n\r\n<OFX>"
           "\r\n\r\n</OFX>";
}

int TestOFXAccess(const VUVDevTestHosts& hosts) {
    // The request text goes as the body of the post: a probe that sent only the
    // client's (empty) form values would tell nothing of the server's OFX side.
    CPHtmlWebSession client;
    CPHtmlWebPage page;
    const std::string address = hosts.ofx + "/bics/";
    const std::string request = VUVOFXProbeRequest();
    page.SetContent(client, address, ToHandle(request));
    CPHttpResult result;
    if (!CPHttpPost(address, request, {"Content-Type: application/x-ofx"}, result))
        throw CPException(kIoErr, PText(result.error).bytes);
    if (result.status >= 400) throw CPException(kIoErr, PText(address).bytes);
    page.SetContent(client, address, ToHandle(result.body));
    return 0;
}
