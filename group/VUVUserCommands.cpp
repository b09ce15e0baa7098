// The group's commands: what it enables, the accounts it opens before a group module
// shows, and the detail windows of a chosen item, of outstanding amounts and of a
// search.
#include "account/VUVDocumentHooks.h"
#include "group/VUVUserPreferences.h"

#include "account/VUVDetailWindows.h"
#include "app/VUVContainerAssistants.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserRecordSets.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVSelectionMask.h"

#include <memory>

namespace {

constexpr uint16_t kOptionKey = 0x0800;

enum : short {
    kQuestionStrings = 353, kGroupStrings = 603, kOpenModuleIndex = 11, kTVAStrings = 630, kTVAIndex = 38,
    kPromptStrings = 407, kDetailTitleIndex = 7, kFindTitleIndex = 8, kCategoriesStrings = 627,
    kSelectionStrings = 366, kNoSelectionEditorIndex = 23, kAffectationsStrings = 355, kChooseAffectationIndex = 6,
};

// The group modules that only need their accounts open: command, module, question.
struct ModuleCommand {
    uint32_t command;
    ModuleGlobal module;
    short index;
};
constexpr ModuleCommand kModuleCommands[] = {
    {2022, kModuleTdB, 67}, {2109, kModulePlan, 90},
    {2105, 17, 67}, {2127, 17, 67}, {2126, 17, 67}, {2125, 17, 67},
    {2130, kModuleAffectations, 67}, {2133, kModuleAffectations, 67}, {2132, kModuleAffectations, 67},
    {2131, kModuleAffectations, 67},
    {2100, 16, 67}, {2101, 16, 67}, {2102, 16, 67}, {2103, 16, 67},
    {2149, kModuleBilan, 67}, {2148, kModuleBilan, 67}, {2144, kModuleBilan, 67}, {2143, kModuleBilan, 67},
    {2142, kModuleBilan, 67}, {2138, kModuleBilan, 67}, {2137, kModuleBilan, 67}, {2136, kModuleBilan, 67},
    {2016, kModuleBudget, 70}, {2015, kModuleTitres, 69}, {2011, kModuleTresor, 66}, {2013, kModuleFiltres, 68},
};

// Commands the group enables and that do nothing here. The go-to commands of the
// group's displays are the main window's: answered there while their display exists.
constexpr uint32_t kNothingCommands[] = {1034, 2010, 2110};

// Commands whose windows need what is not built yet (third-party and deal filters,
// the report and export assistants): handled, disabled.
constexpr uint32_t kNotYetCommands[] = {2004, 2122, 2128, 2154};

// The update of the exchange rates, from the web.
constexpr uint32_t kUpdateDevisesCommand = 2021, kUpdateDevisesToolCommand = 3024;

// The settings dialog: 2002 on the pane shown last, 3025 to 3031 on panes 4 to 10.
constexpr uint32_t kEditParametresCommand = 2002;
constexpr uint32_t kFirstPrefsPaneCommand = 3025, kLastPrefsPaneCommand = 3031;
bool IsPrefsCommand(uint32_t command) {
    return command == kEditParametresCommand || (command >= kFirstPrefsPaneCommand && command <= kLastPrefsPaneCommand);
}

template <class T, size_t N> bool Contains(const T (&list)[N], uint32_t command) {
    for (const auto& c : list)
        if (uint32_t(c) == command) return true;
    return false;
}

const ModuleCommand* FindModuleCommand(uint32_t command) {
    for (const ModuleCommand& c : kModuleCommands)
        if (c.command == command) return &c;
    return nullptr;
}

} // namespace

bool VUVUserPreferences::GetCommandState(uint32_t command, bool* enabled, bool*) {
    bool on = true;
    switch (command) {
    case 5:
    case 6: on = false; break;
    case 1033: on = GetDeviseRef() != CPFourCC("EUR "); break;
    case 2400: {
        VUVUserSynchroPrefs prefs;
        GetPrefs(&prefs);
        on = prefs.on != 0;
        break;
    }
    case kUpdateDevisesCommand:
    case kUpdateDevisesToolCommand: on = gDocumentHooks.assistants.updateDevises != nullptr; break;
    case 18: case 1027: case 2012: case 2014: case 2017: case 2018: case 2019: case 2020: case 2106: case 2139:
    case 2140: case 2145: case 2146: case 2150: case 2151: case 2134:
        break;
    default:
        // Handled, and disabled until the settings dialog is installed.
        if (IsPrefsCommand(command)) {
            on = gDocumentHooks.userPrefs != nullptr;
            break;
        }
        // A window the module floor installed is no longer waiting to be built.
        if (!FindModuleCommand(command) && VUVGetUserModuleOpener(command)) break;
        if (Contains(kNotYetCommands, command)) {
            on = false;
            break;
        }
        if (!FindModuleCommand(command) && !Contains(kNothingCommands, command)) return false;
        break;
    }
    *enabled = on;
    return true;
}

