#include "groupreports/VUVUserEcheancierView.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "graphics/CPGraphicEnv.h"
#include "groupreports/VUVUserEcheancier.h"
#include "platform/MacRoman.h"
#include "records/Schedules.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPSimplePanes.h"

#include <string>

namespace {

constexpr uint32_t kDay = 86400;
constexpr short kFirstBaseline = 30, kLineHeight = 15;
// The icons are drawn at their own size, unscaled.
constexpr short kIconSize = 12;
const RGBColor kBlack{0, 0, 0};

int32_t DayOf(uint32_t date) { return int32_t(date / kDay); }
uint32_t Midnight(uint32_t date) { return date - date % kDay; }

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

} // namespace

VUVUserEcheancierView::VUVUserEcheancierView(VUVUserEcheancier& module, CPWindow* window, CPPane* parent, uint32_t id,
                                             long left, long top, long width, long height, long resizing)
    : CPCalendarView(&module, window, parent, id, left, top, width, height, resizing), mModule(module) {
    const uint32_t today = Midnight(CPGetDate());
    SetDate(today);
    SelectDay(today);
    mModule.SetView(this);
}

VUVUserEcheancierView::~VUVUserEcheancierView() {
    if (mModule.GetView() == this) mModule.SetView(nullptr);
}

void VUVUserEcheancierView::IndexDays() {
    const int32_t today = DayOf(CPGetDate());
    if (mIndexedRevision == mModule.GetRevision() && mIndexedToday == today) return;
    mDays.clear();
    const auto& items = mModule.GetItems();
    const uint32_t now = CPGetDate();
    for (size_t i = 0; i < items.size(); ++i)
        mDays[DayOf(VUVUserEcheancier::sShownDate(items[i], now))].push_back(i);
    mIndexedRevision = mModule.GetRevision();
    mIndexedToday = today;
}

const std::vector<size_t>& VUVUserEcheancierView::ItemsOfDay(uint32_t date) {
    static const std::vector<size_t> kNone;
    IndexDays();
    const auto it = mDays.find(DayOf(date));
    return it == mDays.end() ? kNone : it->second;
}

void VUVUserEcheancierView::DrawContents(CPGraphicEnv* env, Rect frame, Rect area) {
    mModule.CheckComptes();
    CPCalendarView::DrawContents(env, frame, area);
}

void VUVUserEcheancierView::DrawDay(CPGraphicEnv* env, Rect frame, Rect cell, uint32_t date, bool previous,
                                    bool next) {
    date = Midnight(date);
    CPCalendarView::DrawDay(env, frame, cell, date, previous, next);
    VUVUserPreferences& group = mModule.GetUserPrefs();
    const uint32_t today = CPGetDate();
    short baseline = short(cell.top + kFirstBaseline);
    for (size_t index : ItemsOfDay(date)) {
        VUVUserEcheancierItem item = mModule.GetItems()[index];
        if (baseline < cell.bottom) {
            item.position = short(baseline - cell.top - kLineHeight);
            unsigned char amount[256] = {0};
            MacNumToStr(item.montant, amount, 0, group.GetThousands());
            env->SetForeColor(kBlack);
            const char* icon = nullptr;
            if (item.type == kVUVEcheancierOperation) {
                if (item.status == 0 && DayOf(item.date) < DayOf(today))
                    icon = "icon_echeancier_alert.tiff";
                else if (item.montant > 0)
                    icon = "icon_echeancier_montantPos.tiff";
                else if (item.montant < 0)
                    icon = "icon_echeancier_montantNeg.tiff";
            } else if (item.type == kVUVEcheancierSeuil) {
                icon = item.extra >= 1 ? "icon_echeancier_seilPos.tiff" : "icon_echeancier_seilNeg.tiff";
            }
            if (item.type == kVUVEcheancierOperation || item.type == kVUVEcheancierSeuil) {
                if (icon) {
                    const short left = short(cell.left + 2), top = short(baseline - 10);
                    CPDrawApplicationImage(env, icon, Rect{top, left, short(top + kIconSize), short(left + kIconSize)});
                }
                PlatformRGBColor colour{};
                group.GetColor(item.status == 0 ? 3 : item.status == 1 ? 4 : 5, &colour, nullptr);
                env->SetForeColor(RGBColor{colour.red, colour.green, colour.blue});
                env->SetTextStyle(3, 11, 0, 1);
                const short textLeft = short(cell.left + (icon ? 12 : 0));
                unsigned char label[256] = {0};
                CPStrCopy(item.libelle, label);
                const short room = short(cell.right - textLeft - env->GetStringWidth(amount) - 10);
                env->TruncString(label, room > 0 ? room : 0, false, true);
                env->DrawLeftString(short(textLeft + 5), baseline, label);
                env->DrawRightString(short(cell.right - 5), baseline, amount);
            }
        } else {
            item.position = -1;
        }
        mModule.SetItemPosition(index, item.position);
        baseline = short(baseline + kLineHeight);
    }
}

