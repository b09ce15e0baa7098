// The bank statements of one account: a row per statement, derived from the
// reconciled operations by their statement number (see VUVRelevesModel), with its
// first and last reconciliation dates, its balances, debits, credits and movement,
// and a column per payment mode kept on separate statements.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVRelevesModel.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVTableView.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <memory>

class VUVCompteReleves;

// The columns of the statements (fixed ones first, then one per separate mode).
enum : short {
    kVUVReleveDebut = 1, kVUVReleveFin, kVUVReleveSoldeDebut, kVUVReleveSoldeFin, kVUVReleveDebits,
    kVUVReleveCredits, kVUVReleveMouvement, kVUVRelevePDF, kVUVReleveFixedColumns = kVUVRelevePDF
};

class VUVCompteRelevesRows : public CPTableHeader {
public:
    VUVCompteRelevesRows(VUVCompteReleves& module, CPTable& table) : CPTableHeader(table, true), mModule(module) {}
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVCompteReleves& mModule;
};

class VUVCompteRelevesColumns : public CPTableHeader {
public:
    VUVCompteRelevesColumns(VUVCompteReleves& module, CPTable& table)
        : CPTableHeader(table, false), mModule(module) {}
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override { return position == 3 || position == 5 || position == 7 || position == 9; }

private:
    VUVCompteReleves& mModule;
};

class VUVCompteRelevesTable : public CPTable, public CPListener {
public:
    VUVCompteRelevesTable(VUVCompte& compte, VUVCompteReleves& module);

    void GetNumContext(short* decimals, bool* thousands) override;
    using CPTable::GetNumContext;
    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                           CPHJustif* justif) override;
    double GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                      CPHJustif* justif) override;
    void GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                       unsigned char* style, CPHJustif* justif) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The statements or the modes changed: headers and cells read again.
    void Refresh();

    VUVCompteRelevesRows& GetRows() { return mRows; }
    VUVCompteRelevesColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

private:
    VUVCompte& mCompte;
    VUVCompteReleves& mModule;
    VUVTableBuffer mBuffer;
    VUVCompteRelevesRows mRows;
    VUVCompteRelevesColumns mColumns;
    CPTableTopLeft mTopLeft{*this};
    VUVReleveItem mReleve;
    short mRow = 0;
};

class VUVCompteReleves : public VUVCompteModule {
public:
    // registered: the account's statements (settings written back at the end).
    VUVCompteReleves(VUVCompte& compte, bool registered);
    ~VUVCompteReleves() override;

    // The module, then its window (its own without one) with the table over it.
    virtual void ICompteReleves(CPWindow* window);
    size_t GetNbOfReleves() { return mModel.GetCount(); }
    // n from 1; false outside.
    bool GetReleveItem(size_t n, VUVReleveItem& out) { return mModel.GetReleve(n, out); }
    size_t GetNbOfRelevesSepares() const { return mModel.GetSeparateModes().size(); }
    short GetRelevesSeparesID(size_t n) const;
    void GetRelevesSeparesName(size_t n, unsigned char* name);
    // False when the statement has no operation of that mode.
    bool GetReleveSepareItem(size_t releve, size_t mode, double& out) { return mModel.GetSepare(releve, mode, out); }
    // The statement's name: its number, or the empty account's row.
    void GetReleveName(const VUVReleveItem& item, unsigned char* name);
    void SetTableView(CPTableView* view) { mTableView = view; }
    CPTableView* GetFrontTableView() const { return mTableView; }
    VUVCompteRelevesTable& GetTable() { return mTable; }

    void Preload() override;
    void Reset() override;
    void AddOperation(int32_t id, Operation& op) override;
    void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) override;
    void DeleteOperation(int32_t id, Operation& op) override;
    void SetDeviseCode(uint32_t code) override;
    uint32_t GetDeviseCode() override { return mDevise; }
    uint32_t GetModuleType() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    void ReadSeparateModes();
    void ReadReport();

    bool mRegistered;
    uint32_t mDevise = 0;
    VUVRelevesModel mModel;
    VUVCompteRelevesTable mTable;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<VUVTableView::DisplayInfosSet> mDisplayInfos;
    std::unique_ptr<VUVTableView> mOwnView;
};

// Opens the account's statements in their own window, or brings them to front.
void VUVShowCompteReleves(VUVCompte& compte);
