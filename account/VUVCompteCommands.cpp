// The account's menu commands and the work behind them: documents from models, the
// bank contact, the bank identifiers as text, the history date and the password on
// opening.
#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"

#include "account/VUVDocumentHooks.h"
#include "app/VUVContainer.h"
#include "app/VUVContainerAssistants.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "graphics/CPDocVariablesProvider.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

enum : uint32_t {
    kCmdClose = 5,
    kCmdSave = 6,
    kCmdSaveCopyAs = 18,
    kCmdConvertToDevise = 1027,
    kCmdConvertToEuro = 1033,
    kCmdSetHistoriqueDate = 1034,
    kCmdShowListe = 1100,
    kCmdShowTresorerie = 1101,
    kCmdShowInternet = 1102,
    kCmdShowReleves = 1103,
    kCmdShowBilan = 1104,
    kCmdShowFiltres = 1105,
    kCmdShowDetail = 1106,
    kCmdShowPortefeuille = 1107,
    kCmdShowNotes = 1108,
    kCmdCourrier = 1109,
    kCmdRIB = 1110,
    kCmdAddToConfig = 1111,
    kCmdAssistant = 1112,
    kCmdPreferences = 1113,
    kCmdUpdateHistorique = 1115,
    kCmdShowBilan1 = 1116,
    kCmdShowBilan2 = 1117,
    kCmdShowBilan3 = 1118,
    kCmdShowAffectations = 1119,
    kCmdShowBilanCroise = 1120,
    kCmdShowWeb = 1121,
    kCmdNothing = 1130,
    kCmdShowAffaires = 1132,
    kCmdShowTiers = 1133,
    kCmdShowTauxTVA = 1134,
    kCmdShowAffectationsListe = 1135,
    kCmdShowCategories = 1136,
};

enum : short {
    kPromptStrings = 353,
    kContactTitleIndex = 60,
    kHistoriqueDoneIndex = 64,
    kHistoriqueClearedIndex = 65,
    kSaveDocumentIndex = 103,
    kContactLineStrings = 375,
    kContactLineIndex = 74,
    kNamesStrings = 431,
    kWorkFileSuffixIndex = 41,
    kFirstContactIndex = 42,
    kPasswordStrings = 378,
    kProgressStrings = 269,
    kHistoriqueProgressIndex = 11,
    kCompteActionsStrings = 408,
    kConvertToDeviseNameIndex = 13,
    kModelCourrier = 11,
    kModelRIB = 13,
};

constexpr uint32_t kEuro = CPFourCC('E', 'U', 'R', ' ');

} // namespace

bool VUVCompte::GetCommandState(uint32_t command, bool* enabled, bool*) {
    bool on = true;
    switch (command) {
    case kCmdClose:
    case kCmdSave:
    case kCmdNothing:
    case kCmdUpdateHistorique:
        on = false;
        break;
    case kCmdShowAffectations: on = gDocumentHooks.compte.showAffectations != nullptr; break;
    // The balances come with the analyses' windows.
    case kCmdShowBilan:
    case kCmdShowBilan1:
    case kCmdShowBilan2:
    case kCmdShowBilan3: on = gDocumentHooks.compte.showBilan != nullptr; break;
    case kCmdShowReleves: on = gDocumentHooks.compte.showReleves != nullptr; break;
    case kCmdShowBilanCroise: on = gDocumentHooks.compte.showBilanCroise != nullptr; break;
    case kCmdShowCategories: on = gDocumentHooks.compte.showCategories != nullptr; break;
    case kCmdShowTresorerie: on = gDocumentHooks.compte.showTresor != nullptr; break;
    case kCmdConvertToDevise:
        SetCommandName(command, CPString(kCompteActionsStrings, kConvertToDeviseNameIndex));
        break;
    case kCmdConvertToEuro: on = GetCompteDevise() != kEuro; break;
    case kCmdSetHistoriqueDate: on = !HasTitres(); break;
    case kCmdShowPortefeuille: on = HasTitres() && gDocumentHooks.compte.showTitres != nullptr; break;
    case kCmdShowNotes: on = gDocumentHooks.compte.showNotes != nullptr; break;
    case kCmdShowFiltres: on = gDocumentHooks.compte.showFiltres != nullptr; break;
    case kCmdShowAffaires:
    case kCmdShowTiers:
    case kCmdShowTauxTVA:
    case kCmdShowAffectationsListe: on = gDocumentHooks.compte.showRecords != nullptr; break;
    case kCmdAddToConfig: {
        short position = 0;
        VUVUserPreferences* group = VUVGetUserPreferences();
        on = group && !group->GetCompteIndex(*this, &position);
        break;
    }
    case kCmdSaveCopyAs:
    case kCmdShowListe:
    case kCmdShowInternet:
    case kCmdShowDetail:
    case kCmdCourrier:
    case kCmdRIB:
    case kCmdAssistant:
    case kCmdPreferences:
        break;
    case kCmdShowWeb: on = gDocumentHooks.compte.showWeb != nullptr; break;
    default: return false;
    }
    if (enabled) *enabled = on;
    return true;
}

