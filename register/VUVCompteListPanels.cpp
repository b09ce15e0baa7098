#include "register/VUVCompteListPanels.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetail.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVTotaux.h"
#include "records/VUVUserServices.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteModuleDetailFilter.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

enum : short {
    kLabelStrings = 375, kTotalLabel = 32,
    kHelpStrings = 403, kTotauxHelp = 43,
    kRegisterStrings = 438, kSoldesDeviseIndex = 2, kSoldesConvertedIndex = 3, kTotauxSeparatorIndex = 5,
    kTotauxConvertedOpen = 6, kTotauxConvertedClose = 7,
    kSoldesMenu = 46, kTotauxMenu = 47, kCellsCursor = 1015,
};
enum : short { kColourNegative = 1, kColourPositive = 2, kColourPrevu = 3, kColourEngage = 4, kColourPointe = 5 };
constexpr short kBoxTextMargin = 8, kTotauxBaseline = 17, kSoldesLabelLine = 14, kSoldesAmountLine = 31;
constexpr unsigned short kPanelSpeed = 30;

short BySign(double montant) {
    return montant > 0 ? kColourPositive : kColourNegative;
}

// Appends as much of a text as a length-prefixed string holds.
void Append(unsigned char* text, const unsigned char* more) {
    const int room = 255 - text[0];
    const int count = std::min<int>(room, more[0]);
    std::memcpy(text + 1 + text[0], more + 1, size_t(count));
    text[0] = uint8_t(text[0] + count);
}

void FormatMontant(double montant, unsigned char* text) {
    VUVUserServices* group = VUVGetUserServices();
    MacNumToStr(montant, text, group ? group->GetDecimals() : 2, group ? group->GetThousands() : false);
}

// A box as a screen reader reads it: its label, then its amount.
std::string ReadBox(const VUVPanelValue& value) {
    Str255 amount;
    FormatMontant(value.montant, amount);
    return CPAccessibleText(CPString(kLabelStrings, value.label)) + " " + CPAccessibleText(amount);
}

void SetBoxColour(CPPane& pane, CPGraphicEnv* env, short colour) {
    RGBColor rgb = kCPBlackColor;
    if (pane.IsColorPane(env))
        if (VUVUserServices* group = VUVGetUserServices()) group->GetColor(colour, rgb, nullptr);
    env->SetForeColor(rgb);
}

void BoxTextStyle(CPGraphicEnv* env) {
    env->SetTextFont(0);
    env->SetTextSize(12);
    env->SetTextFace(0);
}

// The register's display currency when it differs from the account's; 0 otherwise.
uint32_t OtherDevise(VUVCompte& compte, VUVCompteList& list) {
    const uint32_t devise = list.GetDeviseCode();
    return devise == 0 || devise == compte.GetCompteDevise() ? 0 : devise;
}

void DeviseSymbol(uint32_t code, unsigned char* symbol) {
    symbol[0] = 0;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetDeviseSymbol(code, symbol);
}

// The box under a point of a panel of n boxes; 0 for none.
short BoxAt(const Rect& frame, Point where, short count) {
    for (short k = 1; k <= count; ++k) {
        Rect cell;
        VUVSlidingPanels::GetNthRect(frame, k, count, &cell);
        if (where.h >= cell.left && where.h < cell.right) return k;
    }
    return 0;
}

// The contextual menu of a strip over its current item: the item chosen, 0 for none.
short ChoosePanelMenuItem(CPPane& pane, short menuId, short checked, Point where) {
    try {
        CPMenu menu(menuId, false, false);
        menu.CheckItem(checked);
        short chosenMenu = 0, item = 0;
        return menu.ChooseItem(checked, pane, where, &chosenMenu, &item) ? item : 0;
    } catch (const CPException&) {
        return 0;
    }
}

// A single press that moves a few points before its release is a drag.
bool PressMoves(CPPane& pane, Point where, short button, short clicks, short modifiers) {
    constexpr short kSlop = 3;
    constexpr short kControlKey = 0x1000;
    if (button != 1 || clicks != 1 || (modifiers & kControlKey)) return false;
    while (CPButtonStillDown()) {
        Point now{};
        pane.GetMousePos(&now);
        if (std::abs(now.h - where.h) + std::abs(now.v - where.v) >= kSlop) return true;
    }
    return false;
}

