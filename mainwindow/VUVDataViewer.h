// The generic record-list window: one line per record of a record set, in the set's
// order; a line's reference is its record id and its index its position from 1. Its
// editing runs the set's own flows (the set's editor, removal and new record). It is
// built with whether its records are copied into the accounts (shared).
#pragma once

#include "core/CPArray.h"
#include "ui/CPWindowOwner.h"

#include <vector>

class CPResourceSet;

class VUVDataViewer : public CPWindowOwner {
public:
    VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, CPResourceSet& set, bool shared);

    CPResourceSet& GetResourceSet() { return mSet; }
    bool IsShared() const { return mShared; }
    short GetNbOfLines() const { return short(mLines.size()); }
    // 0 for a reference or an index that is no line.
    virtual short DataRefToDataIndex(short ref);
    virtual short DataIndexToDataRef(short index);
    // Removes the records the set lets go; true when every line went.
    virtual bool DeleteLines(const CPArray_T<short>& refs);
    // Runs the set's editor on each line in turn; true when every edit was confirmed
    // (the first cancel stops).
    virtual bool ModifyLines(const CPArray_T<short>& refs);
    // A new record through the set's editor: its line's index, 0 when cancelled.
    virtual short AddLine();
    // Takes the lines again from the set.
    virtual void RefreshList();

private:
    CPResourceSet& mSet;
    bool mShared;
    std::vector<short> mLines;
};
