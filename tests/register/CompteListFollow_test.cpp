// The register follows its account: after any run of adds, date changes, deletes,
// splits, bulk changes, collapsed and expanded groups, opened operations and a
// transfer event applied while the register was closed, its lines, hidden lines
// and totals are those a fresh load gives (with the same operations opened).
#include "platform/Clock.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

namespace {

const CPDate kToday = D(2010, 6, 15) + 12 * 3600;

struct Follower {
    explicit Follower(uint32_t seed) : random(seed) {
        compte.Open();
        compte.GetCategories()->AddResource(1, Pascal("Loisirs"), Categorie(), nullptr);
        compte.GetCategories()->AddResource(2, Pascal("Alimentation"), Categorie(), nullptr);
        compte.GetCategories()->AddResource(3, Pascal("Banque"), Categorie(), nullptr);
    }
    ~Follower() { list.reset(); }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    CPDate RandomDate() {
        if (Pick(12) == 0) return 0;
        // Around today, many on the same days so that keys tie.
        return kToday - 400 * 86400u + uint32_t(Pick(80)) * 10 * 86400u;
    }
    void Fill(Operation& op) {
        op.date = RandomDate();
        op.datePointe = Pick(3) == 0 ? RandomDate() : 0;
        op.categorie = CPResID(Pick(4));
        op.montant = double(Pick(9) - 4) * 12.5;
        op.montantTva = Pick(3) == 0 ? 1.5 : 0;
        op.status = OpStatus(Pick(3));
        op.mois = CPMonth(1 + Pick(12));
        static const char* const cheques[] = {"", "1234", "1239", "124", "0012"};
        CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal(cheques[Pick(5)]));
    }
    std::vector<std::pair<OpRefnum, int32_t>> Operations() {
        std::vector<std::pair<OpRefnum, int32_t>> ops;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            ops.emplace_back(OpRefnum(op.header.dataID), id);
        return ops;
    }
    void AddOne() {
        Operation op;
        Fill(op);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    bool Any(std::pair<OpRefnum, int32_t>& chosen) {
        auto ops = Operations();
        if (ops.empty()) return false;
        chosen = ops[size_t(Pick(int(ops.size())))];
        return true;
    }
    void ChangeOne(bool dateOnly) {
        std::pair<OpRefnum, int32_t> chosen;
        if (!Any(chosen)) return;
        Operation op;
        compte.GetOperation(chosen.second, &op);
        if (dateOnly) {
            op.date = RandomDate();
        } else {
            Operation other;
            Fill(other);
            op.categorie = other.categorie;
            op.montant = other.montant;
            op.status = other.status;
            std::memcpy(op.noCheque, other.noCheque, sizeof op.noCheque);
        }
        compte.ModifyOperation(chosen.second, op);
    }
    void DeleteOne() {
        std::pair<OpRefnum, int32_t> chosen;
        if (Any(chosen)) compte.DeleteOperation(chosen.second);
    }
    void SplitOne() {
        std::pair<OpRefnum, int32_t> chosen;
        if (!Any(chosen)) return;
        Operation op;
        compte.GetOperation(chosen.second, &op);
        SousOperation line(op);
        line.montant = op.montant / 2;
        int32_t id = 0;
        compte.AddSousOperation(chosen.second, line, &id);
    }
    void ChangeOrDeleteSplit() {
        for (auto [number, id] : Operations()) {
            SousOperation line;
            int32_t lineId = 0;
            if (!compte.GetFirstSousOperation(number, &line, &lineId)) continue;
            if (Pick(2)) {
                compte.DeleteSousOperation(id, lineId);
            } else {
                line.montant += 2.5;
                compte.ModifySousOperation(id, line, lineId);
            }
            return;
        }
    }
    void ToggleGroup() {
        std::vector<uint32_t> headers;
        for (uint32_t n = 1; n <= list->GetNumLines(); ++n)
            if (list->GetListItemType(n) == kVUVListGroupItem) headers.push_back(n);
        if (headers.empty()) return;
        const uint32_t line = headers[size_t(Pick(int(headers.size())))];
        ListDataItem header;
        list->GetListItem(line, &header);
        if (header.data.group.extended)
            list->CollapseGroup(line, true);
        else
            list->ExpandGroup(line, true);
    }
    void ToggleOperation() {
        if (list->GetNumLines() == 0) return;
        const uint32_t line = 1 + uint32_t(Pick(int(list->GetNumLines())));
        ListDataItem item;
        if (list->FindOperation(line, &item, nullptr)) list->ExtendOperation(line, !item.data.op.extended);
    }
    // Lines that move wait for the end of a bulk change; opened ones and the splits they
    // show are laid out at once.
    void Bulk() {
        VUVStackCompteLoad bulk(compte);
        AddOne();
        ChangeOne(true);
        SplitOne();
        ChangeOne(false);
        ChangeOrDeleteSplit();
        DeleteOne();
        AddOne();
    }
    // Enough operations added, moved, split, opened and deleted in one bulk change that
    // their lines are laid out in one merge at its end.
    void BigBulk() {
        VUVStackCompteLoad bulk(compte);
        for (int n = 0; n < 12; ++n)
            AddOne();
        for (int n = 0; n < 6; ++n)
            SplitOne();
        ToggleOperation();
        for (int n = 0; n < 4; ++n)
            ChangeOne(n % 2 == 0);
        ChangeOrDeleteSplit();
        for (int n = 0; n < 5; ++n)
            DeleteOne();
        AddOne();
    }
    // The register closed with its lines kept, a transfer event that adds (and
    // another that changes) an operation while it is closed, the register opened again.
    void TransferWhileClosed() {
        list->SaveListContent();
        list.reset();
        AddOne();
        ChangeOne(true);
        list = std::make_unique<TestCompteList>(compte);
        list->ICompteModule();
        ASSERT_TRUE(list->RestoreListContent());
    }

    // The operations opened in the live register, wherever their lines are.
    std::set<OpRefnum> Opened() {
        std::set<OpRefnum> opened;
        auto collect = [&](const CPArray& lines) {
            for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
                ListDataItem item;
                lines.GetArrayItem(n, &item);
                if (item.type == kVUVListOperationItem && item.data.op.extended) opened.insert(OpRefnum(item.data.op.op));
            }
        };
        collect(list->GetLines());
        collect(list->GetHiddenLines());
        return opened;
    }
    void ExpectFresh() {
        list->SavePrefs();
        TestCompteList fresh(compte);
        fresh.Preload();
        const bool shown = fresh.ShowGroups(false);
        for (OpRefnum number : Opened()) {
            uint32_t line = 0;
            if (fresh.FindOperation(number, &line)) fresh.ExtendOperation(line, true);
        }
        fresh.ShowGroups(shown);
        ASSERT_EQ(FullWords(*list), FullWords(fresh));
        ASSERT_EQ(Words(list->GetLines()), Words(fresh.GetLines()));
        ExtMontantSet live, laidOut;
        list->GetTotaux(&live);
        fresh.GetTotaux(&laidOut);
        EXPECT_NEAR(live.Prevu(), laidOut.Prevu(), 1e-6);
        EXPECT_NEAR(live.Engage(), laidOut.Engage(), 1e-6);
        EXPECT_NEAR(live.Pointe(), laidOut.Pointe(), 1e-6);
        EXPECT_EQ(list->GetOperationsNbr(), fresh.GetOperationsNbr());
        TvaMontant liveTva, laidOutTva;
        list->GetTvaTotaux(&liveTva);
        fresh.GetTvaTotaux(&laidOutTva);
        EXPECT_NEAR(liveTva.ht, laidOutTva.ht, 1e-6);
        EXPECT_NEAR(liveTva.tva, laidOutTva.tva, 1e-6);
    }

