// What the register makes from its lines: a scheduled (automatic) operation or a
// predefined operation or split, added to the account's tables and undoable there,
// and documents filled in from a model with the line's values.
#pragma once

#include "account/VUVCompteActions.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteListGroupPref.h"

class VUVCompte;
class VUVCompteList;

// The first selected operation line becomes a monthly scheduled operation, named by
// the user and adjusted in its editor. Undo removes it from the schedules; redo adds
// it again as it was edited.
class VUVCompteListAutomatiserAction : public VUVCompteAction {
public:
    explicit VUVCompteListAutomatiserAction(VUVCompteList& list);
    // false, nothing added, without an operation line, when the name is cancelled or
    // empty, or when the editor is cancelled.
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override;

    short GetID() const { return mId; }

private:
    VUVCompteList& mList;
    Str255 mName = {};
    OperationAuto mOpAuto;
    short mId = 0;
};

// The first selected line, an operation or a split, becomes a predefined operation or
// a predefined split.
class VUVCompteListPredefinirAction : public VUVCompteAction {
public:
    explicit VUVCompteListPredefinirAction(VUVCompteList& list);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override;

    short GetID() const { return mId; }
    ListDataType GetKind() const { return mKind; }

private:
    VUVCompteList& mList;
    Str255 mName = {};
    ListDataType mKind = 0;
    OpPredefinie mOpPredefinie;
    SousOpPredefinie mSousOpPredefinie;
    short mId = 0;
};

// What the register's variable function is given for one document.
struct VUVCompteListDocContext {
    VUVCompte* compte = nullptr;
    VUVCompteList* list = nullptr;
    ListDataItem item;
};