// A drag of the box's amount as text.
void DragBox(VUVSlidingPanels& view, const Rect& frame, short box, short count, double montant, Point where) {
    Str255 text;
    FormatMontant(montant, text);
    view.SetDragText(text);
    Rect cell;
    VUVSlidingPanels::GetNthRect(frame, box, count, &cell);
    bool out = false;
    view.Drag(where, cell, where, 1, &out);
}

// A click on a panel of a strip: a press that moves drags the box's amount, a double
// click opens the box's detail, a contextual click shows the strip's menu.
struct StripClick {
    short panel, boxes, menu, checked;
};
template <class View>
void ClickStrip(View& view, const StripClick& c, const Rect& frame, Point click, Point where, short button,
                short clicks, short modifiers) {
    const short box = BoxAt(frame, where, c.boxes);
    if (PressMoves(view, click, button, clicks, modifiers)) {
        if (box) DragBox(view, frame, box, c.boxes, view.GetPanelValues(c.panel, box).montant, where);
        return;
    }
    switch (view.GetClickAction(where, button, clicks, modifiers)) {
    case kCPClickMultiple:
        view.OpenDetail(box);
        break;
    case kCPClickContext:
        CPSetCursor(0);
        view.DoPanelMenu(ChoosePanelMenuItem(view, c.menu, c.checked, where));
        break;
    default:
        break;
    }
}

// A detail window over the account, owning the filter, with the register's currency.
bool OpenPanelDetail(VUVCompte& compte, VUVCompteList& list, VUVDetailFilter* filter, ListTotauxViewMode mode) {
    if (!filter) return false;
    return VUVDetail::sCreateDetail(compte, &list, filter, compte.GetCompteDevise(), list.GetDeviseCode(), mode,
                                    compte.GetWindowPos(), compte.GetPageSetup(), true) != nullptr;
}

} // namespace

VUVDetailFilter* VUVMakeCompteListPanelFilter(VUVCompte& compte, VUVCompteList& list, const VUVPanelDetailRequest& r) {
    switch (r.kind) {
    case kPanelDetailSum:
        return new VUVCompteSumDetailFilter(compte, r.tvaSplit, r.sousOps, r.statusMask, r.montantType);
    case kPanelDetailTotal:
        return new VUVCompteTotalDetailFilter(compte, r.tvaSplit, r.sousOps, r.statusMask, r.montantType);
    case kPanelDetailSolde:
        return new VUVCompteSoldeDetailFilter(compte, r.tvaSplit, r.sousOps, r.statusMask, r.montantType);
    case kPanelDetailList:
        return new VUVCompteListDetailFilter(list, r.tvaSplit, r.sousOps, r.statusMask, r.montantType, r.tvaFilter);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- totals

VUVCompteListTotauxView::VUVCompteListTotauxView(VUVCompte& compte, VUVCompteList& list, CPWindow* window,
                                                 CPPane* parent, uint32_t id, long left, long top, long width,
                                                 long height, long resizing)
    : VUVSlidingPanels(window, parent, id, left, top, width, height, resizing), mCompte(compte), mList(&list),
      mLink(list) {
    SetVerticalInset(5);
    list.SetTotauxView(this);
    list.AddListener(this, true);
    AdjustPanel();
}

VUVCompteListTotauxView::~VUVCompteListTotauxView() {
    if (VUVCompteList* list = mLink.Get(); list && list->GetTotauxView() == this) list->SetTotauxView(nullptr);
}

short VUVCompteListTotauxView::GetCurrentPanel() {
    return TotauxModeToPanel(mList->GetPrefs()->showMode);
}

void VUVCompteListTotauxView::SetCurrentPanel(short panel) {
    mList->SetTotauxDisplay(true, PanelToTotauxMode(panel));
}

void VUVCompteListTotauxView::SetSubTotaux(const ExtMontantSet* totaux, const TvaMontant* tva) {
    mHasSubTotaux = totaux != nullptr;
    mSubTotaux = totaux ? *totaux : ExtMontantSet();
    mSubTva = tva ? *tva : TvaMontant();
}

VUVPanelValue VUVCompteListTotauxView::GetPanelValues(short panel, short box) {
    ExtMontantSet totaux = mSubTotaux;
    TvaMontant tva = mSubTva;
    if (!(IsPrinting() && mHasSubTotaux)) {
        mList->GetTotaux(&totaux);
        mList->GetTvaTotaux(&tva);
    }
    VUVPanelValue v;
    switch (panel * 10 + box) {
    case 11: v = {totaux.Pointe(), 31, kColourPointe}; break;
    case 12: v = {totaux.Engage(), 30, kColourEngage}; break;
    case 13: v = {totaux.Prevu(), 29, kColourPrevu}; break;
    case 14: v = {double(totaux), kTotalLabel, 0}; break;
    case 21: v = {totaux.depense.Total(), 8, kColourNegative}; break;
    case 22: v = {totaux.recette.Total(), 9, kColourPositive}; break;
    case 23: v = {double(totaux), kTotalLabel, 0}; break;
    case 31: v = {tva.ht, 48, 0}; break;
    case 32: v = {tva.tva, 49, 0}; break;
    case 33: v = {tva.TTC(), 50, 0}; break;
    default: return v;
    }
    if (v.colour == 0) v.colour = BySign(v.montant);
    return v;
}

void VUVCompteListTotauxView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    const short panel = GetCurrentPanel();
    std::string value;
    for (short box = 1, count = GetNbOfValues(panel); box <= count; ++box)
        CPAppendAccessibleItem(value, ReadBox(GetPanelValues(panel, box)));
    CPDescribeAccessibleGroup(info, kCPAccessibleTotaux, std::move(value));
}

void VUVCompteListTotauxView::DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) {
    if (!env) return;
    const short count = GetNbOfValues(panel);
    for (short box = 1; box <= count; ++box) {
        BoxTextStyle(env);
        DrawTotalRectangle(env, frame, box, count);
        DrawTotalText(env, frame, box, count, GetPanelValues(panel, box));
    }
}

