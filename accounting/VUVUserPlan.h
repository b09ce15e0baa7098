// The group's chart of accounts: one table whose rows are the group's third parties
// by kind, its VAT rates, its categories by kind and one row for the bank accounts,
// and whose columns are the group and every account ticked for the chart. A cell
// shows the accounting number the record of that row carries in that document (the
// numbers live in the records, matched by name between the group and the accounts).
// From here the numbers are edited, copied to every document, cleared, the records
// renamed or deleted, the clients, suppliers and employees numbered automatically,
// and the chart exchanged with an accounting program.
#pragma once

#include "mainwindow/VUVUserGridModule.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/Categorie.h"
#include "records/RecordConventions.h"
#include "records/VUVUserBackupPrefs.h"
#include "ui/CPTableHeader.h"

#include <string>
#include <unordered_map>
#include <vector>

class CPResourceSet;
class VUVCompte;
class VUVTableView;
class VUVUserPlan;

enum : uint32_t {
    kVUVPlanShowCommand = 2109,
    kVUVPlanClearCommand = 15,
    kVUVPlanCopyCommand = 4000,
    kVUVPlanCopyColumnCommand = 4001,
    kVUVPlanCopyCreateCommand = 4002,
    kVUVPlanCopyColumnCreateCommand = 4003,
    kVUVPlanImportCommand = 4004,
    kVUVPlanExportCommand = 4005,
    kVUVPlanRenameCommand = 4006,
    kVUVPlanDeleteCommand = 4007,
    kVUVPlanNumberCommand = 4008,
};

enum : short {
    kVUVPlanModuleID = 1018,
    kVUVPlanMenuID = 9180,
    kVUVPlanTitleIndex = 120, // of list 360
    kVUVPlanStrings = 625,    // messages and cell texts
    kVUVPlanSectionStrings = 632,
};

// The kinds of rows, in display order.
enum TypeOfPlanItem : uint8_t {
    kPlanAutre = 0,
    kPlanBanques = 1,
    kPlanClients = 2,
    kPlanFournisseurs = 3,
    kPlanSalaries = 4,
    kPlanTiers5 = 5,
    kPlanTiers4 = 6,
    kPlanTVA = 7,
    kPlanDepenses = 8,
    kPlanRecettes = 9,
    kPlanEpargne = 10,
};

// One row, built from the group's records, never stored.
struct VUVPlanItem {
    TypeOfPlanItem type = kPlanAutre;
    bool header = false;
    Str255 name = {};
    CPComptaNoCompte noCompte = {};
    short id = 0; // the group record's; 0 for section titles
    uint8_t categorieType = 0;
    uint8_t tiersType = 0;
    bool dontExportTiers = false;
    bool dontExportAchatVente = false;
    TauxTVA taux;

    bool IsTiers() const { return type >= kPlanClients && type <= kPlanTiers4; }
    bool IsTVA() const { return type == kPlanTVA; }
    bool IsCategorie() const { return type == kPlanAutre || type >= kPlanDepenses; }
    // An ordinary row with a record behind it.
    bool HasRecord() const { return !header && id != 0; }
};

// The row kind of a third party's and a category's kind.
TypeOfPlanItem VUVPlanTypeOfTiers(uint8_t kind);
TypeOfPlanItem VUVPlanTypeOfCategorie(uint8_t kind);

// What a cell shows.
struct VUVPlanNumber {
    CPComptaNoCompte number = {};
    bool dontExport = false; // the category is left out of exports: italic
    bool differs = false;    // the document's record is not the group's kind: red
};

class VUVUserPlanRows : public CPTableHeader {
public:
    VUVUserPlanRows(CPTable& table, VUVUserPlan& plan) : CPTableHeader(table, true), mPlan(plan) {}
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override;

private:
    VUVUserPlan& mPlan;
};

class VUVUserPlanColumns : public CPTableHeader {
public:
    VUVUserPlanColumns(CPTable& table, VUVUserPlan& plan) : CPTableHeader(table, false), mPlan(plan) {}
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override { return position == 2; }

private:
    VUVUserPlan& mPlan;
};

class VUVUserPlanTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class VUVUserPlanTable : public VUVUserModuleTable {
public:
    VUVUserPlanTable(VUVUserPreferences& group, VUVUserPlan& plan);

    void GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                       unsigned char* style, CPHJustif* justif) override;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVUserPlan& mPlan;
};