bool VUVUserEcheancierView::GetDayHelp(Point where, uint32_t date, Rect frame, unsigned char* text, Rect* r) {
    return GetDayHelpTag(where, date, frame, text, r, false);
}

bool VUVUserEcheancierView::GetDayHelpTag(Point where, uint32_t date, Rect frame, unsigned char* text, Rect* r,
                                          bool) {
    Rect cell{};
    if (!GetDayRect(frame, date, &cell, nullptr, nullptr)) return false;
    for (size_t index : ItemsOfDay(date)) {
        const VUVUserEcheancierItem& item = mModule.GetItems()[index];
        if (item.position <= 0) continue;
        const short top = short(cell.top + item.position);
        if (where.v < top || where.v >= top + kLineHeight) continue;
        std::string out;
        unsigned char name[256] = {0};
        if (mModule.GetCompteName(item.compteID, name)) out = FromPascal(name);
        if (item.type == kVUVEcheancierOperation) {
            if (!out.empty()) out += ", ";
            out += FromPascal(item.libelle);
        }
        if (!out.empty()) out += " : ";
        unsigned char comment[256] = {0};
        VUVUserEcheancier::GetItemComment(item, comment);
        out += FromPascal(comment) + ".";
        text[0] = static_cast<unsigned char>(std::min<size_t>(out.size(), 255));
        std::memcpy(text + 1, out.data(), text[0]);
        if (r) *r = Rect{top, cell.left, short(top + kLineHeight), cell.right};
        return true;
    }
    return false;
}

bool VUVUserEcheancierView::HandleKeyDown(unsigned char character, short modifiers) {
    const uint32_t before = GetDate();
    if (!CPCalendarView::HandleKeyDown(character, modifiers)) return false;
    if (CPGetMonth(before) != CPGetMonth(GetDate()) || CPGetYear(before) != CPGetYear(GetDate()))
        mModule.UpdateDateDisplay();
    Refresh();
    return true;
}

void VUVUserEcheancierView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPCalendarView::DescribeAccessibility(info);
    info.name = "Echéancier";
    info.focusable = true;
    if (!GetSelectedDay()) return;
    VUVUserPreferences& group = mModule.GetUserPrefs();
    for (size_t index : ItemsOfDay(GetSelectedDay())) {
        const VUVUserEcheancierItem& item = mModule.GetItems()[index];
        std::string said;
        unsigned char name[256] = {0};
        if (mModule.GetCompteName(item.compteID, name)) said = FromPascal(name);
        if (item.type == kVUVEcheancierOperation) said += (said.empty() ? "" : ", ") + FromPascal(item.libelle);
        unsigned char amount[256] = {0};
        MacNumToStr(item.montant, amount, group.GetDecimals(), group.GetThousands());
        said += " " + FromPascal(amount);
        unsigned char comment[256] = {0};
        VUVUserEcheancier::GetItemComment(item, comment);
        if (comment[0]) said += " : " + FromPascal(comment);
        CPAppendAccessibleItem(info.value, PlatformMacRomanToUTF8(said));
    }
}

void VUVUserEcheancierView::DoUserPreviousPeriod() {
    SetDate(DateOffset(GetDate(), -1, kTimeMonths));
    mModule.UpdateDateDisplay();
    Refresh();
}

void VUVUserEcheancierView::DoUserNextPeriod() {
    SetDate(DateOffset(GetDate(), 1, kTimeMonths));
    mModule.UpdateDateDisplay();
    Refresh();
}

void VUVUserEcheancierView::DoUserCurrentPeriod() {
    SetDate(Midnight(CPGetDate()));
    mModule.UpdateDateDisplay();
    Refresh();
}

bool VUVUserEcheancierView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command < kVUVEcheancierPrevMonthCommand || command > kVUVEcheancierNextMonthCommand) return false;
    *enabled = true;
    if (checked) *checked = false;
    return true;
}

bool VUVUserEcheancierView::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVEcheancierPrevMonthCommand: DoUserPreviousPeriod(); return true;
    case kVUVEcheancierCurrentMonthCommand: DoUserCurrentPeriod(); return true;
    case kVUVEcheancierNextMonthCommand: DoUserNextPeriod(); return true;
    default: return false;
    }
}
