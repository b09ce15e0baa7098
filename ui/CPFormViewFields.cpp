#include "ui/CPFormViewFields.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPDialog.h"
#include "ui/CPValueRules.h"
#include "ui/CPWindow.h"

namespace {

const unsigned char kEmpty[1] = {0};

CPPane* PaneOf(CPFormViewItemsArranger* arranger) { return arranger ? arranger->GetPane() : nullptr; }
CPWindow* WindowOf(CPFormView* form) { return form ? form->GetWindow() : nullptr; }

// The text of a field in Mac Roman, whole (at most 255).
std::string TextOf(CPTextFieldBase& field) {
    unsigned char text[256] = {0};
    field.GetText(text, 255);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void SetMessage(unsigned char* out, const std::string& s) {
    if (out) CPDialogSetPString(s, out);
}

void ShowText(CPTextFieldBase& field, const std::string& text) {
    unsigned char s[256] = {0};
    CPDialogSetPString(text, s);
    field.SetText(s, -1, false);
}

// A form's field has no command: Return goes on to the form's default button.
void LeaveReturnToTheForm(PlatformTextField* field) {
    if (field) field->SetAction(nullptr);
}

// Digits and signs only: at most this many characters.
constexpr short kLongLength = 15, kNumLength = 17, kDateLength = 15;

}  // namespace

// ---------------------------------------------------------------- text

template <class Field, class Item>
void CPFormViewTextItem<Field, Item>::HandleBecomeKeyResponder() {
    Field::HandleBecomeKeyResponder();
    this->Report(kCPFormBecameKeyResponder);
}

template <class Field, class Item>
void CPFormViewTextItem<Field, Item>::HandleBeginEditing() {
    Field::HandleBeginEditing();
    this->Report(kCPFormBeganEditing);
}

template <class Field, class Item>
void CPFormViewTextItem<Field, Item>::HandleTextChanged(unsigned char*) {
    this->Report(kCPFormTextChanged);
}

template <class Field, class Item>
void CPFormViewTextItem<Field, Item>::HandleEndEditing(unsigned char* text) {
    Field::HandleEndEditing(text);
    this->EndEditing(*this);
}

template <class Field, class Item>
void CPFormViewTextItem<Field, Item>::SetInitialState() {
    fInitialText = TextOf(*this);
    CPFormViewItem::SetInitialState();
}

template <class Field, class Item>
bool CPFormViewTextItem<Field, Item>::IsChanged() {
    return TextOf(*this) != fInitialText || CPFormViewItem::IsChanged();
}

template class CPFormViewTextItem<CPTextField, CPFormViewControlItem>;
template class CPFormViewTextItem<CPSecureTextField, CPFormViewControlItem>;
template class CPFormViewTextItem<CPEditField, CPFormViewItem>;

CPFormViewTextField::CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                         const unsigned char* text, uint32_t id, short left, short top, short width,
                                         short height, long resizing)
    : CPFormViewTextItem(form, arranger, id, CPDialogPString(text ? text : kEmpty), form, form, 0, WindowOf(form),
                         PaneOf(arranger), id, 0, 0, 0, 0, resizing, text, false, -1, false) {
    Settle(this, this, kCPFormTextField, left, top, width, height);
    LeaveReturnToTheForm(GetPlatformTextField());
    if (form && !form->GetFirstTextField()) form->SetFirstTextField(this);
}

CPFormViewTextField::CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id,
                                         short left, short top, short width, short height, long resizing)
    : CPFormViewTextField(form, arranger, kEmpty, id, left, top, width, height, resizing) {}

CPFormViewTextField::CPFormViewTextField(Secure, CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id,
                                         short left, short top, short width, short height, long resizing)
    : CPFormViewTextItem(form, arranger, id, std::string(), Secure{}, form, form, 0, WindowOf(form),
                         PaneOf(arranger), id, 0, 0, 0, 0, resizing, kEmpty, false, -1) {
    Settle(this, this, kCPFormTextField, left, top, width, height);
    LeaveReturnToTheForm(GetPlatformTextField());
    if (form && !form->GetFirstTextField()) form->SetFirstTextField(this);
}

void CPFormViewTextField::AlignRight() {
    if (PlatformTextField* f = GetPlatformTextField()) f->SetAlignment(PlatformTextAlignment::Right);
}

bool CPFormViewTextField::Refuse() {
    PlatformBeep();
    return false;
}

std::string CPFormViewTextField::CurrentText() { return TextOf(*this); }

CPFormViewSecureTextField::CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                     const unsigned char* text, uint32_t id, short left, short top,
                                                     short width, short height, long resizing)
    : CPFormViewTextItem(form, arranger, id, CPDialogPString(text ? text : kEmpty), form, form, 0, WindowOf(form),
                         PaneOf(arranger), id, 0, 0, 0, 0, resizing, text, false, -1, false) {
    Settle(this, this, kCPFormTextField, left, top, width, height);
    LeaveReturnToTheForm(GetPlatformTextField());
}

