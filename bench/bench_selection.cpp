// A saved selection of ten criteria (label alternatives, an amount range, statuses,
// category, third-party and deal lists, months, a date expression, a cheque range and
// split lines) tested on every operation of an in-memory account of 100,000
// operations, one in ten with split lines, as a filter's pass does. Goal: under 100 ms.
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kWords[] = {"Loyer", "Supermarch\x8E", "Essence", "Salaire", "Restaurant", "Pharmacie"};

void Named(CPResourceSet& set, int count, const char* prefix) {
    std::vector<char> data(set.GetDefaultBufferSize(), 0);
    for (int n = 1; n <= count; ++n) {
        const std::string name = std::string(prefix) + " " + std::to_string(n);
        unsigned char text[256] = {uint8_t(name.size())};
        std::memcpy(text + 1, name.data(), name.size());
        set.GetDefaultResource(short(n), data.data());
        set.AddResource(short(n), text, data.data(), uint32_t(data.size()), nullptr);
    }
}

struct Account {
    BenchCompte compte;
    Handle criteria = nullptr;

    Account() {
        compte.Open();
        Named(*compte.GetCategories(), 60, "Cat\x8Egorie");
        Named(*compte.GetTiers(), 200, "Tiers");
        Named(*compte.GetAffaires(), 20, "Affaire");
        std::mt19937 rng(7);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int n = 0; n < 100000; ++n) {
            Operation op;
            op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
            op.date = CPGetDate(uint16_t(1 + pick(28)), uint16_t(1 + pick(12)), uint16_t(2020 + pick(6)));
            op.mois = int16_t(1 + pick(12));
            op.status = OpStatus(pick(3));
            op.categorie = short(1 + pick(60));
            op.tiers = short(pick(200));
            op.affaire = short(pick(20));
            const std::string label = std::string(kWords[pick(6)]) + " " + std::to_string(n);
            op.libelle[0] = uint8_t(label.size());
            std::memcpy(op.libelle + 1, label.data(), label.size());
            const std::string cheque = std::to_string(1000 + pick(9000));
            op.noCheque[0] = uint8_t(cheque.size());
            std::memcpy(op.noCheque + 1, cheque.data(), cheque.size());
            std::vector<SousOperation> lines;
            if (n % 10 == 0)
                for (int l = 0; l < 2; ++l) {
                    SousOperation line(op);
                    line.montant = op.montant / 2;
                    line.categorie = short(1 + pick(60));
                    line.mois = int16_t(1 + pick(12));
                    lines.push_back(line);
                }
            compte.Append(op, lines);
        }

        VUVSelectionMask mask;
        const char pattern[] = "loyer\xC2" "essence\xC2" "pharmacie";
        mask.libl[0] = uint8_t(std::strlen(pattern));
        std::memcpy(mask.libl + 1, pattern, mask.libl[0]);
        mask.mntM = kSelKindBetween, mask.mntMin = -500, mask.mntMax = 800;
        mask.poin = 0;
        const short categories[] = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37};
        mask.SetList(&VUVSelectionMask::cate, NewIdList(categories, 10));
        const short tiers[] = {0, 10, 20, 30, 40, 50};
        mask.SetList(&VUVSelectionMask::tier, NewIdList(tiers, 6));
        const short affaires[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        mask.SetList(&VUVSelectionMask::affa, NewIdList(affaires, 10));
        for (int m = 0; m < 12; ++m) mask.mois[m] = m % 4 != 3;
        const char expression[] = "AUJOURDHUI()+1";
        mask.datM = kSelKindUpTo;
        mask.datMin[0] = uint8_t(std::strlen(expression));
        std::memcpy(mask.datMin + 1, expression, mask.datMin[0]);
        mask.chqM = kSelKindBetween;
        std::memcpy(mask.chqMin, "\x04" "1000", 5);
        std::memcpy(mask.chqMax, "\x04" "9000", 5);
        mask.ssop = 1;
        if (!mask.ConvertMaskToSelection(&criteria, CPMacIntelEncoding(), compte)) std::abort();
    }
    ~Account() { CPDisposeHandle(criteria); }
};

void BM_TenCriteriaPass(benchmark::State& state) {
    static Account account;
    const CPDataEncoding e = CPMacIntelEncoding();
    int64_t admitted = 0;
    for (auto _ : state) {
        VUVSelectionPass pass;
        admitted = 0;
        Operation op;
        int32_t position = 0;
        for (bool more = account.compte.GetFirstOperation(op, position); more;
             more = account.compte.GetNextOperation(op, position))
            admitted += OperationIsSelected(&account.compte, op, account.criteria, e, pass) ? 1 : 0;
        benchmark::DoNotOptimize(admitted);
    }
    state.counters["admitted"] = double(admitted);
}
BENCHMARK(BM_TenCriteriaPass)->Unit(benchmark::kMillisecond);

} // namespace