bool VUVCompte::DoCommand(uint32_t command) {
    switch (command) {
    case kCmdSaveCopyAs: DoUserSaveCopyAs(); return true;
    case kCmdConvertToDevise: return DoUserConvertToDevise();
    case kCmdConvertToEuro: DoUserConvertToEuro(); return true;
    case kCmdSetHistoriqueDate: return DoUserSetHistoriqueDate();
    case kCmdShowListe: DoUserShowListe(0); return true;
    case kCmdShowTresorerie:
        if (!gDocumentHooks.compte.showTresor) return false;
        DoUserShowTresorerie();
        return true;
    case kCmdShowInternet: DoUserShowInternet(); return true;
    case kCmdShowReleves:
        if (!gDocumentHooks.compte.showReleves) return false;
        DoUserShowReleves();
        return true;
    case kCmdShowBilan:
        if (!gDocumentHooks.compte.showBilan) return false;
        DoUserShowBilan(0);
        return true;
    case kCmdShowFiltres:
        if (!gDocumentHooks.compte.showFiltres) return false;
        DoUserShowFiltres();
        return true;
    case kCmdShowDetail: return DoUserShowDetail();
    case kCmdShowPortefeuille:
        if (!gDocumentHooks.compte.showTitres) return false;
        DoUserShowPortefeuille();
        return true;
    case kCmdShowNotes:
        if (!gDocumentHooks.compte.showNotes) return false;
        DoUserShowNotes();
        return true;
    case kCmdShowAffaires:
    case kCmdShowTiers:
    case kCmdShowTauxTVA:
    case kCmdShowAffectationsListe:
        if (!gDocumentHooks.compte.showRecords) return false;
        gDocumentHooks.compte.showRecords(*this, uint8_t(command - kCmdShowAffaires));
        return true;
    case kCmdCourrier: DoUserCourrier(); return true;
    case kCmdRIB: DoUserRIB(); return true;
    case kCmdAddToConfig: DoUserAddToConfig(); return true;
    case kCmdAssistant: return DoUserAssistant();
    case kCmdPreferences: return DoUserPreferences();
    case kCmdUpdateHistorique: DoUserUpdateHistorique(); return true;
    case kCmdShowBilan1:
    case kCmdShowBilan2:
    case kCmdShowBilan3:
        if (!gDocumentHooks.compte.showBilan) return false;
        DoUserShowBilan(TypeOfBilan(command - kCmdShowBilan1 + 1));
        return true;
    case kCmdShowAffectations:
        if (!gDocumentHooks.compte.showAffectations) return false;
        DoUserShowAffectations();
        return true;
    case kCmdShowBilanCroise:
        if (!gDocumentHooks.compte.showBilanCroise) return false;
        DoUserShowBilanCroise();
        return true;
    case kCmdShowCategories:
        if (!gDocumentHooks.compte.showCategories) return false;
        DoUserShowCategories();
        return true;
    case kCmdShowWeb:
        if (!gDocumentHooks.compte.showWeb) return false;
        DoUserShowWeb();
        return true;
    case kCmdNothing: return true;
    default: return false;
    }
}

