// Dialog items that edit or show one value as text: free text with a maximum length
// and a not-empty rule, passwords, whole and decimal numbers with bounds, dates with
// their moving keys; and the static texts and numbers the program draws.
#pragma once

#include "core/CPString.h"
#include "ui/CPDialog.h"

#include <cstddef>

// String list of the validation messages.
enum { kCPValidationStrings = 259 };

// GetField for an item with GetText: the text into a record's field of N bytes, cut to
// the N - 1 characters it holds.
template <class Item> class CPDialogFieldReader {
public:
    template <size_t N> void GetField(unsigned char (&field)[N]) {
        unsigned char text[256];
        static_cast<Item*>(this)->GetText(text);
        CPStrCopy(CPString(text, short(N - 1)), field);
    }
};

class CPDialogTextItem : public CPDialogItem, public CPDialogFieldReader<CPDialogTextItem> {
public:
    CPDialogTextItem(CPDialog* dialog, short item);
    CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text);
    CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text, bool selectAll);
    CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text, bool selectAll, short maxLength);
    CPDialogTextItem(CPDialog* dialog, short item, const unsigned char* text, bool selectAll, bool notEmpty,
                     short maxLength);

    virtual void SetMaxLength(short length) { mMaxLength = length; }
    virtual void SetNotEmpty(bool notEmpty) { mNotEmpty = notEmpty; }

    void SetText(const unsigned char* text);
    void GetText(unsigned char* text);
    void SelectAllText();
    void SelectText(short start, short end);
    bool GetSelectionPos(short* start, short* end);
    void GetSelectedText(unsigned char* text);
    void InsertText(const unsigned char* text);
    void InsertText(unsigned char c);
    void SetColor(const RGBColor&) {}
    void SetStyle(short font, short size);

    bool CharFilter(short modifiers, unsigned char* key) override;
    bool HandleMouseDown() override;
    bool IsValid(unsigned char* message) override;

protected:
    // The text as the item list holds it, uncut.
    std::string RawText();
    bool TextIsBlank();

    short mMaxLength = 255;
    bool mNotEmpty = false;
};

// Text completed from candidates while the user types: what follows the typed prefix
// is the first candidate's rest, selected; the arrows step through the candidates.
// Derived items supply the candidates.
class CPDialogAutoTextItem : public CPDialogTextItem {
public:
    CPDialogAutoTextItem(CPDialog* dialog, short item) : CPDialogTextItem(dialog, item) {}
    // A text item's arguments; the text given starts the completion mode.
    template <class... Rest>
    CPDialogAutoTextItem(CPDialog* dialog, short item, const unsigned char* text, Rest... rest)
        : CPDialogTextItem(dialog, item, text, rest...) {
        StartMode(text);
    }

    bool GetModeAuto() const { return mAuto; }
    virtual void SetModeAuto(bool on, bool clear);
    // Whether some candidate begins with the prefix (the base has none).
    virtual bool SetFilter(const unsigned char*) { return false; }
    virtual short GetNbOfItems() { return 0; }
    virtual void GetNthItem(short, unsigned char* text) { text[0] = 0; }
    virtual void Clear();
    virtual void DisplayNthItem(short n);
    // The selected text; false when the selection cannot be read.
    bool GetFilter(unsigned char* text);
    short GetCurrentItem() const { return mCurrent; }

    bool CharFilter(short modifiers, unsigned char* key) override;

private:
    void StartMode(const unsigned char* text);

    bool mAuto = true;
    std::string mPrefix;  // Mac Roman, at most 255
    short mCurrent = 0;
};

class CPDialogPasswordItem : public CPDialogTextItem {
public:
    CPDialogPasswordItem(CPDialog* dialog, short item, bool selectAll, short maxLength);
    // The characters typed, not the mask shown.
    void GetText(unsigned char* text);
    bool CharFilter(short modifiers, unsigned char* key) override;
    bool HandleMouseDown() override;

private:
    std::string mTyped;
};

class CPDialogLongTextItem : public CPDialogTextItem {
public:
    CPDialogLongTextItem(CPDialog* dialog, short item);
    CPDialogLongTextItem(CPDialog* dialog, short item, long value, bool selectAll);
    virtual void SetLong(long value);
    virtual long GetLong();
    bool CharFilter(short modifiers, unsigned char* key) override;
};

