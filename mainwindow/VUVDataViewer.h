// The generic record-list window: a data viewer over the records of one record set,
// a line per record, a line's reference its record id and its index its position in
// the set from 1. Its editing runs the set's own flows (the set's editor, removal and
// new record). It is built with whether its records are copied into the accounts
// (shared), and may keep its sort (a VUVDataViewerPrefs record) and its columns (an
// array of list-header items) in a preferences set.
#pragma once

#include "core/CPArray.h"
#include "ui/CPDataViewer.h"

#include <memory>

class CPResourceSet;
class CPDataStructure;

// Where a viewer keeps its settings: the set, the sort record's id and the columns'.
struct VUVDataViewerSettings {
    CPResourceSet* set = nullptr;
    short prefsID = 0;
    short columnsID = 0;
};

class VUVDataViewer : public CPDataViewer {
public:
    // Without a description the lines show the records' names.
    VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, CPResourceSet& set, bool shared,
                  VUVDataViewerSettings settings = {}, CPDataStructure* description = nullptr);
    ~VUVDataViewer() override;

    CPResourceSet& GetResourceSet() { return mSet; }
    bool IsShared() const { return mShared; }
    short GetNbOfLines() { return short(std::min<unsigned long>(GetNbOfShownLines(), kCPDataViewerMaxListLines)); }

    using CPDataViewer::DataIndexToDataRef;
    using CPDataViewer::DataRefToDataIndex;
    using CPDataViewer::DeleteLines;
    using CPDataViewer::ModifyLines;
    // 0 for a reference or an index that is no line.
    virtual short DataRefToDataIndex(short ref);
    virtual short DataIndexToDataRef(short index);
    // Removes the records the set lets go; true when every line went.
    virtual bool DeleteLines(const CPArray_T<short>& refs);
    // Runs the set's editor on each line in turn; true when every edit was confirmed
    // (the first cancel stops).
    virtual bool ModifyLines(const CPArray_T<short>& refs);
    // The viewer's own edits go through the two above, so that subclasses see them.
    bool DeleteLines(CPArray_T<long>& refs) override;
    bool ModifyLines(CPArray_T<long>& refs) override;
    // Takes the lines again from the set.
    virtual void RefreshList() { BuildSelection(); }

    // The sort record: its column and direction; the second key starts empty.
    void LoadPreferences() override;
    void SavePreferences() override;
    void SetSortColumn(unsigned short column, bool ascending, unsigned short secondColumn,
                       bool secondAscending) override;
    // The columns as the user left them.
    void SaveColumns();

private:
    CPResourceSet& mSet;
    bool mShared;
    VUVDataViewerSettings mSettings;
    std::unique_ptr<CPDataStructure> mOwnDescription;
    bool mLoadingPrefs = false;
};
