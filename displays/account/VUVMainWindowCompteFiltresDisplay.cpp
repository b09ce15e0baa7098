#include "displays/account/VUVMainWindowCompteFiltresDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "ui/CPControl.h"
#include "ui/CPMenu.h"
#include "ui/CPPopUpButton.h"

namespace {

constexpr long kFixed = 12;
enum : short { kSetsMenu = 144, kFiltresMenu = 2600, kFiltresHelpItems = 2601 };
// The title of no particular set.
constexpr short kSetNames = 359, kNoSetIndex = 50;
enum : uint32_t { kSetsPane = 2, kPeriodPane = 1, kDevisePane = 10, kFitPane = 11 };

constexpr VUVCompteAnalysisLayout kFiltresLayout = {1, kFiltresMenu, kFiltresMenu, kFiltresHelpItems, {{0, 0}, {0, 0}}};

// The filter buttons, in the strip's order.
struct Button {
    const char* image;
    const char* tip;
    uint32_t command;
    uint32_t pane;
};
constexpr Button kButtons[] = {
    {"vtb_add.tiff", "Ajouter un filtre à la feuille courante", kVUVCmdNewFiltre, 4},
    {"vtb_remove.tiff", "Supprimer le filtre sélectionné", kVUVCmdDeleteFiltre, 6},
    {"vtb_edit.tiff", "Modifier le filtre sélectionné", kVUVCmdEditFiltre, 5},
    {"vtb_arrow_up.tiff", "Déplacer le filtre sélectionné vers le haut", kVUVCmdFiltreUp, 7},
    {"vtb_arrow_down.tiff", "Déplacer le filtre sélectionné vers le bas", kVUVCmdFiltreDown, 8},
};

// While a call that may delete the display runs: tells whether it went (the display's
// destructor says so), nested calls included.
class Watch {
public:
    explicit Watch(bool*& slot) : mSlot(slot), mOuter(slot) { mSlot = &mGone; }
    ~Watch() {
        if (!mGone) mSlot = mOuter;
        else if (mOuter) *mOuter = true;
    }
    bool Gone() const { return mGone; }

private:
    bool*& mSlot;
    bool* mOuter;
    bool mGone = false;
};

} // namespace

VUVMainWindowCompteFiltresDisplay::VUVMainWindowCompteFiltresDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVCompte* compte, short set)
    : VUVMainWindowCompteTableDisplay_T(window, documentItem, display, area, compte, kFiltresLayout, *compte, true) {
    VUVCompteFiltresTable& table = GetTable();
    BuildPanes(table, table.GetTopLeft(), table.GetColumns(), table.GetRows());
    ICompteFiltres(window ? window->GetWindow() : nullptr);
    Started();
    if (set != 0) SelectFiltersSet(set);
    mWhole = true;
}

void VUVMainWindowCompteFiltresDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    VUVMainWindow* window = GetMainWindow();
    CPWindow* host = window ? window->GetWindow() : nullptr;
    const bool recent = CPGetSystemVersion() >= 0x1050;
    auto* module = static_cast<VUVCompteFiltres*>(this);
    mSets = new CPPopUpButton(module, module, kVUVFiltresSetPopUpCommand, host, strip, kSetsPane, 0, recent ? 2 : 6,
                              150, recent ? 28 : 24, kFixed, 0);
    strip->AddControl(mSets, kVUVViewToolbarLeft);
    // The entries that make, delete and rename a set, from their local menu.
    CPMenu entries(kSetsMenu, false, false);
    for (short n = 1; n <= entries.GetNbOfItems(); ++n) {
        Str255 text = {0};
        entries.GetItem(n, text);
        mSets->AddItem(text, true, false, true);
    }
    mSets->AddSeparator(true);
    mSets->AddItem(CPString(kSetNames, kNoSetIndex), true, false, true);
    LoadSets();
    const unsigned char none[1] = {0};
    for (const Button& b : kButtons) {
        auto* button = new CPImageButton(CPStringFromUTF8(b.image), CPStringFromUTF8(b.tip), module, module, b.command,
                                         host, strip, b.pane, 0, recent ? 3 : 5, 40, 26, kFixed, kCPMomentaryButton,
                                         none);
        strip->AddControl(button, kVUVViewToolbarLeft);
        button->UpdateState();
    }
    mPanes.AddPeriodControls(window, strip, module, mPeriod);
    mPanes.AddDevisePopUp(window, strip, module, VUVGetUserPreferences(), kVUVCmdMenuDevise, kDevisePane);
    mPanes.AddFitButton(window, strip, kFitPane);
}

// ---------------------------------------------------------------- the sets

void VUVMainWindowCompteFiltresDisplay::LoadSets() {
    if (!mSets) return;
    mSets->RemoveItems();
    if (CPResourceSet* sets = VUVCompteFiltres::GetCompte().GetFiltersSets()) {
        const short count = sets->GetResourcesCount();
        for (short n = 1; n <= count; ++n) {
            Str255 name = {0};
            sets->GetResourceName(sets->GetNthResource(n, true), name);
            mSets->AddItem(name, true, false, false);
        }
    }
    ShowSetInPopUp();
}

void VUVMainWindowCompteFiltresDisplay::ShowSetInPopUp() {
    if (!mSets) return;
    const short row = GetSetRow();
    mSets->SetValue(row == kVUVCompteFiltresDisplayID ? long(kVUVFiltresNoSetEntry)
                                                      : long(kVUVFiltresFirstSetEntry + row - kVUVCompteFiltresDisplayID - 1));
}

