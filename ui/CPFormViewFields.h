// The fields of a form: plain, secret and multi-line text, whole and decimal numbers
// with their bounds, and dates with their moving keys. Each reports focus, editing and
// changes to its form; leaving a field whose value is not acceptable shows the reason
// in an alert and selects the text for retyping.
#pragma once

#include "ui/CPFormView.h"
#include "ui/CPTextField.h"

#include <string>
#include <utility>

// What every text field of a form does alike: each step of its editing reported to the
// form, and the text it started with kept to tell a change. Field is the pane's field
// class, Item the kind of form item it is.
template <class Field, class Item>
class CPFormViewTextItem : public Field, public Item {
public:
    void HandleBecomeKeyResponder() override;
    void HandleBeginEditing() override;
    void HandleTextChanged(unsigned char* text) override;
    void HandleEndEditing(unsigned char* text) override;
    void SetInitialState() override;
    bool IsChanged() override;

protected:
    // The field made of fieldArgs, the item of form, arranger and id; initialText (Mac
    // Roman) is the text it starts with.
    template <class... FieldArgs>
    CPFormViewTextItem(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, std::string initialText,
                       FieldArgs&&... fieldArgs)
        : Field(std::forward<FieldArgs>(fieldArgs)...), Item(form, arranger, id, kCPFormTextField),
          fInitialText(std::move(initialText)) {}

    std::string fInitialText;  // Mac Roman
};

class CPFormViewTextField : public CPFormViewTextItem<CPTextField, CPFormViewControlItem> {
public:
    CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* text, uint32_t id,
                        short left, short top, short width, short height, long resizing);

protected:
    // Typed fields: created empty.
    CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left, short top,
                        short width, short height, long resizing);
    // The same hiding what is typed.
    CPFormViewTextField(Secure, CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left,
                        short top, short width, short height, long resizing);
    // Long and number fields read from the right.
    void AlignRight();
    // Refused keys beep.
    bool Refuse();
    std::string CurrentText();
};

class CPFormViewSecureTextField : public CPFormViewTextItem<CPSecureTextField, CPFormViewControlItem> {
public:
    CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* text,
                              uint32_t id, short left, short top, short width, short height, long resizing);
};

class CPFormViewEditField : public CPFormViewTextItem<CPEditField, CPFormViewItem> {
public:
    // Made empty: the text is only the remembered one.
    CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* text, uint32_t id,
                        short left, short top, short width, short height, long resizing);
};

extern template class CPFormViewTextItem<CPTextField, CPFormViewControlItem>;
extern template class CPFormViewTextItem<CPSecureTextField, CPFormViewControlItem>;
extern template class CPFormViewTextItem<CPEditField, CPFormViewItem>;

// Typed unseen.
class CPFormViewPasswordField : public CPFormViewTextField {
public:
    CPFormViewPasswordField(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left, short top,
                            short width, short height, long resizing);
};

class CPFormViewLongField : public CPFormViewTextField {
public:
    CPFormViewLongField(CPFormView* form, CPFormViewItemsArranger* arranger, long value, uint32_t id, short left,
                        short top, short width, short height, long resizing);
    virtual void SetLong(long value);
    virtual long GetLong();
    bool CharFilter(short modifiers, unsigned char* key) override;
    void SetInitialState() override;
    bool IsChanged() override;

protected:
    int32_t fValue = 0;
};

class CPFormViewMinMaxLongField : public CPFormViewLongField {
public:
    CPFormViewMinMaxLongField(CPFormView* form, CPFormViewItemsArranger* arranger, long value, long minimum,
                              long maximum, uint32_t id, short left, short top, short width, short height,
                              long resizing);
    virtual void SetLimits(long minimum, long maximum);
    bool IsValid(unsigned char* message) override;

private:
    int32_t fMin, fMax;
};

class CPFormViewPosLongField : public CPFormViewLongField {
public:
    using CPFormViewLongField::CPFormViewLongField;
    bool IsValid(unsigned char* message) override;
};

class CPFormViewNotNullLongField : public CPFormViewLongField {
public:
    using CPFormViewLongField::CPFormViewLongField;
    bool IsValid(unsigned char* message) override;
};

class CPFormViewNumField : public CPFormViewTextField {
public:
    CPFormViewNumField(CPFormView* form, CPFormViewItemsArranger* arranger, double value, short decimals,
                       bool thousands, uint32_t id, short left, short top, short width, short height, long resizing);
    virtual void SetNum(double value);
    virtual double GetNum();
    virtual void SetDecimales(short decimals) { fDecimals = decimals; }
    virtual short GetDecimales() { return fDecimals; }
    bool CharFilter(short modifiers, unsigned char* key) override;
    void SetInitialState() override;
    bool IsChanged() override;
    bool IsValid(unsigned char* message) override;

protected:
    // Whether the text reads as a number, and its value (0 otherwise).
    bool Parses(double* value = nullptr);
    // A value as the field shows it.
    std::string Format(double value);

    short fDecimals;
    bool fThousands;
    double fValue = 0;
};

class CPFormViewMinMaxNumField : public CPFormViewNumField {
public:
    CPFormViewMinMaxNumField(CPFormView* form, CPFormViewItemsArranger* arranger, double value, double minimum,
                             double maximum, short decimals, bool thousands, uint32_t id, short left, short top,
                             short width, short height, long resizing);
    virtual void SetLimits(double minimum, double maximum);
    bool IsValid(unsigned char* message) override;

private:
    double fMin, fMax;
};

class CPFormViewMinNumField : public CPFormViewNumField {
public:
    CPFormViewMinNumField(CPFormView* form, CPFormViewItemsArranger* arranger, double value, double minimum,
                          short decimals, bool thousands, uint32_t id, short left, short top, short width,
                          short height, long resizing);
    // A minimum above the value becomes the value. The control's SetMinValue(long),
    // which does nothing, stays hidden: a long would go there, and SetMinValue(0) would
    // be ambiguous.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual void SetMinValue(double minimum);
#pragma GCC diagnostic pop
    bool IsValid(unsigned char* message) override;

private:
    double fMin;
};

class CPFormViewPosNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool IsValid(unsigned char* message) override;
};

class CPFormViewPosOrNullNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool IsValid(unsigned char* message) override;
};

class CPFormViewNotNullNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool IsValid(unsigned char* message) override;
};

class CPFormViewDateField : public CPFormViewTextField {
public:
    CPFormViewDateField(CPFormView* form, CPFormViewItemsArranger* arranger, unsigned long date, uint32_t id,
                        short left, short top, short width, short height, long resizing);
    virtual void SetDate(unsigned long date);
    // 0 when empty or not a date.
    virtual unsigned long GetDate();
    // 0 removes the bound.
    virtual void SetDateMini(unsigned long date) { fMin = uint32_t(date); }
    virtual void SetDateMaxi(unsigned long date) { fMax = uint32_t(date); }
    bool CharFilter(short modifiers, unsigned char* key) override;
    void SetInitialState() override;
    bool IsChanged() override;
    bool IsValid(unsigned char* message) override;

private:
    uint32_t fDate = 0, fMin = 0, fMax = 0;
};
