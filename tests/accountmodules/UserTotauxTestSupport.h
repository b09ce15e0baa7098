// Shared pieces of the group totals tests: a group in memory that keeps invoices,
// two open accounts (one in euros, one in dollars) sharing names with the group's
// tables under other ids, and the comparison of two group engines cell by cell.
#pragma once

#include "app/VUV3UserPreferences.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserTotaux.h"
#include "records/Categorie.h"
#include "records/VUVRecordHooks.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <memory>
#include <vector>

namespace user_totals_test {

using namespace totals_test;

inline Facture MakeFacture(EtatFacture etat, uint32_t date, short client, double totalHT) {
    Facture f;
    f.header.etat = etat;
    f.header.date = date;
    PlatformDateTime fields;
    PlatformSecondsToDate(date, fields);
    f.header.mois = CPMonth(fields.month);
    f.header.client = client;
    f.header.total_ht = totalHT;
    f.header.solde = totalHT;
    f.header.echeance = date + 30 * 86400u;
    return f;
}

inline void AddLigne(Facture& f, short article, double quantity, double pu, double remise = 0) {
    LigneFacture ligne;
    ligne.article = article;
    ligne.quantity = quantity;
    ligne.pu = pu;
    ligne.remise = remise;
    f.lignes.AddItem(ligne);
}

struct GroupFixture : ::testing::Test {
    RuleSelectionModule selection;
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::unique_ptr<MemoryCompte> euros, dollars;
    uint32_t usd = CPFourCC("USD ");

    GroupFixture() {
        gRecordHooks.selectionModule = &selection;
        PlatformSetTestClock(Day(15, 6));
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        Devise dollar;
        dollar.taux = 0.8;
        dollar.base = 1.0;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
        // The group's tables, under ids the accounts do not use.
        GroupRecord(group->GetCategories(), 11, "Loyer", Categorie{});
        Categorie income;
        income.type = 2;
        GroupRecord(group->GetCategories(), 12, "Ventes", income);
        Categorie savings;
        savings.type = 3;
        GroupRecord(group->GetCategories(), 13, "Epargne", savings);
        GroupRecord(group->GetCategories(), 14, "Inconnue", Categorie{});
        group->SetCategoriePoste(Pascal("Loyer").b, Pascal("Logement").b, true);
        group->SetCategoriePoste(Pascal("Ventes").b, Pascal("Chiffre").b, true);
        const uint8_t types[] = {1, 2, 5, 3};
        const char* tiers[] = {"Client A", "Fournisseur B", "Associe C", "Salarie D"};
        for (short i = 0; i < 4; ++i) {
            UserTiers t;
            t.type = types[i];
            GroupRecord(group->GetTiers(), short(21 + i), tiers[i], t);
        }
        GroupRecord(group->GetAffaires(), 31, "Chantier", UserAffaire{});
        for (short id : {41, 42}) GroupRecord(group->GetArticles(), id, "Article " + std::to_string(id), Article{});

        euros = OpenCompte("Euros", 0);
        dollars = OpenCompte("Dollars", usd);
        // Gone from the group only: the accounts still use it.
        group->GetCategories()->RemoveResource(14);
    }
    ~GroupFixture() override {
        dollars.reset();
        euros.reset();
        group.reset();
        PlatformSetTestClock(std::nullopt);
        gRecordHooks.selectionModule = nullptr;
    }

    template <class T> static void GroupRecord(CPResourceSet* set, short id, const std::string& name, const T& rec) {
        set->AddResource(id, Pascal(name).b, &rec, sizeof rec, nullptr);
    }

    // An account of the group, its tables named as the group's under its own ids.
    std::unique_ptr<MemoryCompte> OpenCompte(const char* name, uint32_t devise) {
        folder.Write(name, "x");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<MemoryCompte>(name, folder.path.c_str());
        compte->Open();
        if (devise) compte->SetCompteDevise(devise);
        Categorie c;
        compte->GetCategories()->AddResource(1, Pascal("Loyer").b, c, nullptr);
        c.type = 2;
        compte->GetCategories()->AddResource(2, Pascal("Ventes").b, c, nullptr);
        c.type = 3;
        compte->GetCategories()->AddResource(3, Pascal("Epargne").b, c, nullptr);
        c.type = 1;
        compte->GetCategories()->AddResource(4, Pascal("Inconnue").b, c, nullptr);
        const char* tiers[] = {"Client A", "Fournisseur B", "Associe C", "Salarie D"};
        for (short i = 0; i < 4; ++i) compte->GetTiers()->AddResource(short(i + 1), Pascal(tiers[i]).b, UserTiers{},
                                                                       nullptr);
        compte->GetAffaires()->AddResource(1, Pascal("Chantier").b, UserAffaire{}, nullptr);
        compte->GetAffaires()->AddResource(2, Pascal("Etude").b, UserAffaire{}, nullptr);
        return compte;
    }

