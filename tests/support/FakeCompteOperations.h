// A stand-in account that also keeps split lines by operation number, for the
// scripting objects of operations and split lines. Operations live in the
// FakeCompteServices list (their number is header.dataID); each operation's lines
// are kept in order with their numbers, and sousOpsNbr follows additions and
// deletions.
#pragma once

#include "tests/support/FakeCompteServices.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

class FakeCompteOperations : public FakeCompteServices {
public:
    // Adds an operation with that number and label; gives its place in the list.
    Operation& AddOperation(uint32_t number, const char* label, double montant) {
        Operation op;
        op.header.dataID = number;
        op.libelle[0] = uint8_t(std::strlen(label));
        std::memcpy(op.libelle + 1, label, op.libelle[0]);
        op.montant = montant;
        operations.push_back(op);
        return operations.back();
    }
    // Adds a split line to the operation; gives its number.
    uint32_t AddLine(uint32_t operation, const char* label, double montant) {
        Operation* op = Find(operation);
        SousOperation line(*op);
        line.libelle[0] = uint8_t(std::strlen(label));
        std::memcpy(line.libelle + 1, label, line.libelle[0]);
        line.montant = montant;
        uint32_t number = 0;
        AddSousOperation(operation, line, number);
        return number;
    }

    bool GetOperation(uint32_t number, Operation& operation) override {
        Operation* op = Find(number);
        if (op) operation = *op;
        return op != nullptr;
    }
    bool DeleteOperation(uint32_t number) override {
        auto it = std::find_if(operations.begin(), operations.end(),
                               [&](const Operation& op) { return op.header.dataID == number; });
        if (it == operations.end()) return false;
        operations.erase(it);
        lines.erase(number);
        return true;
    }
    bool GetSousOperation(uint32_t operation, uint32_t number, SousOperation& line) override {
        for (auto& [n, l] : lines[operation])
            if (n == number) {
                line = l;
                return true;
            }
        return false;
    }
    bool ModifySousOperation(uint32_t operation, const SousOperation& line, uint32_t number) override {
        ++modifyLineCalls;
        for (auto& [n, l] : lines[operation])
            if (n == number) {
                l = line;
                return true;
            }
        return false;
    }
    bool DeleteSousOperation(uint32_t operation, uint32_t number) override {
        auto& list = lines[operation];
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == number; });
        if (it == list.end()) return false;
        list.erase(it);
        if (Operation* op = Find(operation)) op->sousOpsNbr = int16_t(list.size());
        return true;
    }
    bool AddSousOperation(uint32_t operation, const SousOperation& line, uint32_t& number) override {
        Operation* op = Find(operation);
        if (!op) return false;
        auto& list = lines[operation];
        number = list.empty() ? 1 : list.back().first + 1;
        SousOperation stored = line;
        stored.header.dataID = number;
        list.emplace_back(number, stored);
        op->sousOpsNbr = int16_t(list.size());
        return true;
    }
    bool GetFirstSousOperation(const Operation& operation, SousOperation& line, uint32_t& number) override {
        const auto& list = lines[uint32_t(operation.header.dataID)];
        if (list.empty()) return false;
        number = list.front().first;
        line = list.front().second;
        return true;
    }
    bool GetNextSousOperation(const Operation& operation, SousOperation& line, uint32_t& number) override {
        const auto& list = lines[uint32_t(operation.header.dataID)];
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].first == number) {
                number = list[i + 1].first;
                line = list[i + 1].second;
                return true;
            }
        return false;
    }

    std::map<uint32_t, std::vector<std::pair<uint32_t, SousOperation>>> lines;
    int modifyLineCalls = 0;

private:
    Operation* Find(uint32_t number) {
        for (Operation& op : operations)
            if (op.header.dataID == number) return &op;
        return nullptr;
    }
};