CPFormViewEditField::CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                         const unsigned char* text, uint32_t id, short left, short top, short width,
                                         short height, long resizing)
    : CPFormViewTextItem(form, arranger, id, CPDialogPString(text ? text : kEmpty), form, form, 0, WindowOf(form),
                         PaneOf(arranger), id, 0, 0, 0, 0, resizing, kEmpty, false, -1, false) {
    Settle(this, nullptr, kCPFormTextField, left, top, width, height);
}

CPFormViewPasswordField::CPFormViewPasswordField(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id,
                                                 short left, short top, short width, short height, long resizing)
    : CPFormViewTextField(Secure{}, form, arranger, id, left, top, width, height, resizing) {}

// ---------------------------------------------------------------- whole numbers

CPFormViewLongField::CPFormViewLongField(CPFormView* form, CPFormViewItemsArranger* arranger, long value, uint32_t id,
                                         short left, short top, short width, short height, long resizing)
    : CPFormViewTextField(form, arranger, id, left, top, width, height, resizing) {
    AlignRight();
    SetMaxLength(kLongLength);
    SetLong(value);
    fValue = int32_t(value);
}

void CPFormViewLongField::SetLong(long value) { ShowText(*this, std::to_string(int32_t(value))); }

long CPFormViewLongField::GetLong() {
    unsigned char text[256] = {0};
    GetText(text, 255);
    return PlatformStringToNum(text);
}

bool CPFormViewLongField::CharFilter(short modifiers, unsigned char* key) {
    if (!CPLongKeyAllowed(*key)) return Refuse();
    return CPFormViewTextField::CharFilter(modifiers, key);
}

void CPFormViewLongField::SetInitialState() {
    fValue = int32_t(GetLong());
    CPFormViewItem::SetInitialState();
}

bool CPFormViewLongField::IsChanged() { return GetLong() != fValue || CPFormViewItem::IsChanged(); }

CPFormViewMinMaxLongField::CPFormViewMinMaxLongField(CPFormView* form, CPFormViewItemsArranger* arranger, long value,
                                                     long minimum, long maximum, uint32_t id, short left, short top,
                                                     short width, short height, long resizing)
    : CPFormViewLongField(form, arranger, value, id, left, top, width, height, resizing),
      fMin(int32_t(minimum)),
      fMax(int32_t(maximum)) {}

void CPFormViewMinMaxLongField::SetLimits(long minimum, long maximum) {
    fMin = int32_t(minimum);
    fMax = int32_t(maximum);
}

bool CPFormViewMinMaxLongField::IsValid(unsigned char* message) {
    const long v = GetLong();
    if (v < fMin || v > fMax) {
        SetMessage(message, CPMinMaxLongMessage(fMin, fMax));
        return false;
    }
    return CPFormViewItem::IsValid(message);
}

bool CPFormViewPosLongField::IsValid(unsigned char* message) {
    if (GetLong() < 1) {
        SetMessage(message, CPValidationText(11));
        return false;
    }
    return CPFormViewItem::IsValid(message);
}

bool CPFormViewNotNullLongField::IsValid(unsigned char* message) {
    if (GetLong() == 0) {
        SetMessage(message, CPValidationText(7));
        return false;
    }
    return CPFormViewItem::IsValid(message);
}

// ---------------------------------------------------------------- decimal numbers

CPFormViewNumField::CPFormViewNumField(CPFormView* form, CPFormViewItemsArranger* arranger, double value,
                                       short decimals, bool thousands, uint32_t id, short left, short top,
                                       short width, short height, long resizing)
    : CPFormViewTextField(form, arranger, id, left, top, width, height, resizing),
      fDecimals(decimals),
      fThousands(thousands) {
    AlignRight();
    SetMaxLength(kNumLength);
    SetNum(value);
    fValue = value;
}

std::string CPFormViewNumField::Format(double value) {
    unsigned char s[256] = {0};
    MacNumToStr(value, s, fDecimals, fThousands);
    return CPDialogPString(s);
}

void CPFormViewNumField::SetNum(double value) { ShowText(*this, Format(value)); }

bool CPFormViewNumField::Parses(double* value) {
    unsigned char s[256] = {0};
    GetText(s, 255);
    double v = 0;
    const bool ok = MacStrToNum(s, v);
    if (value) *value = ok ? v : 0;
    return ok;
}

double CPFormViewNumField::GetNum() {
    double v = 0;
    Parses(&v);
    return v;
}

bool CPFormViewNumField::CharFilter(short modifiers, unsigned char* key) {
    if (!CPNumKeyAllowed(*key)) return Refuse();
    return CPFormViewTextField::CharFilter(modifiers, key);
}

void CPFormViewNumField::SetInitialState() {
    fValue = GetNum();
    CPFormViewItem::SetInitialState();
}

bool CPFormViewNumField::IsChanged() {
    double v = 0;
    if (!Parses(&v)) return true;
    return v != fValue || CPFormViewItem::IsChanged();
}

bool CPFormViewNumField::IsValid(unsigned char* message) {
    if (!Parses()) {
        SetMessage(message, "");
        return false;
    }
    return CPFormViewItem::IsValid(message);
}

