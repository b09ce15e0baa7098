// Transferring the register's selected operations to another account: the target
// chosen from the keyboard, the counterparts in the other account, both accounts
// undone and redone together; the Option key's copy that keeps the sign; what the
// chooser lists; and what stops a transfer before anything changes.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "register/VUVCompteListView.h"
#include "register/VUVCompteListVirement.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

ListDataItem Line(ListDataType type, uint32_t first, uint32_t second = 0) {
    ListDataItem item;
    item.type = type;
    item.data.refs[0] = first;
    item.data.refs[1] = second;
    return item;
}

// Records what is left for a closed account to apply when it opens.
class EventCompte : public MemoryCompte {
public:
    using MemoryCompte::MemoryCompte;
    void PostVirementCreateEventToCompte(const FSSpec&, int32_t, const Operation& op, bool reverse) override {
        events.push_back((reverse ? "A-" : "A+") + std::to_string(op.virementKey));
    }
    void PostVirementKillEventToCompte(const FSSpec&, const Operation& op) override {
        events.push_back("D" + std::to_string(op.virementKey));
    }
    std::vector<std::string> events;
};

// Both dialogs confirmed as they open: the options as they start, the first account.
constexpr const char* kConfirmBoth = R"S(
window "Virement vers un autre compte"
key Return
window "Choisissez le compte destinataire des virements :"
key Return
)S";

class Virement : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTickSource([] { return 4242u; });
        for (const char* name : {"Courant", "Epargne", "Livret"}) {
            folder.Write(name, name);
            PlatformFInfo info;
            info.fdType = CPFourCC("CPT3");
            PlatformSetFInfo(folder.Spec(name), info);
        }
        courant = std::make_unique<EventCompte>("Courant", folder.path.c_str());
        epargne = std::make_unique<MemoryCompte>("Epargne", folder.path.c_str());
        livret = std::make_unique<MemoryCompte>("Livret", folder.path.c_str());
        courant->Open();
        epargne->Open();
        livret->Open();
    }
    void TearDown() override {
        PlatformSetModifierKeys(0);
        PlatformSetTickSource(nullptr);
        HeadlessFixture::TearDown();
    }

    VUVCompteList& List() {
        if (!list) {
            list = new TestCompteList(*courant); // the account deletes it
            list->ICompteList(nullptr);
        }
        return *list;
    }
    void Select(const std::vector<ListDataItem>& lines) {
        CPArray_T<ListDataItem> items;
        for (const ListDataItem& line : lines)
            items.AddItem(line);
        List().GetListView()->SetUserSelection(items);
    }
    OpRefnum Add(MemoryCompte& c, const char* label, double montant, OpStatus status = kOpEngage) {
        Operation op;
        op.date = D(2026, 3, 2);
        CPStrCopy(Pascal(label), op.libelle);
        op.montant = montant;
        op.status = status;
        int32_t id = 0;
        c.AddOperation(op, &id, false);
        c.GetOperation(id, &op);
        return op.header.dataID;
    }
    Operation Get(MemoryCompte& c, OpRefnum number) {
        Operation op;
        int32_t id = 0;
        EXPECT_TRUE(c.FindOperation(number, &op, &id));
        return op;
    }
    // Every operation of the account with its transfer fields.
    static std::string Snapshot(MemoryCompte& c) {
        std::ostringstream out;
        Operation op;
        int32_t id = 0;
        for (bool more = c.GetFirstOperation(op, id); more; more = c.GetNextOperation(op, id))
            out << Text(op.libelle) << '|' << op.montant << '|' << int(op.status) << '|' << op.virementId
                << '|' << op.virementKey << '|' << op.virementTargetKey << '\n';
        return out.str();
    }
    static std::vector<Operation> Ops(MemoryCompte& c) {
        std::vector<Operation> ops;
        Operation op;
        int32_t id = 0;
        for (bool more = c.GetFirstOperation(op, id); more; more = c.GetNextOperation(op, id))
            ops.push_back(op);
        return ops;
    }
    short Target(MemoryCompte& from, const char* file, const char* name) {
        CompteTarget target;
        short id = 0;
        EXPECT_TRUE(from.AddCompteTarget(folder.Spec(file), Pascal(name), &id, target));
        return id;
    }

    ScopedPreferences prefs;
    TempFolder folder;
    FakeContainer container;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope{ui};
    std::unique_ptr<EventCompte> courant;
    std::unique_ptr<MemoryCompte> epargne, livret;
    TestCompteList* list = nullptr;
};

