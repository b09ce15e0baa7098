// The register's undoable actions: each works on the lines that were selected when it
// was made, changes the account through the account's journal (VUVCompteAction) and,
// undone, selects those lines again where they still are. The split-off of an
// operation into a part and a remainder serves the advance, instalment and settlement
// actions.
#pragma once

#include "account/VUVCompteActions.h"
#include "core/CPArray.h"
#include "records/VUVCompteListGroupPref.h"

#include <vector>

class VUVCompteList;

class VUVCompteListAction : public VUVCompteAction {
public:
    // Takes the register's selected lines (with inverted, every line not selected).
    VUVCompteListAction(short undoList, short undoIndex, short redoList, short redoIndex, VUVCompteList& list,
                        bool inverted = false);

    // The journal undone, then the remembered lines still shown selected again.
    bool UndoAction() override;

    // Splits the operation of record number opId into a part of montant (given the
    // operation's sign) that keeps the record, and a new operation holding the rest,
    // dated date (the operation's when 0); its record number goes to *newId. The
    // splits up to the part stay, the one that passes it is divided, the later ones
    // move. With a label, both are named "label (part/parts)"; without, the part and
    // remainder suffixes are used. false, nothing changed, for a fictive or securities
    // operation or a zero amount.
    bool Acompte(int32_t opId, double montant, CPDate date, const unsigned char* label, short part, short parts,
                 int32_t* newId);

    VUVCompteList& GetList() const { return mList; }
    // The register's lines at creation, from 1 (32-bit: long registers pass 32,767 lines).
    const std::vector<uint32_t>& GetSelectionLines() const { return mSelectionLines; }
    // Copies of those lines, in order: what the action works on.
    const CPArray_T<ListDataItem>& GetSelectedItems() const { return mSelection; }

private:
    // Acompte's splits of the operation op of record opId: those up to the part stay, the
    // one passing it is divided with the new operation restId, later ones move to it.
    void DivideSplits(const Operation& op, int32_t opId, int32_t restId, double part, double partTva, bool income);

protected:
    VUVCompteList& mList;
    std::vector<uint32_t> mSelectionLines;
    CPArray_T<ListDataItem> mSelection;
};
