// The group's totals engine: ids and currencies of the accounts brought to the
// group's, sales and dashboard from invoices, accounts ticked, unticked and closed,
// and every cell kept equal to a full rebuild through random changes.
#include "tests/accountmodules/UserTotauxTestSupport.h"

#include <random>

using namespace user_totals_test;

namespace {

// A second engine over the same group with every kind built by one walk.
struct RebuiltTotaux : VUVUserTotaux {
    RebuiltTotaux(VUVUserPreferences& group, const CPPeriod& titres) : VUVUserTotaux(group) {
        IUserTotaux();
        mBilanLoaded = mFiltresLoaded = mTresorLoaded = mTitresLoaded = mBudgetLoaded = mTiersLoaded =
            mAffairesLoaded = mVentesLoaded = mTdBLoaded = true;
        Reset();
        mTitresPeriod = CPPeriod(titres.GetBeginDate(), titres.GetEndDate());
        Preload();
    }
};

struct UserTotaux : GroupFixture {
    CPPeriod titresPeriod{Day(1, 1), Day(31, 12)};

    void LoadAll() {
        Totaux().LoadBilan();
        Totaux().LoadBudget();
        Totaux().LoadFiltres();
        Totaux().LoadTresor();
        Totaux().LoadTiers();
        Totaux().LoadAffaires();
        Totaux().LoadTitres(titresPeriod);
        Totaux().LoadVentes();
        Totaux().LoadTdB();
    }
    void ExpectSameAsRebuilt() {
        RebuiltTotaux rebuilt(*group, titresPeriod);
        ExpectSameGroupTotals(Totaux(), rebuilt);
    }
    short GroupId(CPResourceSet* set, const char* name) { return set->GetResourceID(Pascal(name).b); }
    ExtMontantSet Categorie(short id, uint16_t month) {
        ExtMontantSet out;
        Totaux().GetCategorieTotaux(id, month, uint16_t(2026), &out);
        return out;
    }
};

TEST_F(UserTotaux, OperationsCountUnderTheGroupsIdsInTheReferenceCurrency) {
    const double converted = group->DeviseToMontant(usd, -100);
    ASSERT_NE(converted, -100.0);
    Operation loyer = MakeOp(-100, kOpEngage, Day(10, 3), 1, 3);
    loyer.tiers = 2; // Fournisseur B
    Add(*euros, loyer);
    Add(*dollars, MakeOp(-100, kOpEngage, Day(10, 3), 1, 3));
    Add(*euros, MakeOp(-50, kOpEngage, Day(11, 3), 4, 3)); // a category the group lost
    // Nothing for the dashboard: an amount of zero, and neither category nor third party.
    Add(*euros, MakeOp(0, kOpEngage, Day(12, 3), 1, 3));
    Add(*euros, MakeOp(-70, kOpEngage, Day(12, 3), 0, 3));

    // The euro account has no currency: counted as it stands; the dollars converted.
    EXPECT_DOUBLE_EQ(Categorie(GroupId(group->GetCategories(), "Loyer"), 3).depense.engage, -100 + converted);
    EXPECT_DOUBLE_EQ(Categorie(0, 3).depense.engage, -50 - 70);
    ExtMontantSet poste;
    Totaux().GetPosteTotaux(GroupId(group->GetPostes(), "Logement"), uint16_t(3), uint16_t(2026), &poste);
    EXPECT_DOUBLE_EQ(poste.depense.engage, -100 + converted);
    ExtMontantSet tiers;
    Totaux().GetTiersTotaux(22, uint16_t(3), uint16_t(2026), &tiers);
    EXPECT_DOUBLE_EQ(tiers.depense.engage, -100);

    TdBTotalItem tdb;
    Totaux().GetTdBTotaux(3, 2026, &tdb);
    EXPECT_DOUBLE_EQ(tdb.categories.depense.engage, -100 + converted - 50);
    // The missing category is read as an expense category.
    EXPECT_DOUBLE_EQ(tdb.depenses.depense.engage, -100 + converted - 50);
    EXPECT_DOUBLE_EQ(tdb.tiers.depense.engage, -100);
    EXPECT_DOUBLE_EQ(tdb.fournisseurs.depense.engage, -100);
    EXPECT_TRUE(tdb.clients.IsNull());
    EXPECT_TRUE(tdb.recettes.IsNull());

    // Split lines move their share to their own category and third party.
    Operation vente = MakeOp(300, kOpEngage, Day(20, 3), 2, 3);
    const int32_t id = Add(*euros, vente);
    SousOperation line = MakeLine(100, 0, 3, 3);
    line.tiers = 1;
    AddLine(*euros, id, line);
    Totaux().GetTdBTotaux(3, 2026, &tdb);
    EXPECT_DOUBLE_EQ(tdb.recettes.recette.engage, 200);
    EXPECT_DOUBLE_EQ(tdb.autres.recette.engage, 100);
    EXPECT_DOUBLE_EQ(tdb.clients.recette.engage, 100);
}

TEST_F(UserTotaux, AssociatesAndOtherThirdPartiesHaveTheirOwnDashboardRows) {
    UserTiers autre;
    autre.type = 4; // "Autres tiers"
    GroupFixture::GroupRecord(group->GetTiers(), 25, "Autre E", autre);
    euros->GetTiers()->AddResource(5, Pascal("Autre E").b, UserTiers{}, nullptr);
    const struct {
        short tiers;
        double montant;
    } shares[] = {{3, -40}, {5, -25}, {4, -10}}; // an associate, another, an employee
    for (const auto& share : shares) {
        Operation op = MakeOp(share.montant, kOpEngage, Day(10, 3), 1, 3);
        op.tiers = share.tiers;
        Add(*euros, op);
    }
    TdBTotalItem tdb;
    Totaux().GetTdBTotaux(3, 2026, &tdb);
    EXPECT_DOUBLE_EQ(tdb.associes.depense.engage, -40);
    EXPECT_DOUBLE_EQ(tdb.autresTiers.depense.engage, -25);
    EXPECT_DOUBLE_EQ(tdb.tiers.depense.engage, -75); // employees count among all third parties only
    EXPECT_TRUE(tdb.clients.IsNull());
    EXPECT_TRUE(tdb.fournisseurs.IsNull());
}

TEST_F(UserTotaux, SalesFollowInvoicesOnly) {
    double amount = 0, quantity = 0;
    Totaux().GetVentesParArticlesTotaux(41, 4, 2026, &amount, &quantity); // loads
    Facture facture = MakeFacture(3, Day(5, 4), 21, 100);
    AddLigne(facture, 41, 0, 0);      // nothing
    AddLigne(facture, 42, 0, 10);     // nothing: its amount is 0 too
    AddLigne(facture, 41, 2, 50, 100); // the quantity counts, at no amount
    AddLigne(facture, 42, 3, 10, 10);
    const int32_t position = group->Add(facture);
    Facture devis = MakeFacture(1, Day(6, 4), 21, 500);
    AddLigne(devis, 41, 10, 50);
    group->Add(devis);

    struct Case {
        short article;
        double quantity, amount;
    } cases[] = {{41, 2, 0}, {42, 3, 27}};
    for (const Case& c : cases) {
        Totaux().GetVentesParArticlesTotaux(c.article, 4, 2026, &amount, &quantity);
        EXPECT_DOUBLE_EQ(quantity, c.quantity) << c.article;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.article;
    }
    EXPECT_EQ(Totaux().GetVentesArticlesItems().GetNumItems(), 2u);
    Totaux().GetVentesParClientsTotaux(21, 4, 2026, &amount, &quantity);
    EXPECT_DOUBLE_EQ(quantity, 5);
    EXPECT_DOUBLE_EQ(amount, 27);

    // Deleting takes back exactly what was added; the items stay until cleaned.
    group->Delete(position);
    EXPECT_EQ(Totaux().GetVentesArticlesItems().GetNumItems(), 2u);
    Totaux().GetVentesParArticlesTotaux(42, 4, 2026, &amount, &quantity);
    EXPECT_EQ(quantity, 0);
    EXPECT_EQ(amount, 0);
    Totaux().CheckVentesItems();
    EXPECT_EQ(Totaux().GetVentesArticlesItems().GetNumItems(), 0u);
    EXPECT_EQ(Totaux().GetVentesClientsItems().GetNumItems(), 0u);

    CPArray_T<VentesTotalItem> row;
    Totaux().VentesParArticlesTotauxToArray(41, 3, 2026, 5, 2026, row, &amount, &quantity);
    ASSERT_EQ(row.GetNumItems(), 3u);
    EXPECT_EQ(amount, 0);
}

TEST_F(UserTotaux, AQuoteTurnedIntoAnInvoiceCountsOnceAsQuoteAndOnceAsInvoice) {
    TdBTotalItem tdb;
    Totaux().GetTdBTotaux(2, 2026, &tdb); // loads the dashboard
    double amount = 0, quantity = 0;
    Totaux().GetVentesParArticlesTotaux(41, 5, 2026, &amount, &quantity);
    Facture devis = MakeFacture(1, Day(20, 2), 21, 400);
    CPStrCopy(Pascal("D1").b, devis.header.no_devis, sizeof devis.header.no_devis - 1);
    devis.header.date_devis = Day(20, 2);
    AddLigne(devis, 41, 4, 100);
    const int32_t position = group->Add(devis);
    Facture facture = devis;
    facture.header.etat = 3;
    facture.header.date = Day(3, 5);
    facture.header.mois = 5;
    facture.header.soldee = 1;
    group->Modify(position, facture);

    Totaux().GetTdBTotaux(2, 2026, &tdb);
    EXPECT_EQ(tdb.devis.count, 1);
    EXPECT_EQ(double(tdb.devis.amount), 400);
    EXPECT_EQ(tdb.devisConvertis.count, 1);
    EXPECT_EQ(tdb.factures.count, 0);
    Totaux().GetTdBTotaux(5, 2026, &tdb);
    EXPECT_EQ(tdb.factures.count, 1);
    EXPECT_EQ(double(tdb.factures.amount), 400);
    EXPECT_EQ(tdb.facturesOuvertes.count, 0); // settled
    Totaux().GetVentesParArticlesTotaux(41, 5, 2026, &amount, &quantity);
    EXPECT_EQ(quantity, 4);
    EXPECT_EQ(amount, 400);
}

TEST_F(UserTotaux, OverdueIsDecidedWhenCountedAndTakenBackAsCounted) {
    PlatformSetTestClock(Day(15, 6) + 3600);
    TdBTotalItem tdb;
    Totaux().GetTdBTotaux(6, 2026, &tdb);
    Facture today = MakeFacture(3, Day(1, 6), 21, 100);
    today.header.echeance = Day(15, 6);
    Facture tomorrow = MakeFacture(3, Day(1, 6), 21, 40);
    tomorrow.header.echeance = Day(16, 6);
    const int32_t a = group->Add(today);
    const int32_t b = group->Add(tomorrow);
    Totaux().GetTdBTotaux(6, 2026, &tdb);
    EXPECT_EQ(tdb.facturesOuvertes.count, 2);
    EXPECT_EQ(double(tdb.facturesOuvertes.amount), 140);
    EXPECT_EQ(tdb.facturesEchues.count, 1);
    EXPECT_EQ(double(tdb.facturesEchues.amount), 100);

    // Removed once overdue, it takes off only what its counting added.
    PlatformSetTestClock(Day(20, 6));
    group->Delete(b);
    Totaux().GetTdBTotaux(6, 2026, &tdb);
    EXPECT_EQ(tdb.facturesEchues.count, 1);
    EXPECT_EQ(double(tdb.facturesEchues.amount), 100);
    group->Delete(a);
    Totaux().GetTdBTotaux(6, 2026, &tdb);
    EXPECT_EQ(tdb.facturesEchues.count, 0);
    EXPECT_EQ(tdb.facturesOuvertes.count, 0);
}

TEST_F(UserTotaux, DashboardRangesGiveOneItemPerMonthLoadedOrNot) {
    Add(*euros, MakeOp(-100, kOpPointe, Day(10, 1), 1, 1));
    group->Add(MakeFacture(3, Day(2, 12, 2025), 21, 60));
    CPArray_T<TdBTotalItem> first, second;
    TdBTotalItem total;
    ASSERT_FALSE(Totaux().IsTdBLoaded());
    Totaux().TdBTotauxToArray(11, 2025, 10, 2027, first, &total);
    ASSERT_TRUE(Totaux().IsTdBLoaded());
    ASSERT_EQ(first.GetNumItems(), 24u);
    EXPECT_EQ(total.factures.count, 1);
    EXPECT_DOUBLE_EQ(total.categories.depense.pointe, -100);
    TdBTotalItem again;
    Totaux().TdBTotauxToArray(11, 2025, 10, 2027, second, &again);
    ExpectSameDashboard(first, second);
    ExpectSameTdB(total, again, "total");

    Totaux().TdBTotauxToArray(1, 2030, 12, 2031, first, &total);
    ASSERT_EQ(first.GetNumItems(), 24u);
    for (uint32_t i = 1; i <= 24; ++i) {
        TdBTotalItem item;
        first.GetArrayItem(i, item);
        EXPECT_EQ(item.month, (i - 1) % 12 + 1);
        EXPECT_EQ(item.year, i <= 12 ? 2030 : 2031);
        ExpectSameTdB(item, TdBTotalItem(item.month, item.year), "empty");
    }
    ExpectSameTdB(total, TdBTotalItem(), "total");
}

TEST_F(UserTotaux, AnAccountUntickedForOneKindStillFollowsForTheOthers) {
    LoadAll();
    Operation op = MakeOp(-100, kOpEngage, Day(10, 3), 1, 3);
    op.tiers = 1;
    Add(*euros, op);
    Add(*dollars, op);
    ASSERT_TRUE(group->CheckModule(Position(*dollars), kModuleBilan, false));
    EXPECT_DOUBLE_EQ(Categorie(GroupId(group->GetCategories(), "Loyer"), 3).depense.engage, -100);
    // Its third parties and dashboard still move with it.
    Add(*dollars, op);
    ExpectSameAsRebuilt();
    ExtMontantSet tiers;
    Totaux().GetTiersTotaux(21, uint16_t(3), uint16_t(2026), &tiers);
    EXPECT_DOUBLE_EQ(tiers.depense.engage, -100 + 2 * group->DeviseToMontant(usd, -100));

    ASSERT_TRUE(group->CheckModule(Position(*dollars), kModuleBilan, true));
    EXPECT_DOUBLE_EQ(Categorie(GroupId(group->GetCategories(), "Loyer"), 3).depense.engage,
                     -100 + 2 * group->DeviseToMontant(usd, -100));
    ExpectSameAsRebuilt();

    // Closed, it counts nowhere.
    dollars->BroadcastIsBeingClosed();
    EXPECT_DOUBLE_EQ(Categorie(GroupId(group->GetCategories(), "Loyer"), 3).depense.engage, -100);
    ExpectSameAsRebuilt();
}

TEST_F(UserTotaux, TheGroupsScriptingTotalsReadTheEngine) {
    Add(*euros, MakeOp(-25, kOpPointe, Day(10, 7), 1, 7));
    VUVTotauxServices* services = group->GetTotaux();
    ASSERT_NE(services, nullptr);
    ExtMontantSet out;
    services->GetCategorieTotaux(GroupId(group->GetCategories(), "Loyer"), 7, 2026, out);
    EXPECT_DOUBLE_EQ(out.depense.pointe, -25);
    services->GetPosteTotaux(GroupId(group->GetPostes(), "Logement"), 7, 2026, out);
    EXPECT_DOUBLE_EQ(out.depense.pointe, -25);
}

// ---- random changes

struct GroupIncremental : UserTotaux {
    std::mt19937 rng{20261213};
    struct Book {
        MemoryCompte* compte;
        std::vector<int32_t> ops;
        std::vector<std::pair<int32_t, int32_t>> lines;
        short titre;
    };
    std::vector<Book> books;
    std::vector<int32_t> factures;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double Amount() {
        if (Pick(20) == 0) return 0;
        return std::uniform_int_distribution<int>(-50000, 50000)(rng) / 100.0;
    }
    uint32_t Date() { return Day(1 + Pick(28), 1 + Pick(12), 2025 + Pick(2)); }

