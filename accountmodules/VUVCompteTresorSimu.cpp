#include "accountmodules/VUVCompteTresorSimu.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteTresor.h"
#include "accountmodules/VUVCompteTresorViews.h"
#include "core/CPArray.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteSettingsSets.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPListView.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"

#include <algorithm>
#include <cstring>

namespace {

enum : short {
    kSimuStrings = 439,      // items 3 to 9: the column titles
    kColumnHelpStrings = 404, // item id + 2: a column's help
    kPrefsPaneStrings = 371,  // items 4 and 10: the settings panes offered
    kBottomStrings = 375,     // item 33: the bar's title
    kBottomTitleIndex = 33,
    kSchedulesPaneItem = 4,
    kSimulationsPaneItem = 10,
    kHeaderFont = 0,
    kHeaderSize = 11,
};

struct Column {
    short id;
    bool visibleIfNew, alwaysVisible;
    short width, minWidth, maxWidth, title;
    uint16_t style;
};
// In the order a missing column is appended.
constexpr Column kColumns[] = {
    {1, true, true, 17, 17, 17, 3, 0x1002},   {3, true, false, 150, 20, 400, 4, 0x100},
    {2, true, false, 100, 70, 200, 5, 0},     {4, false, false, 70, 20, 200, 6, 1},
    {5, false, false, 70, 20, 200, 7, 1},     {6, true, false, 70, 20, 200, 8, 1},
    {7, true, false, 90, 20, 400, 9, 1},
};

const unsigned char kColumnsName[] = "\x16Simulations (colonnes)";

} // namespace

// ---------------------------------------------------------------- the columns

VUVCompteTresorSimuHeader::VUVCompteTresorSimuHeader(VUVCompte& compte, VUVCompteTresor& module)
    : mCompte(compte), mModule(module) {
    Load();
}

VUVCompteTresorSimuHeader::~VUVCompteTresorSimuHeader() {
    try {
        Save();
    } catch (...) {
        // A closing account that cannot take its settings keeps its earlier columns.
    }
}

void VUVCompteTresorSimuHeader::Load() {
    CPEncodableArray_T<CPListHeaderItem> items;
    VUVComptePreferencesSet* prefs = mCompte.GetPreferences();
    if (prefs && prefs->ResourceExists(kVUVTresorSimuColumnsRecord) &&
        prefs->LoadArray(kVUVTresorSimuColumnsRecord, items)) {
        std::vector<CPListHeaderItem> loaded(items.GetNumItems());
        if (!loaded.empty()) items.SaveItems(loaded.data());
        // Ids none of ours are left out; the checks below put back what is missing.
        std::erase_if(loaded, [](const CPListHeaderItem& c) {
            return std::none_of(std::begin(kColumns), std::end(kColumns), [&](const Column& k) { return k.id == c.columnId; });
        });
        fColumns = std::move(loaded);
    }
    CheckColumns();
}

void VUVCompteTresorSimuHeader::Save() {
    VUVComptePreferencesSet* prefs = mCompte.GetPreferences();
    if (!prefs) return;
    CPEncodableArray_T<CPListHeaderItem> items;
    if (!fColumns.empty()) items.LoadItems(uint32_t(fColumns.size()), fColumns.data());
    prefs->SaveArray(kVUVTresorSimuColumnsRecord, kColumnsName, items);
}

void VUVCompteTresorSimuHeader::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    CPListHeader::GetFrom(stream, encoding);
    CheckColumns();
}

void VUVCompteTresorSimuHeader::CheckColumns() {
    for (const Column& c : kColumns) {
        unsigned char title[256] = {0};
        CPString(kSimuStrings, c.title).GetString(title);
        CheckColumn(c.id, c.alwaysVisible, c.visibleIfNew, c.width, c.minWidth, c.maxWidth, title, c.style, 0);
    }
    // The list's lines take the header's font and size: the system font at 11 points.
    mModule.SetTextFont(kHeaderFont);
    mModule.SetTextSize(kHeaderSize);
    CPListHeader::CheckColumns();
}

bool VUVCompteTresorSimuHeader::GetColumnHelp(short, short id, unsigned char* text) {
    if (!text || id < 1) return false;
    CPString(kColumnHelpStrings, short(id + 2)).GetString(text);
    return text[0] != 0;
}

