// The bank statements of one account: a row per statement, derived from the
// reconciled operations by their statement number (see VUVRelevesModel), with its
// first and last reconciliation dates, its balances, debits, credits and movement,
// and a column per payment mode kept on separate statements. A statement can be
// renumbered (undoably) and have a PDF document filed beside the account file.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVRelevesModel.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVTableView.h"
#include "account/VUVCompteActions.h"
#include "platform/Files.h"
#include "records/VUVCompteListPrefs.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <memory>
#include <string>

class CPControl;
class CPPopUpButton;
class CPPullDownButton;
class VUVCompteReleves;
class VUVDevisesPopUpButton;

enum : uint32_t {
    kVUVRelevesShowCommand = 1103,
    kVUVRelevesRenameCommand = 3801,
    kVUVRelevesModesCommand = 3802,
    kVUVRelevesDocumentPopUpCommand = 3803,
    kVUVRelevesSetDocumentCommand = 3804,
    kVUVRelevesShowDocumentCommand = 3805,
    kVUVRelevesOpenDocumentCommand = 3806,
    kVUVRelevesRemoveDocumentCommand = 3807,
    kVUVRelevesShowFolderCommand = 3808,
    kVUVRelevesDeviseCommand = 9200,
};

enum : short {
    kVUVCompteRelevesMenuID = 9077,
    // The document pop-up's actions.
    kVUVReleveDocumentSet = 1, kVUVReleveDocumentShow, kVUVReleveDocumentOpen, kVUVReleveDocumentRemove,
};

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
    // The operations behind a figure: the balances' reconciled operations up to the
    // day before the first date (opening) or the last date (closing), the statement's
    // debits, credits, all, or one separate mode's; the PDF column opens the document.
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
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
    void SetTableView(CPTableView* view);
    CPTableView* GetFrontTableView() const { return mTableView; }
    VUVCompteRelevesTable& GetTable() { return mTable; }

    // The statement of the first selected row or cell (column when the view turned
    // the table); false when none is, or for the empty account's row.
    bool GetSelectedReleve(VUVReleveItem& item);
    // Asks the selected statement's new number (at most 5 characters) and renumbers its
    // operations through an undoable action.
    void DoCmdSetReleveName();

    // ---- documents: "<number>.pdf" in the account's statements folder. Every one
    // answers false when the file system refused, after telling the user why.
    // Files a copy of the file; a document already filed under the number stays.
    virtual bool SetDocument(const VUVReleveItem& item, const FSSpec& file);
    // False when there is none (a missing folder is not made).
    virtual bool GetDocument(const VUVReleveItem& item, FSSpec* file);
    bool HasDocument(const VUVReleveItem& item);
    virtual bool OpenDocument(const VUVReleveItem& item);
    virtual bool ShowDocument(const VUVReleveItem& item);
    // The document takes the new number; never over another statement's document.
    virtual bool RenameDocument(const VUVReleveItem& item, const std::string& number);
    virtual bool RemoveDocument(const VUVReleveItem& item);
    // The pop-up's action (1 file, 2 reveal, 3 open, 4 delete), the pop-up set back to
    // no choice; 0 without one.
    short GetDocumentPopUpAction();
    CPPullDownButton* GetDocumentPopUp() const { return mDocumentPopUp.get(); }
    // The controls the module reads and sets: the currency pop-up and the documents'
    // pull-down; those of its own window, null without one.
    virtual CPControl* GetDeviseMenuControl();
    virtual CPControl* GetDocumentPopUpMenuControl();
    // The display currency as the currency pop-up shows it.
    uint32_t GetMenuDevise();
    void SetMenuDevise(uint32_t code);
    VUVDevisesPopUpButton* GetDevisePopUp() const { return mDevisePopUp.get(); }
    virtual void SelectionChanged() {}
    void DoUserShowDocumentsFolder();
    void DoUserDocumentAction();
    void DoUserSetDocument();
    void DoUserShowDocument();
    void DoUserOpenDocument();
    void DoUserRemoveDocument();
    // The account's settings on its payment modes.
    virtual void DoCmdShowModes();

    void Preload() override;
    void Reset() override;
    void AddOperation(int32_t id, Operation& op) override;
    void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) override;
    void DeleteOperation(int32_t id, Operation& op) override;
    void SetDeviseCode(uint32_t code) override;
    uint32_t GetDeviseCode() override { return mPrefs.devise; }
    uint32_t GetModuleType() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // The statements' menu in the bar while their own window is in front.
    void InstallMenus() override;
    void CleanUpMenus() override;
    // The front table between the default header (the account's name) and footer.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;

private:
    void NameDevisePopUp();
    void ReadSeparateModes();
    void ReadReport();
    void DocumentsChanged();

    bool mRegistered;
    VUVCompteRelevesPrefs mPrefs;
    VUVRelevesModel mModel;
    VUVCompteRelevesTable mTable;
    CPTableView* mTableView = nullptr;
    std::unique_ptr<VUVTableView::DisplayInfosSet> mDisplayInfos;
    std::unique_ptr<VUVTableView> mOwnView;
    std::unique_ptr<VUVDevisesPopUpButton> mDevisePopUp;
    std::unique_ptr<CPPullDownButton> mDocumentPopUp;
    int32_t mEditMenu = 0, mRelevesMenu = 0;
};

// A statement renumbered: every reconciled operation of the statement's number within
// its dates takes the new number, and its document follows when this action moved it.
class VUVCompteRelevesSetAction : public VUVCompteAction {
public:
    VUVCompteRelevesSetAction(VUVCompteReleves& module, const VUVReleveItem& item, const std::string& number);
    bool DoAction() override;
    bool UndoAction() override;
    bool RedoAction() override;

private:
    void Renumber();
    // The document this action renamed takes the other number back; the numbers swap.
    void MoveDocument();

    VUVCompteReleves& mModule;
    VUVReleveItem mReleve;
    std::string mNumber;
    // The document was renamed by this action: undo and redo carry it along, and never
    // another statement's document found under a number.
    bool mMovedDocument = false;
};

// Opens the account's statements in their own window, or brings them to front.
void VUVShowCompteReleves(VUVCompte& compte);