    void Randomise(Operation& op, short titre) {
        op.montant = Amount();
        op.montantTva = Pick(3) == 0 ? std::round(op.montant * 20) / 100 : 0;
        op.status = OpStatus(Pick(3));
        op.date = Date();
        op.datePointe = Pick(3) == 0 ? op.date + 86400u * uint32_t(Pick(40)) : 0;
        op.mois = int16_t(1 + Pick(12));
        op.categorie = short(Pick(5));
        op.tiers = short(Pick(5));
        op.affaire = short(Pick(3));
        op.isATitre = Pick(5) == 0;
        op.titre = titre;
        op.quantity = 1 + Pick(10);
        if (op.isATitre) op.status = kOpPointe;
    }
    void Randomise(SousOperation& line) {
        line.montant = Amount();
        line.montantTva = Pick(2) == 0 ? std::round(line.montant * 20) / 100 : 0;
        line.categorie = short(Pick(5));
        line.mois = int16_t(1 + Pick(12));
        line.tiers = short(Pick(5));
        line.affaire = short(Pick(3));
    }
    Facture RandomFacture() {
        Facture f = MakeFacture(EtatFacture(1 + Pick(3)), Date(), short(21 + Pick(4)), Amount());
        f.header.solde = Pick(2) ? f.header.total_ht : 0;
        f.header.soldee = Pick(3) == 0;
        f.header.echeance = Date();
        f.header.mois = CPMonth(1 + Pick(12));
        if (Pick(2)) {
            CPStrCopy(Pascal("D" + std::to_string(Pick(100))).b, f.header.no_devis, sizeof f.header.no_devis - 1);
            f.header.date_devis = Date();
        }
        for (int n = Pick(4); n > 0; --n)
            AddLigne(f, short(40 + Pick(4)), Pick(6) - 1, Amount(), Pick(3) == 0 ? 10 * Pick(11) : 0);
        return f;
    }