void VUVCompteListTotauxView::DrawTotalText(CPGraphicEnv* env, const Rect& frame, short box, short count,
                                            const VUVPanelValue& value) {
    Rect cell;
    GetNthRect(frame, box, count, &cell);
    SetBoxColour(*this, env, value.colour);
    const short width = short(cell.right - cell.left - 20);
    const short line = short(cell.top + kTotauxBaseline);
    Str255 amount, label;
    FormatMontant(value.montant, amount);
    CPStrCopy(CPString(kLabelStrings, value.label), label);
    short room = 0;
    if (const uint32_t devise = OtherDevise(mCompte, *mList)) {
        Str255 converted, symbol;
        FormatMontant(mList->LocalDeviseToDevise(mCompte.GetCompteDevise(), value.montant, 0, 0), converted);
        DeviseSymbol(mCompte.GetCompteDevise(), symbol);
        Append(amount, symbol);
        DeviseSymbol(devise, symbol);
        Append(converted, symbol);
        Str255 separator;
        CPStrCopy(CPString(kRegisterStrings, kTotauxSeparatorIndex), separator);
        room = short(width - env->GetStringWidth(amount) - env->GetStringWidth(converted) -
                     env->GetStringWidth(separator));
        if (room < 8) {
            // Too narrow for both: the converted amount alone, without its label.
            env->DrawCenterString(cell.left, cell.right, line, converted);
            return;
        }
        Append(amount, CPString(kRegisterStrings, kTotauxConvertedOpen));
        Append(amount, converted);
        Append(amount, CPString(kRegisterStrings, kTotauxConvertedClose));
    } else {
        room = short(width - env->GetStringWidth(amount));
    }
    env->DrawRightString(short(cell.right - kBoxTextMargin), line, amount);
    if (env->GetStringWidth(label) > room - kBoxTextMargin) env->TruncString(label, std::max<short>(room, 0), false, true);
    env->DrawLeftString(short(cell.left + kBoxTextMargin), line, label);
}

void VUVCompteListTotauxView::UpdatePanelCursor(short, Rect& frame, Point&, Rect* area) {
    CPSetCursor(kCellsCursor);
    if (area) *area = frame;
}

