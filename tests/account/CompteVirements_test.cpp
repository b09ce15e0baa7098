// Transfers between two accounts kept in memory (the other one open or closed) and
// the cheque numbers of cheque books.
#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <class T> T Val(T v) {
    return v;
}

// Records the events left for a closed account; can refuse to add split lines.
class TransferCompte : public MemoryCompte {
public:
    using MemoryCompte::MemoryCompte;
    void PostVirementCreateEventToCompte(const FSSpec&, int32_t, const Operation& op, bool) override {
        events.push_back("A" + std::to_string(Val(op.virementKey)));
    }
    void PostVirementUpdateEventToCompte(const FSSpec&, int32_t, const Operation& op, bool) override {
        events.push_back("M" + std::to_string(Val(op.virementKey)));
    }
    void PostVirementConvertEventToCompte(const FSSpec&, const Operation& op, bool) override {
        events.push_back("C" + std::to_string(Val(op.virementKey)));
    }
    void PostVirementKillEventToCompte(const FSSpec&, const Operation& op) override {
        events.push_back("D" + std::to_string(Val(op.virementKey)));
    }
    using MemoryCompte::AddSousOperation;
    void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) override {
        if (failSplits) throw std::runtime_error("disque plein");
        MemoryCompte::AddSousOperation(operationId, sousOp, sousOpId);
    }
    std::vector<std::string> events;
    bool failSplits = false;
};

struct Virements : ::testing::Test {
    Virements() {
        PlatformSetTickSource([] { return 777u; });
        folder.Write("Courant", "c");
        folder.Write("Epargne", "e");
        PlatformFInfo info;
        info.fdType = CPFourCC("CPT3");
        PlatformSetFInfo(folder.Spec("Courant"), info);
        PlatformSetFInfo(folder.Spec("Epargne"), info);
        courant = std::make_unique<TransferCompte>("Courant", folder.path.c_str());
        epargne = std::make_unique<TransferCompte>("Epargne", folder.path.c_str());
        courant->Open();
        epargne->Open();
        CompteTarget target;
        EXPECT_TRUE(courant->AddCompteTarget(folder.Spec("Epargne"), Pascal("Livret"), &targetId, target));
        courant->GetCategories()->AddResource(4, Pascal("Épargne"), Categorie(), nullptr);
    }
    ~Virements() override { PlatformSetTickSource(nullptr); }

