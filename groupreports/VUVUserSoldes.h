// The balances of every account of the group: one row per account of the accounts
// list with its carried-forward amounts, its movements, its securities gains, their
// total and its reconciled, committed and forecast balances, in one currency, then a
// total row. Open accounts are read live; closed ones from the figures the accounts
// list keeps for them (none for an account with a password). One line per account,
// or one sub-line per status.
#pragma once

#include "mainwindow/VUVUserGridModule.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"

#include <set>

class VUVTableView;
class VUVUserSoldes;
class VUVUserCompteServices;

enum : uint32_t {
    kVUVSoldesShowCommand = 2010,
    kVUVSoldesByStatusCommand = 5000,
};

enum : short {
    kVUVSoldesModuleID = 1003,
    kVUVSoldesTitleIndex = 17,
    kVUVSoldesColumns = 7,
    kVUVSoldesMenuID = 9010,
};

// The accounts of the list, in its order, each in bold while it is open; then a total.
class VUVUserSoldesRows : public CPResourceTableHeader {
public:
    VUVUserSoldesRows(CPTable& table, VUVUserPreferences& group);
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPResourceTableHeader::GetHeaderName;
    bool HasTotalHeader() override { return true; }

private:
    VUVUserPreferences& mGroup;
};

// Carried forward, movements, gains, total | reconciled, committed, forecast balance.
class VUVUserSoldesColumns : public CPTableHeader {
public:
    explicit VUVUserSoldesColumns(CPTable& table) : CPTableHeader(table, false) {}
    short GetNbOfDataHeaders() override { return kVUVSoldesColumns; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override { return position == 5; }
};

class VUVUserSoldesTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// One account's figures, each a status triple in the account's currency.
struct VUVSoldesRowValues {
    MontantSet reports, sums, plusValues, totaux, soldes;
    uint32_t devise = 0;
    VUVUserCompteServices* compte = nullptr; // open and not closing
};

class VUVUserSoldesTable : public VUVUserModuleTable {
public:
    VUVUserSoldesTable(VUVUserPreferences& group, VUVUserSoldes& module);

    // The figures of the account at that list position: live while it is open, else
    // the list's cached ones, none for a password-protected or uncounted account.
    VUVSoldesRowValues RowValues(short row);
    // A cell before conversion is the triple of its column; then the display's rules.
    double CellValue(const VUVSoldesRowValues& values, short column, short line);

    void BeforeEvaluatingData() override { mCachedRow = 0; }
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override;
    double GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif) override;
    unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour) override;
    unsigned char GetLineSymbol(short line, RGBColor* colour) override;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    void CellColour(short column, short line, double value, RGBColor* colour);

private:
    VUVUserSoldes& mSoldes;
    short mCachedRow = 0;
    VUVSoldesRowValues mCached;
};

class VUVUserSoldes
    : public VUVUserGridModule_T<VUVUserSoldes, VUVUserSoldesPrefs, VUVUserSoldesTable, VUVUserSoldesTopLeft,
                                 VUVUserSoldesColumns, VUVUserSoldesRows> {
public:
    VUVUserSoldes(VUVUserPreferences& group, bool registered);
    ~VUVUserSoldes() override;

    // The frame's initialisation, the open counted accounts listened to, then the
    // record's display. A module given no window makes its own with the table filling it.
    void ISoldeGlobal(CPWindow* window);

    VUVUserSoldesTable& GetSoldesTable() { return mTable; }
    const VUVUserSoldesPrefs& GetPrefs() const { return mPrefs; }

    // true: three sub-lines per account, one per status.
    void SetShowStatus(bool byStatus);
    using VUVUserTableModule::SetShowStatus;
    bool GetShowStatus() const { return mPrefs.display == 2; }

    void SetTableView(CPTableView* view) override;
    void CompteOpened(VUVUserCompteServices& compte) override;
    void CompteClosed(VUVUserCompteServices& compte) override;
    uint32_t GetModuleType() override { return CPFourCC("eSol"); }
    short GetModuleMenuID() override { return kVUVSoldesMenuID; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    void Follow(VUVUserCompteServices& compte);
    void Unfollow(VUVUserCompteServices& compte);

    std::set<CPBroadcaster*> mFollowed;
};

// Shows the group's balances, brought forward or made in a window of its own.
VUVModule* VUVShowUserSoldes(VUVUserPreferences& group);