    VUVUserTotaux& Totaux() { return *group->GetUserTotaux(); }
    short Position(MemoryCompte& compte) {
        short position = 0;
        group->GetCompteIndex(compte, &position);
        return position;
    }
    static int32_t Add(MemoryCompte& compte, Operation op) {
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    static int32_t AddLine(MemoryCompte& compte, int32_t opId, SousOperation line) {
        Operation op;
        compte.GetOperation(opId, &op);
        line.operation = uint16_t(op.header.dataID);
        int32_t id = 0;
        compte.AddSousOperation(opId, line, &id);
        return id;
    }
    short AddFilter(uint8_t kind, uint8_t categorie, bool sousOps) {
        VUVSelectionMask mask;
        mask.libl[0] = kind;
        mask.libl[1] = categorie;
        mask.libl[2] = sousOps ? 1 : 0;
        CPResourceSet* filters = group->GetFilters();
        const short id = filters->GetUniqueID();
        filters->AddResource(id, Pascal("filtre " + std::to_string(id)).b, &mask, sizeof mask, nullptr);
        return id;
    }
};

using VentesCells = std::map<CellKey, std::pair<double, double>>;

inline VentesCells Ventes(const CPArray_T<VentesTotalItem>& array) {
    VentesCells cells;
    for (uint32_t i = 1; i <= array.GetNumItems(); ++i) {
        VentesTotalItem item;
        array.GetArrayItem(i, item);
        cells[{item.id, item.year, item.month}] = {double(item.quantity), double(item.amount)};
    }
    return cells;
}

inline void ExpectSameVentes(const VentesCells& a, const VentesCells& b, const char* what) {
    VentesCells all = a;
    for (const auto& [key, value] : b) all.emplace(key, std::pair<double, double>());
    for (const auto& [key, unused] : all) {
        auto ia = a.find(key), ib = b.find(key);
        const auto va = ia == a.end() ? std::pair<double, double>() : ia->second;
        const auto vb = ib == b.end() ? std::pair<double, double>() : ib->second;
        EXPECT_NEAR(va.first, vb.first, 1e-6) << what << " quantity " << std::get<0>(key);
        EXPECT_NEAR(va.second, vb.second, 1e-6) << what << " amount " << std::get<0>(key);
    }
}

inline void ExpectSameTdB(const TdBTotalItem& a, const TdBTotalItem& b, const std::string& where) {
    const ExtMontantSet TdBTotalItem::*sets[] = {
        &TdBTotalItem::depenses, &TdBTotalItem::recettes, &TdBTotalItem::autres,
        &TdBTotalItem::categories, &TdBTotalItem::clients, &TdBTotalItem::fournisseurs,
        &TdBTotalItem::associes, &TdBTotalItem::autresTiers, &TdBTotalItem::tiers};
    for (size_t i = 0; i < std::size(sets); ++i) ExpectSame(a.*sets[i], b.*sets[i], where + " set " + std::to_string(i));
    const TdBCount TdBTotalItem::*counts[] = {&TdBTotalItem::factures, &TdBTotalItem::devis,
                                              &TdBTotalItem::devisConvertis, &TdBTotalItem::facturesOuvertes,
                                              &TdBTotalItem::facturesEchues};
    for (size_t i = 0; i < std::size(counts); ++i) {
        const TdBCount ca = a.*counts[i], cb = b.*counts[i];
        EXPECT_EQ(ca.count, cb.count) << where << " count " << i;
        EXPECT_NEAR(ca.amount, cb.amount, 1e-6) << where << " amount " << i;
    }
}

inline void ExpectSameDashboard(const CPArray_T<TdBTotalItem>& a, const CPArray_T<TdBTotalItem>& b) {
    std::map<std::pair<int, int>, TdBTotalItem> ma, mb;
    for (uint32_t i = 1; i <= a.GetNumItems(); ++i) {
        TdBTotalItem item;
        a.GetArrayItem(i, item);
        ma[{item.year, item.month}] = item;
    }
    for (uint32_t i = 1; i <= b.GetNumItems(); ++i) {
        TdBTotalItem item;
        b.GetArrayItem(i, item);
        mb[{item.year, item.month}] = item;
    }
    auto all = ma;
    for (const auto& [key, item] : mb) all.emplace(key, TdBTotalItem());
    for (const auto& [key, unused] : all) {
        auto ia = ma.find(key), ib = mb.find(key);
        ExpectSameTdB(ia == ma.end() ? TdBTotalItem() : ia->second, ib == mb.end() ? TdBTotalItem() : ib->second,
                      "tdb " + std::to_string(key.second) + "/" + std::to_string(key.first));
    }
}

// Every cell of two group engines, the kinds of the account engine and the group's own.
inline void ExpectSameGroupTotals(VUVUserTotaux& a, VUVUserTotaux& b) {
    ExpectSameTotals(a, b);
    ExpectSameCells(Cells(a.GetPostesItems()), Cells(b.GetPostesItems()), "poste");
    ExpectSameVentes(Ventes(a.GetVentesArticlesItems()), Ventes(b.GetVentesArticlesItems()), "article");
    ExpectSameVentes(Ventes(a.GetVentesClientsItems()), Ventes(b.GetVentesClientsItems()), "client");
    ExpectSameDashboard(a.GetTdBItems(), b.GetTdBItems());
}

} // namespace user_totals_test
