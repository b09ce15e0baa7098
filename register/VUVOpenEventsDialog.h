// What has fallen due when an account opens, shown one row per event: the user
// carries each out now, postpones it to a later opening or skips it for good. The
// dialog works on the caller's array, which the account applies after OK.
#pragma once

#include "account/VUVOpenEvent.h"
#include "core/CPArray.h"
#include "ui/CPDialogListItem.h"

#include <memory>
#include <string>

class VUVCompte;

enum : short {
    kVUVOpenEventsDialogId = 1034,
    kOpenEventsList = 3,
    kOpenEventsPostpone = 4,
    kOpenEventsSkip = 5,
    kOpenEventsCarryOut = 6,
};

class VUVOpenEventsListItem : public CPDialogListItem {
public:
    VUVOpenEventsListItem(CPDialog* dialog, short item, CPArray_T<VUVOpenEvent>& events, bool takeFocus);

    void DrawLine(short row, Rect* r, bool selected) override;
    // A table whose value is the selected row read as a sentence.
    void Describe(PlatformAccessibleInfo& info) override;

    // A row's texts (Mac Roman): its description and what will be done with it.
    std::string Description(short row);
    std::string Choice(short row);

private:
    CPArray_T<VUVOpenEvent>& mEvents;
};

class VUVOpenEventsDialog : public CPDialog {
public:
    VUVOpenEventsDialog(VUVCompte* compte, CPArray_T<VUVOpenEvent>& events);
    ~VUVOpenEventsDialog() override;

    // true when closed with OK.
    bool Edit();
    // The buttons act only while rows are selected.
    void UpdateButtons();
    // Postpone, skip or carry out each selected row, keeping a series in step.
    void Postpone();
    void Skip();
    void CarryOut();

    VUVOpenEventsListItem& List() { return *mList; }

private:
    VUVOpenEvent Get(uint32_t n);
    void Set(uint32_t n, const VUVOpenEvent& event);
    bool SameSource(const VUVOpenEvent& a, const VUVOpenEvent& b) const {
        return a.kind == b.kind && a.sourceID == b.sourceID;
    }
    // Earlier occurrences of the series of row n that are not skipped are carried out.
    void ScanBack(uint32_t n);
    void Decide(bool skip);
    template <class Each> void EachSelected(Each each);

    CPArray_T<VUVOpenEvent>& mEvents;
    std::unique_ptr<VUVOpenEventsListItem> mList;
    Point mOwnPlace{-1, -1};
};

// The events dialog of the account; true when closed with OK (the choices then are
// in the array's skip and postpone flags).
bool VUVCompteEventsDialog(VUVCompte* compte, CPArray_T<VUVOpenEvent>& events);