short VUVMainWindowCompteFiltresDisplay::GetSetRow() {
    CPResourceSet* sets = VUVCompteFiltres::GetCompte().GetFiltersSets();
    const short id = GetSetID();
    const short index = sets && id ? sets->GetResourceIndex(id) : short(0);
    return index > 0 ? short(kVUVCompteFiltresDisplayID + index) : short(kVUVCompteFiltresDisplayID);
}

void VUVMainWindowCompteFiltresDisplay::RefreshRows() {
    VUVMainWindow* window = GetMainWindow();
    VUVMainWindowDocumentItem* item = window ? window->GetDocumentItem() : nullptr;
    // Only the rows of this display's account.
    if (!item || window->GetSelectedDocumentItem() != GetDocumentID()) return;
    // While the window builds this display it selects the display's row itself.
    const short row = mWhole ? GetSetRow() : short(0);
    const bool here = row == window->GetSelectedDisplayItem();
    item->RefreshSubDisplayList(kVUVCompteFiltresDisplayID, here ? row : short(0));
    // Another set's row shows that set's display once the command that chose it is over.
    if (row != 0 && !here) window->SetNextDocumentAndDisplay(0, row, false);
}

VUVMainWindowCompteFiltresDisplay::~VUVMainWindowCompteFiltresDisplay() {
    if (mGone) *mGone = true;
}

void VUVMainWindowCompteFiltresDisplay::SelectFiltersSet(short id) {
    SetSubView(0, true);
    VUVCompteFiltres::SelectFiltersSet(id);
    ShowSetInPopUp();
    SelectionChanged();
    // The set shown is the one the filters' next showing opens on.
    mPrefs.period.begin = mPeriod.GetBeginDate();
    mPrefs.period.end = mPeriod.GetEndDate();
    VUVCompteFiltres::GetCompte().SetPrefs(mPrefs);
    // Last: selecting a row may lead the window to another display, deleting this one.
    RefreshRows();
}

void VUVMainWindowCompteFiltresDisplay::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                                void* data) {
    const bool sets = broadcastClass == kCPResourceSetMessage &&
                      sender == static_cast<CPBroadcaster*>(VUVCompteFiltres::GetCompte().GetFiltersSets());
    {
        Watch watch(mGone);
        VUVCompteFiltres::ListenTo(sender, broadcastClass, code, data);
        if (watch.Gone()) return;
    }
    // A set made, renamed or deleted, here or elsewhere: the pop-up and the rows follow.
    if (sets && mSets) {
        LoadSets();
        RefreshRows();
    }
}

bool VUVMainWindowCompteFiltresDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVFiltresSetPopUpCommand) {
        if (enabled) *enabled = true;
        if (checked) *checked = false;
        return true;
    }
    return VUVMainWindowCompteTableDisplay_T::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowCompteFiltresDisplay::DoCommand(uint32_t command) {
    if (command != kVUVFiltresSetPopUpCommand) return VUVMainWindowCompteTableDisplay_T::DoCommand(command);
    // The set chosen may show in another display, this one deleted meanwhile.
    Watch watch(mGone);
    switch (const long entry = mSets ? mSets->GetValue() : 0) {
    case kVUVFiltresSetNewEntry: DoCmdNewFiltresSet(); break;
    case kVUVFiltresSetDeleteEntry: DoCmdDeleteFiltresSet(); break;
    case kVUVFiltresSetRenameEntry: DoCmdRenameFiltresSet(); break;
    case kVUVFiltresNoSetEntry: DoCmdSelectFiltersSet(0); break;
    default:
        if (entry >= kVUVFiltresFirstSetEntry) DoCmdSelectFiltersSet(short(entry - kVUVFiltresFirstSetEntry + 1));
        break;
    }
    // A dialog cancelled leaves the set shown: the pop-up shows it again.
    if (!watch.Gone()) ShowSetInPopUp();
    return true;
}

// ---------------------------------------------------------------- the lower pane

void VUVMainWindowCompteFiltresDisplay::SelectionChanged() {
    VUVCompteFiltres::BroadcastMessage(kCPCommandBroadcast, 1, nullptr);
    VUVMainWindowCompteTableDisplay_T::SelectionChanged();
}

void VUVMainWindowCompteFiltresDisplay::DisplayMessage(const unsigned char* text) {
    CPStrCopy(text, mMessage);
}

VUVMainWindowDisplay* VUVMainWindowCompteFiltresDisplay::MakeSubView(short id, CPContainerView* container) {
    mMessage[0] = 0;
    if (id >= 1 && id <= 3)
        if (VUVMainWindowDisplay* made =
                VUVTableSubView::Make(*this, mPendingSubDisplay, GetTableView(), id, container, nullptr))
            return made;
    unsigned char prompt[256] = {0};
    if (mMessage[0]) CPStrCopy(mMessage, prompt);
    else GetSubViewPrompt(prompt);
    return VUVTableSubView::Make(*this, mPendingSubDisplay, GetTableView(), 0, container, prompt);
}

VUVMainWindowDisplay* VUVMakeCompteFiltresDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVCompte& compte) {
    if (id < kVUVCompteFiltresDisplayID || id > kVUVCompteFiltresLastDisplayID) return nullptr;
    if (VUVAnalysisInOwnWindow(compte.GetCompteFiltres())) return nullptr;
    short set = 0;
    if (id > kVUVCompteFiltresDisplayID) {
        CPResourceSet* sets = compte.GetFiltersSets();
        const short n = short(id - kVUVCompteFiltresDisplayID);
        if (!sets || n > sets->GetResourcesCount()) return nullptr;
        set = sets->GetNthResource(n, true);
        if (set == 0) return nullptr;
    }
    return new VUVMainWindowCompteFiltresDisplay(&window, documentItem, id, area, &compte, set);
}