CPFormViewMinMaxNumField::CPFormViewMinMaxNumField(CPFormView* form, CPFormViewItemsArranger* arranger, double value,
                                                   double minimum, double maximum, short decimals, bool thousands,
                                                   uint32_t id, short left, short top, short width, short height,
                                                   long resizing)
    : CPFormViewNumField(form, arranger, value, decimals, thousands, id, left, top, width, height, resizing),
      fMin(minimum),
      fMax(maximum) {}

void CPFormViewMinMaxNumField::SetLimits(double minimum, double maximum) {
    fMin = minimum;
    fMax = maximum;
}

// A text that is not a number passes the bounds and is refused as not a number.
bool CPFormViewMinMaxNumField::IsValid(unsigned char* message) {
    double v = 0;
    if (Parses(&v) && (v < fMin || v > fMax)) {
        SetMessage(message, CPMinMaxNumMessage(Format(fMin), Format(fMax)));
        return false;
    }
    return CPFormViewNumField::IsValid(message);
}

CPFormViewMinNumField::CPFormViewMinNumField(CPFormView* form, CPFormViewItemsArranger* arranger, double value,
                                             double minimum, short decimals, bool thousands, uint32_t id, short left,
                                             short top, short width, short height, long resizing)
    : CPFormViewNumField(form, arranger, value, decimals, thousands, id, left, top, width, height, resizing),
      fMin(minimum) {}

void CPFormViewMinNumField::SetMinValue(double minimum) {
    fMin = minimum;
    if (minimum > GetNum()) SetNum(minimum);
}

bool CPFormViewMinNumField::IsValid(unsigned char* message) {
    double v = 0;
    if (Parses(&v) && v < fMin) {
        SetMessage(message, CPValidationText(13) + Format(fMin));
        return false;
    }
    return CPFormViewNumField::IsValid(message);
}

bool CPFormViewPosNumField::IsValid(unsigned char* message) {
    if (GetNum() <= 0 && Parses()) {
        SetMessage(message, CPValidationText(11));
        return false;
    }
    return CPFormViewNumField::IsValid(message);
}

bool CPFormViewPosOrNullNumField::IsValid(unsigned char* message) {
    if (GetNum() < 0) {
        SetMessage(message, CPValidationText(12));
        return false;
    }
    return CPFormViewNumField::IsValid(message);
}

bool CPFormViewNotNullNumField::IsValid(unsigned char* message) {
    double v = 0;
    if (!Parses(&v) || v == 0) {
        SetMessage(message, "");
        return false;
    }
    return CPFormViewItem::IsValid(message);
}

// ---------------------------------------------------------------- dates

CPFormViewDateField::CPFormViewDateField(CPFormView* form, CPFormViewItemsArranger* arranger, unsigned long date,
                                         uint32_t id, short left, short top, short width, short height, long resizing)
    : CPFormViewTextField(form, arranger, id, left, top, width, height, resizing) {
    SetMaxLength(kDateLength);
    SetDate(date);
    fDate = uint32_t(date);
}

void CPFormViewDateField::SetDate(unsigned long date) {
    unsigned char s[256] = {0};
    if (date != 0) CPDateToStr(uint32_t(date), s);
    SetText(s, -1, false);
}

unsigned long CPFormViewDateField::GetDate() {
    unsigned char s[256] = {0};
    GetText(s, 255);
    uint32_t date = 0;
    return CPStrToDate(s, date, false) ? date : 0;
}

bool CPFormViewDateField::CharFilter(short modifiers, unsigned char* key) {
    if (CPDateKeyAllowed(*key)) return CPFormViewTextField::CharFilter(modifiers, key);
    uint32_t moved = 0;
    if (!CPDateKeyCommand(uint32_t(GetDate()), *key, modifiers, &moved)) return Refuse();
    SetDate(moved);
    SelectAllText();
    return false;
}

void CPFormViewDateField::SetInitialState() {
    fDate = uint32_t(GetDate());
    CPFormViewItem::SetInitialState();
}

bool CPFormViewDateField::IsChanged() {
    return !CPAreSameDates(uint32_t(GetDate()), fDate) || CPFormViewItem::IsChanged();
}

bool CPFormViewDateField::IsValid(unsigned char* message) {
    const std::string text = CurrentText();
    if (fNotEmpty && text.empty()) {
        SetMessage(message, CPValidationText(2));
        SetDate(CPGetDate());
        SelectAllText();
        return false;
    }
    unsigned char s[256] = {0};
    CPDialogSetPString(text, s);
    uint32_t date = 0;
    if (!CPStrToDate(s, date, false)) {
        SetMessage(message, CPValidationText(3));
        return false;
    }
    if (fNotEmpty && date == 0) {
        SetMessage(message, CPValidationText(4));
        return false;
    }
    if (fMin != 0 && CPCompareDates(date, fMin) < 0) {
        SetMessage(message, CPDateBoundMessage(true, fMin));
        return false;
    }
    if (fMax != 0 && CPCompareDates(date, fMax) > 0) {
        SetMessage(message, CPDateBoundMessage(false, fMax));
        return false;
    }
    return CPFormViewItem::IsValid(message);
}
