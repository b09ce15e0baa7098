// The register's actions on what it shows and on what is attached to its lines.
//
// The display actions hide operations, open and close their split lines and expand
// and collapse group headers; they change no operation, and their undo puts the
// display back (redo does it again). The note and enclosure actions open, attach,
// reveal and remove the notes and files of the selected operations and split lines
// through the account; they are never kept for undo.
#pragma once

#include "register/VUVCompteListAction.h"

#include <vector>

// ---- hiding operations

class VUVCompteListMasquerSelectionAction : public VUVCompteListAction {
public:
    explicit VUVCompteListMasquerSelectionAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }

protected:
    VUVCompteListMasquerSelectionAction(short undoIndex, short redoIndex, VUVCompteList& list, bool inverted);
    // The lines selected again after an undo.
    virtual void Reselect();
};

// Works on every line that was not selected: all operations but the selected ones go.
class VUVCompteListMasquerOthersAction : public VUVCompteListMasquerSelectionAction {
public:
    explicit VUVCompteListMasquerOthersAction(VUVCompteList& list);

protected:
    // The user's own selection comes back, not the lines that were hidden.
    void Reselect() override;

private:
    CPArray_T<ListDataItem> mUserSelection;
};

// An action that opens (or closes) lines of the register; undo turns them the other way.
class VUVCompteListTurnAction : public VUVCompteListAction {
public:
    bool RedoAction() override { return DoAction(); }

protected:
    VUVCompteListTurnAction(short undoIndex, short redoIndex, VUVCompteList& list, bool open);

    const bool mOpen;
};

// ---- split lines of operations (and group headers in the selection)

class VUVCompteListExtendSelectionAction : public VUVCompteListTurnAction {
public:
    bool DoAction() override;
    bool UndoAction() override;

protected:
    using VUVCompteListTurnAction::VUVCompteListTurnAction;
};

class VUVCompteListDeployerAction : public VUVCompteListExtendSelectionAction {
public:
    explicit VUVCompteListDeployerAction(VUVCompteList& list);
};

class VUVCompteListContracterAction : public VUVCompteListExtendSelectionAction {
public:
    explicit VUVCompteListContracterAction(VUVCompteList& list);
};

// The split lines of every operation of the register.
class VUVCompteListExtendAllAction : public VUVCompteListTurnAction {
public:
    bool DoAction() override;
    bool UndoAction() override;

protected:
    using VUVCompteListTurnAction::VUVCompteListTurnAction;
};

class VUVCompteListDeployerAllAction : public VUVCompteListExtendAllAction {
public:
    explicit VUVCompteListDeployerAllAction(VUVCompteList& list);
};

class VUVCompteListContracterAllAction : public VUVCompteListExtendAllAction {
public:
    explicit VUVCompteListContracterAllAction(VUVCompteList& list);
};

// ---- group headers

class VUVCompteListExpandGroupAction : public VUVCompteListAction {
public:
    explicit VUVCompteListExpandGroupAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }
};

class VUVCompteListCollapseGroupAction : public VUVCompteListAction {
public:
    explicit VUVCompteListCollapseGroupAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }
};

// Every group header of the register; undo turns back only the groups it changed.
class VUVCompteListAllGroupsAction : public VUVCompteListTurnAction {
public:
    bool DoAction() override;
    bool UndoAction() override;

protected:
    using VUVCompteListTurnAction::VUVCompteListTurnAction;

private:
    std::vector<OpRefnum> mChanged; // the groups' first operations
};

class VUVCompteListExpandAllGroupsAction : public VUVCompteListAllGroupsAction {
public:
    explicit VUVCompteListExpandAllGroupsAction(VUVCompteList& list);
};

class VUVCompteListCollapseAllGroupsAction : public VUVCompteListAllGroupsAction {
public:
    explicit VUVCompteListCollapseAllGroupsAction(VUVCompteList& list);
};

// ---- notes and enclosures (each answers false: nothing to undo)

class VUVCompteListShowNoteAction : public VUVCompteListAction {
public:
    explicit VUVCompteListShowNoteAction(VUVCompteList& list);
    bool DoAction() override;
};

class VUVCompteListRemoveNoteAction : public VUVCompteListAction {
public:
    explicit VUVCompteListRemoveNoteAction(VUVCompteList& list);
    bool DoAction() override;
};

class VUVCompteListSetEnclosureAction : public VUVCompteListAction {
public:
    explicit VUVCompteListSetEnclosureAction(VUVCompteList& list);
    bool DoAction() override;
};

class VUVCompteListShowEnclosureAction : public VUVCompteListAction {
public:
    explicit VUVCompteListShowEnclosureAction(VUVCompteList& list);
    bool DoAction() override;
};

class VUVCompteListOpenEnclosureAction : public VUVCompteListAction {
public:
    explicit VUVCompteListOpenEnclosureAction(VUVCompteList& list);
    bool DoAction() override;
};

class VUVCompteListRemoveEnclosureAction : public VUVCompteListAction {
public:
    explicit VUVCompteListRemoveEnclosureAction(VUVCompteList& list);
    bool DoAction() override;
};
