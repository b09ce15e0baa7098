#include "core/CPCommandHandler.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenuBar.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string ListText(short list, short index) {
    CPString s(list, index);
    return Text(s);
}

// Names of the test actions' undo and redo items.
const short kNames = 258, kUndoName = 1, kRedoName = 2;

// An edit menu on the shared menu bar for the length of a test.
class MenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        mEdit = mBar.AddMenu(CPString("Édition"), 3);
        mBar.AddMenuItem(mEdit, CPString("Annuler"), kCPUndoCommand);
        mBar.AddMenuItem(mEdit, CPString(""), 0);
        mBar.AddMenuItem(mEdit, CPString("Copier"), 13);
        mOther = mBar.AddMenu(CPString("Autre"), 4);
        mBar.AddMenuItem(mOther, CPString("Copier ailleurs"), 13);
        mBar.AddMenuItem(mOther, CPString("Ouvrir"), 2005);
    }
    void TearDown() override {
        mBar.RemoveMenu(mEdit);
        mBar.RemoveMenu(mOther);
    }
    std::string UndoItemText() const {
        Str255 name;
        mBar.GetMenuItemName(mEdit, 1, name);
        return Text(name);
    }

    CPMenuBar mBar;
    int32_t mEdit = 0, mOther = 0;
};

struct ActionLog {
    int done = 0, undone = 0, redone = 0, deleted = 0;
};

class TestAction : public CPAction {
public:
    explicit TestAction(ActionLog& log) : CPAction(kNames, kUndoName, kNames, kRedoName), mLog(log) {}
    ~TestAction() override { ++mLog.deleted; }
    bool DoAction() override {
        ++mLog.done;
        if (doThrows) doThrows();
        return doResult;
    }
    bool UndoAction() override {
        ++mLog.undone;
        return undoResult;
    }
    bool RedoAction() override {
        ++mLog.redone;
        return true;
    }

    bool doResult = true, undoResult = true;
    std::function<void()> doThrows;

private:
    ActionLog& mLog;
};

struct UndoState {
    bool known, enabled;
    std::string text;
};

UndoState StateOf11(CPActionHandler& handler, const CPMenuBar& bar, int32_t menu) {
    bool enabled = true, checked = true;
    bool known = handler.GetCommandState(kCPUndoCommand, &enabled, &checked);
    EXPECT_TRUE(checked); // left untouched
    Str255 name;
    bar.GetMenuItemName(menu, 1, name);
    return {known, enabled, Text(name)};
}

} // namespace

using CPCommandHandlerTest = MenuBarTest;
using CPActionHandlerTest = MenuBarTest;

TEST_F(CPCommandHandlerTest, CommandNamesAreThoseOfTheMenuBarItems) {
    CPActionHandler handler(nullptr);
    Str255 name;
    handler.GetCommandName(13, name); // the first menu carrying it wins
    EXPECT_EQ(Text(name), "Copier");
    handler.GetCommandName(2005, name);
    EXPECT_EQ(Text(name), "Ouvrir");
    handler.GetCommandName(9999, name);
    EXPECT_EQ(Text(name), "");

    handler.SetCommandName(13, CPString("Copier la sélection"));
    handler.SetCommandName(9999, CPString("Rien")); // no item: nothing
    handler.GetCommandName(13, name);
    EXPECT_EQ(Text(name), "Copier la sélection");
    mBar.GetMenuItemName(mOther, 1, name);
    EXPECT_EQ(Text(name), "Copier ailleurs");

    EXPECT_FALSE(mBar.GetMenuItemName(mEdit, 4, name));
    EXPECT_EQ(name[0], 0);
    EXPECT_FALSE(handler.HandleKeyDown('z', 0));
}

