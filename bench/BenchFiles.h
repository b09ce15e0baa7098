// Account files for the benchmarks: a scratch folder removed at the end, and an
// account filled with 25,000 operations, one in ten with two split lines.
#pragma once

#include "account/VUV3Compte.h"
#include "platform/Files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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

constexpr int kBenchPerFile = 25000;

// The i-th operation of a bench, so labelled: amounts and statuses that vary, categories
// and third parties for the totals.
inline Operation BenchOperation(int i, const std::string& label) {
    Operation op;
    op.libelle[0] = uint8_t(label.size());
    std::memcpy(op.libelle + 1, label.data(), label.size());
    op.montant = (i % 7 == 0 ? 1500.0 : -12.5) + i % 100;
    op.status = OpStatus(i % 3);
    op.categorie = short(1 + i % 40);
    op.tiers = short(i % 50);
    return op;
}

// Labelled with the file's number; one bulk change.
inline void BenchFillCompte(VUV3Compte& compte, int file) {
    VUV3StackCompteBulk bulk(compte);
    for (int i = 0; i < kBenchPerFile; ++i) {
        Operation op = BenchOperation(i, "Opération " + std::to_string(file) + "-" + std::to_string(i));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        if (i % 10 == 0) {
            for (double part : {op.montant / 2, op.montant / 2}) {
                Operation owner;
                compte.GetOperation(id, &owner);
                SousOperation line(owner);
                line.montant = part;
                line.categorie = short(1 + (i + 7) % 40);
                int32_t lineId = 0;
                compte.AddSousOperation(id, line, &lineId);
            }
        }
    }
}