bool VUVCompteTresorSimuHeader::GetSortColumn(short* primary, bool* primaryAscending, short* secondary,
                                              bool* secondaryAscending) {
    mModule.GetSortColumn(primary, primaryAscending, secondary, secondaryAscending);
    return true;
}

void VUVCompteTresorSimuHeader::SetSortColumn(short primary, bool primaryAscending, short secondary,
                                              bool secondaryAscending) {
    const std::vector<size_t> selected = mModule.GetSelectedSimulationItems();
    mModule.SortSimulationItems(primary, primaryAscending, secondary, secondaryAscending);
    // The same line numbers stay selected.
    mModule.SetSelectedSimulationItems(selected);
    CPListHeader::SetSortColumn(primary, primaryAscending, secondary, secondaryAscending);
    if (CPView* list = mModule.GetSimulationListView()) list->Refresh();
}

bool VUVCompteTresorSimuHeader::ColumnIdToClassement(short id, short* key) {
    static constexpr short kKeys[32] = {-1, -1, 0,  1,  -1, -1, 2,  3,  4,  5,  6,  10, 11, 12, 9,  13,
                                        15, 16, 17, 14, 7,  7,  7,  8,  20, 21, -1, -1, -1, -1, -1, 25};
    if (id < 0 || id > 31 || kKeys[id] < 0) return false;
    if (key) *key = kKeys[id];
    return true;
}

// ---------------------------------------------------------------- the title row

VUVCompteTresorSimuHeaderView::VUVCompteTresorSimuHeaderView(VUVCompte&, VUVCompteTresor& module, CPWindow* window,
                                                             CPPane* parent, uint32_t id, long left, long top,
                                                             long width, long height, long resizing)
    : CPListHeaderView(module.GetSimulationHeader(), window, parent, id, left, top, width, height, resizing),
      mModule(module) {
    mModule.SetSimulationHeaderView(this);
}

VUVCompteTresorSimuHeaderView::~VUVCompteTresorSimuHeaderView() {
    if (mModule.GetSimulationHeaderView() == this) mModule.SetSimulationHeaderView(nullptr);
}

CPListView* VUVCompteTresorSimuHeaderView::GetListView() {
    return dynamic_cast<CPListView*>(mModule.GetSimulationListView());
}

// ---------------------------------------------------------------- the corner

VUVCompteTresorSimuDisplayView::VUVCompteTresorSimuDisplayView(VUVCompte& compte, VUVCompteTresor& module,
                                                               CPWindow* window, CPPane* parent, uint32_t id,
                                                               long left, long top, long width, long height,
                                                               long resizing)
    : CPListWithHeaderDisplayView(nullptr, window, parent, id,
                                  Rect{short(top), short(left), short(top + height), short(left + width)}, resizing),
      mCompte(compte), mModule(module) {
    mModule.SetSimulationDisplayView(this);
}

VUVCompteTresorSimuDisplayView::~VUVCompteTresorSimuDisplayView() {
    if (mModule.GetSimulationDisplayView() == this) mModule.SetSimulationDisplayView(nullptr);
}

void VUVCompteTresorSimuDisplayView::BuildMenu(CPMenu& menu, std::vector<short>& columns) {
    columns.clear();
    VUVCompteTresorSimuHeader* header = mModule.GetSimulationHeader();
    if (!header) return;
    for (short c = 1, n = header->GetNbOfColumns(); c <= n; ++c) {
        short id = 0;
        bool visible = false;
        Str255 title = {};
        header->GetColumn(c, &id, &visible, title);
        if (id < 1 || title[0] == 0) continue;
        // The check column cannot be hidden.
        menu.AddItem(title, id != kVUVTresorSimuCheckColumn, visible, false);
        columns.push_back(id);
    }
    SetupHeaderMenuManager(menu, nullptr, nullptr);
}

void VUVCompteTresorSimuDisplayView::HandleChoice(short k, const std::vector<short>& columns) {
    VUVCompteTresorSimuHeader* header = mModule.GetSimulationHeader();
    if (!header || k <= 0) return;
    const short n = short(columns.size());
    if (k <= n) {
        const short index = header->IdToColumn(columns[size_t(k - 1)]);
        header->ShowColumn(index, !header->ColumnIsVisible(index));
        header->CheckColumns();
    } else {
        bool reset = false;
        if (HandleHeaderMenuChoice(*header, nullptr, nullptr, short(k - n), nullptr, &reset, nullptr)) {
            if (reset) header->ClearColumns();
            header->CheckColumns();
        }
    }
    if (CPView* list = mModule.GetSimulationListView()) list->Refresh();
}

