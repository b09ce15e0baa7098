#include "register/VUVCompteListPlacard.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVFilterSets.h"
#include "records/VUVUserServices.h"
#include "register/VUVCompteList.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"

#include <cmath>

namespace {

enum : short {
    kRegisterStrings = 438, kDetailTextIndex = 30,
    kHelpStrings = 403, kModeHelpIndex = 42,
    kPlacardMenu = 48, kClearItem = 7, kCopyItem = 8,
};
constexpr short kTextLeft = 6, kTextLine = 14, kMarkLeft = 65, kMarkTop = 9, kMarkSize = 7;
constexpr short kTotalPartLeft = 79;

// By click mode 0 to 4: the menu item, the mode text, the total text and the help
// over the total part (none for settlement).
struct ClickModeTexts {
    short item, mode, total, help;
};
constexpr ClickModeTexts kModes[] = {
    {1, 20, 21, 37}, // entry
    {3, 24, 25, 38}, // reconciliation
    {4, 26, 27, 39}, // selection
    {5, 28, 29, 40}, // count
    {2, 22, 23, 0},  // settlement
};

const ClickModeTexts& TextsOf(ListClickMode mode) {
    return kModes[mode < std::size(kModes) ? mode : 0];
}

void Number(double value, unsigned char* text, bool amount) {
    VUVUserServices* group = amount ? VUVGetUserServices() : nullptr;
    MacNumToStr(value, text, amount ? (group ? group->GetDecimals() : 2) : 0, group ? group->GetThousands() : false);
}

bool CountsLines(ListClickMode mode) {
    return mode == kListClickSelection || mode == kListClickCount;
}

} // namespace

// ---------------------------------------------------------------- placard

VUVCompteListBottomView::VUVCompteListBottomView(VUVCompte& compte, VUVCompteList& list, CPWindow* window,
                                                 CPPane* parent, uint32_t id, long left, long top, long width,
                                                 long height, long resizing, bool drawBackground)
    : CPPlacardView(window, parent, id, left, top, width, height, resizing),
      mCompte(compte),
      mList(&list),
      mLink(list),
      mDrawBackground(drawBackground) {
    list.SetBottomView(this);
    list.AddListener(this, true);
}

VUVCompteListBottomView::~VUVCompteListBottomView() {
    if (VUVCompteList* list = mLink.Get(); list && list->GetBottomView() == this) list->SetBottomView(nullptr);
}

short VUVCompteListBottomView::GetAskedSelectionId() {
    VUVCompteSelectionsSet* selections = mCompte.GetSelections();
    if (!selections || mSelectionIndex < 1 || mSelectionIndex > selections->GetResourcesCount()) return 0;
    return selections->GetNthResource(mSelectionIndex, true);
}

short VUVCompteListBottomView::ClickModeToMenuItem(ListClickMode mode) {
    return TextsOf(mode).item;
}

bool VUVCompteListBottomView::MenuItemToClickMode(short item, ListClickMode* mode) {
    for (ListClickMode m = 0; m < std::size(kModes); ++m)
        if (kModes[m].item == item) {
            *mode = m;
            return true;
        }
    return false;
}

unsigned char* VUVCompteListBottomView::GetModeText(unsigned char* text) {
    return CPStrCopy(CPString(kRegisterStrings, TextsOf(mList->GetListClickMode()).mode), text);
}

unsigned char* VUVCompteListBottomView::GetTotalText(unsigned char* text) {
    const ListClickMode mode = mList->GetListClickMode();
    CPStrCopy(CPString(kRegisterStrings, TextsOf(mode).total), text);
    Str255 value;
    if (mode == kListClickCount) {
        Number(mList->GetUserSelectionNbr(), value, false);
        CPStrInsertVar(text, 1, value);
        Number(mList->GetOperationsNbr(), value, false);
        CPStrInsertVar(text, 2, value);
        Number(mCompte.GetNbOfOperations(), value, false);
        CPStrInsertVar(text, 3, value);
        return text;
    }
    const ExtMontant total = mList->GetListClickTotal();
    Number(double(total), value, true);
    CPStrInsertVar(text, 1, value);
    if (total.recette != 0 || total.depense != 0) {
        Str255 detail;
        CPStrCopy(CPString(kRegisterStrings, kDetailTextIndex), detail);
        Number(std::fabs(total.depense), value, true);
        CPStrInsertVar(detail, 2, value);
        Number(std::fabs(total.recette), value, true);
        CPStrInsertVar(detail, 3, value);
        CPStrInsert(text, short(text[0] + 1), detail);
    }
    return text;
}