VUVPanelDetailRequest VUVCompteListTotauxView::DetailRequest(short panel, short box) {
    VUVPanelDetailRequest r;
    r.kind = kPanelDetailList;
    switch (panel) {
    case 1: {
        static constexpr short kStatus[] = {4, 2, 1, 7};
        r.statusMask = kStatus[std::clamp<short>(box, 1, 4) - 1];
        break;
    }
    case 2:
        r.montantType = MontantType(std::clamp<short>(box, 1, 3) - 1);
        break;
    default:
        r.tvaSplit = r.sousOps = true;
        r.tvaFilter = TvaFilter(std::clamp<short>(box, 1, 3) - 1);
        break;
    }
    return r;
}

VUVDetailFilter* VUVCompteListTotauxView::MakeDetailFilter(const VUVPanelDetailRequest& request) {
    return VUVMakeCompteListPanelFilter(mCompte, *mList, request);
}

bool VUVCompteListTotauxView::OpenDetail(short box) {
    const short panel = GetCurrentPanel();
    if (box < 1 || box > GetNbOfValues(panel)) return false;
    return OpenDetail(MakeDetailFilter(DetailRequest(panel, box)), PanelToTotauxMode(panel));
}

bool VUVCompteListTotauxView::OpenDetail(VUVDetailFilter* filter, ListTotauxViewMode mode) {
    return OpenPanelDetail(mCompte, *mList, filter, mode);
}

void VUVCompteListTotauxView::DoPanelMenu(short item) {
    if (item >= 1 && item <= 3) SetCurrentPanel(item);
    else if (item > 3) {
        // The strip goes out of the window, and the setting tells the others.
        if (mList->GetTotauxView() == this && IsVisible()) mList->DoUserSwitchTotaux();
        mList->SetTotauxDisplay(false, mList->GetPrefs()->showMode);
    }
}

void VUVCompteListTotauxView::ClickInPanel(Point& click, short panel, Rect& frame, Point where, short button,
                                           short clicks, short modifiers) {
    ClickStrip(*this, StripClick{panel, GetNbOfValues(panel), kTotauxMenu, panel}, frame, click, where, button, clicks,
               modifiers);
}

bool VUVCompteListTotauxView::GetPanelHelp(Point&, short, Rect& frame, Point&, unsigned char* text, Rect* area) {
    CPStrCopy(CPString(kHelpStrings, kTotauxHelp), text);
    if (area) *area = frame;
    return text[0] > 0;
}

void VUVCompteListTotauxView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender != mList) return;
    if (broadcastClass == kVUVCompteListMessage && code == kVUVCompteListTotauxChanged && data) {
        GoToPanel(TotauxModeToPanel(static_cast<VUVCompteListPrefs*>(data)->showMode), kPanelSpeed);
        return;
    }
    const bool redraw =
        (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) ||
        (broadcastClass == kVUVCompteModuleMessage &&
         (code == kVUVCompteModuleOperationAdded || code == kVUVCompteModuleOperationModified ||
          code == kVUVCompteModuleOperationDeleted)) ||
        (broadcastClass == kVUVCompteListMessage && code == kVUVCompteListTvaTotauxChanged);
    if (redraw) Refresh();
}

// ---------------------------------------------------------------- balances

VUVCompteListSoldesView::VUVCompteListSoldesView(VUVCompte& compte, VUVCompteList& list, CPWindow* window,
                                                 CPPane* parent, uint32_t id, long left, long top, long width,
                                                 long height, long resizing)
    : VUVSlidingPanels(window, parent, id, left, top, width, height, resizing), mCompte(compte), mList(&list),
      mLink(list) {
    list.SetSoldesView(this);
    list.AddListener(this, true);
    compte.AddListener(this, true);
    if (VUVCompteTotaux* totaux = compte.GetTotaux()) totaux->AddListener(this, true);
    AdjustPanel();
}

VUVCompteListSoldesView::~VUVCompteListSoldesView() {
    if (VUVCompteList* list = mLink.Get(); list && list->GetSoldesView() == this) list->SetSoldesView(nullptr);
}

