// Prices of the account's securities: the rates file the user writes, edits and reads
// back (also when the account opens), the downloads through the web-access scripts,
// and the outside quotes application.
#include "account/VUVCompte.h"
#include "account/VUVRatesReport.h"

#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileAlias.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "records/VUVQuotavia.h"
#include "script/CPWebScripts.h"

#include <memory>

namespace {

constexpr short kAlertesStrings = 351, kRatesFileUnreadable = 15;
constexpr short kInvitesStrings = 353, kLocateRatesFile = 61;
constexpr short kTitresStrings = 440, kUpdatingRates = 15, kOneFailure = 16, kOneFailureNoText = 17,
                kManyFailures = 18, kManyFailuresNoText = 19;
constexpr short kWebStrings = 659, kNoScriptURL = 1, kLogPrompt = 2, kLogName = 3, kRatesUpdated = 5;
constexpr long kCacheSeconds = 86400;

bool HasCode(const Titre& titre) {
    return titre.codeSICOVAM[0] != 0 || titre.codeISIN[0] != 0;
}

// Case and accents count.
bool SameText(const unsigned char* a, const unsigned char* b) {
    return CPEqualString(a, b, true);
}

// The security ids in the set's order.
std::vector<short> TitreIds(CPResourceSet& set) {
    std::vector<short> ids;
    const short count = set.GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n)
        if (const short id = set.GetNthResource(n, true); id != 0) ids.push_back(id);
    return ids;
}

void SetError(unsigned char* errorText, const unsigned char* text) {
    if (errorText) CPStrCopy(text, errorText);
}

// The cache of downloaded scripts: "Kambrio" in the user's cache folder.
bool ScriptCacheFolder(FSSpec* folder) {
    FSSpec cache;
    if (!CPGetCacheFolder(&cache)) return false;
    if (CPGetSubDirectory(cache, CPString("Kambrio"), folder)) return true;
    return CPMakeDirectory(cache, CPString("Kambrio"), folder);
}

// What a run of a web-access script needs: the remote folder and script name from the
// script's address, the cache folder and, with the Option key, a log file.
struct ScriptRun {
    std::unique_ptr<CPFileContainer> scripts;
    Str255 name = {};
    FSSpec cache;
    bool cached = false;
    std::unique_ptr<CPFileStream> log;

    // false with the error text when the container gives no address.
    bool Prepare(bool rateScript, unsigned char* errorText) {
        if (GetModifiers() & kPlatformOptionKey) {
            FSSpec file;
            bool replacing = false;
            if (CPStandardSaveFile(CPString(kWebStrings, kLogPrompt), CPString(kWebStrings, kLogName),
                                   nullptr, CPFourCC("ttxt"), &file, &replacing)) {
                log = std::make_unique<CPFileStream>(file);
                log->Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
                log->Open(kCPWriteAccess);
            }
        }
        Str255 url = {};
        const bool found = gContainer && (rateScript ? gContainer->GetTitreUpdateScriptURL(url)
                                                     : gContainer->GetTitreInfosScriptURL(url));
        if (!found) {
            SetError(errorText, CPString(kWebStrings, kNoScriptURL));
            return false;
        }
        // Up to the last "/" is the remote folder, the rest the script's name.
        const std::string address(reinterpret_cast<const char*>(url + 1), url[0]);
        const size_t slash = address.rfind('/');
        const size_t split = slash == std::string::npos ? 0 : slash + 1;
        scripts = std::make_unique<CPFileContainer>(CPString(address.substr(0, split).c_str()));
        CPStrCopy(CPString(address.substr(split).c_str()), name);
        cached = !log && ScriptCacheFolder(&cache);
        return true;
    }
};

} // namespace

bool VUVCompte::HasLiquidites() {
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id))
        if (!op.isATitre) return true;
    return false;
}

// ---- the rates file

