#include "accounting/VUVGroupPrintable.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"

VUVGroupPrintable::VUVGroupPrintable(VUVUserPreferences& group, short strings, short whichComptes)
    : mGroup(&group), mStrings(strings) {
    // The printable's font, by name; the platform's standard one when it has no such font.
    if (!GetFontNumber(CPString("Arial"), &mFont)) mFont = 0;
    if (whichComptes == 1) group.OpenAllComptes(kModulePro);
    if (whichComptes == 2) group.OpenAllComptes(kModuleComptes);
}

VUVGroupPrintable::~VUVGroupPrintable() = default;

double VUVGroupPrintable::Round(double amount) const {
    return CPArrondi(amount, uint16_t(mGroup->GetDecimals()));
}

void VUVGroupPrintable::Style(CPGraphicEnv* env, short size, bool bold) {
    env->SetTextFont(mFont);
    env->SetTextSize(size);
    env->SetTextFace(bold ? 1 : 0);
}

void VUVGroupPrintable::DrawAmount(CPGraphicEnv* env, double amount, short right, short y) {
    unsigned char text[256];
    MacNumToStr(amount, text, mGroup->GetDecimals(), mAlwaysThousands || mGroup->GetThousands());
    env->DrawRightString(right, y, text);
}

void VUVGroupPrintable::DrawText(CPGraphicEnv* env, short x, short y, const unsigned char* text, short width) {
    unsigned char copy[256];
    CPStrCopy(text, copy);
    if (width > 0) env->TruncString(copy, width, false, true);
    env->DrawLeftString(x, y, copy);
}

void VUVGroupPrintable::DrawItem(CPGraphicEnv* env, short list, short index, short x, short y,
                                 const unsigned char* v1, const unsigned char* v2) {
    unsigned char text[256];
    CPStrCopy(CPString(list, index), text);
    if (v1) CPStrInsertVar(text, 1, v1);
    if (v2) CPStrInsertVar(text, 2, v2);
    env->DrawLeftString(x, y, text);
}

void VUVGroupPrintable::Frame(CPGraphicEnv* env, const Rect& r, short top, short bottom) {
    Rect box = r;
    box.top = top;
    box.bottom = bottom;
    if (box.bottom > box.top) env->FrameRect(box);
}

void VUVGroupPrintable::PrintHeaderLine(CPGraphicEnv* env, const Rect& r, short nameSize, short titleIndex,
                                        uint32_t from, uint32_t upto, short dateSize) {
    const short y = short(r.top + 15);
    VUVUserAddress address;
    mGroup->GetUserAddress(&address);
    unsigned char name[256] = {};
    if (address.company[0])
        CPStrCopy(address.company, name);
    else
        mGroup->GetName(name);
    Style(env, nameSize, true);
    env->DrawLeftString(r.left, y, name);
    Style(env, 9, false);
    unsigned char text[256], fromText[256], uptoText[256], today[256];
    CPStrCopy(CPString(mStrings, titleIndex), text);
    CPStrInsertVar(text, 1, CPDateToStr(from, fromText));
    CPStrInsertVar(text, 2, CPDateToStr(upto, uptoText));
    env->DrawCenterString(r.left, r.right, y, text);
    Style(env, dateSize, false);
    env->DrawRightString(r.right, y, CPDateToStr(CPGetDate(), today));
}

void VUVGroupPrintable::PrintPageNumber(CPPrintPage& page, CPGraphicEnv* env, const Rect& r, short size,
                                        short pageIndex) {
    Style(env, size, false);
    unsigned char text[256], number[32];
    CPStrCopy(CPString(mStrings, pageIndex), text);
    MacNumToStr(page.GetPageNbr(), number, 0, false);
    CPStrInsertVar(text, 1, number);
    env->DrawCenterString(r.left, r.right, short(r.bottom - 5), text);
}