short VUVCompteListSoldesView::GetCurrentPanel() {
    return std::clamp<short>(mList->GetPrefs()->soldesMode, 1, 5);
}

void VUVCompteListSoldesView::SetCurrentPanel(short panel) {
    mList->SetSoldesDisplay(std::clamp<short>(panel, 1, 5));
}

MontantSet VUVCompteListSoldesView::GetAccountValues(short panel) {
    MontantSet values;
    switch (panel) {
    case 1: mCompte.GetReportValues(&values); break;
    case 2: mCompte.GetSumsValues(&values); break;
    case 3: mCompte.GetPlusValues(&values); break;
    case 4: mCompte.GetTotauxValues(&values); break;
    case 5: mCompte.GetSoldesValues(&values); break;
    default: break;
    }
    return values;
}

VUVPanelValue VUVCompteListSoldesView::GetPanelValues(short panel, short box) {
    const MontantSet values = GetAccountValues(panel);
    const short first = short(14 + 3 * (panel - 1));
    switch (box) {
    case 1: return {values.pointe, short(first + 2), kColourPointe};
    case 2: return {values.engage, short(first + 1), kColourEngage};
    case 3: return {values.prevu, first, kColourPrevu};
    default: return {};
    }
}

void VUVCompteListSoldesView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    const short panel = GetCurrentPanel();
    std::string value;
    for (short box = 1; box <= 3; ++box) CPAppendAccessibleItem(value, ReadBox(GetPanelValues(panel, box)));
    CPDescribeAccessibleGroup(info, kCPAccessibleSoldes, std::move(value));
}

void VUVCompteListSoldesView::DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) {
    if (!env) return;
    for (short box = 1; box <= 3; ++box) {
        BoxTextStyle(env);
        DrawTotalRectangle(env, frame, box, 3);
        DrawTotalText(env, frame, box, GetPanelValues(panel, box));
    }
}

void VUVCompteListSoldesView::PrintItem(CPGraphicEnv* env, const Rect& frame, short panel) {
    DrawPanel(env, panel, const_cast<Rect&>(frame));
}

void VUVCompteListSoldesView::DrawTotalText(CPGraphicEnv* env, const Rect& frame, short box,
                                            const VUVPanelValue& value) {
    Rect cell;
    GetNthRect(frame, box, 3, &cell);
    SetBoxColour(*this, env, value.colour);
    Str255 label, text, symbol;
    CPStrCopy(CPString(kLabelStrings, value.label), label);
    env->DrawCenterString(cell.left, cell.right, short(cell.top + kSoldesLabelLine), label);
    FormatMontant(value.montant, text);
    Append(text, CPString(kRegisterStrings, kSoldesDeviseIndex));
    DeviseSymbol(mCompte.GetCompteDevise(), symbol);
    Append(text, symbol);
    if (const uint32_t devise = OtherDevise(mCompte, *mList)) {
        Str255 converted;
        FormatMontant(mList->LocalDeviseToDevise(mCompte.GetCompteDevise(), value.montant, 0, 0), converted);
        Append(text, CPString(kRegisterStrings, kSoldesConvertedIndex));
        Append(text, converted);
        Append(text, reinterpret_cast<const unsigned char*>("\x01 "));
        DeviseSymbol(devise, symbol);
        Append(text, symbol);
        Append(text, reinterpret_cast<const unsigned char*>("\x01)"));
    }
    env->DrawCenterString(cell.left, cell.right, short(cell.top + kSoldesAmountLine), text);
}

void VUVCompteListSoldesView::DrawContents(CPGraphicEnv* env, Rect frame, Rect update) {
    if (!env || !IsPrinting()) {
        VUVSlidingPanels::DrawContents(env, frame, update);
        return;
    }
    env->SetForeColor(kCPBlackColor);
    env->FrameRect(frame);
    env->Draw3DPlacardBackground(frame, true, true, true);
    // The page gives the five panels one band: each takes its share.
    const short height = short((frame.bottom - frame.top) / std::max<short>(GetNbOfPanels(), 1));
    const short inset = GetVerticalInset();
    for (short panel = 1; panel <= GetNbOfPanels(); ++panel) {
        const short top = short(frame.top + height * (panel - 1));
        const Rect inside{short(top + inset), short(frame.left + inset), short(top + height - inset),
                          short(frame.right - inset)};
        PrintItem(env, inside, panel);
    }
}

