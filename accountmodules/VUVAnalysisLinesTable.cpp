#include "accountmodules/VUVAnalysisLinesTable.h"

#include "accountmodules/VUVCompteAnalysis.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"

namespace {

constexpr short kLineStrings = 350;

void SetLineColour(short index, RGBColor* colour) {
    if (!colour) return;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetColor(index, *colour, nullptr);
}

} // namespace

void VUVAnalysisLinesTable::GetNumContext(short* decimals, bool* thousands) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (decimals) *decimals = group ? group->GetResultsDecimals() : 2;
    if (thousands) *thousands = group ? group->GetThousands() : false;
}

double VUVAnalysisLinesTable::GetNumData(short row, short column, short line, RGBColor* colour,
                                         unsigned char* style, CPHJustif* justif) {
    const double value = CPTable::GetNumData(row, column, line, colour, style, justif);
    if (style) *style = BoldColumn(column) ? 1 : 0;
    return SetupCellStyle(line, value, colour);
}

double VUVAnalysisLinesTable::GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                                          CPHJustif* justif) {
    const double value = CPTable::GetNumTotal(column, line, colour, style, justif);
    if (style) *style = 1;
    return SetupCellStyle(line, value, colour);
}

double VUVAnalysisLinesTable::GetNumCumul(short column, short line, RGBColor* colour, unsigned char* style,
                                          CPHJustif* justif) {
    const double value = column <= MonthColumns() ? CPTable::GetNumCumul(column, line, colour, style, justif) : 0;
    if (style) *style = 1;
    return SetupCellStyle(line, value, colour);
}

unsigned char* VUVAnalysisLinesTable::GetLineName(short line, unsigned char* text, RGBColor* colour) {
    const short mode = LinesMode();
    CPString(kLineStrings, VUVBilanLineNameIndex(mode, line)).GetString(text);
    SetLineColour(VUVBilanLineColour(mode, line), colour);
    return text;
}

unsigned char VUVAnalysisLinesTable::GetLineSymbol(short line, RGBColor* colour) {
    const short mode = LinesMode();
    const unsigned char symbol = VUVBilanLineSymbol(mode, line);
    if (symbol == 0) return CPTable::GetLineSymbol(line, colour);
    SetLineColour(VUVBilanLineColour(mode, line), colour);
    return symbol;
}

double VUVAnalysisLinesTable::SetupCellStyle(short line, double value, RGBColor* colour) {
    const short tint = VUVBilanCellColour(LinesMode(), line, value);
    if (tint >= 0) SetLineColour(tint, colour);
    return value;
}