bool VUVCompteTresorSimuDisplayView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    CPMenu menu(false);
    std::vector<short> columns;
    BuildMenu(menu, columns);
    short menuId = 0, item = 0;
    HandleChoice(menu.ChooseItem(1, *this, Point{GetHeight(), 0}, &menuId, &item), columns);
    return true;
}

void VUVCompteTresorSimuDisplayView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPListWithHeaderDisplayView::DescribeAccessibility(info);
    info.name = "Colonnes de la simulation";
}

// ---------------------------------------------------------------- the bar under the list

VUVCompteTresorSimuBottomView::VUVCompteTresorSimuBottomView(VUVCompte& compte, VUVCompteTresor& module,
                                                             CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                             long top, long width, long height, long resizing,
                                                             bool drawFrame)
    : CPView(window, parent, id, left, top, width, height, resizing), mCompte(compte), mModule(module),
      mDrawFrame(drawFrame) {
    mCompte.AddListener(this, true);
    mModule.SetSimulationBottomView(this);
}

VUVCompteTresorSimuBottomView::~VUVCompteTresorSimuBottomView() {
    if (mModule.GetSimulationBottomView() == this) mModule.SetSimulationBottomView(nullptr);
}

void VUVCompteTresorSimuBottomView::DrawContents(CPGraphicEnv* env, Rect frame, Rect) {
    const short w = GetWidth(), h = GetHeight();
    env->ClearGraphicMode();
    if (mDrawFrame) {
        env->Draw3DPlacardBackground(Rect{0, 0, h, kVUVTresorSimuBottomMenuWidth}, true, true, false);
        env->Draw3DPlacardBackground(Rect{0, kVUVTresorSimuBottomMenuWidth, h, w}, true, true, false);
    } else {
        env->Draw3DPlacardBackground(Rect{0, 0, h, w}, true, true, true);
    }
    (void)frame;
    env->SetTextFont(0);
    env->SetTextSize(10);
    env->SetForeColor(RGBColor{0, 0, 0});
    unsigned char title[256] = {0};
    CPString(kBottomStrings, kBottomTitleIndex).GetString(title);
    env->DrawLeftString(6, 14, title);
    env->Draw3DPopUpTarget(short(kVUVTresorSimuBottomMenuWidth - 15), 6, 9, true);
    env->ClearGraphicMode();
}

bool VUVCompteTresorSimuBottomView::ClickInside(CPGraphicEnv*, Point where, short, short, short) {
    if (where.h >= kVUVTresorSimuBottomMenuWidth) return false;
    CPMenu menu(false);
    for (short item : {kSchedulesPaneItem, kSimulationsPaneItem}) {
        unsigned char text[256] = {0};
        CPString(kPrefsPaneStrings, item).GetString(text);
        menu.AddItem(text, true, false, false);
    }
    short menuId = 0, item = 0;
    HandleChoice(menu.ChooseItem(1, *this, Point{0, 0}, &menuId, &item));
    return true;
}

bool VUVCompteTresorSimuBottomView::HandleChoice(short item) {
    if (item != 1 && item != 2) return false;
    mCompte.SetDefaultPrefsPane(item == 1 ? kSchedulesPaneItem : kSimulationsPaneItem);
    return mCompte.EditParametres();
}

void VUVCompteTresorSimuBottomView::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass != kVUVCompteMessage) return;
    if (code == 5 || code == 6 || code == 7 || code == 9 || code == 11 || code == 13) Refresh();
}

short VUVCompteTresorSimuBottomView::GetAskedSelectionId() {
    VUVCompteSelectionsSet* set = mCompte.GetSelections();
    if (!set || mAskedSelection < 1 || mAskedSelection > set->GetResourcesCount()) return 0;
    return set->GetNthResource(mAskedSelection, true);
}

void VUVCompteTresorSimuBottomView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::PushButton;
    unsigned char title[256] = {0};
    CPString(kBottomStrings, kBottomTitleIndex).GetString(title);
    info.name = CPAccessibleText(title);
    info.focusable = false;
}