void VUVCompteListSoldesView::UpdatePanelCursor(short, Rect& frame, Point&, Rect* area) {
    CPSetCursor(kCellsCursor);
    if (area) *area = frame;
}

VUVPanelDetailRequest VUVCompteListSoldesView::DetailRequest(short panel, short box) {
    VUVPanelDetailRequest r;
    box = std::clamp<short>(box, 1, 3);
    switch (panel) {
    case 2:
    case 4: {
        static constexpr short kStatus[] = {4, 2, 1};
        r.kind = panel == 2 ? kPanelDetailSum : kPanelDetailTotal;
        r.statusMask = kStatus[box - 1];
        break;
    }
    case 5: {
        // A balance includes the statuses above it.
        static constexpr short kCumulative[] = {4, 6, 7};
        r.kind = kPanelDetailSolde;
        r.statusMask = kCumulative[box - 1];
        break;
    }
    default:
        r.kind = 0; // the carried-forward values and the gains open no detail
        break;
    }
    return r;
}

VUVDetailFilter* VUVCompteListSoldesView::MakeDetailFilter(const VUVPanelDetailRequest& request) {
    return VUVMakeCompteListPanelFilter(mCompte, *mList, request);
}

bool VUVCompteListSoldesView::OpenDetail(short box) {
    if (box < 1 || box > 3) return false;
    switch (const short panel = GetCurrentPanel()) {
    case 1:
        mCompte.SetDefaultPrefsPane(2);
        return mCompte.EditParametres();
    case 3:
        mCompte.DoUserShowPortefeuille();
        return true;
    default:
        return OpenDetail(MakeDetailFilter(DetailRequest(panel, box)), mList->GetPrefs()->showMode);
    }
}

bool VUVCompteListSoldesView::OpenDetail(VUVDetailFilter* filter, ListTotauxViewMode mode) {
    return OpenPanelDetail(mCompte, *mList, filter, mode);
}

void VUVCompteListSoldesView::DoPanelMenu(short item) {
    if (item >= 1 && item <= 3) SetCurrentPanel(item);
    else if (item == 5 || item == 6) SetCurrentPanel(short(item - 1));
    else if (item == 8) {
        // The strip goes out of the window, and the setting tells the others.
        if (mList->GetSoldesView() == this && IsVisible()) mList->DoUserSwitchSoldes();
        mList->GetPrefs()->showSoldes = 0;
        mList->SetSoldesDisplay(mList->GetPrefs()->soldesMode);
    }
}

void VUVCompteListSoldesView::ClickInPanel(Point& click, short panel, Rect& frame, Point where, short button,
                                           short clicks, short modifiers) {
    ClickStrip(*this, StripClick{panel, 3, kSoldesMenu, PanelToMenuItem(panel)}, frame, click, where, button, clicks,
               modifiers);
}

bool VUVCompteListSoldesView::GetPanelHelp(Point&, short panel, Rect& frame, Point&, unsigned char* text,
                                           Rect* area) {
    CPStrCopy(CPString(kHelpStrings, panel), text);
    if (area) *area = frame;
    return text[0] > 0;
}

void VUVCompteListSoldesView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == mList) {
        if (broadcastClass == kVUVCompteListMessage && code == kVUVCompteListSoldesChanged && data)
            GoToPanel(std::clamp<short>(static_cast<VUVCompteListPrefs*>(data)->soldesMode, 1, 5), kPanelSpeed);
        else if (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged)
            Refresh();
        return;
    }
    if (sender == &mCompte && broadcastClass == kVUVCompteMessage &&
        (code == kVUVCompteOperationAdded || code == kVUVCompteOperationModified ||
         code == kVUVCompteOperationDeleted || code == kVUVCompteReportChanged ||
         code == kVUVComptePlusValuesChanged)) {
        Refresh();
        return;
    }
    if (broadcastClass == kVUVTotauxMessage && code == kVUVTotauxTitresChanged) Refresh();
}
