// Shared pieces of the totals tests: an open in-memory account whose totals engine
// keeps every kind, a selection module whose filters are simple rules, and the
// comparison of two engines cell by cell.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/MemoryCompte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace totals_test {

inline uint32_t Day(int d, int m, int y = 2026) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

// A filter rule in the mask's first bytes: kind (0 all, 1 category equal to byte 1,
// 2 expenses), byte 2 set when the filter asks for split lines.
struct RuleSelectionModule : VUVSelectionModule {
    static constexpr size_t kSize = 3;
    bool ConvertMaskToSelection(const VUVSelectionMask& mask, Handle& selection, const CPDataEncoding&,
                                VUVCompteServices*) override {
        selection = CPNewHandle(mask.libl, kSize);
        return true;
    }
    void ConvertSelectionToMask(VUVSelectionMask& mask, Handle selection, const CPDataEncoding&,
                                VUVCompteServices*) override {
        if (CPGetHandleSize(selection) >= kSize) std::memcpy(mask.libl, *selection, kSize);
    }
    bool SelectionDialog(VUVCompteServices*, unsigned char*, VUVSelectionMask&, bool, bool, bool, bool) override {
        return false;
    }
    static bool Admits(Handle h, short categorie, double montant) {
        switch (uint8_t((*h)[0])) {
        case 0: return true;
        case 1: return categorie == short(uint8_t((*h)[1]));
        case 2: return montant < 0;
        default: return false;
        }
    }
    bool OperationIsSelected(VUVCompteServices*, Operation& op, Handle h, const CPDataEncoding&) override {
        return Admits(h, op.categorie, op.montant);
    }
    bool SousOperationIsSelected(VUVCompteServices*, Operation&, SousOperation& s, Handle h,
                                 const CPDataEncoding&) override {
        return Admits(h, s.categorie, s.montant);
    }
    bool RemoveSousOperationCriteria(Handle h, const CPDataEncoding&) override {
        if (CPGetHandleSize(h) < kSize || (*h)[2] == 0) return false;
        (*h)[2] = 0;
        return true;
    }
};

struct TotauxFixture : ::testing::Test {
    RuleSelectionModule selection;
    MemoryCompte compte;

    TotauxFixture() {
        gRecordHooks.selectionModule = &selection;
        compte.Open();
    }
    ~TotauxFixture() override { gRecordHooks.selectionModule = nullptr; }

    VUVCompteTotaux& Totaux() { return *compte.GetTotaux(); }

    short AddFilter(uint8_t kind, uint8_t categorie, bool sousOps) {
        VUVSelectionMask mask;
        mask.libl[0] = kind;
        mask.libl[1] = categorie;
        mask.libl[2] = sousOps ? 1 : 0;
        auto* filters = compte.GetFilters();
        const short id = filters->GetUniqueID();
        Str255 name = "\x06" "filtre";
        filters->AddResource(id, name, mask, nullptr);
        return id;
    }
    short AddTitre(double quantity, double solde, double pamp, double cours) {
        Titre titre;
        titre.initialQuantity = quantity;
        titre.initialSolde = solde;
        titre.initialPAMP = pamp;
        titre.coursVente = cours;
        auto* titres = compte.GetTitres();
        const short id = titres->GetUniqueID();
        Str255 name = "\x05" "titre";
        titres->AddResource(id, name, titre, nullptr);
        return id;
    }
    int32_t Add(Operation op) {
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    int32_t AddLine(int32_t opId, SousOperation line) {
        Operation op;
        compte.GetOperation(opId, &op);
        line.operation = uint16_t(op.header.dataID);
        int32_t id = 0;
        compte.AddSousOperation(opId, line, &id);
        return id;
    }
    Operation Get(int32_t id) {
        Operation op;
        compte.GetOperation(id, &op);
        return op;
    }
};

inline Operation MakeOp(double montant, OpStatus status, uint32_t date, short categorie = 0, int16_t mois = 0) {
    Operation op;
    op.montant = montant;
    op.status = status;
    op.date = date;
    op.categorie = categorie;
    if (mois == 0) {
        PlatformDateTime fields;
        PlatformSecondsToDate(date, fields);
        mois = fields.month;
    }
    op.mois = mois;
    return op;
}

inline SousOperation MakeLine(double montant, double tva, short categorie, int16_t mois) {
    SousOperation line;
    line.montant = montant;
    line.montantTva = tva;
    line.categorie = categorie;
    line.mois = mois;
    return line;
}

using CellKey = std::tuple<int, int, int>; // id, year, month

template <class Item> std::map<CellKey, ExtMontantSet> Cells(const CPArray_T<Item>& array) {
    std::map<CellKey, ExtMontantSet> cells;
    for (uint32_t i = 1; i <= array.GetNumItems(); ++i) {
        Item item;
        array.GetArrayItem(i, item);
        cells[{item.id, item.year, item.month}] = item.montant;
    }
    return cells;
}

inline void ExpectSame(const ExtMontantSet& a, const ExtMontantSet& b, const std::string& where) {
    const double av[6] = {a.depense.prevu, a.depense.engage, a.depense.pointe,
                          a.recette.prevu, a.recette.engage, a.recette.pointe};
    const double bv[6] = {b.depense.prevu, b.depense.engage, b.depense.pointe,
                          b.recette.prevu, b.recette.engage, b.recette.pointe};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(av[i], bv[i], 1e-6) << where << " slot " << i;
}

} // namespace totals_test

