// Small report tables for the table tests: headers with a given number of data
// positions, an optional total and cumulation, and titles "C1", "R2"…; a table whose
// data cells are held in a map and counted as they are evaluated.
#pragma once

#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <cstring>
#include <map>
#include <string>
#include <tuple>

class FixedHeader : public CPTableHeader {
public:
    FixedHeader(CPTable& table, bool first, short data, bool total, bool cumul, std::string prefix)
        : CPTableHeader(table, first), data(data), total(total), cumul(cumul), prefix(std::move(prefix)) {}
    short GetNbOfDataHeaders() override { return data; }
    bool HasTotalHeader() override { return total; }
    bool HasCumulHeader() override { return cumul; }
    void GetHeaderName(short p, unsigned char* text, unsigned char* style, RGBColor* colour) override {
        if (p >= 1 && p <= data) {
            const std::string t = prefix + std::to_string(p);
            text[0] = uint8_t(t.size());
            std::memcpy(text + 1, t.data(), t.size());
            return;
        }
        CPTableHeader::GetHeaderName(p, text, style, colour);
    }
    using CPTableHeader::GetHeaderName;
    short data;
    bool total, cumul;
    std::string prefix;
};

class MapTable : public CPTable {
public:
    explicit MapTable(CPTableBuffer* buffer) : CPTable(buffer) {}
    double EvaluateNumData(short c, short r, short line, RGBColor*, unsigned char*, CPHJustif*) override {
        ++evaluations;
        evaluated[{c, r}]++;
        auto it = values.find({c, r, line});
        return it == values.end() ? 0 : it->second;
    }
    void BeforeEvaluatingData(short c) override { log += "B" + std::to_string(c) + " "; }
    void AfterEvaluatingData(short c) override { log += "A" + std::to_string(c) + " "; }
    std::map<std::tuple<short, short, short>, double> values;  // (column, row, line)
    std::map<std::pair<short, short>, int> evaluated;
    int evaluations = 0;
    std::string log;
};
