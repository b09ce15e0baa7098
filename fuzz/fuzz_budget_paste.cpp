// Text pasted into the budget table: split into records and fields whatever the line
// ends, and each field either read whole as an amount or refused. Rejoining the pieces
// gives back the text's characters, so no part of a field is lost or made up.
#include "groupreports/VUVBudgetActions.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto records = VUVBudgetPasteAction::SplitText(text);
    size_t characters = 0, separators = 0;
    for (const auto& record : records) {
        Check(!record.empty());
        separators += record.size() - 1;
        for (const std::string& field : record) {
            characters += field.size();
            Check(field.find_first_of("\t\r\n") == std::string::npos);
            double value = 0;
            if (VUVBudgetPasteAction::FieldToNumber(field, value)) {
                Check(std::isfinite(value));
                Check(field.size() <= 255 && field.find('\0') == std::string::npos);
            }
        }
    }
    size_t expected = 0, tabs = 0;
    for (char ch : text) {
        if (ch == '\t') ++tabs;
        else if (ch != '\r' && ch != '\n') ++expected;
    }
    Check(characters == expected);
    Check(separators == tabs);
    return 0;
}