class CPDialogMinMaxLongTextItem : public CPDialogLongTextItem {
public:
    CPDialogMinMaxLongTextItem(CPDialog* dialog, short item, long value, long minimum, long maximum, bool selectAll);
    void SetLimits(long minimum, long maximum);
    bool IsValid(unsigned char* message) override;

private:
    int32_t mMin, mMax;
};

class CPDialogNotNullLongTextItem : public CPDialogLongTextItem {
public:
    CPDialogNotNullLongTextItem(CPDialog* dialog, short item, long value, bool selectAll);
    bool IsValid(unsigned char* message) override;
};

class CPDialogNumTextItem : public CPDialogTextItem {
public:
    CPDialogNumTextItem(CPDialog* dialog, short item, double value, short decimals, bool groupThousands,
                        bool selectAll);
    virtual void SetNum(double value);
    virtual double GetNum();
    virtual void SetDecimales(short decimals) { mDecimals = decimals; }
    virtual short GetDecimales() { return mDecimals; }
    bool CharFilter(short modifiers, unsigned char* key) override;
    bool IsValid(unsigned char* message) override;

protected:
    // Whether the text reads as a number.
    bool Parses(double* value = nullptr);
    // The value formatted as the item shows it.
    std::string Format(double value);

    short mDecimals;
    bool mGroupThousands;
};

class CPDialogMinNumTextItem : public CPDialogNumTextItem {
public:
    CPDialogMinNumTextItem(CPDialog* dialog, short item, double value, short decimals, bool groupThousands,
                           double minimum, bool selectAll);
    void SetMinValue(double minimum);
    bool IsValid(unsigned char* message) override;

private:
    double mMin;
};

class CPDialogMinMaxNumTextItem : public CPDialogNumTextItem {
public:
    CPDialogMinMaxNumTextItem(CPDialog* dialog, short item, double value, short decimals, bool groupThousands,
                              double minimum, double maximum, bool selectAll);
    bool IsValid(unsigned char* message) override;

private:
    double mMin, mMax;
};

class CPDialogPosNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool IsValid(unsigned char* message) override;
};

class CPDialogPosOrNullNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool IsValid(unsigned char* message) override;
};

class CPDialogNotNullNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool IsValid(unsigned char* message) override;
};

class CPDialogDateTextItem : public CPDialogTextItem {
public:
    CPDialogDateTextItem(CPDialog* dialog, short item);
    CPDialogDateTextItem(CPDialog* dialog, short item, unsigned long date, bool, bool selectAll);
    virtual void SetDateMini(unsigned long date) { mMin = uint32_t(date); }
    virtual void SetDateMaxi(unsigned long date) { mMax = uint32_t(date); }
    void SetDate(unsigned long date);
    unsigned long GetDate(bool previousMonth = false);
    bool CharFilter(short modifiers, unsigned char* key) override;
    bool IsValid(unsigned char* message) override;

private:
    uint32_t mMin = 0, mMax = 0;
};

class CPDialogStaticTextItem : public CPDialogCustomItem, public CPDialogFieldReader<CPDialogStaticTextItem> {
public:
    CPDialogStaticTextItem(CPDialog* dialog, short item, bool enabled);
    CPDialogStaticTextItem(CPDialog* dialog, short item, const unsigned char* text, bool enabled);
    void SetText(const unsigned char* text);
    void GetText(unsigned char* text);
    void SetStyle(short font, short size, unsigned char face);
    void SetColor(const RGBColor& color);
    void SetJustification(CPHJustif justification);
    void SetTextSize(short size);
    void SetEnabled(bool enabled);
    void IStaticTextItem();
    void Draw(CPGraphicEnv* env) override;
    // Read out as a label with its text.
    void Describe(PlatformAccessibleInfo& info) override;

protected:
    unsigned char mText[256] = {0};
    short mFont = 0;
    short mSize = 12;
    unsigned char mFace = 0;
    RGBColor mColor = kCPBlackColor;
    CPHJustif mJustification = CPHJustif(0);
    bool mEnabled = true;
};

class CPDialogNumStaticItem : public CPDialogStaticTextItem {
public:
    CPDialogNumStaticItem(CPDialog* dialog, short item, double value, long decimals, bool groupThousands);
    void SetNum(double value, long decimals, bool groupThousands);
    double GetNum() const { return mValue; }
    void Draw(CPGraphicEnv* env) override;

private:
    double mValue = 0;
    short mDecimals = 0;
    bool mGroupThousands = false;
};