class VUVUserPlan : public VUVUserGridModule_T<VUVUserPlan, VUVUserPlanPrefs, VUVUserPlanTable,
                                               VUVUserPlanTopLeft, VUVUserPlanColumns, VUVUserPlanRows> {
public:
    VUVUserPlan(VUVUserPreferences& group, bool registered);
    ~VUVUserPlan() override;

    // The frame, the rows, the sets listened to; given no window, the module makes its
    // own with the table filling it.
    void IUserPlan(CPWindow* window);

    VUVUserPlanTable& GetPlanTable() { return mTable; }

    // ---- rows
    void Reset() override;
    void Preload() override;
    // Rebuilt from the records and the table told.
    void Rebuild();
    short GetNbOfPlanItems() const { return short(mItems.size()); }
    // Item n from 1; false out of range.
    bool GetPlanItem(short n, VUVPlanItem* item) const;
    const std::vector<VUVPlanItem>& GetItems() const { return mItems; }

    // ---- documents: 0 the group, k the k-th account of the chart
    short GetNbOfDocuments();
    // The account of document k when it is open; null for the group or a closed account.
    VUVCompte* GetCompte(short document);
    // The set of the item's records in the document; null when there is none.
    CPResourceSet* GetResourceSet(const VUVPlanItem& item, short document);
    bool GetNoCompte(const VUVPlanItem& item, short document, VUVPlanNumber* number);
    // The number into every document holding the record (create: adding it where missing).
    void CopyNoCompte(const VUVPlanItem& item, const unsigned char* number, bool create);
    // Empties the document's number; false when it has no such record.
    bool ClearNoCompte(const VUVPlanItem& item, short document);
    // Removes the document's record unless it is used (then an alert); false when kept.
    bool DeleteItem(const VUVPlanItem& item, short document);

    // ---- commands (each works on the front view's selection)
    void DoCmdClear();
    void DoCmdCopyNoCompte(bool create);
    void DoCmdCopyAllNoComptes(bool create);
    void DoCmdRename();
    void DoCmdDelete();
    void DoCmdNumerotationAuto();
    void DoCmdExportPlan();
    void DoCmdImportPlan();
    // A double click on a cell (row item, document).
    void EditCell(short row, short document);

    // The first selected line, document column or cell, as item and document (0 when
    // none of that kind is selected); a swapped view's rows are documents.
    short GetSelectedLineIndex();
    short GetSelectedCompteIndex();
    bool GetSelectedCell(short* row, short* document);

    void CompteOpened(VUVUserCompteServices& compte) override;
    void CompteClosed(VUVUserCompteServices& compte) override;
    uint32_t GetModuleType() override { return CPFourCC("ePla"); }
    short GetModuleMenuID() override { return kVUVPlanMenuID; }
    void SetTableView(CPTableView* view) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    void Follow(CPBroadcaster* set);
    void FollowCompte(VUVCompte& compte);
    void UnfollowCompte(VUVCompte& compte);
    // Record broadcasts are ignored while the module itself changes many records; the
    // rows are rebuilt once at the end.
    struct Batch {
        explicit Batch(VUVUserPlan& plan) : mPlan(plan) { ++plan.mBatch; }
        ~Batch() {
            if (--mPlan.mBatch == 0) mPlan.Rebuild();
        }
        VUVUserPlan& mPlan;
    };
    enum class Selected { kNone, kLine, kColumn, kCell };
    Selected SelectionKind(short* row, short* column);
    // act(item, document) over the selection, in one batch: a line in every document
    // from the last, a column for each item with a record, or a cell; act false ends the
    // walk. A line or cell without a record beeps.
    template <class Act> void ForEachSelected(Act act);

    // The id of a record of the item's kind in a document, by name; the names of each
    // set are read once after each rebuild (cells are read far more often than rows).
    bool FindRecord(const VUVPlanItem& item, short document, CPResourceSet* set, short* id);
    // The account at a place of the group's list when it is open and not closing.
    VUVCompte* OpenCompteAt(short position);

    std::vector<VUVPlanItem> mItems;
    std::unordered_map<const CPResourceSet*, std::unordered_map<std::string, short>> mNames;
    // The open account of each document, asked of the group once after each rebuild.
    std::vector<VUVCompte*> mComptes;
    bool mComptesKnown = false;
    VUVTableView* mOwnView = nullptr;
    std::vector<CPBroadcaster*> mFollowed;
    int mBatch = 0;
};

// The group's third parties of the three numbered kinds (clients 411, suppliers 401,
// employees 421) that have no number receive the next free one after the prefix and
// length their numbered ones use.
void VUVPlanNumerotationAuto(CPResourceSet& tiers);

// Shows the group's chart, brought forward or made in a window of its own.
VUVModule* VUVShowUserPlan(VUVUserPreferences& group);
// Puts the chart's show command in place.
void VUVInstallUserPlan();