    // A transfer of the current account, stored as the register stores it.
    int32_t AddTransfer(double montant, OpStatus status = kOpEngage) {
        Operation op;
        CPStrCopy(Pascal("Vers le livret"), op.libelle);
        op.montant = montant;
        op.status = status;
        op.categorie = 4;
        op.virementId = targetId;
        int32_t id = 0;
        courant->AddOperation(op, &id, false);
        return id;
    }
    // The register's path: change, store, keep the counterpart in step, store again.
    bool Handle(int32_t id, bool commit = false, bool ask = false) {
        Operation op;
        courant->GetOperation(id, &op);
        const bool changed = courant->HandleOperationVirement(id, op, true, commit, ask, false);
        if (changed) courant->ModifyOperation(id, op);
        return changed;
    }
    std::vector<std::pair<int32_t, Operation>> Live(MemoryCompte& c) {
        std::vector<std::pair<int32_t, Operation>> ops;
        Operation op;
        int32_t id = 0;
        for (bool more = c.GetFirstOperation(op, id); more; more = c.GetNextOperation(op, id))
            ops.emplace_back(id, op);
        return ops;
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<TransferCompte> courant, epargne;
    short targetId = 0;
};

TEST_F(Virements, OpenTargetGetsACounterpartThatFollowsUpdatesCommitAndDeletion) {
    const int32_t id = AddTransfer(-200, kOpPrevu);
    Operation op;
    courant->GetOperation(id, &op);
    SousOperation line(op);
    line.montant = -200;
    line.categorie = 4;
    int32_t lineId = 0;
    courant->AddSousOperation(id, line, &lineId);

    ASSERT_TRUE(Handle(id));
    courant->GetOperation(id, &op);
    ASSERT_NE(Val(op.virementKey), 0u);
    auto ops = Live(*epargne);
    ASSERT_EQ(ops.size(), 1u);
    Operation counterpart = ops[0].second;
    EXPECT_EQ(Val(counterpart.virementTargetKey), Val(op.virementKey));
    EXPECT_DOUBLE_EQ(Val(counterpart.montant), 200);
    EXPECT_EQ(Text(counterpart.libelle), "Vers le livret");
    EXPECT_EQ(Val(counterpart.deviseOrigine), 0u);
    // The category is matched by name in the other account, created there.
    unsigned char name[256];
    EXPECT_EQ(Text(epargne->GetCategories()->GetResourceName(counterpart.categorie, name)), "Épargne");
    SousOperation copy;
    int32_t copyId = 0;
    ASSERT_TRUE(epargne->GetFirstSousOperation(counterpart, &copy, &copyId));
    EXPECT_DOUBLE_EQ(Val(copy.montant), 200);
    EXPECT_EQ(Val(copy.categorie), Val(counterpart.categorie));

    // An update rewrites the same counterpart, and the key stays.
    const uint32_t key = op.virementKey;
    op.montant = -250;
    courant->ModifyOperation(id, op);
    EXPECT_FALSE(Handle(id));
    ops = Live(*epargne);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_DOUBLE_EQ(Val(ops[0].second.montant), 250);
    courant->GetOperation(id, &op);
    EXPECT_EQ(Val(op.virementKey), key);

    // Commit takes a planned counterpart to committed, then changes nothing more.
    EXPECT_FALSE(Handle(id, true));
    EXPECT_EQ(Val(Live(*epargne)[0].second.status), kOpEngage);
    ops = Live(*epargne);
    ops[0].second.status = kOpPointe;
    epargne->ModifyOperation(ops[0].first, ops[0].second);
    EXPECT_FALSE(Handle(id, true));
    EXPECT_EQ(Val(Live(*epargne)[0].second.status), kOpPointe);
    // A reconciled counterpart stays reconciled through an update.
    EXPECT_FALSE(Handle(id));
    EXPECT_EQ(Val(Live(*epargne)[0].second.status), kOpPointe);

    courant->GetOperation(id, &op);
    courant->KillOperationVirement(op, false);
    EXPECT_TRUE(Live(*epargne).empty());
    // Deleted by hand: the next change makes a new counterpart under the old key.
    EXPECT_TRUE(Handle(id));
    courant->GetOperation(id, &op);
    EXPECT_EQ(Val(op.virementKey), key);
    ASSERT_EQ(Live(*epargne).size(), 1u);
}

TEST_F(Virements, ARefusedQuestionChangesNothing) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.yesNoAnswers = {false};
    const int32_t id = AddTransfer(-10);
    EXPECT_FALSE(Handle(id, false, true));
    Operation op;
    courant->GetOperation(id, &op);
    EXPECT_EQ(Val(op.virementKey), 0u);
    EXPECT_TRUE(Live(*epargne).empty());
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_NE(PlatformMacRomanToUTF8(ui.Of(PlatformRequestKind::YesNo)[0].message.text).find("« Epargne »"),
              std::string::npos);
}

TEST_F(Virements, AKeyAlreadyCarriedInTheTargetIsNeverHandedOut) {
    // Ticks are frozen: the next key is the one after this draw (the counter's last
    // two digits), or 100 lower when they wrap.
    const uint32_t seen = courant->GetNewVirementKey();
    const uint32_t next = seen % 100 == 99 ? seen - 99 : seen + 1;
    Operation stranger;
    CPStrCopy(Pascal("Autre virement"), stranger.libelle);
    stranger.montant = 30;
    stranger.virementTargetKey = next;
    int32_t strangerId = 0;
    epargne->AddOperation(stranger, &strangerId, false);

    const int32_t id = AddTransfer(-80);
    ASSERT_TRUE(Handle(id));
    Operation op;
    courant->GetOperation(id, &op);
    EXPECT_NE(Val(op.virementKey), next);
    EXPECT_NE(Val(op.virementKey), 0u);
    // The unrelated operation is left alone by an update.
    op.montant = -90;
    courant->ModifyOperation(id, op);
    Handle(id);
    epargne->GetOperation(strangerId, &stranger);
    EXPECT_DOUBLE_EQ(Val(stranger.montant), 30);
    EXPECT_EQ(Live(*epargne).size(), 2u);
}