namespace totals_test {

// Cells missing on one side count as zero: a cell that came back to zero stays.
inline void ExpectSameCells(const std::map<CellKey, ExtMontantSet>& a, const std::map<CellKey, ExtMontantSet>& b,
                            const char* what) {
    std::map<CellKey, ExtMontantSet> all = a;
    for (const auto& [key, value] : b) all.emplace(key, ExtMontantSet());
    for (const auto& [key, unused] : all) {
        auto ia = a.find(key), ib = b.find(key);
        const ExtMontantSet va = ia == a.end() ? ExtMontantSet() : ia->second;
        const ExtMontantSet vb = ib == b.end() ? ExtMontantSet() : ib->second;
        ExpectSame(va, vb, std::string(what) + " " + std::to_string(std::get<0>(key)) + "/" +
                               std::to_string(std::get<2>(key)) + "/" + std::to_string(std::get<1>(key)));
    }
}

inline std::map<CellKey, ExtMontantSet> FilterCells(const VUVTotaux& totaux) {
    std::map<CellKey, ExtMontantSet> cells;
    const FiltresArray& filtres = totaux.GetFilterItems();
    for (uint32_t i = 1; i <= filtres.GetNumItems(); ++i) {
        FiltreItem item;
        filtres.GetArrayItem(i, item);
        for (uint32_t n = 1; n <= item.GetNbOfTotalItems(); ++n) {
            FiltreTotalItem total;
            item.GetTotalItem(n, total);
            cells[{item.GetId(), total.year, total.month}] = total.montant;
        }
    }
    return cells;
}

inline void ExpectSameCumul(const TresorCumul& a, const TresorCumul& b, const char* what) {
    ASSERT_EQ(a.GetNumItems(), b.GetNumItems()) << what;
    for (uint32_t i = 1; i <= a.GetNumItems(); ++i) {
        TresorCumulItem ia, ib;
        a.GetArrayItem(i, ia);
        b.GetArrayItem(i, ib);
        EXPECT_EQ(ia.date, ib.date) << what << " item " << i;
        EXPECT_EQ(ia.count, ib.count) << what << " item " << i;
        EXPECT_NEAR(ia.balance, ib.balance, 1e-6) << what << " item " << i;
    }
}

inline void ExpectSameValues(const TitreTotalValues& a, const TitreTotalValues& b, const std::string& what) {
    const MontantSet* pa = &a.quantiteInitiale;
    const MontantSet* pb = &b.quantiteInitiale;
    for (int f = 0; f < 9; ++f) {
        EXPECT_NEAR(pa[f].prevu, pb[f].prevu, 1e-6) << what << " field " << f;
        EXPECT_NEAR(pa[f].engage, pb[f].engage, 1e-6) << what << " field " << f;
        EXPECT_NEAR(pa[f].pointe, pb[f].pointe, 1e-6) << what << " field " << f;
    }
}

// Every cell of every kind the two engines keep.
inline void ExpectSameTotals(VUVTotaux& a, VUVTotaux& b) {
    ExpectSameCells(Cells(a.GetCategoriesItems()), Cells(b.GetCategoriesItems()), "categorie");
    ExpectSameCells(Cells(a.GetTiersItems()), Cells(b.GetTiersItems()), "tiers");
    ExpectSameCells(Cells(a.GetAffairesItems()), Cells(b.GetAffairesItems()), "affaire");
    ExpectSameCells(FilterCells(a), FilterCells(b), "filtre");
    ExpectSame(a.GetCategoriesGrandTotal(), b.GetCategoriesGrandTotal(), "categories total");
    ExpectSame(a.GetTiersGrandTotal(), b.GetTiersGrandTotal(), "tiers total");
    ExpectSameCumul(a.GetEnBanqueTresorCumul(), b.GetEnBanqueTresorCumul(), "pointe");
    ExpectSameCumul(a.GetReelTresorCumul(), b.GetReelTresorCumul(), "reel");
    ExpectSameCumul(a.GetFinalTresorCumul(), b.GetFinalTresorCumul(), "final");
    ASSERT_EQ(a.GetTitresItems().GetNumItems(), b.GetTitresItems().GetNumItems());
    for (uint32_t i = 1; i <= a.GetTitresItems().GetNumItems(); ++i) {
        TitreTotalItem ia, ib;
        a.GetTitresItems().GetArrayItem(i, ia);
        b.GetTitresItems().GetArrayItem(i, ib);
        ExpectSameValues(ia.total, ib.total, "titre total");
        ExpectSameValues(ia.period, ib.period, "titre period");
    }
    ExpectSameValues(a.GetTitresTotal().total, b.GetTitresTotal().total, "all titres total");
    ExpectSameValues(a.GetTitresTotal().period, b.GetTitresTotal().period, "all titres period");
}

} // namespace totals_test
