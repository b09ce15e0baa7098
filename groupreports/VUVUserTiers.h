// The group's third parties by month: how much the operation lines of the accounts
// ticked for the balances put on each third party of one kind (the clients, the
// suppliers, the employees, the other third parties), month by month, in the group's
// currency or another, with or without VAT. The allocations' month table over the
// group's third parties: a third party spelt otherwise in an account is the group's one
// of that name; a cell opens the lines that make it.
#pragma once

#include "groupreports/VUVUserAffectations.h"

#include <memory>

class VUVUserTiersKindSet;

enum : short {
    kVUVUserTiersModuleID = 1022,
    // The group's parameters pane of its third parties.
    kVUVUserTiersPrefsPane = 16,
    // The titles of the tables' own windows, by kind (clients first).
    kVUVUserClientsTitleIndex = 27,
};

// The rows' records, made before the table that reads them.
class VUVUserTiersRows {
protected:
    VUVUserTiersRows(VUVUserPreferences& group, TypeOfTiers kind);
    ~VUVUserTiersRows();
    CPResourceSet* RowsSet() const;

    std::unique_ptr<VUVUserTiersKindSet> mKindSet;
};

// The third parties of one kind by month. Its records open the group's parameters on
// their pane, unless a display shows their list (DoCmdTiers).
class VUVUserTiers : private VUVUserTiersRows, public VUVUserAffectations {
public:
    // registered: the group's table of that kind (its settings written back at the end).
    VUVUserTiers(VUVUserPreferences& group, bool registered, TypeOfTiers kind);

    void IUserTiers(CPWindow* window) { IUserAffectations(window); }
    TypeOfTiers GetTiersKind() const { return mTiersKind; }
    uint32_t GetModuleType() override { return CPFourCC("eTie"); }
    virtual void DoCmdTiers() { VUVUserAffectations::DoCmdRecords(); }
    void DoCmdRecords() override { DoCmdTiers(); }
    // The allocations' own command is not one of its commands.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;

private:
    TypeOfTiers mTiersKind;
};

// A tiers table of one kind of the group.
class VUVUserSubTiers : public VUVUserTiers {
public:
    using VUVUserTiers::VUVUserTiers;
};

class VUVUserClients : public VUVUserSubTiers {
public:
    VUVUserClients(VUVUserPreferences& group, bool registered);
};

class VUVUserFournisseurs : public VUVUserSubTiers {
public:
    VUVUserFournisseurs(VUVUserPreferences& group, bool registered);
};

class VUVUserEmployes : public VUVUserSubTiers {
public:
    VUVUserEmployes(VUVUserPreferences& group, bool registered);
};

class VUVUserAutresTiers : public VUVUserSubTiers {
public:
    VUVUserAutresTiers(VUVUserPreferences& group, bool registered);
};

// What sets the table of a kind of third party apart (clients 1, suppliers 2, employees
// 3, others 4); null for another kind.
const VUVUserSharedReportKind* VUVUserTiersReportKind(TypeOfTiers kind);