TEST_F(Virements, ACounterpartWhoseSplitsCannotBeAddedIsRemoved) {
    const int32_t id = AddTransfer(-60);
    Operation op;
    courant->GetOperation(id, &op);
    SousOperation line(op);
    line.montant = -60;
    int32_t lineId = 0;
    courant->AddSousOperation(id, line, &lineId);
    epargne->failSplits = true;
    courant->GetOperation(id, &op);
    EXPECT_THROW(courant->HandleOperationVirement(id, op, true, false, false, false), std::runtime_error);
    EXPECT_EQ(Val(op.virementKey), 0u);
    EXPECT_TRUE(Live(*epargne).empty());
    epargne->failSplits = false;
    EXPECT_TRUE(Handle(id));
    ASSERT_EQ(Live(*epargne).size(), 1u);
}

TEST_F(Virements, ACounterpartInACardAccountIsReconciledOnceTheSourceIsCommitted) {
    epargne->SetType(5);
    const int32_t id = AddTransfer(-40, kOpEngage);
    ASSERT_TRUE(Handle(id));
    EXPECT_EQ(Val(Live(*epargne)[0].second.status), kOpPointe);
}

TEST_F(Virements, AClosedTargetGetsEventsUnderOneKey) {
    container.CompteBeingClosed(*epargne);
    const int32_t id = AddTransfer(-70);
    EXPECT_TRUE(Handle(id));
    Operation op;
    courant->GetOperation(id, &op);
    const std::string key = std::to_string(Val(op.virementKey));
    EXPECT_FALSE(Handle(id));
    EXPECT_FALSE(Handle(id, true));
    courant->GetOperation(id, &op);
    courant->KillOperationVirement(op, false);
    EXPECT_EQ(courant->events, (std::vector<std::string>{"A" + key, "M" + key, "C" + key, "D" + key}));
    EXPECT_TRUE(Live(*epargne).empty());
}

TEST_F(Virements, ATargetThatNoLongerExistsIsNotATransfer) {
    const int32_t id = AddTransfer(-5);
    courant->GetTargets()->RemoveResource(targetId);
    EXPECT_FALSE(Handle(id));
    Operation op;
    courant->GetOperation(id, &op);
    EXPECT_EQ(Val(op.virementId), 0);
}

// ---- cheque numbers

