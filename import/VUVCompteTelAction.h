// What the user does with downloaded lines and the operations beside them, undoable:
// reconcile or date the selected operations against the selected lines, create
// operations from lines, delete lines. The operations' changes go through the
// account's journal; the action keeps its own journal of what it did to the lines.
#pragma once

#include "account/VUVCompteActions.h"
#include "import/VUVInternetData.h"

#include <vector>

class VUVCompteTel;

constexpr short kVUVCompteTelActionStrings = 410;

class VUVCompteTelAction : public VUVCompteAction {
public:
    VUVCompteTelAction(VUVCompteTel& module, short undoList, short undoIndex, short redoList, short redoIndex);

    bool UndoAction() override;
    bool RedoAction() override;

protected:
    // Lines deleted, or marked added, through the module in one batch, and journaled.
    void DeleteData(const std::vector<VUVInternetDataItem>& lines);
    void AddData(const std::vector<VUVInternetDataItem>& lines);

    struct Item {
        enum : int16_t { kDeleted = 1, kAdded = 2 };
        int16_t kind = 0;
        // In all lines after doing; in the shown lines after undoing, once every line
        // of the action is back.
        uint32_t position = 0;
    };

    // The positions of the journal's items of one kind, in journal order, and back.
    static std::vector<uint32_t> PositionsOf(const std::vector<Item>& journal, int16_t kind);
    static void StorePositions(std::vector<Item>& journal, int16_t kind, const std::vector<uint32_t>& positions);

    VUVCompteTel& mModule;
    std::vector<Item> mJournal;
    std::vector<VUVInternetDataItem> mLines; // the selected lines, in selection order
    std::vector<int32_t> mOperations;        // the selected operations' ids
    double mTicked = 0;                      // the amounts ticked off against a deferred debit
};

// Reconciling (pointer) or dating the selected operations against the selected lines.
class VUVInternetValidateAction : public VUVCompteTelAction {
public:
    VUVInternetValidateAction(VUVCompteTel& module, bool pointer);
    bool DoAction() override;

private:
    bool mPointer;
};

// Operations made from the selected lines, through the operation dialog unless direct.
class VUVInternetAddDataAction : public VUVCompteTelAction {
public:
    VUVInternetAddDataAction(VUVCompteTel& module, bool direct);
    bool DoAction() override;

private:
    bool mDirect;
};

class VUVInternetDeleteDataAction : public VUVCompteTelAction {
public:
    explicit VUVInternetDeleteDataAction(VUVCompteTel& module);
    bool DoAction() override;
};

// The notes and enclosures of the selected operations opened: nothing to undo, so
// they answer false and are run without taking the last action's place.
class VUVInternetShowNoteAction : public VUVCompteTelAction {
public:
    explicit VUVInternetShowNoteAction(VUVCompteTel& module) : VUVCompteTelAction(module, 0, 0, 0, 0) {}
    bool DoAction() override;
};

// Each enclosure shown in the file manager.
class VUVInternetShowEnclosureAction : public VUVCompteTelAction {
public:
    explicit VUVInternetShowEnclosureAction(VUVCompteTel& module) : VUVCompteTelAction(module, 0, 0, 0, 0) {}
    bool DoAction() override;
};

// Each enclosure opened with its application (a program is shown, never run).
class VUVInternetOpenEnclosureAction : public VUVCompteTelAction {
public:
    explicit VUVInternetOpenEnclosureAction(VUVCompteTel& module) : VUVCompteTelAction(module, 0, 0, 0, 0) {}
    bool DoAction() override;
};
