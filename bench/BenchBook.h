// The book the file benchmarks open: account files of 25,000 operations (one in ten
// with two split lines), written into a scratch folder removed at the end.
#pragma once

#include "account/VUV3Compte.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

constexpr int kBenchPerFile = 25000;

struct BenchScratch {
    BenchScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~BenchScratch() { std::filesystem::remove_all(path); }
    FSSpec Spec(const std::string& name) const {
        FSSpec spec;
        PlatformPathToSpec(path + "/" + name, &spec);
        return spec;
    }
    std::string path;
};

// Adds the operations of the file-th account of the book, in one bulk change.
inline void BenchFillCompte(VUV3Compte& compte, int file) {
    VUV3StackCompteBulk bulk(compte);
    for (int i = 0; i < kBenchPerFile; ++i) {
        Operation op;
        const std::string label = "Opération " + std::to_string(file) + "-" + std::to_string(i);
        op.libelle[0] = uint8_t(label.size());
        std::memcpy(op.libelle + 1, label.data(), label.size());
        op.montant = (i % 7 == 0 ? 1500.0 : -12.5) + i % 100;
        op.status = OpStatus(i % 3);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        if (i % 10 == 0) {
            for (double part : {op.montant / 2, op.montant / 2}) {
                Operation owner;
                compte.GetOperation(id, &owner);
                SousOperation line(owner);
                line.montant = part;
                int32_t lineId = 0;
                compte.AddSousOperation(id, line, &lineId);
            }
        }
    }
}
