// The model of a list of lines: the line count, one source followed by its change
// broadcasts (a record set or a broadcasting array), the permissions to reorder,
// drag and drop lines, and moves handed back to the source. Lines count from 0 here;
// the source's items from 1.
#pragma once

#include "core/CPBroadcaster.h"

class CPBroadcastArray;
class CPResourceSet;

class CPList : public CPListener {
public:
    CPList() = default;
    explicit CPList(CPResourceSet* set);
    explicit CPList(CPBroadcastArray* array);
    ~CPList() override = default;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    virtual void DependUpon(CPBroadcastArray* array);
    virtual bool GetArray(CPBroadcastArray** array);
    virtual void DependUpon(CPResourceSet* set);
    virtual bool GetResourceSet(CPResourceSet** set);
    virtual short GetNbOfLines() { return 0; }
    virtual short SetNbOfLines(short count);
    virtual void Clear() { SetNbOfLines(0); }
    // Answers the state before: true when a loading phase was under way already.
    virtual bool StartLoading();
    // false when no loading phase was under way.
    virtual bool EndLoading();
    virtual short AddLines(short count, short at);
    virtual short RemoveLines(short count, short at);
    virtual bool CanMoveLines() { return fCanMoveLines; }
    virtual bool SetCanMoveLines(bool can);
    virtual void StartMovingLines() {}
    virtual void EndMovingLines() {}
    virtual void MoveLine(short from, short to);
    virtual bool CanDragLines() { return fCanDragLines; }
    virtual bool SetCanDragLines(bool can) { return fCanDragLines = can; }
    virtual bool CanDropLines() { return fCanDropLines; }
    virtual bool SetCanDropLines(bool can) { return fCanDropLines = can; }
    virtual void LineChanged(short line) = 0;
    virtual void LinesChanged() = 0;

    bool IsLoading() const { return fLoading; }

private:
    bool fLoading = false;
    bool fCanMoveLines = false;
    bool fCanDragLines = false;
    bool fCanDropLines = false;
    CPBroadcastArray* fArray = nullptr;
    CPResourceSet* fResourceSet = nullptr;
};
