#include "register/VUVOpenEventsDialog.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVUserServices.h"
#include "register/VUVDialogLoop.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kSaisieStrings = 375;
constexpr short kTitresIndex = 75;
constexpr short kActionIndexes[] = {51, 52, 53, 54, 55, 57, 56}; // by action 0 to 6
constexpr short kCarryOutIndex = 59, kPostponeIndex = 60, kSkipIndex = 61;
constexpr short kRowHeight = 18, kFontSize = 12;

std::string Chars(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void ToPascal(const std::string& text, unsigned char* out) {
    const size_t length = std::min<size_t>(text.size(), 255);
    out[0] = uint8_t(length);
    std::memcpy(out + 1, text.data(), length);
}

std::string DateText(uint32_t date) {
    unsigned char text[256];
    CPDateToShortString(date, text);
    return Chars(text);
}

} // namespace

// ---- list

VUVOpenEventsListItem::VUVOpenEventsListItem(CPDialog* dialog, short item, CPArray_T<VUVOpenEvent>& events,
                                             bool takeFocus)
    : CPDialogListItem(dialog, item, 0, kFontSize, false, false, true, takeFocus), mEvents(events) {
    SetCellHeight(kRowHeight);
}

std::string VUVOpenEventsListItem::Description(short row) {
    VUVOpenEvent event;
    mEvents.GetArrayItem(uint32_t(row + 1), event);
    short index = kTitresIndex;
    if (event.kind != kOpenEventTitres) index = kActionIndexes[std::min<size_t>(event.action, 6)];
    std::string text = Chars(CPString(kSaisieStrings, index));
    const std::string label = Chars(event.libelle);
    for (size_t at = text.find("^1"); at != std::string::npos; at = text.find("^1", at + label.size()))
        text.replace(at, 2, label);
    return text;
}

std::string VUVOpenEventsListItem::Choice(short row) {
    VUVOpenEvent event;
    mEvents.GetArrayItem(uint32_t(row + 1), event);
    const short index = event.skip ? kSkipIndex : event.postpone ? kPostponeIndex : kCarryOutIndex;
    return Chars(CPString(kSaisieStrings, index));
}

void VUVOpenEventsListItem::DrawLine(short row, Rect* r, bool selected) {
    if (!mEnv || row < 0 || uint32_t(row) >= mEvents.GetNumItems()) return;
    VUVOpenEvent event;
    mEvents.GetArrayItem(uint32_t(row + 1), event);
    mEnv->SetForeColor(kCPWhiteColor);
    mEnv->PaintRect(*r);
    // The selection is painted first here: the row's texts then stand on it in white.
    if (selected) HiliteLine(row, r);
    mEnv->ClearTextFont();
    mEnv->SetTextStyle(0, kFontSize, 0, 0);
    const short baseline = short(r->top + 12);
    unsigned char text[256];
    ToPascal(DateText(CPGetDate()), text);
    const short dateWidth = short(mEnv->GetStringWidth(text) + 5);

    RGBColor colour = kCPBlackColor;
    if (VUVUserServices* group = VUVGetUserServices(); group && event.kind != kOpenEventTitres) {
        PlatformRGBColor statusColour{};
        group->GetColor(short(3 + std::min<int>(event.status, 2)), statusColour, nullptr);
        colour = statusColour;
    }
    mEnv->SetForeColor(selected ? kCPWhiteColor : colour);
    ToPascal(DateText(event.date), text);
    mEnv->DrawRightString(short(r->left + dateWidth), baseline, text);
    ToPascal(Description(row), text);
    mEnv->TruncString(text, short(r->right - 60 - r->left - dateWidth), false, true);
    mEnv->DrawLeftString(short(r->left + dateWidth + 10), baseline, text);
    ToPascal(Choice(row), text);
    mEnv->DrawRightString(short(r->right - 5), baseline, text);
    mEnv->SetForeColor(kCPBlackColor);
}

void VUVOpenEventsListItem::Describe(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Table;
    info.focusable = true;
    info.enabled = IsEnabled();
    short row = -1;
    if (!GetFirstSelectedRow(&row)) return;
    VUVOpenEvent event;
    mEvents.GetArrayItem(uint32_t(row + 1), event);
    info.value = PlatformMacRomanToUTF8(DateText(event.date) + " " + Description(row) + " : " + Choice(row));
}

