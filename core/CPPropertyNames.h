// A description's properties by name, read once. Reading a record from tagged text
// looks up the tag of each of its lines: asking the description each time reads every
// name again (each a walk of a string list), which grows with the square of the
// number of properties.
#pragma once

#include "core/CPDataStructure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CPPropertyNames {
public:
    explicit CPPropertyNames(const CPDataStructure& structure) : mStructure(structure) {}

    // As CPDataStructure::FindPropertyIndex: the first index whose name is exactly this one.
    bool Find(const unsigned char* name, int16_t& index) {
        if (!mRead) Read();
        const auto found = mFirst.find(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
        if (found == mFirst.end()) return false;
        index = found->second;
        return true;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    void Read() {
        mRead = true;
        const int16_t n = mStructure.GetNbOfProperties();
        mFirst.reserve(size_t(n > 0 ? n : 0));
        for (int16_t i = 1; i <= n && i > 0; ++i) {
            Str255 s;
            mStructure.GetPropertyName(i, s);
            mFirst.emplace(std::string(reinterpret_cast<const char*>(s + 1), s[0]), i);
        }
    }

    const CPDataStructure& mStructure;
    bool mRead = false;
    std::unordered_map<std::string, int16_t, Hash, std::equal_to<>> mFirst;
};
