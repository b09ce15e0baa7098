#include "displays/group/VUVMainWindowGroupeFiltresDisplay.h"

#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

#include <utility>

namespace {

// The filters' table settings, shared with their own window.
constexpr short kFiltresTable = 1013;
constexpr long kFixed = 12;

} // namespace

VUVMainWindowGroupeFiltresDisplay::VUVMainWindowGroupeFiltresDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVUserPreferences* group, short set)
    : Base(window, documentItem, display, area, group, VUVGroupeTableLayout{kFiltresTable, 0, 0}, *group, true) {
    // The strip first: starting the module shows its set in the pop-up.
    BuildPanes();
    mBuilt = true;
    IUserFiltres(window ? window->GetWindow() : nullptr);
    VUVUserFiltres::SetTableView(GetTableView());
    SelectionChanged();
    if (set != 0) SelectFiltersSet(set);
}

void VUVMainWindowGroupeFiltresDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    VUVMainWindow* window = GetMainWindow();
    CPCommandHandler* module = static_cast<VUVUserFiltres*>(this);
    CPBroadcaster* state = static_cast<VUVUserFiltres*>(this);
    const bool recent = CPGetSystemVersion() >= 0x1050;
    mSets = new CPPopUpButton(module, nullptr, kVUVFiltresSetPopupCommand, window ? window->GetWindow() : nullptr,
                              strip, 2, 0, recent ? 2 : 6, 150, recent ? 28 : 24, kFixed, 0);
    InitSetPopUp(*mSets);
    strip->AddControl(mSets, kVUVViewToolbarLeft);
    const struct {
        const char* image;
        const char* toolTip;
        uint32_t command;
        uint32_t pane;
    } buttons[] = {
        {"vtb_add.tiff", "Ajouter un filtre à la feuille courante", kVUVFiltresNewFilterCommand, 4},
        {"vtb_remove.tiff", "Supprimer le filtre sélectionné", kVUVFiltresDeleteFilterCommand, 6},
        {"vtb_edit.tiff", "Modifier le filtre sélectionné", kVUVFiltresEditFilterCommand, 5},
        {"vtb_arrow_up.tiff", "Déplacer le filtre sélectionné vers le haut", kVUVFiltresFilterUpCommand, 7},
        {"vtb_arrow_down.tiff", "Déplacer le filtre sélectionné vers le bas", kVUVFiltresFilterDownCommand, 8},
    };
    for (const auto& b : buttons)
        VUVGroupeTablePanes::AddImageButton(window, strip, kVUVViewToolbarLeft, b.image, b.toolTip, module, state,
                                            b.command, b.pane);
    mPanes.AddPeriodItems(window, strip, *this);
    mPanes.AddDeviseItems(window, strip, *this);
}

void VUVMainWindowGroupeFiltresDisplay::SelectionChanged() {
    // The buttons follow the filter selected.
    VUVUserFiltres::BroadcastMessage(kCPCommandBroadcast, kCPCommandStateChanged, nullptr);
    Base::SelectionChanged();
}

void VUVMainWindowGroupeFiltresDisplay::SelectFiltersSet(short id) {
    if (!mBuilt) return VUVUserFiltres::SelectFiltersSet(id);
    SetSubView(0, true);
    VUVUserFiltres::SelectFiltersSet(id);
    SelectionChanged();
    mRow = RowOf(GetSetID());
    RefreshRows();
}

short VUVMainWindowGroupeFiltresDisplay::RowOf(short set) {
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    const short place = set != 0 && sets && sets->ResourceExists(set) ? sets->GetResourceIndex(set) : short(0);
    return place > 0 && place <= kVUVGroupeFiltresLastDisplay - kVUVGroupeFiltresDisplay
               ? short(kVUVGroupeFiltresDisplay + place)
               : short(kVUVGroupeFiltresDisplay);
}

void VUVMainWindowGroupeFiltresDisplay::RefreshRows() {
    if (VUVMainWindow* window = GetMainWindow()) window->RefreshSubDisplayList(kVUVGroupeFiltresDisplay, mRow);
}

void VUVMainWindowGroupeFiltresDisplay::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                                 void* data) {
    VUVUserFiltres::ListenTo(sender, broadcastClass, code, data);
    CPResourceSet* sets = GetUserPrefs().GetFiltersSets();
    if (!mBuilt || broadcastClass != kCPResourceSetMessage || !sets || sender != static_cast<CPBroadcaster*>(sets) ||
        code == kCPStartLoading || code == kCPStartMoving || code == kCPEndMoving)
        return;
    // The set shown may have moved among the others, or gone (the module then showed none).
    mRow = RowOf(GetSetID());
    RefreshRows();
}

void VUVMainWindowGroupeFiltresDisplay::DisplayMessage(const unsigned char* text) {
    if (!mMaking) return VUVUserFiltres::DisplayMessage(text);
    CPStrCopy(text, mMessage);
}

VUVMainWindowDisplay* VUVMainWindowGroupeFiltresDisplay::MakeSubView(short id, CPContainerView* container) {
    mMessage[0] = 0;
    mMaking = true;
    VUVMainWindowDisplay* made = nullptr;
    if (id >= 1 && id <= 3) {
        if (VUVMainWindowTableView* table = GetTableView()) table->DoCommand(kVUVViewCellCommand + uint32_t(id - 1));
        made = std::exchange(mPendingSubDisplay, nullptr);
    }
    mMaking = false;
    if (made) return made;
    unsigned char prompt[256] = {0};
    if (mMessage[0])
        CPStrCopy(mMessage, prompt);
    else
        VUVGroupeTablePanes::GetPrompt(prompt);
    return new VUVMainWindowMessageSubDisplay(GetMainWindow(), GetDocumentID(), 0, container, prompt,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

VUVMainWindowDisplay* VUVMakeGroupeFiltresDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    // 1301 + i: the i-th set; a row past the sets (one removed since) shows as 1301.
    short set = 0;
    if (CPResourceSet* sets = group.GetFiltersSets(); sets && id > kVUVGroupeFiltresDisplay &&
                                                       id - kVUVGroupeFiltresDisplay <= sets->GetResourcesCount())
        set = sets->GetNthResource(short(id - kVUVGroupeFiltresDisplay), true);
    return new VUVMainWindowGroupeFiltresDisplay(&window, documentItem, set ? id : short(kVUVGroupeFiltresDisplay),
                                                 area, &group, set);
}