// The options confirmed with Return, Livret chosen with Down and Return: each selected
// operation gets a counterpart of the opposite sign there under its own key, the
// reconciled one included (committed there); Livret becomes a stored target; the
// split's line is left out. Undo and redo take both accounts back and forth.
TEST_F(Virement, SelectedOperationsGoToTheAccountChosenFromTheKeyboardAndUndoTogether) {
    const OpRefnum loyer = Add(*courant, "Loyer", -850);
    const OpRefnum prime = Add(*courant, "Prime", 300, kOpPointe);
    const OpRefnum autre = Add(*courant, "Autre", -12);
    Select({Line(kVUVListOperationItem, loyer), Line(kVUVListOperationItem, prime),
            Line(kVUVListSousOperationItem, 1, autre)});
    bool enabled = false, checked = false;
    ASSERT_TRUE(List().GetCommandState(3006, &enabled, &checked));
    EXPECT_TRUE(enabled);
    const std::string courantBefore = Snapshot(*courant), livretBefore = Snapshot(*livret),
                      epargneBefore = Snapshot(*epargne);

    EXPECT_TRUE(RunDialogScript(*backend, R"S(
screen 1440x900
window "Virement vers un autre compte"
assert view "item3" focused=1
assert view "item4" value="Lier les opérations à leurs contreparties state=1"
snapshot "virement-options"
key Return
window "Choisissez le compte destinataire des virements :"
snapshot "virement-choix"
key Down
key Return
)S",
                                "virement", [&] { List().DoCommand(3006); }));

    const Operation a = Get(*courant, loyer), b = Get(*courant, prime);
    ASSERT_NE(a.virementId, 0);
    EXPECT_EQ(a.virementId, b.virementId);
    Str255 targetName;
    courant->GetTargets()->GetResourceName(a.virementId, targetName);
    EXPECT_EQ(Text(targetName), "Livret");
    EXPECT_NE(a.virementKey, 0u);
    EXPECT_NE(b.virementKey, 0u);
    EXPECT_NE(a.virementKey, b.virementKey);
    EXPECT_EQ(Get(*courant, autre).virementId, 0) << "a split's line is no operation line";
    const std::vector<Operation> there = Ops(*livret);
    ASSERT_EQ(there.size(), 2u);
    EXPECT_EQ(Text(there[0].libelle), "Loyer");
    EXPECT_DOUBLE_EQ(there[0].montant, 850);
    EXPECT_EQ(there[0].virementTargetKey, a.virementKey);
    EXPECT_DOUBLE_EQ(there[1].montant, -300);
    EXPECT_EQ(there[1].virementTargetKey, b.virementKey);
    EXPECT_EQ(there[1].status, kOpEngage) << "the reconciliation stays the source's own";
    EXPECT_EQ(Snapshot(*epargne), epargneBefore);
    const std::string courantAfter = Snapshot(*courant), livretAfter = Snapshot(*livret);

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(*courant), courantBefore);
    EXPECT_EQ(Snapshot(*livret), livretBefore);
    EXPECT_EQ(List().GetListView()->GetSelectedLines().size(), 2u) << "the operation lines selected again";
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    EXPECT_EQ(Snapshot(*courant), courantAfter);
    EXPECT_EQ(Snapshot(*livret), livretAfter);
}

// With the Option key held the first option starts ticked and the link is off and
// cannot be ticked: the counterparts keep the source's sign and the source stays as
// it was. The copies were made in the other account, so the action is kept and its
// undo removes them.
TEST_F(Virement, TheOptionKeyCopiesWithTheSignAndTheCopiesUndo) {
    const OpRefnum loyer = Add(*courant, "Loyer", -850);
    Select({Line(kVUVListOperationItem, loyer)});
    Target(*courant, "Epargne", "Epargne");
    const std::string courantBefore = Snapshot(*courant);
    PlatformSetModifierKeys(kPlatformOptionKey);
    EXPECT_TRUE(RunDialogScript(*backend, R"S(
window "Virement vers un autre compte"
assert view "item3" value="Garder le signe des montants (copie des opérations) state=1"
assert view "item4" value="Lier les opérations à leurs contreparties state=0 disabled"
key Return
window "Choisissez le compte destinataire des virements :"
key Return
)S",
                                "virement-option", [&] { List().DoCommand(3006); }));
    PlatformSetModifierKeys(0);
    const std::vector<Operation> there = Ops(*epargne);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_DOUBLE_EQ(there[0].montant, -850);
    EXPECT_EQ(Snapshot(*courant), courantBefore) << "the source is not linked";

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction()) << "the copies can be undone";
    EXPECT_TRUE(Ops(*epargne).empty());
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    ASSERT_EQ(Ops(*epargne).size(), 1u);
    EXPECT_DOUBLE_EQ(Ops(*epargne)[0].montant, -850);
}

// A closed target gets its counterpart as an event left for it; undone, an event
// removes it there; redone, it is left again under the same key.
TEST_F(Virement, AClosedTargetIsToldOfTheTransferAndOfItsUndo) {
    container.CompteBeingClosed(*livret);
    const OpRefnum loyer = Add(*courant, "Loyer", -850);
    Select({Line(kVUVListOperationItem, loyer)});
    Target(*courant, "Livret", "Livret");
    EXPECT_TRUE(RunDialogScript(*backend, kConfirmBoth, "virement-closed", [&] { List().DoCommand(3006); }));
    const Operation op = Get(*courant, loyer);
    ASSERT_NE(op.virementKey, 0u);
    const std::string key = std::to_string(op.virementKey);
    EXPECT_EQ(courant->events, (std::vector<std::string>{"A-" + key}));
    EXPECT_TRUE(Ops(*livret).empty());
    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Get(*courant, loyer).virementKey, 0u);
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    EXPECT_EQ(Get(*courant, loyer).virementKey, op.virementKey);
    EXPECT_EQ(courant->events, (std::vector<std::string>{"A-" + key, "D" + key, "A-" + key}));
}