bool VUVUserPreferences::DoCommand(uint32_t command) {
    if (const ModuleCommand* c = FindModuleCommand(command)) {
        PrepareModule(c->module, kQuestionStrings, c->index);
        if (VUVUserModuleOpener open = VUVGetUserModuleOpener(command)) open(*this);
        return true;
    }
    if (VUVUserModuleOpener open = VUVGetUserModuleOpener(command)) {
        open(*this);
        return true;
    }
    // What is not built is not done: the command is not answered as carried out.
    if (Contains(kNotYetCommands, command)) return false;
    if (Contains(kNothingCommands, command)) return true;
    if (IsPrefsCommand(command)) {
        if (command != kEditParametresCommand) SetDefaultPrefsPane(short(command - kFirstPrefsPaneCommand + 4));
        if (gDocumentHooks.userPrefs) EditParametres(nullptr);
        return true;
    }
    switch (command) {
    case 5: case 6: return true;
    case 18: DoUserSaveAs(); return true;
    case 1027: DoUserConvertToDevise(); return true;
    case 1033: DoUserConvertToEuro(); return true;
    case kUpdateDevisesCommand:
    case kUpdateDevisesToolCommand:
        if (const auto update = gDocumentHooks.assistants.updateDevises) update(*this);
        return true;
    case 2012: DoUserShowBilanGlobal(0); return true;
    case 2017: DoUserShowBilanGlobal(1); return true;
    case 2018: DoUserShowBilanGlobal(2); return true;
    case 2019: DoUserShowBilanGlobal(3); return true;
    case 2014: {
        VUVSelectionMask mask;
        DoUserDetail(mask);
        return true;
    }
    case 2020: DoUserFind(); return true;
    case 2106: DoUserShowTVA(); return true;
    case 2139: DoUserShowEncoursRecettes(); return true;
    case 2140: DoUserShowDetailRecettes(); return true;
    case 2145: DoUserShowEncoursDepenses(); return true;
    case 2146: DoUserShowDetailDepense(); return true;
    case 2150: DoUserShowEncoursEpargne(); return true;
    case 2151: DoUserShowDetailCategorie(); return true;
    case 2134: DoUserShowDetailAffectation(); return true;
    case 2400: DoUserSynchronize(); return true;
    default: return false;
    }
}

void VUVUserPreferences::PrepareModule(ModuleGlobal module, short list, short index) {
    if (!AllComptesOpen(module) && CPYesOrNotDialog(list, index)) OpenAllComptes(module);
}

void VUVUserPreferences::DoUserShowBilanGlobal(TypeOfBilan) { PrepareModule(kModuleBilan, kQuestionStrings, 67); }

bool VUVUserPreferences::DoUserShowTVA() {
    PrepareModule(kModuleTVA, kTVAStrings, kTVAIndex);
    return AllComptesOpen(kModuleTVA);
}

// ---------------------------------------------------------------- detail windows

bool VUVUserPreferences::OpenCategorieDetail(CPResourceSet* categories, short list, short index) {
    if (!categories) return false;
    short id = 0;
    PlatformPoint* position = GetEnumerationPos();
    if (!CPChooseResource(CPString(list, index), categories, id, false, position ? *position : gResourceSetDialogPos))
        return false;
    PrepareModule(kModulePro, kGroupStrings, kOpenModuleIndex);
    auto filter = std::make_unique<VUVUserCategorieDetailFilter>(*this, id);
    filter->SetShowSolde(true);
    return VUVOpenUserDetail(*this, filter.release(), 1, dynamic_cast<VUVWindowPosSet*>(GetWindowPos()),
                             dynamic_cast<VUVPageSetupSet*>(GetPageSetup()), true);
}

bool VUVUserPreferences::DoUserShowDetailCategorie() {
    return OpenCategorieDetail(GetCategories(), kCategoriesStrings, 1);
}

bool VUVUserPreferences::DoUserShowDetailDepense() {
    auto* categories = dynamic_cast<CPResourceSet_T<Categorie>*>(GetCategories());
    if (!categories) return false;
    VUVUserDepensesCategoriesSet depenses(*categories);
    return OpenCategorieDetail(&depenses, kCategoriesStrings, 4);
}