// ---- dialog

VUVOpenEventsDialog::VUVOpenEventsDialog(VUVCompte* compte, CPArray_T<VUVOpenEvent>& events)
    : CPDialog(kVUVOpenEventsDialogId, CPUpdateFilter), mEvents(events) {
    if (!GetDialog()) return;
    unsigned char title[256], name[256] = {0};
    GetTitle(title);
    if (compte) compte->GetName(name);
    std::string text = Chars(title);
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, Chars(name));
    ToPascal(text, title);
    SetTitle(title);
    mList = std::make_unique<VUVOpenEventsListItem>(this, kOpenEventsList, events, true);
    mList->AddRows(short(std::min<uint32_t>(events.GetNumItems(), 32767)));
    UpdateButtons();
}

VUVOpenEventsDialog::~VUVOpenEventsDialog() = default;

VUVOpenEvent VUVOpenEventsDialog::Get(uint32_t n) {
    VUVOpenEvent event;
    mEvents.GetArrayItem(n, event);
    return event;
}

void VUVOpenEventsDialog::Set(uint32_t n, const VUVOpenEvent& event) {
    mEvents.SetArrayItem(n, event);
    mList->RefreshCell(short(n - 1));
}

void VUVOpenEventsDialog::UpdateButtons() {
    short row = -1;
    const bool any = mList && mList->GetFirstSelectedRow(&row);
    for (short item : {kOpenEventsPostpone, kOpenEventsSkip, kOpenEventsCarryOut}) SetButtonState(item, any);
}

template <class Each> void VUVOpenEventsDialog::EachSelected(Each each) {
    short row = -1;
    for (bool more = mList->GetFirstSelectedRow(&row); more; more = mList->GetNextSelectedRow(&row))
        each(uint32_t(row + 1));
}

void VUVOpenEventsDialog::ScanBack(uint32_t n) {
    const VUVOpenEvent from = Get(n);
    if (!from.followUp) return;
    for (uint32_t k = n - 1; k >= 1; --k) {
        VUVOpenEvent earlier = Get(k);
        if (!SameSource(earlier, from)) continue;
        if (!earlier.skip) {
            earlier.postpone = 0;
            Set(k, earlier);
        }
        if (!earlier.followUp) break;
    }
}

void VUVOpenEventsDialog::Postpone() {
    EachSelected([&](uint32_t n) {
        VUVOpenEvent event = Get(n);
        event.postpone = 1, event.skip = 0;
        Set(n, event);
        // The later occurrences of the series go with it.
        for (uint32_t k = n + 1; k <= mEvents.GetNumItems(); ++k) {
            VUVOpenEvent later = Get(k);
            if (!SameSource(later, event)) continue;
            if (!later.followUp) break;
            later.postpone = 1, later.skip = 0;
            Set(k, later);
        }
    });
}

// Skipped or carried out, a row no longer holds back the earlier ones of its series.
void VUVOpenEventsDialog::Decide(bool skip) {
    EachSelected([&](uint32_t n) {
        VUVOpenEvent event = Get(n);
        event.skip = skip, event.postpone = 0;
        Set(n, event);
        ScanBack(n);
    });
}

void VUVOpenEventsDialog::Skip() {
    Decide(true);
}

void VUVOpenEventsDialog::CarryOut() {
    Decide(false);
}

bool VUVOpenEventsDialog::Edit() {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return IsValidDialog(); },
        [&](short item) {
            switch (item) {
            case kOpenEventsPostpone: Postpone(); break;
            case kOpenEventsSkip: Skip(); break;
            case kOpenEventsCarryOut: CarryOut(); break;
            default:
                if (VUVDefaultAction(*this, item)) return true;
                break;
            }
            UpdateButtons();
            return false;
        });
}

bool VUVCompteEventsDialog(VUVCompte* compte, CPArray_T<VUVOpenEvent>& events) {
    VUVOpenEventsDialog dialog(compte, events);
    return dialog.Edit();
}