bool VUVCompte::MakeTitresRatesFile(const FSSpec& file) {
    try {
        CPFileStream stream(file);
        stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
        stream.Open(kCPWriteAccess);
        CPTabCrStream fields(stream, true);
        VUVUserPreferences* group = VUVGetUserPreferences();
        const short decimals = group ? group->GetDecimals() : 2;
        const bool thousands = group ? group->GetThousands() : false;
        VUVCompteTitresSet* titres = GetTitres();
        for (short id : TitreIds(*titres)) {
            Titre titre;
            if (!titres->ReadResource(id, &titre)) continue;
            Str255 name, achat, vente;
            titres->GetResourceName(id, name);
            fields.WriteField(name, false);
            fields.WriteField(titre.codeISIN[0] ? titre.codeISIN : titre.codeSICOVAM, false);
            fields.WriteField(MacNumToStr(titre.coursAchat, achat, decimals, thousands), false);
            fields.WriteField(MacNumToStr(titre.coursVente, vente, decimals, thousands), true);
        }
        stream.Close();
        return true;
    } catch (const CPException&) {
        return false;
    }
}

bool VUVCompte::UpdateTitresRates(const FSSpec& file) {
    try {
        CPFileStream stream(file);
        stream.Open(kCPReadAccess);
        CPTabCrStream fields(stream, true);
        const int32_t lines = fields.GetNbOfRecords(true);
        bool endOfData = false;
        if (stream.GetLength() == 0 || fields.GetNbOfFields(true, &endOfData) < 4) return false;
        VUVCompteTitresSet* titres = GetTitres();
        const uint32_t today = CPGetDate();
        for (int32_t line = 1; line <= lines; ++line) {
            if (!fields.GoToRecord(line)) break;
            Str255 name = {}, code = {}, achatText = {}, venteText = {};
            bool end = false;
            fields.ReadField(name, &end);
            if (!end) fields.ReadField(code, &end);
            if (!end) fields.ReadField(achatText, &end);
            if (!end) fields.ReadField(venteText, &end);
            double achat = 0, vente = 0;
            // A price that is no number ends the reading; the lines before it stay applied.
            if (!MacStrToNum(achatText, achat) || !MacStrToNum(venteText, vente)) return false;
            short id = 0;
            Titre titre;
            if (!titres->ReadResource(name, &id, &titre)) continue;
            if (code[0] && !SameText(code, titre.codeSICOVAM) && !SameText(code, titre.codeISIN)) continue;
            titre.coursAchat = achat;
            titre.coursVente = vente;
            titre.dateMAJ = today;
            titres->SetResource(id, titre);
        }
        return true;
    } catch (const CPException&) {
        return false;
    }
}

bool VUVCompte::AutoUpdateTitres(const VUVCompteTitresPrefs& prefs) {
    CPResourceStorage& aliases = GetAliasHandler()->GetStorage();
    if (!prefs.autoUpdate || prefs.autoFileRefID == 0 ||
        !CPAliasResourceIsPresent(aliases, short(prefs.autoFileRefID)))
        return true;
    FSSpec compteFile, ratesFile;
    GetAliasRelativeFileSpec(&compteFile);
    const uint32_t type = CPFourCC("TEXT");
    if (!CPResolveAliasResource(aliases, short(prefs.autoFileRefID), true,
                                CPString(kInvitesStrings, kLocateRatesFile), &type, 1, &compteFile,
                                &ratesFile))
        return true;
    if (UpdateTitresRates(ratesFile)) return true;
    CPAlertDialog(kAlertesStrings, kRatesFileUnreadable);
    return false;
}

// ---- prices through the web-access scripts

bool VUVCompte::UpdateRateOnInternet(short titreId, unsigned char* errorText) {
    const bool firstRequest = mFirstQuoteRequest;
    mFirstQuoteRequest = false;
    VUVCompteTitresSet* titres = GetTitres();
    Titre titre;
    if (!titres->ReadResource(titreId, &titre)) return false;
    titre.dateMAJ = 0;
    if (!HasCode(titre)) {
        titres->SetResource(titreId, titre);
        return false;
    }
    bool done = false;
    try {
        ScriptRun run;
        if (run.Prepare(true, errorText)) {
            double rate = 0;
            Str255 scriptError = {};
            done = CPGetStockExchangeRate(
                gContainer, run.scripts.get(), run.name, run.cached ? &run.cache : nullptr, kCacheSeconds,
                firstRequest, titre.codeSICOVAM, titre.codeISIN, &rate, scriptError, run.log.get());
            if (done) {
                titre.coursVente = rate;
                titre.dateMAJ = CPGetDate();
            } else {
                SetError(errorText, scriptError);
            }
        }
    } catch (const CPException&) {
        done = false;
    }
    // Written back whatever happened: a failed download leaves no update date.
    titres->SetResource(titreId, titre);
    return done;
}