    void Step() {
        const int what = Pick(100);
        Book& book = books[size_t(Pick(int(books.size())))];
        MemoryCompte& compte = *book.compte;
        if (what < 25 || book.ops.empty()) {
            Operation op;
            Randomise(op, book.titre);
            book.ops.push_back(Add(compte, op));
        } else if (what < 40) {
            const int32_t id = book.ops[size_t(Pick(int(book.ops.size())))];
            Operation op;
            compte.GetOperation(id, &op);
            Randomise(op, book.titre);
            compte.ModifyOperation(id, op);
        } else if (what < 46) {
            const size_t n = size_t(Pick(int(book.ops.size())));
            const int32_t id = book.ops[n];
            compte.DeleteOperation(id);
            book.ops.erase(book.ops.begin() + long(n));
            std::erase_if(book.lines, [id](const auto& l) { return l.first == id; });
        } else if (what < 60 || book.lines.empty()) {
            const int32_t id = book.ops[size_t(Pick(int(book.ops.size())))];
            SousOperation line;
            Randomise(line);
            book.lines.emplace_back(id, AddLine(compte, id, line));
        } else if (what < 68) {
            const auto [id, sid] = book.lines[size_t(Pick(int(book.lines.size())))];
            SousOperation line;
            compte.GetSousOperation(sid, &line);
            Randomise(line);
            compte.ModifySousOperation(id, line, sid);
        } else if (what < 72) {
            const size_t n = size_t(Pick(int(book.lines.size())));
            compte.DeleteSousOperation(book.lines[n].first, book.lines[n].second);
            book.lines.erase(book.lines.begin() + long(n));
        } else if (what < 82 || factures.empty()) {
            factures.push_back(group->Add(RandomFacture()));
        } else if (what < 90) {
            group->Modify(factures[size_t(Pick(int(factures.size())))], RandomFacture());
        } else if (what < 95) {
            const size_t n = size_t(Pick(int(factures.size())));
            group->Delete(factures[n]);
            factures.erase(factures.begin() + long(n));
        } else {
            const ModuleGlobal modules[] = {kModuleBilan, kModuleFiltres, kModuleTresor, kModuleTitres,
                                            kModuleBudget, kModulePro};
            const ModuleGlobal module = modules[Pick(6)];
            const short position = Position(compte);
            group->CheckModule(position, module, !group->ModuleIsChecked(position, module));
        }
    }
};

TEST_F(GroupIncremental, EveryChangeKeepsEveryCellEqualToAFullRebuild) {
    AddFilter(0, 0, false);
    AddFilter(1, 2, true);
    AddFilter(2, 0, true);
    for (MemoryCompte* compte : {euros.get(), dollars.get()}) {
        Titre titre;
        titre.initialQuantity = 100000;
        titre.initialSolde = 50000;
        titre.initialPAMP = 0.5;
        titre.coursVente = 2;
        compte->GetTitres()->AddResource(1, Pascal("Titre").b, titre, nullptr);
        compte->SetHasTitres(true);
        books.push_back(Book{compte, {}, {}, 1});
    }
    euros->SetReportValues(MontantSet(10, 20, 30));
    dollars->SetReportValues(MontantSet(5, 5, 5));
    LoadAll();
    // The clock stays: overdue invoices are decided when counted, and a rebuild on
    // another day would decide again (the overdue test covers a day passing).
    // Every step is compared while the group is small; later, when a rebuild costs
    // hundreds of operations, every fifth and the last (a difference stays once made).
    constexpr int kSteps = 2500;
    for (int step = 0; step < kSteps; ++step) {
        Step();
        if (step < 500 || step % 5 == 0 || step == kSteps - 1) {
            ExpectSameAsRebuilt();
            if (HasFailure()) FAIL() << "by step " << step;
        }
    }
    EXPECT_GT(factures.size(), 10u);
}

// Bulk changes of the accounts, nested and in two accounts at once: the group's cash
// balances read right inside them and equal a rebuild once they end.
TEST_F(UserTotaux, CashBalancesFollowBulkChangesOfTheAccounts) {
    LoadAll();
    const int32_t kept = Add(*euros, MakeOp(200, kOpPointe, Day(20, 3), 1, 3));
    auto expectBalances = [&](const char* where) {
        RebuiltTotaux rebuilt(*group, titresPeriod);
        for (uint32_t date : {Day(1, 1), Day(9, 3), Day(10, 3), Day(20, 3), Day(1, 4), Day(31, 12)}) {
            MontantSet a, b;
            Totaux().GetTresorDateMontants(date, &a);
            rebuilt.GetTresorDateMontants(date, &b);
            EXPECT_NEAR(a.pointe, b.pointe, 1e-6) << where;
            EXPECT_NEAR(a.engage, b.engage, 1e-6) << where;
            EXPECT_NEAR(a.prevu, b.prevu, 1e-6) << where;
        }
    };
    {
        VUVStackCompteLoad outer(*euros);
        Add(*euros, MakeOp(-50, kOpEngage, Day(10, 3), 1, 3));
        {
            VUVStackCompteLoad inner(*euros);
            VUVStackCompteLoad other(*dollars);
            Add(*dollars, MakeOp(-100, kOpPrevu, Day(9, 3), 1, 3));
            Operation op;
            euros->GetOperation(kept, &op);
            op.date = Day(1, 1);
            op.status = kOpEngage;
            euros->ModifyOperation(kept, op);
            expectBalances("inside");
        }
        EXPECT_TRUE(Totaux().InTresorBulkChange());
        euros->DeleteOperation(kept);
        expectBalances("outer");
    }
    EXPECT_FALSE(Totaux().InTresorBulkChange());
    ExpectSameAsRebuilt();
}

} // namespace
