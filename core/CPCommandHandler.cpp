#include "core/CPCommandHandler.h"
#include "core/CPCommandItems.h"
#include "core/CPCoreHooks.h"

#include "core/CPException.h"
#include "core/CPString.h"

#include <algorithm>

void CPCommandHandler::SetCommandName(uint32_t command, const unsigned char* text) {
    if (gCoreHooks.commandItems) gCoreHooks.commandItems->SetCommandName(command, text);
}

void CPCommandHandler::GetCommandName(uint32_t command, unsigned char* text) {
    text[0] = 0;
    if (gCoreHooks.commandItems) gCoreHooks.commandItems->GetCommandName(command, text);
}

bool CPCommandHandler::ExecuteCommand(uint32_t command) {
    bool enabled = false, checked = false;
    if (!GetCommandState(command, &enabled, &checked) || !enabled) return false;
    return DoCommand(command);
}

bool CPCommandHandler::HandleKeyDown(unsigned char, short) {
    return false;
}

CPActionHandler::~CPActionHandler() {
    delete mLastAction;
}

bool CPActionHandler::GetCommandState(uint32_t command, bool* enabled, bool*) {
    if (command != kCPUndoCommand) return false;
    CPString text{short(kCPMenuStrings), short(kCPNothingToUndoIndex)};
    *enabled = false;
    if (mLastAction && mCanUndo) {
        text = CPString(mLastAction->mUndoListId, mLastAction->mUndoIndex);
        *enabled = true;
    } else if (mLastAction && mCanRedo) {
        text = CPString(mLastAction->mRedoListId, mLastAction->mRedoIndex);
        *enabled = true;
    }
    SetCommandName(kCPUndoCommand, text);
    return true;
}

bool CPActionHandler::DoCommand(uint32_t command) {
    if (command != kCPUndoCommand) return false;
    if (mLastAction) {
        if (mCanUndo)
            UndoLastAction();
        else if (mCanRedo)
            RedoLastAction();
    }
    return true;
}

bool CPActionHandler::PostToDoAction(CPAction* action) {
    ClearLastAction();
    if (!action) return false;
    bool done = false;
    try {
        done = action->DoAction();
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
        done = false;
    }
    if (!done) {
        delete action;
        return false;
    }
    PostDoneAction(action);
    return true;
}

void CPActionHandler::PostDoneAction(CPAction* action) {
    if (action != mLastAction) delete mLastAction;
    mLastAction = action;
    mCanUndo = true;
    mCanRedo = false;
}

void CPActionHandler::ClearLastAction() {
    delete mLastAction;
    mLastAction = nullptr;
    mCanUndo = false;
    mCanRedo = false;
}

// Asked when there is nothing to undo (or redo), they change nothing: a second undo
// in a row must not lose the redo.
bool CPActionHandler::UndoLastAction() {
    if (!mCanUndo || !mLastAction) return false;
    bool result = mLastAction->UndoAction();
    mCanRedo = result;
    mCanUndo = false;
    return result;
}

bool CPActionHandler::RedoLastAction() {
    if (!mCanRedo || !mLastAction) return false;
    bool result = mLastAction->RedoAction();
    mCanUndo = result;
    mCanRedo = false;
    return result;
}

CPLifeControler::~CPLifeControler() {
    DeleteAllDependants();
}

void CPLifeControler::AddLifeDependant(CPLifeDependant* dependant) {
    if (std::find(mDependants.begin(), mDependants.end(), dependant) == mDependants.end())
        mDependants.push_back(dependant);
}

void CPLifeControler::RemoveLifeDependant(CPLifeDependant* dependant) {
    std::erase(mDependants, dependant);
}

void CPLifeControler::DeleteAllDependants() {
    // The first remaining one each time: a dependant's destructor may delete others.
    while (!mDependants.empty()) {
        CPLifeDependant* first = mDependants.front();
        mDependants.erase(mDependants.begin());
        delete first;
    }
}

CPLifeDependant::CPLifeDependant(CPLifeControler& controler) : mControler(&controler) {
    mControler->AddLifeDependant(this);
}

CPLifeDependant::~CPLifeDependant() {
    mControler->RemoveLifeDependant(this);
}
