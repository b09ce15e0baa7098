#include "mainwindow/VUVLineTexts.h"

#include "core/CPNumbers.h"

#include <algorithm>
#include <cstring>
#include <string>

void VUVRecordNameText(CPResourceSet* set, CPResID id, unsigned char* text) {
    text[0] = 0;
    if (id == 0 || !set || !set->ResourceExists(id)) return;
    set->GetResourceName(id, text);
}

void VUVQuantityText(double value, short decimals, unsigned char* text) {
    MacNumToStr(value, text, decimals, false);
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    const size_t separator = s.find_first_of(",.");
    if (separator == std::string::npos) return;
    while (s.size() > separator + 1 && s.back() == '0') s.pop_back();
    if (s.size() == separator + 1) s.pop_back();
    text[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(text + 1, s.data(), text[0]);
}

void VUVVatPercentageText(double amount, double vat, unsigned char* text) {
    text[0] = 0;
    const double net = amount - vat;
    if ((vat > -0.0001 && vat < 0.0001) || (net > -0.0001 && net < 0.0001)) return;
    MacNumToStr(vat * 100 / net, text, 2, false);
}