// ---- bank details

void VUVCompte::GetCompteRIB(unsigned char* text) {
    static const unsigned char kSpace[] = {1, ' '};
    text[0] = 0;
    CPStrConcat(text, mBanqueInfos.etablissement);
    CPStrConcat(text, kSpace);
    CPStrConcat(text, mBanqueInfos.guichet);
    CPStrConcat(text, kSpace);
    CPStrConcat(text, mBanqueInfos.numeroCompte);
    CPStrConcat(text, kSpace);
    CPStrConcat(text, mBanqueInfos.cleRIB);
}

void VUVCompte::GetCompteIBAN(unsigned char* text) {
    text[0] = 0;
    CPStrConcat(text, mBanqueInfos.prefixIBAN);
    CPStrConcat(text, mBanqueInfos.etablissement);
    CPStrConcat(text, mBanqueInfos.guichet);
    CPStrConcat(text, mBanqueInfos.numeroCompte);
    CPStrConcat(text, mBanqueInfos.cleRIB);
    // A space before the 5th, 10th, … character, only where the text goes on.
    for (int at = 5; at <= 35 && text[0] >= at && text[0] < 255; at += 5) {
        std::memmove(text + at + 1, text + at, size_t(text[0] - at + 1));
        text[at] = ' ';
        ++text[0];
    }
}

bool VUVCompte::ChooseCurrentContact() {
    CPRowChooser dialog(CPString(kPromptStrings, kContactTitleIndex));
    for (short k = 0; k < VUVCompteBanqueInfos::kContactsCount; ++k) {
        Str255 line = {};
        CPStrCopy(CPString(kContactLineStrings, kContactLineIndex), line);
        CPStrInsertVar(line, 1, CPString(kNamesStrings, short(kFirstContactIndex + k)));
        CPStrConcat(line, mBanqueInfos.contacts[k].Name);
        dialog.AddStringRow(line);
    }
    short chosen = -1;
    PlatformPoint* position = nullptr;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) position = group->GetEnumerationPos();
    if (!dialog.ChooseOneItem(&chosen, position) || chosen < 0 || chosen >= VUVCompteBanqueInfos::kContactsCount)
        return false;
    mCurrentContact = chosen;
    return true;
}

// ---- documents from models

namespace {

bool MakeCompteDocument(VUVCompte& compte, short modelKind) {
    FSSpec model;
    if (!gContainer || !gContainer->ChooseModelFile(modelKind, &model)) return false;
    FSSpec mine, chosen;
    compte.GetCompteIdentifier(mine);
    bool replacing = false;
    PlatformFInfo info;
    const uint32_t creator = PlatformGetFInfo(model, &info) == 0 ? info.fdCreator : 0;
    if (!CPStandardSaveFile(CPString(kPromptStrings, kSaveDocumentIndex), CPString(""), &mine, creator, &chosen,
                            &replacing))
        return false;
    // The account's own file is never a document's place.
    if (PlatformEqualSpecs(chosen, mine)) throw CPException(kParamErr);
    if (!CPMakeDocReplacing(model, &chosen, &VUVCompte::sCompteDocVariables, &compte)) return false;
    CPOpenFile(chosen, false);
    return true;
}

} // namespace

bool VUVCompte::DoUserCourrier() {
    if (!ChooseCurrentContact()) return false;
    return MakeCompteDocument(*this, kModelCourrier);
}

bool VUVCompte::EditParametres() {
    const auto editor = gDocumentHooks.compte.editPrefs;
    return editor && CanEditParametres() && editor(*this, &mDefaultPrefsPane);
}

bool VUVCompte::DoUserRIB() { return MakeCompteDocument(*this, kModelRIB); }

void VUVCompte::DoUserAddToConfig() {
    FSSpec mine;
    GetCompteIdentifier(mine);
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->AddCompte(mine);
}

