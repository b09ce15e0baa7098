// Commands (unsigned 32-bit numbers carried by menu items, toolbar items and keys),
// one level of undo and redo through command 11, and owners that delete their
// dependants when they go.
#pragma once

#include "platform/PlatformTypes.h"

#include <vector>

// The Edit menu's standard commands.
enum : uint32_t {
    kCPUndoCommand = 11,
    kCPCutCommand = 12,
    kCPCopyCommand = 13,
    kCPPasteCommand = 14,
    kCPClearCommand = 15,
    kCPSelectAllCommand = 16,
};
// Menu texts; item 1 is the undo item's text when there is nothing to undo.
enum { kCPMenuStrings = 270, kCPNothingToUndoIndex = 1 };

class CPCommandHandler {
public:
    virtual ~CPCommandHandler() = default;
    virtual void BecomeTheTarget() = 0;
    // The text of the menu-bar item carrying the command (nothing, or an empty text,
    // when no item carries it).
    virtual void SetCommandName(uint32_t command, const unsigned char* text);
    virtual void GetCommandName(uint32_t command, unsigned char* text);
    // true when the handler knows the command.
    virtual bool GetCommandState(uint32_t command, bool* enabled, bool* checked) = 0;
    // true when the handler handled the command.
    virtual bool DoCommand(uint32_t command) = 0;
    // Runs the command only when it is known and enabled.
    virtual bool ExecuteCommand(uint32_t command);
    virtual bool HandleKeyDown(unsigned char character, short modifiers);
};

class CPPlatformAction {
public:
    virtual ~CPPlatformAction() = default;
};

// An undoable user action. Each operation answers true on success; the names are
// string-list items shown as the text of the undo menu item.
class CPAction : public CPPlatformAction {
public:
    CPAction(short undoListId, short undoIndex, short redoListId, short redoIndex)
        : mUndoListId(undoListId), mUndoIndex(undoIndex), mRedoListId(redoListId), mRedoIndex(redoIndex) {}
    virtual bool DoAction() { return false; }
    virtual bool UndoAction() { return false; }
    virtual bool RedoAction() { return false; }

protected:
    short mUndoListId, mUndoIndex;
    short mRedoListId, mRedoIndex;

    friend class CPActionHandler;
};

// Keeps the last action done and answers command 11 with its undo or redo.
class CPActionHandler : public CPCommandHandler {
public:
    explicit CPActionHandler(void* target) : mTarget(target) {}
    ~CPActionHandler() override;
    CPActionHandler(const CPActionHandler&) = delete;
    CPActionHandler& operator=(const CPActionHandler&) = delete;

    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // Takes the action over in every case: runs it under the standard catch pattern
    // and keeps it when it succeeded, deletes it otherwise. null only forgets the
    // last action.
    virtual bool PostToDoAction(CPAction* action);
    // Keeps an action that was already carried out.
    virtual void PostDoneAction(CPAction* action);
    virtual void ClearLastAction();
    virtual bool UndoLastAction();
    virtual bool RedoLastAction();

protected:
    void* mTarget; // not owned
    CPAction* mLastAction = nullptr;
    bool mCanUndo = false;
    bool mCanRedo = false;
};

// Sets a command variable for a scope and puts the former value back at its end.
class CPStackCurrentCommand {
public:
    CPStackCurrentCommand(uint32_t& variable, uint32_t value) : mVariable(variable), mSaved(variable) {
        mVariable = value;
    }
    ~CPStackCurrentCommand() { mVariable = mSaved; }
    CPStackCurrentCommand(const CPStackCurrentCommand&) = delete;
    CPStackCurrentCommand& operator=(const CPStackCurrentCommand&) = delete;

private:
    uint32_t& mVariable;
    uint32_t mSaved;
};

class CPLifeDependant;

// An owner that deletes its dependants, first to last, when it goes.
class CPLifeControler {
public:
    CPLifeControler() = default;
    virtual ~CPLifeControler();
    CPLifeControler(const CPLifeControler&) = delete;
    CPLifeControler& operator=(const CPLifeControler&) = delete;

    void AddLifeDependant(CPLifeDependant* dependant);
    // The dependant is only forgotten, not deleted.
    void RemoveLifeDependant(CPLifeDependant* dependant);
    void DeleteAllDependants();

protected:
    std::vector<CPLifeDependant*> mDependants; // registration order, no duplicates
};

// Registers itself with its controller; may be deleted on its own before it.
class CPLifeDependant {
public:
    explicit CPLifeDependant(CPLifeControler& controler);
    virtual ~CPLifeDependant();
    CPLifeDependant(const CPLifeDependant&) = delete;
    CPLifeDependant& operator=(const CPLifeDependant&) = delete;

protected:
    CPLifeControler* mControler;
};