TEST(CPCommandHandler, ExecuteCommandRunsOnlyKnownEnabledCommands) {
    struct Handler : CPCommandHandler {
        std::map<uint32_t, bool> enabledByCommand;
        std::vector<uint32_t> done;
        void BecomeTheTarget() override {}
        bool GetCommandState(uint32_t command, bool* enabled, bool*) override {
            EXPECT_FALSE(*enabled); // asked with both flags false
            auto it = enabledByCommand.find(command);
            if (it == enabledByCommand.end()) return false;
            *enabled = it->second;
            return true;
        }
        bool DoCommand(uint32_t command) override {
            done.push_back(command);
            return command != 3;
        }
    } handler;
    handler.enabledByCommand = {{1, true}, {2, false}, {3, true}};
    EXPECT_TRUE(handler.ExecuteCommand(1));
    EXPECT_FALSE(handler.ExecuteCommand(2)); // disabled
    EXPECT_FALSE(handler.ExecuteCommand(4)); // unknown
    EXPECT_FALSE(handler.ExecuteCommand(3)); // DoCommand's answer
    EXPECT_EQ(handler.done, (std::vector<uint32_t>{1, 3}));
}

TEST_F(CPActionHandlerTest, UndoAndRedoThroughCommand11) {
    const std::string nothing = ListText(kCPMenuStrings, kCPNothingToUndoIndex);
    const std::string undoName = ListText(kNames, kUndoName), redoName = ListText(kNames, kRedoName);
    ASSERT_FALSE(nothing.empty());
    ASSERT_NE(undoName, redoName);

    // Both logs outlive the handler, which deletes the action it keeps.
    ActionLog log, next;
    CPActionHandler handler(nullptr);
    UndoState s = StateOf11(handler, mBar, mEdit);
    EXPECT_TRUE(s.known);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.text, nothing);
    EXPECT_FALSE(handler.ExecuteCommand(kCPUndoCommand));
    EXPECT_TRUE(handler.DoCommand(kCPUndoCommand)); // answers 11 even with nothing kept

    ASSERT_TRUE(handler.PostToDoAction(new TestAction(log)));
    EXPECT_EQ(log.done, 1);
    s = StateOf11(handler, mBar, mEdit);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.text, undoName);

    EXPECT_TRUE(handler.ExecuteCommand(kCPUndoCommand));
    EXPECT_EQ(log.undone, 1);
    s = StateOf11(handler, mBar, mEdit);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.text, redoName);

    // A second undo in a row does nothing and keeps the redo.
    EXPECT_FALSE(handler.UndoLastAction());
    EXPECT_EQ(log.undone, 1);
    EXPECT_EQ(StateOf11(handler, mBar, mEdit).text, redoName);

    EXPECT_TRUE(handler.ExecuteCommand(kCPUndoCommand));
    EXPECT_EQ(log.redone, 1);
    EXPECT_EQ(StateOf11(handler, mBar, mEdit).text, undoName);
    EXPECT_TRUE(handler.ExecuteCommand(kCPUndoCommand));
    EXPECT_EQ(log.undone, 2);
    EXPECT_EQ(log.deleted, 0);

    EXPECT_EQ(StateOf11(handler, mBar, mEdit).text, redoName);

    // Other commands are not the handler's, and asking about them changes no menu item.
    bool enabled = false, checked = false;
    mBar.SetMenuItemName(mEdit, 1, CPString("x"));
    EXPECT_FALSE(handler.GetCommandState(13, &enabled, &checked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(handler.DoCommand(13));
    EXPECT_EQ(UndoItemText(), "x");
    EXPECT_EQ(log.undone, 2);

    // A new action replaces the kept one.
    ASSERT_TRUE(handler.PostToDoAction(new TestAction(next)));
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(StateOf11(handler, mBar, mEdit).text, undoName);
}

TEST_F(CPActionHandlerTest, FailingActionIsDeletedAndNothingIsUndone) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    const std::string nothing = ListText(kCPMenuStrings, kCPNothingToUndoIndex);
    struct Case {
        const char* what;
        std::function<void()> doThrows; // none: DoAction answers false
        size_t alerts;
        std::string alertText;
    };
    const std::string prefix = ListText(261, 3), middle = ListText(261, 4);
    const Case cases[] = {
        {"returns false", nullptr, 0, ""},
        {"CPException", [] { throw CPException(short(-43), CPString("Fichier absent")); }, 1,
         prefix + "-43" + middle + "Fichier absent"},
        {"bare code", [] { throw short(8); }, 1, prefix + "8" + middle + ListText(258, 1)},
        {"cancel", [] { throw short(0); }, 0, ""},
        {"other", [] { throw std::runtime_error("x"); }, 1, ListText(258, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.requests.clear();
        ActionLog kept, failing;
        CPActionHandler handler(nullptr);
        ASSERT_TRUE(handler.PostToDoAction(new TestAction(kept)));

        auto* action = new TestAction(failing);
        action->doResult = false;
        action->doThrows = c.doThrows;
        EXPECT_FALSE(handler.PostToDoAction(action));
        EXPECT_EQ(failing.done, 1);
        EXPECT_EQ(failing.deleted, 1);
        EXPECT_EQ(kept.deleted, 1); // the former action went first
        EXPECT_EQ(kept.undone + failing.undone, 0);
        ASSERT_EQ(ui.requests.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(ui.requests[0].message.text, c.alertText);
        }

        UndoState s = StateOf11(handler, mBar, mEdit);
        EXPECT_FALSE(s.enabled);
        EXPECT_EQ(s.text, nothing);
        EXPECT_FALSE(handler.ExecuteCommand(kCPUndoCommand));
        EXPECT_FALSE(handler.UndoLastAction());
        EXPECT_EQ(kept.undone + failing.undone, 0);
    }
}

TEST_F(CPActionHandlerTest, DoneActionsClearingAndFailedUndo) {
    ActionLog first, second;
    {
        CPActionHandler handler(nullptr);
        // An action carried out elsewhere is kept without being run.
        auto* action = new TestAction(first);
        handler.PostDoneAction(action);
        EXPECT_EQ(first.done, 0);
        EXPECT_TRUE(StateOf11(handler, mBar, mEdit).enabled);
        handler.PostDoneAction(action); // the same one again is still kept
        EXPECT_EQ(first.deleted, 0);

        // A failed undo keeps the action but leaves nothing to undo or redo.
        action->undoResult = false;
        EXPECT_FALSE(handler.UndoLastAction());
        EXPECT_FALSE(handler.RedoLastAction());
        EXPECT_FALSE(StateOf11(handler, mBar, mEdit).enabled);
        EXPECT_EQ(first.deleted, 0);

        handler.ClearLastAction();
        EXPECT_EQ(first.deleted, 1);
        EXPECT_FALSE(handler.PostToDoAction(nullptr));

        handler.PostDoneAction(new TestAction(second));
    }
    EXPECT_EQ(second.deleted, 1); // the handler owns what it keeps
    EXPECT_EQ(first.deleted, 1);
}

TEST(CPStackCurrentCommand, PutsTheFormerValueBack) {
    uint32_t current = 0;
    {
        CPStackCurrentCommand outer(current, 11);
        {
            CPStackCurrentCommand inner(current, 13);
            EXPECT_EQ(current, 13u);
        }
        EXPECT_EQ(current, 11u);
    }
    EXPECT_EQ(current, 0u);
}

namespace {

class Dependant : public CPLifeDependant {
public:
    Dependant(CPLifeControler& controler, std::vector<std::string>& log, std::string name)
        : CPLifeDependant(controler), mLog(log), mName(std::move(name)) {}
    ~Dependant() override {
        mLog.push_back(mName);
        delete alsoDelete;
    }
    Dependant* alsoDelete = nullptr;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

} // namespace

TEST(CPLifeControler, DeletesItsDependantsFirstToLast) {
    std::vector<std::string> log;
    auto* controler = new CPLifeControler;
    auto* a = new Dependant(*controler, log, "a");
    auto* b = new Dependant(*controler, log, "b");
    auto* c = new Dependant(*controler, log, "c");
    auto* d = new Dependant(*controler, log, "d");
    auto* e = new Dependant(*controler, log, "e");
    controler->AddLifeDependant(a); // already listed
    // A dependant deleted on its own leaves the list.
    delete b;
    // One whose destructor deletes a later one: each still goes once.
    c->alsoDelete = e;
    // One only forgotten is not deleted.
    controler->RemoveLifeDependant(d);
    controler->DeleteAllDependants();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "e"}));
    delete d; // before its controller, as dependants must
    delete controler;
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "e", "d"}));
}
