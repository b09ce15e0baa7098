#include "accountmodules/VUVAnalysisLinesTable.h"

#include "mainwindow/VUVCompteAnalysis.h"
#include "group/VUVUserPreferences.h"

namespace {

constexpr short kLineStrings = 350;

} // namespace

VUVLineLook VUVBilanLineLook(short mode, short line) {
    if (mode < kVUVBilanNet || mode > kVUVBilanThreeYears) return {};
    const short colour = VUVBilanLineColour(mode, line);
    return {kLineStrings, VUVBilanLineNameIndex(mode, line), colour, VUVBilanLineSymbol(mode, line), colour};
}

void VUVAnalysisLinesTable::GetNumContext(short* decimals, bool* thousands) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (decimals) *decimals = group ? group->GetResultsDecimals() : 2;
    if (thousands) *thousands = group ? group->GetThousands() : false;
}

short VUVAnalysisLinesTable::NumberColour(short line, double value) {
    return VUVBilanCellColour(LinesMode(), line, value);
}

void VUVAnalysisLinesTable::SetColour(short index, RGBColor* colour) {
    if (!colour || index < 0) return;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetColor(index, *colour, nullptr);
}