// ---- history date

bool VUVCompte::DoUserSetHistoriqueDate() {
    // The assistant chooses the date, then calls the change below.
    const auto assistant = gDocumentHooks.assistants.compteHistorique;
    return assistant && assistant(*this);
}

void VUVCompte::DoUserSetHistoriqueDate(uint32_t date) {
    if (date == GetHistoriqueDate()) return;
    if (!gContainer) throw CPException(kParamErr);
    FSSpec file;
    GetCompteIdentifier(file);
    Str255 workName = {};
    CPStrCopy(file.name, workName);
    if (workName[0] > 24) workName[0] = 24;
    CPStrConcat(workName, CPString(kNamesStrings, kWorkFileSuffixIndex));
    FSSpec work;
    if (const int16_t err = PlatformMakeSpec(file.folder, workName, &work); err != 0) throw CPException(err);
    if (CPIsFile(work)) gContainer->DeleteCompteFile(work);

    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVCompte* self = this;
    auto rewrite = [&] {
        BroadcastMessage(kVUVCompteMessage, kVUVCompteHistoriqueStart, this);
        try {
            CPProgressDial dialog(CPString(kProgressStrings, kHistoriqueProgressIndex), 0, 0);
            CopyToFile(work, &dialog, 0, date);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            gContainer->DeleteCompteFile(work);
            throw;
        }
        delete self; // from here on, no member of this object
    };
    if (group) group->RunLongWork(rewrite);
    else rewrite();

    // The old file becomes the work file and goes; a failed swap leaves the account's
    // file as it was, which is opened again all the same.
    const bool swapped = gContainer->SwapCompteFiles(file, work);
    gContainer->DeleteCompteFile(work);
    VUVUserCompteServices* reopened = nullptr;
    if (group) reopened = group->OpenCompte(file, true, false);
    else gContainer->OpenCompte(file, &reopened, true, false);
    if (!swapped) throw CPException(kIoErr);
    // The new account says the change is over, to whoever listens to it by now.
    if (auto* compte = dynamic_cast<VUVCompte*>(reopened))
        compte->BroadcastMessage(kVUVCompteMessage, kVUVCompteHistoriqueEnd, compte);
    if (date == 0) {
        CPMessageDialog(kPromptStrings, kHistoriqueClearedIndex);
    } else {
        Str255 text = {}, shown = {};
        CPStrCopy(CPString(kPromptStrings, kHistoriqueDoneIndex), text);
        CPDateToShortString(date, shown);
        CPStrInsertVar(text, 1, shown);
        CPMessageDialog(text);
    }
}

// ---- password on opening

bool VUVCompte::TestPassword() {
    Str255 password = {};
    if (!GetPassword(password)) return true;
    VUVUserPreferences* group = VUVGetUserPreferences();
    Str255 typed = {};
    bool ok = false;
    if (group) {
        group->GetLastPassword(typed);
        ok = typed[0] != 0 && CPEqualString(password, typed, false);
    }
    Str255 name = {};
    GetName(name);
    for (short index = 1; !ok && index <= 2; ++index) {
        Str255 prompt = {};
        CPStrCopy(CPString(kPasswordStrings, index), prompt);
        CPStrInsertVar(prompt, 1, name);
        std::string answer;
        if (!PlatformUI().AskPassword(CPTextMessage(kPasswordStrings, index, prompt), answer)) break;
        CPStrCopy(CPString(answer.c_str()), typed);
        std::fill(answer.begin(), answer.end(), '\0');
        if (CPEqualString(password, typed, false)) {
            if (group) group->SetLastPassword(typed);
            ok = true;
        } else if (index == 2) {
            CPAlertDialog(kPasswordStrings, 3);
        }
    }
    std::memset(password, 0, sizeof password);
    std::memset(typed, 0, sizeof typed);
    return ok;
}

bool VUVCompte::DoUserAssistant() {
    const auto setup = gDocumentHooks.assistants.compteSetup;
    return setup && setup(*this);
}