void VUVCompteListBottomView::DrawContents(CPGraphicEnv* env, Rect, Rect) {
    if (!env) return;
    Rect frame;
    GetFrame(&frame);
    Rect modePart = frame, totalPart = frame;
    modePart.right = short(frame.left + kModeWidth);
    totalPart.left = short(frame.left + kTotalPartLeft);
    const bool colour = IsColorPane(env);
    if (mDrawBackground) env->Draw3DPlacardBackground(modePart, colour, true, IsPrinting());
    env->SetTextFont(0);
    env->SetTextSize(10);
    env->SetTextFace(0);
    env->SetForeColor(kCPBlackColor);
    Str255 text;
    env->DrawLeftString(short(frame.left + kTextLeft), short(frame.top + kTextLine), GetModeText(text));
    env->Draw3DPopUpTarget(short(frame.left + kMarkLeft), short(frame.top + kMarkTop), kMarkSize, true);
    if (mDrawBackground) env->Draw3DPlacardBackground(totalPart, colour, true, IsPrinting());
    env->SetForeColor(kCPBlackColor);
    env->DrawLeftString(short(totalPart.left + kTextLeft), short(frame.top + kTextLine), GetTotalText(text));
}

void VUVCompteListBottomView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    Str255 mode, total;
    std::string value = CPAccessibleText(GetModeText(mode));
    CPAppendAccessibleItem(value, CPAccessibleText(GetTotalText(total)));
    CPDescribeAccessibleGroup(info, kCPAccessiblePlacard, std::move(value), PlatformAccessibleRole::Label);
}

void VUVCompteListBottomView::DoPlacardMenu(short item) {
    ListClickMode mode = 0;
    if (MenuItemToClickMode(item, &mode)) mList->SetListClickMode(mode);
    else if (item == kClearItem) mList->ClearListClickTotal();
    else if (item == kCopyItem) mList->CopyListClickTotal();
}

bool VUVCompteListBottomView::ClickInside(CPGraphicEnv*, Point where, short, short, short) {
    Rect frame;
    GetFrame(&frame);
    if (where.h >= frame.left + kModeWidth) return false;
    short item = 0;
    try {
        CPMenu menu(kPlacardMenu, false, false);
        const short current = ClickModeToMenuItem(mList->GetListClickMode());
        menu.CheckItem(current);
        short chosenMenu = 0;
        // Under the mode part's left corner, its last item under the pointer.
        menu.ChooseItem(menu.GetNbOfItems(), *this, Point{frame.bottom, frame.left}, &chosenMenu, &item);
    } catch (const CPException&) {
        return false; // no menu resource: nothing to choose from
    }
    DoPlacardMenu(item);
    return true;
}

bool VUVCompteListBottomView::GetHelp(Point where, unsigned char* text, Rect* r) {
    Rect frame;
    GetFrame(&frame);
    text[0] = 0;
    const bool inMode = where.h < frame.left + kModeWidth;
    const short index = inMode ? short(kModeHelpIndex) : TextsOf(mList->GetListClickMode()).help;
    if (index) CPStrCopy(CPString(kHelpStrings, index), text);
    if (r) {
        *r = frame;
        if (inMode) r->right = short(frame.left + kModeWidth);
        else r->left = short(frame.left + kModeWidth);
    }
    return text[0] > 0;
}

void VUVCompteListBottomView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != mList) return;
    const bool counting = CountsLines(mList->GetListClickMode());
    bool redraw = false;
    if (broadcastClass == kVUVCompteModuleMessage)
        redraw = code == kVUVCompteModuleOperationAdded || code == kVUVCompteModuleOperationModified ||
                 code == kVUVCompteModuleOperationDeleted ||
                 (counting && (code == kVUVCompteModuleCountChanged || code == kVUVCompteModuleTotauxChanged));
    else if (broadcastClass == kVUVCompteListMessage)
        redraw = code == kVUVCompteListClickModeChanged || (counting && code == kVUVCompteListSelectionChanged);
    if (redraw) Refresh();
}

// ---------------------------------------------------------------- top view

VUVCompteListTopView::VUVCompteListTopView(VUVCompte& compte, VUVCompteList& list, CPWindow* window,
                                           CPPane* parent, uint32_t id, long left, long top, long width,
                                           long height, long resizing)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, resizing), mCompte(compte), mList(&list),
      mLink(list) {
    list.SetTopView(this);
}

VUVCompteListTopView::~VUVCompteListTopView() {
    if (VUVCompteList* list = mLink.Get(); list && list->GetTopView() == this) list->SetTopView(nullptr);
}

void VUVCompteListTopView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    Str255 name = {};
    mCompte.GetName(name);
    CPDescribeAccessibleGroup(info, kCPAccessibleRegisterHeader, CPAccessibleText(name), PlatformAccessibleRole::Label);
}

// ---------------------------------------------------------------- modes with a cheque book

VUVModeWithChequierSet::VUVModeWithChequierSet(VUVCompteModesSet& modes) : CPSubResourceSet_T<Mode>(modes) {}

VUVModeWithChequierSet::VUVModeWithChequierSet(VUVCompte& compte) : VUVModeWithChequierSet(*compte.GetModes()) {}

bool VUVModeWithChequierSet::IsConcerned(const unsigned char*, Mode& record) {
    return record.askForChequier || record.chequierID != 0;
}
