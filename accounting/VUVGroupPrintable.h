// What the group's printed reports and ledgers draw alike: their texts in one font,
// amounts in the group's decimals, texts cut to a width, items of their string list,
// frames, and each page's header (the company, the period, today) and footer (the page
// number).
#pragma once

#include "graphics/CPPrintable.h"

#include <cstdint>

class CPGraphicEnv;
class CPPrintPage;
class VUVUserPreferences;

class VUVGroupPrintable : public CPPrintable {
public:
    ~VUVGroupPrintable() override;

    short GetStrings() const { return mStrings; }
    // The pages of the last pagination.
    short GetNbOfPages() const { return mPages; }

protected:
    // strings: the printable's string list; whichComptes 1 opens the accounts of the
    // business module first, 2 those of the group's list, any other value none.
    VUVGroupPrintable(VUVUserPreferences& group, short strings, short whichComptes);

    double Round(double amount) const;
    double Add(double total, double amount) const { return Round(total + amount); }
    void Style(CPGraphicEnv* env, short size, bool bold);
    // With the thousands separator when mAlwaysThousands, else as the group says.
    void DrawAmount(CPGraphicEnv* env, double amount, short right, short y);
    // Cut to width when width > 0.
    void DrawText(CPGraphicEnv* env, short x, short y, const unsigned char* text, short width = 0);
    // Item index of list with ^1 and ^2 replaced by v1 and v2 when given.
    void DrawItem(CPGraphicEnv* env, short list, short index, short x, short y, const unsigned char* v1 = nullptr,
                  const unsigned char* v2 = nullptr);
    void Frame(CPGraphicEnv* env, const Rect& r, short top, short bottom);
    // The header's line at r.top + 15: the company (the group's name without one) in bold
    // at nameSize, item titleIndex of the list with the period's two dates, today's
    // date at dateSize.
    void PrintHeaderLine(CPGraphicEnv* env, const Rect& r, short nameSize, short titleIndex, uint32_t from,
                         uint32_t upto, short dateSize);
    // Item pageIndex of the list with the page's number, centred above r.bottom.
    void PrintPageNumber(CPPrintPage& page, CPGraphicEnv* env, const Rect& r, short size, short pageIndex);

    VUVUserPreferences* mGroup;
    short mStrings;
    short mFont = 0;
    short mPages = 0;
    bool mAlwaysThousands = false;
};