struct Cheques : ::testing::Test {
    Cheques() { compte.Open(); }
    short AddBook(const char* prefix, int32_t first, int16_t number, int16_t next = 1) {
        Chequier book;
        CPStrCopy(Pascal(prefix), book.prefix);
        book.first = first;
        book.number = number;
        book.next = next;
        const short id = compte.GetChequiers()->GetUniqueID();
        compte.GetChequiers()->AddResource(id, Pascal("Carnet"), book, nullptr);
        return id;
    }
    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(Cheques, NextNumbersAndTheirIndexes) {
    struct Case {
        const char* prefix;
        int32_t first;
        int16_t number, next;
        const char* text;
        bool inBook;
    } cases[] = {
        {"AB", 1, 25, 1, "AB00001", true},
        {"", 1234567, 25, 3, "1234569", true},
        {"AB", 1000000, 25, 1, "AB00000", false}, // the prefix hides the leading 10
        {"", 1, 2, 3, "Épuisé", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const short id = AddBook(c.prefix, c.first, c.number, c.next);
        unsigned char number[256];
        ASSERT_TRUE(compte.GetNextNoCheque(id, number));
        EXPECT_EQ(PlatformMacRomanToUTF8(Text(number)), c.text);
        short index = 0;
        EXPECT_EQ(compte.GetNoChequeIndex(id, number, &index), c.inBook);
        if (c.inBook) {
            EXPECT_EQ(index, c.next);
        }
    }
    unsigned char number[256];
    EXPECT_FALSE(compte.GetNextNoCheque(short(0), number));
    EXPECT_FALSE(compte.GetNextNoCheque(short(99), number));
    const short book = AddBook("AB", 1, 25);
    EXPECT_FALSE(compte.GetNoChequeIndex(book, Pascal("AB0000X"), nullptr));
    EXPECT_FALSE(compte.GetNoChequeIndex(book, Pascal("AB00026"), nullptr));
}

TEST_F(Cheques, MarkingMovesNextAndTheLastChequeAsksToEditTheBook) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    const short id = AddBook("", 100, 3);
    EXPECT_TRUE(compte.MarkNoCheque(id, Pascal("0000101")));
    Chequier book;
    compte.GetChequiers()->GetResource(id, &book);
    EXPECT_EQ(Val(book.next), 3);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
    EXPECT_TRUE(compte.MarkNoCheque(id, Pascal("0000102")));
    compte.GetChequiers()->GetResource(id, &book);
    EXPECT_EQ(Val(book.next), 4);
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_NE(PlatformMacRomanToUTF8(ui.Of(PlatformRequestKind::YesNo)[0].message.text).find("« Carnet »"),
              std::string::npos);
    // An earlier number moves next back; a number outside the book is refused.
    EXPECT_TRUE(compte.MarkNoCheque(id, Pascal("0000100")));
    compte.GetChequiers()->GetResource(id, &book);
    EXPECT_EQ(Val(book.next), 2);
    EXPECT_FALSE(compte.MarkNoCheque(id, Pascal("0000103")));
}

TEST_F(Cheques, ANumberIsUsedByTheFirstOperationThatCarriesItExactly) {
    Operation op;
    CPStrCopy(Pascal("AB00001"), op.noCheque);
    int32_t first = 0, second = 0, found = 0;
    compte.AddOperation(op, &first, false);
    compte.AddOperation(op, &second, false);
    EXPECT_TRUE(compte.NoChequeIsUsed(Pascal("AB00001"), &found, 0));
    EXPECT_EQ(found, first);
    EXPECT_TRUE(compte.NoChequeIsUsed(Pascal("AB00001"), &found, first));
    EXPECT_EQ(found, second);
    EXPECT_FALSE(compte.NoChequeIsUsed(Pascal("ab00001"), nullptr, 0));
}

} // namespace