// The chooser: the stored targets first (one whose file is gone under its record's
// name, one of the account itself left out), then the group's accounts, then the
// open ones, each file once; a stored target answers its id, an account that was no
// target gets a record.
TEST_F(Virement, TheChooserListsEachAccountOnceAndNeverTheAccountItself) {
    folder.Write("Groupe", "g");
    MemoryUserPreferences group(folder.Spec("Groupe"));
    folder.Write("Ancien", "a");
    PlatformFInfo info;
    info.fdType = CPFourCC("CPT3");
    PlatformSetFInfo(folder.Spec("Ancien"), info);
    const short self = Target(*courant, "Courant", "Moi");
    const short gone = Target(*courant, "Ancien", "Ancien compte");
    const short livretId = Target(*courant, "Livret", "Livret A");
    std::filesystem::remove(folder.Path("Ancien"));
    for (const char* name : {"Courant", "Livret", "Epargne"})
        group.AddCompte(folder.Spec(name));
    folder.Write("Joint", "j");
    PlatformSetFInfo(folder.Spec("Joint"), info);
    MemoryCompte joint("Joint", folder.path.c_str());
    joint.Open();
    (void)self;

    const std::vector<VUVVirementItem> items = VUVGatherVirementItems(*courant);
    std::vector<std::string> rows;
    for (const VUVVirementItem& item : items)
        rows.push_back(Text(item.file.name) + "#" + std::to_string(item.id));
    EXPECT_EQ(rows, (std::vector<std::string>{"Ancien compte#" + std::to_string(gone),
                                              "Livret#" + std::to_string(livretId), "Epargne#0", "Joint#0"}));

    short id = 0, index = 0;
    Str255 name;
    ui.chooseAnswers = {std::vector<int16_t>{1}, std::vector<int16_t>{3}, std::nullopt};
    ASSERT_TRUE(VUVCompteChooseVirementDialog(courant.get(), false, &id, name, &index, nullptr));
    EXPECT_EQ(id, livretId) << "a stored target keeps its id";
    EXPECT_EQ(Text(name), "Livret");
    const short before = courant->GetTargets()->GetResourcesCount();
    ASSERT_TRUE(VUVCompteChooseVirementDialog(courant.get(), false, &id, name, &index, nullptr));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(courant->GetTargets()->GetResourcesCount(), before + 1) << "Joint becomes a target";
    CompteTarget made;
    courant->GetTargets()->GetResource(id, &made);
    FSSpec file;
    ASSERT_TRUE(courant->CompteTargetToCompteId(made, name, &file, false));
    EXPECT_TRUE(joint.IsTheSameCompte(file));
    id = 7;
    EXPECT_FALSE(VUVCompteChooseVirementDialog(courant.get(), false, &id, name, &index, nullptr));
    EXPECT_EQ(ui.choiceRequests.back().rows,
              (std::vector<std::string>{"Ancien compte", "Livret", "Joint", "Epargne"}))
        << "Joint is now a stored target";

    // The account asks through the chooser, and only when asking is allowed.
    short target = 5;
    EXPECT_FALSE(courant->GetVirementTarget(&target, 0, false));
    EXPECT_EQ(target, 0);
    ui.chooseAnswers = {std::vector<int16_t>{3}};
    EXPECT_TRUE(courant->GetVirementTarget(&target, 0, true));
    Str255 targetName;
    courant->GetTargets()->GetResourceName(target, targetName);
    EXPECT_EQ(Text(targetName), "Epargne");
}

// Escape in the options or in the chooser ends the command with nothing changed and
// nothing to undo.
TEST_F(Virement, CancellingEitherDialogChangesNothing) {
    const OpRefnum loyer = Add(*courant, "Loyer", -850);
    const std::string before = Snapshot(*courant);
    Select({Line(kVUVListOperationItem, loyer)});
    EXPECT_TRUE(RunDialogScript(*backend, "window \"Virement vers un autre compte\"\nkey Escape\n",
                                "virement-cancel", [&] { List().DoCommand(3006); }));
    EXPECT_TRUE(RunDialogScript(*backend, R"S(
window "Virement vers un autre compte"
key Return
window "Choisissez le compte destinataire des virements :"
key Escape
)S",
                                "virement-no-target", [&] { List().DoCommand(3006); }));
    EXPECT_EQ(Snapshot(*courant), before);
    EXPECT_TRUE(Ops(*epargne).empty());
    EXPECT_TRUE(Ops(*livret).empty());
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());
}

} // namespace