void VUVCompte::UpdateRatesOnInternet() {
    VUVCompteTitresSet* titres = GetTitres();
    const std::vector<short> ids = TitreIds(*titres);
    int failures = 0;
    Str255 lastError = {};
    {
        CPProgressDial dial(CPString(kTitresStrings, kUpdatingRates), 0, 0);
        const size_t total = ids.size();
        for (size_t n = 0; n < total; ++n) {
            Titre titre;
            if (titres->ReadResource(ids[n], &titre)) {
                Str255 error = {};
                if (!UpdateRateOnInternet(ids[n], error) && HasCode(titre)) {
                    ++failures;
                    CPStrCopy(error, lastError);
                }
            }
            dial.SetValue(short((n + 1) * 100 / total));
        }
    }
    VUVReportRatesUpdate(failures, lastError);
}

void VUVReportRatesUpdate(int failures, const unsigned char* lastError) {
    if (failures == 0) {
        if (!PlatformApplicationIsFront()) CPInstallNotification(CPString(kWebStrings, kRatesUpdated), 128);
        return;
    }
    const bool one = failures == 1;
    if (lastError[0] == 0) {
        CPAlertDialog(kTitresStrings, one ? kOneFailureNoText : kManyFailuresNoText);
        return;
    }
    Str255 text;
    CPStrCopy(CPString(kTitresStrings, one ? kOneFailure : kManyFailures), text);
    CPStrInsertVar(text, 1, lastError);
    CPAlertDialog(text);
}

bool VUVCompte::DisplayTitreInfosOnInternet(short titreId, CPWebAccessView* view, unsigned char* errorText) {
    Titre titre;
    if (!GetTitres()->ReadResource(titreId, &titre) || !HasCode(titre)) return false;
    try {
        ScriptRun run;
        if (!run.Prepare(false, errorText)) return false;
        Str255 scriptError = {};
        if (CPGetStockExchangeInfos(gContainer, run.scripts.get(), run.name,
                                    run.cached ? &run.cache : nullptr, kCacheSeconds, titre.codeSICOVAM,
                                    titre.codeISIN, scriptError, view, run.log.get()))
            return true;
        SetError(errorText, scriptError);
    } catch (const CPException&) {
    }
    return false;
}

// ---- the outside quotes application

void VUVCompte::UpdateTitresRates() {
    if (!VUVQuotaviaIsPresent()) return;
    VUVCompteTitresSet* titres = GetTitres();
    for (short id : TitreIds(*titres)) {
        Titre titre;
        if (!titres->ReadResource(id, &titre) || titre.codeSICOVAM[0] == 0) continue;
        Str255 name;
        titres->GetResourceName(id, name);
        VUVQuotaviaCotation cotation;
        if (!VUVQuotaviaGetCotation(VUVQuotaviaValeur(titre.codeSICOVAM, name), CPGetDate(), false,
                                    &cotation) ||
            cotation.values[3] == 0)
            continue;
        titre.coursAchat = titre.coursVente = cotation.values[3];
        titre.dateMAJ = cotation.date;
        titres->SetResource(id, titre);
    }
}

bool VUVCompte::UpdateTitreRate(const unsigned char* code, unsigned long date, double& achat, double& vente) {
    VUVCompteTitresSet* titres = GetTitres();
    for (short id : TitreIds(*titres)) {
        Titre titre;
        if (!titres->ReadResource(id, &titre)) continue;
        if ((titre.codeSICOVAM[0] && SameText(titre.codeSICOVAM, code)) ||
            (titre.codeISIN[0] && SameText(titre.codeISIN, code))) {
            titre.coursAchat = achat;
            titre.coursVente = vente;
            titre.dateMAJ = uint32_t(date);
            titres->SetResource(id, titre);
            return true;
        }
    }
    return false;
}