bool VUVUserPreferences::DoUserShowDetailRecettes() {
    auto* categories = dynamic_cast<CPResourceSet_T<Categorie>*>(GetCategories());
    if (!categories) return false;
    VUVUserRecettesCategoriesSet recettes(*categories);
    return OpenCategorieDetail(&recettes, kCategoriesStrings, 2);
}

bool VUVUserPreferences::DoUserShowDetailAffectation() {
    CPResourceSet* affectations = GetAffectations();
    if (!affectations) return false;
    short id = 0;
    PlatformPoint* position = GetEnumerationPos();
    if (!CPChooseResource(CPString(kAffectationsStrings, kChooseAffectationIndex), affectations, id, false,
                          position ? *position : gResourceSetDialogPos) ||
        id == 0)
        return false;
    PrepareModule(kModuleAffectations, kGroupStrings, kOpenModuleIndex);
    return VUVOpenUserRecordDetail(*this, *affectations, id);
}

// The question is about the accounts the window will list: those of the filter's module.
bool VUVUserPreferences::OpenEncoursDetail(VUVDetailFilter* filter) {
    auto* moduleFilter = dynamic_cast<VUVUserModuleDetailFilter*>(filter);
    if (moduleFilter) PrepareModule(moduleFilter->GetModule(), kGroupStrings, kOpenModuleIndex);
    return VUVOpenUserDetail(*this, filter, 1, dynamic_cast<VUVWindowPosSet*>(GetWindowPos()),
                             dynamic_cast<VUVPageSetupSet*>(GetPageSetup()), true);
}

bool VUVUserPreferences::DoUserShowEncoursDepenses() {
    return OpenEncoursDetail(new VUVUserEncoursDepensesDetailFilter(*this, kModulePro));
}
bool VUVUserPreferences::DoUserShowEncoursRecettes() {
    return OpenEncoursDetail(new VUVUserEncoursRecettesDetailFilter(*this, kModulePro));
}
bool VUVUserPreferences::DoUserShowEncoursEpargne() {
    return OpenEncoursDetail(new VUVUserEncoursEpargneDetailFilter(*this, kModulePro));
}

bool VUVUserPreferences::EditDetailSelection(VUVSelectionMask& mask, short titleIndex, short* saved) {
    *saved = 0;
    // The criteria are edited and evaluated by what the program installs at start;
    // without it the search could neither ask nor find anything, so it says so.
    if (!VUVCanEditSelection()) {
        CPAlertDialog(kSelectionStrings, kNoSelectionEditorIndex);
        return false;
    }
    if (CPGetKeyModifiers() & kOptionKey) return VUVChooseSelection(GetOpSelections(), *saved);
    CPString title(kPromptStrings, titleIndex);
    return VUVCompteSelectionDialog(nullptr, title, mask, false, false, true, false);
}

bool VUVUserPreferences::DoUserDetail(VUVSelectionMask& mask) {
    short saved = 0;
    if (!EditDetailSelection(mask, kDetailTitleIndex, &saved)) return false;
    if (saved) return OpenDetail(saved, true);
    return OpenDetail(mask, CPString(kVUVDetailStrings, kVUVDetailSearchNameIndex), true);
}

bool VUVUserPreferences::DoUserFind() {
    VUVSelectionMask mask;
    short saved = 0;
    if (!EditDetailSelection(mask, kFindTitleIndex, &saved)) return false;
    if (saved) return OpenDetail(saved, false);
    return OpenDetail(mask, CPString(kVUVDetailStrings, kVUVDetailSearchNameIndex), false);
}

bool VUVUserPreferences::OpenDetail(short selection, bool detail) {
    auto* selections = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(GetOpSelections());
    VUVSelectionMask mask;
    if (!selections || !selections->ResourceExists(selection) || !selections->ReadResource(selection, &mask))
        return false;
    Str255 name;
    selections->GetResourceName(selection, name);
    return OpenDetail(mask, name, detail);
}

bool VUVUserPreferences::OpenDetail(VUVSelectionMask& mask, const unsigned char* name, bool detail) {
    CPDataEncoding encoding;
    Handle criteria = nullptr;
    if (!ConvertMaskToSelection(mask, criteria, encoding, nullptr)) return false;
    constexpr ModuleGlobal kEveryAccount = 10;
    VUVDetailFilter* filter = nullptr;
    if (detail) filter = new VUVUserDetailDetailFilter(*this, kEveryAccount, &criteria, encoding, name);
    else filter = new VUVUserFindDetailFilter(*this, kEveryAccount, &criteria, encoding, name);
    filter->SetShowSolde(true);
    return VUVOpenUserDetail(*this, filter, 1, dynamic_cast<VUVWindowPosSet*>(GetWindowPos()),
                             dynamic_cast<VUVPageSetupSet*>(GetPageSetup()), true);
}