    std::mt19937 random;
    MemoryCompte compte;
    std::unique_ptr<TestCompteList> list;
};

struct CompteListFollow : ::testing::Test {
    CompteListFollow() { PlatformSetTestClock(kToday); }
    ~CompteListFollow() override { PlatformSetTestClock(std::nullopt); }
};

TEST_F(CompteListFollow, RandomEditsLeaveTheLinesOfAFreshLoad) {
    struct Case {
        const char* name;
        Classement key;
        bool ascendant;
        bool groups;
    } cases[] = {
        {"value date, grouped", kClassementDatePointe, true, true},
        {"date newest first, grouped", kClassementDate, false, true},
        {"month, grouped", kClassementMois, true, true},
        {"category, grouped", kClassementCategorie, true, true},
        {"cheque number, grouped", kClassementNoCheque, true, true},
        {"status, grouped", kClassementStatus, false, true},
        {"amount, no groups", kClassementMontant, true, true},
        {"date, headers off", kClassementDate, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Follower f(uint32_t(c.key) * 7919u + c.groups);
        for (int n = 0; n < 40; ++n)
            f.AddOne();
        for (int n = 0; n < 6; ++n)
            f.SplitOne();
        f.list = std::make_unique<TestCompteList>(f.compte);
        f.list->ICompteModule();
        f.list->GetPrefs()->displayGroups = c.groups;
        f.list->Preload();
        f.list->SetClassement(c.key, c.ascendant, kClassementDate, true);
        f.ExpectFresh();
        static const char* const kinds[] = {"add",   "date",  "change", "delete", "split", "split change",
                                            "bulk",  "group", "open",   "transfer while closed"};
        for (int step = 0; step < 70; ++step) {
            const int kind = f.Pick(10);
            SCOPED_TRACE(testing::Message() << "step " << step << ": " << kinds[kind]);
            switch (kind) {
            case 0: f.AddOne(); break;
            case 1: f.ChangeOne(true); break;
            case 2: f.ChangeOne(false); break;
            case 3: f.DeleteOne(); break;
            case 4: f.SplitOne(); break;
            case 5: f.ChangeOrDeleteSplit(); break;
            case 6: f.Bulk(); break;
            case 7: f.ToggleGroup(); break;
            case 8: f.ToggleOperation(); break;
            default: f.TransferWhileClosed(); break;
            }
            f.ExpectFresh();
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(CompteListFollow, ManyOperationsChangedInOneBulkChangeLeaveTheLinesOfAFreshLoad) {
    struct Case {
        const char* name;
        Classement key;
        bool ascendant;
        bool groups;
    } cases[] = {
        {"date, grouped", kClassementDate, true, true},
        {"category, grouped", kClassementCategorie, true, true},
        {"amount newest first, headers off", kClassementMontant, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Follower f(uint32_t(c.key) * 104729u + c.groups);
        for (int n = 0; n < 40; ++n)
            f.AddOne();
        for (int n = 0; n < 6; ++n)
            f.SplitOne();
        f.list = std::make_unique<TestCompteList>(f.compte);
        f.list->ICompteModule();
        f.list->GetPrefs()->displayGroups = c.groups;
        f.list->Preload();
        f.list->SetClassement(c.key, c.ascendant, kClassementDate, true);
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            f.BigBulk();
            f.ExpectFresh();
            if (HasFatalFailure()) return;
            f.ToggleOperation();
            f.ToggleGroup();
        }
    }
}

} // namespace
