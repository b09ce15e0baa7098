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

// ---- split lines of operations (and group headers in the selection)

class VUVCompteListDeployerAction : public VUVCompteListAction {
public:
    explicit VUVCompteListDeployerAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }
};

class VUVCompteListContracterAction : public VUVCompteListAction {
public:
    explicit VUVCompteListContracterAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }
};

class VUVCompteListDeployerAllAction : public VUVCompteListAction {
public:
    explicit VUVCompteListDeployerAllAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }
};

class VUVCompteListContracterAllAction : public VUVCompteListAction {
public:
    explicit VUVCompteListContracterAllAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }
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
class VUVCompteListExpandAllGroupsAction : public VUVCompteListAction {
public:
    explicit VUVCompteListExpandAllGroupsAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }

private:
    std::vector<OpRefnum> mChanged; // the groups' first operations
};

class VUVCompteListCollapseAllGroupsAction : public VUVCompteListAction {
public:
    explicit VUVCompteListCollapseAllGroupsAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override { return DoAction(); }

private:
    std::vector<OpRefnum> mChanged;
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