namespace {

TEST_F(Virements, AnEventCarriesTheOperationAndItsSplitsAsTextLines) {
    const int32_t id = AddTransfer(-120, kOpEngage);
    Operation op;
    courant->GetOperation(id, &op);
    for (double amount : {-100.0, -20.0}) {
        SousOperation line(op);
        line.montant = amount;
        line.categorie = 4;
        int32_t lineId = 0;
        courant->AddSousOperation(id, line, &lineId);
    }
    courant->GetOperation(id, &op);
    CPHandleStream stream;
    ASSERT_TRUE(courant->ConvertVirementToEvent(id, op, true, stream));
    CPTabCrStream fields(stream);
    EXPECT_EQ(fields.GetNbOfRecords(false), 3);

    Operation read;
    ASSERT_TRUE(epargne->ConvertEventToVirement(stream, read));
    EXPECT_DOUBLE_EQ(Val(read.montant), 120);
    EXPECT_EQ(Text(read.libelle), "Vers le livret");
    EXPECT_EQ(Val(read.status), kOpEngage);
    EXPECT_EQ(Val(read.sousOpsNbr), 0);
    // The category travels by name and is found or made in the receiving account.
    unsigned char name[256];
    ASSERT_NE(Val(read.categorie), 0);
    EXPECT_EQ(Text(epargne->GetCategories()->GetResourceName(read.categorie, name)), "Épargne");

    CPHandleStream empty;
    EXPECT_FALSE(epargne->ConvertEventToVirement(empty, read));

    // A damaged event: fields that do not read are left out, the others kept.
    CPHandleStream damaged;
    const char bad[] = "32/13/99\tx\tVers le livret\r";
    damaged.WriteData(bad, int32_t(sizeof bad - 1));
    Operation partial;
    ASSERT_TRUE(epargne->ConvertEventToVirement(damaged, partial));
    EXPECT_EQ(Text(partial.libelle), "Vers le livret");
}

// What another account left while this one was closed is offered at opening and applied.
TEST_F(Virements, TransferEventsAreListedAndAppliedAtOpening) {
    const int32_t id = AddTransfer(-120, kOpPrevu);
    Operation op;
    courant->GetOperation(id, &op);
    for (double amount : {-100.0, -20.0}) {
        SousOperation line(op);
        line.montant = amount;
        int32_t lineId = 0;
        courant->AddSousOperation(id, line, &lineId);
    }
    courant->GetOperation(id, &op);
    auto post = [&](const std::string& name) {
        CPHandleStream stream;
        ASSERT_TRUE(courant->ConvertVirementToEvent(id, op, true, stream));
        const int32_t size = stream.GetLength();
        std::vector<char> bytes(size_t(size) + 1);
        stream.SetMarker(0, kCPFromStart);
        int32_t n = size;
        stream.ReadData(bytes.data(), &n);
        epargne->GetVirementEvts()->AddResource(epargne->GetVirementEvts()->GetUniqueID(), Pascal(name),
                                                bytes.data(), uint32_t(size), nullptr);
    };
    auto events = [&] {
        CPArray_T<VUVOpenEvent> list;
        epargne->BuildOpenEventsArray(false, op.date, list);
        return list;
    };
    post("A4242");
    CPArray_T<VUVOpenEvent> list = events();
    ASSERT_EQ(list.GetNumItems(), 1u);
    VUVOpenEvent event;
    list.GetArrayItem(1, event);
    EXPECT_EQ(Val(event.kind), kOpenEventVirement);
    EXPECT_EQ(Val(event.action), kOpenEventVirementCreate);
    EXPECT_EQ(Val(event.key), 4242);
    EXPECT_EQ(Text(event.libelle), "Vers le livret");
    // Postponed: it stays for the next opening.
    event.postpone = 1;
    list.SetArrayItem(1, event);
    epargne->ApplyOpenEventsArray(list);
    EXPECT_TRUE(Live(*epargne).empty());
    EXPECT_EQ(events().GetNumItems(), 1u);

    epargne->ApplyOpenEventsArray(list = events());
    auto live = Live(*epargne);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_DOUBLE_EQ(Val(live[0].second.montant), 120);
    EXPECT_EQ(Val(live[0].second.virementTargetKey), 4242u);
    EXPECT_EQ(Val(live[0].second.sousOpsNbr), 2);
    EXPECT_EQ(Val(live[0].second.status), kOpPrevu);
    EXPECT_EQ(events().GetNumItems(), 0u) << "an applied event is removed";

    post("C4242");
    epargne->ApplyOpenEventsArray(list = events());
    EXPECT_EQ(Val(Live(*epargne)[0].second.status), kOpEngage);
    post("D4242");
    epargne->ApplyOpenEventsArray(list = events());
    EXPECT_TRUE(Live(*epargne).empty());
    // Refused in the dialog: removed without being applied.
    post("A7");
    list = events();
    list.GetArrayItem(1, event);
    event.skip = 1;
    list.SetArrayItem(1, event);
    epargne->ApplyOpenEventsArray(list);
    EXPECT_TRUE(Live(*epargne).empty());
    EXPECT_EQ(events().GetNumItems(), 0u);
}

} // namespace

namespace {

TEST(VirementKeys, TheCounterWrapsAndItsLastTwoDigitsTurnNegative) {
    PlatformSetTickSource([] { return 500u; });
    FakeContainer container;
    MemoryCompte compte;
    bool sawNegative = false, sawPositive = false;
    for (int n = 0; n < 70000; ++n) {
        const int64_t rest = int64_t(compte.GetNewVirementKey()) - 50000;
        ASSERT_GE(rest, -99);
        ASSERT_LE(rest, 99);
        sawNegative = sawNegative || rest < 0;
        sawPositive = sawPositive || rest > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
    PlatformSetTickSource(nullptr);
}

} // namespace
