// The operations register of an account, as the documents see it: the account's
// module that holds the register's lines (one item per operation, split, remainder
// or group header), their totals, VAT totals and count, and that imports
// bank-exchange files into the account. It sorts its lines by two keys, opens
// operations into their split lines, groups lines under titled headers that
// collapse and expand, and follows every change of the account without reloading.
//
// Lines are numbered from 1 with 32-bit indexes: a register passes 32,767 lines
// long before it passes the account's number of operations (split lines and group
// headers count too). The stored 10-byte items are unchanged.
#pragma once

#include "account/VUVCompteListServices.h"
#include "core/CPBroadcastArray.h"
#include "mainwindow/VUVCompteModule.h"
#include "platform/Files.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/VUVCompteListGroupPref.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVSelectionMask.h"
#include "register/VUVCompteListLines.h"
#include "register/VUVCompteListPrint.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include <string>

struct CPMailServer;
struct UserTiers;
struct VUVSendMailDestinataire;
struct VUVSendMailEnclosure;

constexpr uint32_t kVUVCompteListMessage = CPFourCC("LIST");
constexpr uint32_t kVUVCompteListClassementChanged = 1; // VUVCompteListPrefs*
constexpr uint32_t kVUVCompteListSoldesChanged = 2;     // VUVCompteListPrefs*
constexpr uint32_t kVUVCompteListDisplayChanged = 3;    // VUVCompteListPrefs*: colours, font, size
constexpr uint32_t kVUVCompteListTotauxChanged = 4;     // VUVCompteListPrefs*
constexpr uint32_t kVUVCompteListPrintChanged = 5;      // VUVCompteListPrefs*
constexpr uint32_t kVUVCompteListSelectionChanged = 7;  // no data
constexpr uint32_t kVUVCompteListPointageChanged = 8;   // VUVCompteListPrefs*
constexpr uint32_t kVUVCompteListTvaTotauxChanged = 9;  // TvaMontant*
constexpr short kVUVCompteListModuleID = 1000;
enum : ListDataType {
    kVUVListOperationItem = 1,
    kVUVListSousOperationItem = 2,
    kVUVListRemainderItem = 3,
    kVUVListGroupItem = 4,
};

struct ApplyRecord;
class CPControl;
class CPFormattedStream;
class CPImExStructure;
class VUVCompteDataAction;
class CPHandleStream;
class CPMenu;
class CPPane;
class CPWindow;
class VUVCompteList;
class VUVCompteListBottomView;
class VUVCompteListDisplayView;
class VUVCompteListHeader;
class VUVCompteListHeaderView;
class VUVCompteListSoldesView;
class VUVCompteListTopView;
class VUVCompteListTotauxView;
class VUVCompteListView;

// Click modes: what the placard totals while the user clicks lines.
enum : ListClickMode {
    kListClickEdition = 0,
    kListClickPointage = 1,
    kListClickSelection = 2,
    kListClickCount = 3,
    kListClickReglement = 4,
};
// 'LIST' code of the click modes (the others are above).
constexpr uint32_t kVUVCompteListClickModeChanged = 6; // ListClickMode*

// The register's copies of its account's operations: in one block, found by number
// through a table indexed by number (a map for numbers too large for one), so that
// sorting and grouping 100,000 lines read no record from the account.
class VUVCompteListRecords {
public:
    // What the register reads of every line is kept beside each copy in small blocks
    // of its own, read for 100,000 lines without going through 25 MB of copies: the
    // dates groups are cut by, one block each, and what the totals add up.
    enum class DateKind : uint8_t { kDate, kValueDate, kCreation, kModification, kCount };
    struct Summary {
        OpRefnum number = 0;
        OpStatus status = 0;
        Montant montant = 0, montantTva = 0;
    };
    static CPDate DateOf(const Operation& op, DateKind kind);

    void Clear();
    void Reserve(size_t count);
    // null when none; valid until the next Put.
    const Operation* Find(OpRefnum number) const;
    // The operation's date of that kind; false when there is no copy.
    bool FindDate(OpRefnum number, DateKind kind, CPDate* date) const;
    const Operation* Put(OpRefnum number, const Operation& op);
    void Erase(OpRefnum number);
    size_t Size() const { return mSlots.size() - mFree.size(); }
    template <class F> void ForEach(F f) const {
        for (size_t i = 0; i < mSlots.size(); ++i)
            if (mLive[i]) f(mSlots[i]);
    }
    // The same order as ForEach.
    template <class F> void ForEachSummary(F f) const {
        for (size_t i = 0; i < mSummaries.size(); ++i)
            if (mLive[i]) f(mSummaries[i]);
    }

private:
    static constexpr OpRefnum kDenseLimit = 1u << 22;
    bool SlotOf(OpRefnum number, uint32_t* slot) const;
    void SetSummary(uint32_t slot, const Operation& op);

    std::vector<Operation> mSlots;
    std::vector<Summary> mSummaries; // by slot, as the blocks below
    std::vector<CPDate> mDates[size_t(DateKind::kCount)];
    std::vector<uint8_t> mLive;
    std::vector<uint32_t> mFree;
    std::vector<uint32_t> mSlotOf; // by number: the slot + 1, 0 for none
    std::unordered_map<OpRefnum, uint32_t> mLarge;
};

// The order of the lines: the register that reads the operations, and its two keys.
struct OperationCompareData {
    VUVCompteList* list;
    Classement classement1;
    bool ascendant1;
    Classement classement2;
    bool ascendant2;
};

class VUVCompteList : public VUVCompteModule, public VUVCompteListServices {
public:
    // Becomes the account's register when it has none; reads the register settings
    // and the remembered group states from the account.
    explicit VUVCompteList(VUVCompte& compte);
    // Hands the settings and the group states back to the account.
    ~VUVCompteList() override;

    // ---- settings
    VUVCompteListPrefs* GetPrefs() { return &mPrefs; }
    // Copied in and handed to the account at once; nothing is broadcast.
    void SetPrefs(const VUVCompteListPrefs& prefs);
    const CPEncodableArray_T<VUVCompteListGroupPref>& GetGroupPrefs() const { return mGroupPrefs; }
    // The settings and the group states handed to the account, as closing does.
    void SavePrefs();

    // ---- loading and sorting
    // Every live operation of the account as a closed line at its sorted place, group
    // headers when they are shown, the totals, VAT totals and count, then 'CMOD' 2.
    void Preload() override;
    // The lines, the hidden lines and the kept records emptied, then the module's count and totals.
    void Reset() override;
    // Answers whether every operation of the account is shown, and keeps the count.
    void SetOperationsNbr(uint32_t count) override;
    bool IsShowAll() const { return mShowAll; }
    void ShowAll();

    // The order of two lines (context: OperationCompareData): by the two keys, then
    // by date, then by operation number; a header above its group's first operation,
    // the split lines of an operation below it in split order, then its remainder.
    static int32_t sCompareItems(const void* key, const void* item, uint32_t index, void* data);
    // Stores the keys, sorts the lines again (headers taken out and put back) and
    // broadcasts 'LIST' 1.
    void SetClassement(Classement classement1, bool ascendant1, Classement classement2, bool ascendant2);
    void GetClassement(Classement* classement1, bool* ascendant1, Classement* classement2,
                       bool* ascendant2) const;

    // Opens (true) or closes (false) every operation line.
    void ExtendOperations(bool extend);
    // Closes the operation at or above the line, then opens it when asked; true when
    // split lines were added or the operation was open before.
    bool ExtendOperation(uint32_t line, bool extend);

    uint32_t GetNumLines() const { return mLines.GetNumItems(); }
    // false (item untouched) for a line out of range.
    bool GetListItem(uint32_t line, ListDataItem* item) const;
    void SetListItem(uint32_t line, const ListDataItem& item);
    // 0 for a line out of range.
    ListDataType GetListItemType(uint32_t line) const;
    // From the line (clamped to the last) upwards, the first operation line.
    bool FindOperation(uint32_t from, ListDataItem* item, uint32_t* line) const;
    // The line of the operation, or of the group header whose first operation it is.
    bool FindOperation(OpRefnum number, uint32_t* line = nullptr);
    bool FindGroup(OpRefnum number, uint32_t* line = nullptr);
    // The operations the register shows, top to bottom: the first operation line after
    // *line (after none for GetFirstOperation), with the account's record and record
    // number (not the number the line holds), as the account's own walk gives; *line
    // becomes its line. Split lines, remainders and headers are stepped over, and
    // collapsed groups hide theirs. false at the end.
    bool GetFirstOperation(Operation* op, int32_t* number, uint32_t* line);
    bool GetNextOperation(Operation* op, int32_t* number, uint32_t* line);

    // The register's copy of an operation of its lines (the account's record when
    // the register holds none). false when the account has no such operation.
    bool GetLineOperation(OpRefnum number, Operation* op);
    // The same without a copy; null when none. Valid until the next change.
    const Operation* PeekLineOperation(OpRefnum number) { return FindRecord(number); }
    // The split of a split line (the line holds the split's number within its
    // operation), with its record number; false for another line or a split gone.
    bool GetLineSousOperation(const ListDataItem& item, SousOperation* sousOp, int32_t* id);

    // ---- groups
    // Answers the previous state; puts the headers in or takes them out.
    bool ShowGroups(bool show);
    bool GroupsShown() const { return mPrefs.displayGroups != 0; }
    void DoUserSwitchGroups() { ShowGroups(!GroupsShown()); }
    void InsertGroups();
    void RemoveGroups();
    // Headers restored with the lines: their states are remembered and collapsed
    // groups collapse again.
    void RestoreGroups();
    // The line is a group header's; with remember, the new state is kept in the
    // header and in the group states.
    void CollapseGroup(uint32_t line, bool remember);
    void ExpandGroup(uint32_t line, bool remember);
    void ExpandGroupsBeforeSave();
    const CPArray_T<ListDataItem>& GetHiddenLines() const { return mHiddenLines; }
    // The lines handed to the account's totals engine, groups expanded.
    void SaveListContent();
    // The lines the totals engine kept, laid out again on the account as it is now:
    // lines of operations that are gone dropped, operations added since (transfer
    // events applied at opening) put at their sorted place, opened operations opened
    // again and collapsed groups collapsed again. false when none were kept.
    bool RestoreListContent();
    // The title of a group header; empty for another line.
    unsigned char* GetGroupTitle(const ListDataItem& item, unsigned char* title);
    static unsigned char* GetDateGroupTitle(int16_t group, CPDate date, unsigned char* title);
    // Expenses (magnitude) and income of the operations of a group.
    void GetGroupTotaux(uint32_t line, double* depenses, double* recettes);

    // ---- following the account
    // The account's bulk changes start and end ('CPTE' 19 and 20).
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void AddOperation(int32_t id, Operation& op) override;
    void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) override;
    void DeleteOperation(int32_t id, Operation& op) override;
    void AddSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp) override;
    void ModifySousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& oldSousOp,
                             SousOperation& newSousOp) override;
    void DeleteSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp) override;
    // The operation's line goes as if it were deleted, and not every operation is shown.
    void Hide(OpRefnum number);
    // The same for an operation whose record number and record the caller has read.
    void Hide(OpRefnum number, int32_t id, Operation& op);
    // The operation gets its line back, opened when asked.
    void Show(OpRefnum number, bool extend);
    bool IsBulkLoading() const { return mBulkLoading; }

    void GetTvaTotaux(TvaMontant* totaux) const { *totaux = mTvaTotaux; }
    void SetTvaTotaux(const TvaMontant& totaux);
    CPBroadcastArray& GetLines() { return mLines; }

    // ---- imports, paste and drop (VUVCompteListImport.cpp)
    // Commands 14 (paste) and 500 (import); false for any other command.
    bool GetImportCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoImportCommand(uint32_t command);
    // The clipboard's text added as operations (one undo); false when nothing was.
    virtual bool DoUserPasteOperations();
    // A file chosen in the open-file dialog, then imported as below.
    bool DoUserImport();
    // A file imported into the register's account: XMD (the account's own import),
    // QIF, another account file or tab-separated text mapped in the column dialog.
    // With titresCours the securities take the prices of a QIF's investment lines.
    // false when nothing was imported (or, for XMD, nothing to undo).
    bool DoUserImport(const FSSpec& file, bool titresCours) override;
    // What the line view calls for a file, or text in the register's layout, dropped on it.
    virtual bool DoUserDropFile(const FSSpec& file);
    bool DoUserDropText(CPHandleStream& text);
    // Adds the operations of another account file (one undo); false when nothing was imported.
    bool ImportVUV3CompteFile(const FSSpec& file) override;

    // ---- the module and its panes
    // Second phase, once the display has made and stored its panes: with no window
    // the register opens one of its own, titled with the account's name, and makes
    // its line view, corner button and the panels its hooks give. Then the columns
    // are checked and the lines loaded.
    virtual void ICompteList(CPWindow* window);
    // The window asks to close: the account closes, which deletes the register.
    bool CloseAsked() override;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
    // The operation's line selected alone and shown; an operation hidden by a
    // selection asks first whether to show every operation. false without a line.
    bool ShowOperation(OpRefnum number, bool select) override;
    // The balances panel turns to that page; nothing without the panel.
    virtual void ShowPanel(short panel);
    // The balances or totals strip shown or hidden, the panes beside it moved and the
    // line view resized to fill the room; the setting follows. Nothing without the strip.
    virtual void DoUserSwitchSoldes();
    void DoUserSwitchTotaux();
    // The panels the register's own window places above and below its lines; the
    // base makes none.
    virtual CPPane* MakeTopView(CPWindow* window, CPPane* parent);
    virtual CPPane* MakeBottomView(CPWindow* window, CPPane* parent);
    // The totals strip of the register's own window, just above the bottom panel.
    virtual CPPane* MakeTotauxView(CPWindow* window, CPPane* parent, short bottom);

    short GetTextFont(bool = false) const { return mTextFont; }
    short GetTextSize(bool = false) const { return mTextSize; }
    // Each stores the value, gives it to the header and broadcasts 'LIST' 3; a new
    // size makes the lines size + 5 high.
    void SetTextFont(short font);
    void SetTextFont(const unsigned char* name);
    void SetTextSize(short size);
    void SetListDisplay(ColorMode mode);
    void SetSoldesDisplay(short mode);
    void SetTotauxDisplay(bool show, ListTotauxViewMode mode);
    void SetPrintParams(bool rupture1, bool rupture2, short font, short size, bool totaux);
    void SetPointageInfos(bool removeOp, bool keepDate, uint32_t date, const unsigned char* releve);
    void SetReglementInfos(bool keepDate, uint32_t date);
    void SetDeviseCode(uint32_t code) override;
    uint32_t GetDeviseCode() override { return mPrefs.devise; }
    // The currency pop-up's title and value; the currency at its value.
    void SetMenuDevise(uint32_t code);
    uint32_t GetMenuDevise();
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // ---- the register's own commands (VUVCompteListCommands.cpp)
    // Its Edit and Operations menus, in the bar while its window is in front.
    void InstallMenus() override;
    void CleanUpMenus() override;
    // Select all, the click modes, the groups switch and the transfer's counterpart;
    // false for other commands.
    bool GetOtherCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoOtherCommand(uint32_t command);
    // Backspace clears; Return and Enter edit, reconcile or settle by click mode and
    // with the command key add operations, splits or securities operations.
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void DoUserSelectAll();
    // The selected transfer's counterpart shown in the other account's register, that
    // account opened when it is not; an alert when there is none to show.
    bool DoUserShowVirement();
    // The operation of that number shown in the account's register, made when there is
    // none; a host may show it elsewhere.
    virtual bool DoUserShowVirement(VUVCompte& compte, int32_t number);
    // ---- editing commands (VUVCompteListEdit.cpp): each answers false for a command
    // not its own.
    bool GetEditCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoEditCommand(uint32_t command);
    // One operation line opens the operation dialog, one split line the split dialog;
    // several lines go to the apply dialog.
    virtual bool DoUserEdit();
    virtual bool DoUserDuplicate();
    bool DoUserDelete();
    bool DoUserAdjustTotal();
    bool DoUserFindOriginalMontant();
    bool DoUserChequeAnnule();
    virtual bool DoUserAddOperations(short predefinedId);
    virtual bool DoUserAddTitresOperations();
    bool DoUserAddSousOperations(short predefinedId);
    // Split lines dropped onto the operation numbered target.
    bool DoUserMoveSousOps(const CPArray_T<ListDataItem>& moved, OpRefnum target);
    void DoUserHandleEvents();
    // The account's scheduled operations due up to today, as its opening handles them
    // (checkSetting: only when the account generates them); what was undoable no
    // longer is.
    void DoUserHandleTodayEvents(bool checkSetting);
    bool DoUserAdjustOpPrevues();
    virtual bool DoUserAdjustDatesPointe();
    // ---- values applied to the selection (VUVCompteListApply.cpp)
    // The values that all the lines share, their flags on; false when no line is an
    // operation or a split line.
    bool GetApplyRecord(const CPArray_T<ListDataItem>& lines, ApplyRecord& record);
    // The record applied to the selected lines as one undoable action.
    void DoApplyRecordAction(ApplyRecord& record);

    VUVCompteListHeader* GetHeader() const { return mHeader.get(); }
    VUVCompteListView* GetListView() const { return mListView; }
    VUVCompteListHeaderView* GetHeaderView() const { return mHeaderView; }
    VUVCompteListDisplayView* GetDisplayView() const { return mDisplayView; }
    // The panes the register's own window made above and below its lines.
    CPPane* GetTopPane() const { return mTopPane; }
    CPPane* GetBottomPane() const { return mBottomPane; }
    // Each pane records itself at construction and clears its slot when destroyed.
    void SetListView(VUVCompteListView* view) { mListView = view; }
    void SetHeaderView(VUVCompteListHeaderView* view) { mHeaderView = view; }
    void SetDisplayView(VUVCompteListDisplayView* view) { mDisplayView = view; }

protected:
    // The line of an operation (the number of an operation line, else of the
    // operation a split or remainder line belongs to).
    static OpRefnum LineOperation(const ListDataItem& item);
    // A register that is not its account's closing (a display shown for a while) names no
    // balance in an alert when it goes.
    void SetWarnsOfBalances(bool warns) { mWarnsOfBalances = warns; }

    VUVCompteListLines mLines;
    TvaMontant mTvaTotaux;

private:
    friend class VUVStackShowGroups;
    using Items = std::vector<ListDataItem>;

    OperationCompareData CompareData();
    // Closing: a loan account whose reconciled balance is negative, or a closed-out
    // account whose balances are not all zero, is named in an alert.
    void WarnOfBalances();
    // The register's copy of an operation, read from the account when it has none;
    // null when the account has none either. Valid until the next change.
    const Operation* FindRecord(OpRefnum number);
    // One walk of the account: every live operation kept by number.
    void LoadRecords();
    // The operations sorted by the register's keys, as closed lines; order gets the
    // place in ops of each line's operation.
    Items SortedLines(const std::vector<const Operation*>& ops, std::vector<uint32_t>* order = nullptr);
    // The lines of the operations kept, in the order given (theirs), with those of the
    // changed operations each placed among them: only those are compared.
    Items PlaceChanged(const std::vector<OpRefnum>& kept, std::vector<OpRefnum> changed);
    // The lines as a vector, and back (one change broadcast).
    Items Snapshot() const;
    void ReplaceLines(const Items& items);
    // count lines from first replaced by others, the whole array rebuilt when many move.
    void SpliceLines(uint32_t first, uint32_t count, const Items& with);
    // The split and remainder lines of an operation, as opening it shows them.
    Items SplitLines(const Operation& op);
    // Whether the first key makes groups, and whether two operations fall in one.
    bool KeyHasGroups() const;
    bool SameGroup(const Operation& a, const Operation& b) const;
    // The remembered state of the group of an operation: true when expanded.
    bool GroupExtended(const Operation& op) const;
    void RememberGroup(const Operation& op, bool extended);
    // Headers put in over a vector of plain lines (collapsed groups to hidden).
    Items GroupLines(const Items& plain);
    // Binary search of a line on the sort order; a linear search when the lines
    // are out of order.
    bool FindLine(const ListDataItem& item, uint32_t* line);
    // Plain changes of the lines (no header is touched); removing answers whether
    // the operation was open.
    bool RemoveOperationLines(uint32_t line);
    void InsertOperationLine(OpRefnum number, bool extended);
    // Whether a collapsed group holds the operation's line.
    bool HiddenHas(OpRefnum number) const;
    // Changes that keep the headers right around them; false (nothing done) when
    // only taking the headers out and putting them back can.
    bool RemoveGroupedOperation(OpRefnum number, bool* found, bool* extended);
    bool InsertGroupedOperation(OpRefnum number, bool extended);
    // One operation's line moved from where the old record put it to where the new
    // one does: no old record adds it, no new one removes it. With always false an
    // operation without a line gets none. open opens it.
    void PlaceOperation(OpRefnum number, const Operation* oldOp, const Operation* newOp, bool always, bool open);
    // A change that keeps the operation's line between its neighbours (and in its
    // group) leaves the line where it is; the new record is then kept. false, the old
    // record kept, when the line must move or is not shown.
    bool StaysInPlace(OpRefnum number, const Operation& oldOp, const Operation& newOp);
    // During a bulk change, lines that must move stay where they are, sorted under the
    // record they had, and their new records wait here; at its end the records are
    // taken and the lines sorted once.
    void PlacePendingOperations();
    std::unordered_map<OpRefnum, Operation> mPendingRecords;
    // During a bulk change, an operation added, deleted or opened keeps its old lines
    // (or none) and its old record until the end, where all such lines are laid out in
    // one merge: one line at a time would shift the lines after it for each.
    struct DeferredLine {
        bool shown = false;    // a line at the end
        bool extended = false; // opened on its splits
        bool live = false;     // record holds the operation; false once deleted
        Operation record;
    };
    void DeferLine(OpRefnum number, const Operation* oldOp, const Operation* newOp, bool always, bool open);
    std::unordered_map<OpRefnum, DeferredLine> mDeferredLines;
    void FinishLoad(const ExtMontantSet& totaux, const TvaMontant& tva, uint32_t count);

    VUVCompteListPrefs mPrefs;
    CPEncodableArray_T<VUVCompteListGroupPref> mGroupPrefs;
    CPArray_T<ListDataItem> mHiddenLines;
    bool mShowAll = true;
    bool mWarnsOfBalances = true;
    bool mBulkLoading = false;
    int32_t mBulkDepth = 0;
    bool mSavedShowGroups = false;
    // The operations of the lines by number, kept true by the account's broadcasts,
    // so that sorting and grouping read no record from the account.
    VUVCompteListRecords mRecords;
    // The split the account is about to change: it tells before it writes.
    const SousOperation* mChangingSplit = nullptr;

    short mTextFont = 0;
    short mTextSize = 12;
    std::unique_ptr<VUVCompteListHeader> mHeader;
    VUVCompteListView* mListView = nullptr;
    VUVCompteListHeaderView* mHeaderView = nullptr;
    VUVCompteListDisplayView* mDisplayView = nullptr;
    CPPane* mTopPane = nullptr;
    CPPane* mBottomPane = nullptr;
    // The panes of the register's own window: a window never deletes its panes.
    std::vector<std::unique_ptr<CPPane>> mOwnPanes;

    // ---- transfers of the selection to another account (VUVCompteListVirement.cpp)
public:
    // Command 3006; false for the others.
    bool GetVirementCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoVirementCommand(uint32_t command);
    void DoUserVirement();

    // ---- reconciliation, deposit slips and transfer orders (VUVCompteListPointerCommands.cpp,
    // VUVOrdreVirement.cpp)
public:
    // Commands 3015 (reconcile) and 3007 (deposit slip; with the Option key, transfer
    // orders); false for the others.
    bool GetOrdersCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoOrdersCommand(uint32_t command);
    void DoUserPointer();
    // The Option key is read as the command runs.
    void DoUserRemiser();
    // Whether every operation line can go into a transfer-order file: an expense, not
    // reconciled, whose third party exists and has bank details that a record holds.
    // The first failure is shown in a warning when alert is set.
    bool CheckForTeletransmission(CPArray_T<ListDataItem>& lines, bool alert);
    // Writes the transfer-order file of the operation lines (checked before), the
    // reference normalised to 7 characters in place; date is the presentation date.
    // The file is replaced only once whole; errors are thrown.
    bool GenerateTeletransmissionFile(const FSSpec& file, CPArray_T<ListDataItem>& lines, unsigned char* reference,
                                      CPDate date);

    // ---- settlement of the selection (VUVCompteListRegler.cpp)
public:
    // Command 3016; false for the others.
    bool GetReglerCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoReglerCommand(uint32_t command);
    // Whether every operation line's third party exists and has an e-mail address; the
    // first failure is shown when alert is set.
    bool CheckForEmails(CPArray_T<ListDataItem>& lines, bool alert);
    // Payment notices: to[i] (a plain address) receives body, its <VARIABLES> filled in
    // for the operation of line i, from from through server. Nothing is sent when the
    // counts differ. A refused message is reported; the count of messages handed over
    // is shown and returned.
    // attachments[i], when given, go with to[i].
    int SendReglementEmails(const CPArray_T<ListDataItem>& lines, const std::string& from,
                            const std::string& subject, const std::vector<std::string>& to,
                            const std::string& body, const CPMailServer& server,
                            const std::vector<std::vector<FSSpec>>& attachments = {});
    // Opens the e-mail form for the operation lines' third parties; false, with nothing
    // shown, when a line cannot be mailed or no form is installed. The lines are kept
    // for the form's answer.
    bool DisplaySendReglementsEmailsDialog(CPArray_T<ListDataItem>& lines);
    // The form's send function: the register is the reference; no copy to the sender.
    static void sSendReglementEmails(void* reference, const unsigned char* sender, const unsigned char* subject,
                                     const CPArray_T<VUVSendMailDestinataire>& recipients, Handle body,
                                     const std::vector<VUVSendMailEnclosure>& enclosures,
                                     const unsigned char* server, int32_t port, bool authentication,
                                     const unsigned char* login, const unsigned char* password, bool receiveCopy);
    // The value of a notice's variable (NOFACTURE, MONTANT, NOM, PRENOM, NOM_COMPLET, in
    // any case and accents) for an operation and its third party; false for another name.
    bool SendReglementEmailVariables(const unsigned char* name, unsigned char* value, OpRefnum number,
                                     const Operation& op, const UserTiers& tiers);
    // The same with the four words of reference: register, operation number, operation,
    // third party.
    static bool sSendReglementEmailVariables(const unsigned char* name, unsigned char* value, void* reference,
                                             long size);

private:
    CPArray_T<ListDataItem> mReglementMailLines; // the lines the e-mail form was opened for

    // ---- grouping, advance and instalments (VUVCompteListGrouper.cpp)
public:
    // Commands 3003 (group), 3014 (advance) and 3022 (instalments); false for others.
    bool GetGrouperCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoGrouperCommand(uint32_t command);
    void DoUserGrouper();
    void DoUserAcompte();
    void DoUserEchelonnement();

    // ---- quick search, selections, find and click totals (VUVCompteListSearch.cpp)
public:
    // The line view's part in them: the lines the user selected and the moves of that
    // selection. Until a line view is stored nothing is selected.
    class LineSelection {
    public:
        virtual ~LineSelection() = default;
        virtual std::vector<uint32_t> GetSelectedLines() = 0;
        // The line alone selected, and scrolled into view.
        virtual void SelectOneLine(uint32_t line) = 0;
        virtual void SelectNone() = 0;
        virtual void CursorChanged() {}
        virtual void BecomeTarget() {}
    };
    void SetLineSelection(LineSelection* view) { mLineSelection = view; }

    // An empty text shows every operation again; otherwise its first 32 characters
    // choose the operations shown, at this reload and the next ones, until another
    // search, a selection or show all.
    void SetQuickSearch(const unsigned char* text);
    const unsigned char* GetQuickSearchText() const { return mQuickSearchText; }
    bool QuickSearchShown() const { return mShown == Shown::kQuickSearch; }
    // Whether the quick search text admits the operation (its splits read from the account).
    static bool QuickSearchAdmits(VUVCompte& compte, const unsigned char* text, const Operation& op);

    void ShowSelection(const VUVSelectionMask& mask);
    // The selection dialog on the mask shown; false when cancelled.
    bool ShowSelection();
    // A saved selection of the account; false when it has none of that id.
    bool ShowSelection(short id);
    // The mask shown; true when a selection is shown.
    bool GetSelection(VUVSelectionMask* mask) const;
    virtual void DoUserShowAll();
    bool DoUserShow() { return ShowSelection(); }
    void DoUserSelectionsPopUp(short value);

    void Find(const VUVSelectionMask& mask);
    bool DoUserFind();
    // The first operation line after line (from the first when 0) that the find
    // criteria admit becomes the only selected line; false (and a beep) when none.
    bool FindNext(uint32_t line);
    void DoUserFindNext();
    bool FindDefined() const { return mFindDefined; }

    void UserSelectionChanged();
    uint32_t GetUserSelectionNbr();
    ExtMontant GetUserSelectionTotal();
    // The amount a line shows: an operation's, a split's, the remainder, or a group's
    // income less its expenses. false for a line of no known type or out of range.
    bool GetLineMontant(uint32_t line, double* montant);

    void SetListClickMode(ListClickMode mode);
    ListClickMode GetListClickMode() const { return mPrefs.clickMode; }
    ExtMontant GetListClickTotal();
    void ClearListClickTotal();
    // The total (a count in mode 3) on the clipboard as text.
    void CopyListClickTotal();
    virtual void GetReglementTotal(ExtMontant* total) const { *total = mReglementTotal; }
    virtual void ClearReglementTotal() { mReglementTotal.Clear(); }
    virtual void AddReglement(double& montant) { mReglementTotal += montant; }
    // Reconciliation and settlement modes on, or back to the mode before them.
    void DoUserPointage();
    void DoUserReglement();

    // ---- the panels and the placard record themselves here (null when gone)
    void SetTotauxView(VUVCompteListTotauxView* view) { mTotauxView = view; }
    VUVCompteListTotauxView* GetTotauxView() const { return mTotauxView; }
    void SetSoldesView(VUVCompteListSoldesView* view) { mSoldesView = view; }
    VUVCompteListSoldesView* GetSoldesView() const { return mSoldesView; }
    void SetBottomView(VUVCompteListBottomView* view) { mBottomView = view; }
    VUVCompteListBottomView* GetBottomView() const { return mBottomView; }
    void SetTopView(VUVCompteListTopView* view) { mTopView = view; }
    VUVCompteListTopView* GetTopView() const { return mTopView; }

private:
    enum class Shown : uint8_t { kAll, kSelection, kQuickSearch };
    // Which operations a reload lays out; empty when all.
    std::function<bool(const Operation&)> ShownOperations();
    // Empties the window's toolbar search field, if it has one.
    void ClearSearchField();
    void ToggleClickMode(ListClickMode mode);

    Shown mShown = Shown::kAll;
    VUVSelectionMask mShowMask;
    Str255 mQuickSearchText = {};
    VUVSelectionMask mFindMask;
    bool mFindDefined = false;
    ListClickMode mPreviousClickMode = 0;
    int32_t mEditMenu = 0, mOperationsMenu = 0; // the bar's references while installed
    void RemoveOwnMenus();
    ExtMontant mReglementTotal;
    LineSelection* mLineSelection = nullptr;
    VUVCompteListTotauxView* mTotauxView = nullptr;
    VUVCompteListSoldesView* mSoldesView = nullptr;
    VUVCompteListBottomView* mBottomView = nullptr;
    VUVCompteListTopView* mTopView = nullptr;

    // ---- copy, export and printing (VUVCompteListCopy.cpp, VUVCompteListPrint.cpp)
public:
    // Commands 13 (copy) and 501 (export); false for the others.
    bool GetCopyPrintCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoCopyPrintCommand(uint32_t command);
    // The selected operations, in selection order, each followed by its split lines
    // when the columns hold the split count; other selected lines write nothing.
    void SelectionToStream(const CPImExStructure& columns, CPFormattedStream& stream);
    void DoEventCopySelection(const CPImExStructure& columns);
    // Every operation column, or with the option key the columns the user chooses.
    void DoUserCopySelection();
    // Text export of the lines (the user chooses the columns and the file); with the
    // option key the account's tagged text, with option and shift its SQL tables.
    void DoUserExport();
    // Every operation the register shows, top to bottom, with all its split lines.
    // The file is replaced only by a complete one: written beside it, then renamed.
    void DoEventExportText(const CPImExStructure& columns, const FSSpec& file);
    void DoEventExportText(const CPImExStructure& columns, CPFormattedStream& stream);
    void DoEventExportText(const FSSpec& file);
    void DoEventExportText(CPFormattedStream& stream);
    // The selected lines handed to an account action: operations, and split lines
    // unless operationsOnly.
    void SelectionToCompteAction(VUVCompteDataAction& action, bool operationsOnly);

    // Printing: an optional balances page, then the list pages, which break on a
    // change of the first or second sort key when the print settings ask.
    void Paginate(Rect pageRect, short* firstPage, short* lastPage, bool* flag) override;
    void UpdatePrintInfos(Rect pageRect, ListPrintInfos* infos);
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect) override;
    void PrintHeader(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect);
    void PrintFooter(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect);
    void PrintTotauxPage(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect, ListPrintInfos& infos);
    void PrintListPage(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect, short index,
                       ListPrintInfos& infos);
    const std::vector<ListPageInfos>& GetPageInfos() const { return mPageInfos; }
    // The register's own print set-up: the page setup with its print options.
    void DoUserPageSetup() override;

private:
    std::vector<ListPageInfos> mPageInfos;
    // ---- display, note and enclosure actions, predefined and automatic operations and
    // documents made from lines (VUVCompteListDisplayActions.cpp, VUVCompteListDocuments.cpp)
public:
    // Commands 3004, 3005, 3008 to 3010, 3018 to 3021 and 3113 to 3116, 3118, 3119;
    // false for others.
    bool GetDisplayCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoDisplayCommand(uint32_t command);
    void DoUserMasquerSelection();
    void DoUserMasquerOthers();
    // With the option key held, every operation or every group.
    void DoUserDeployer();
    void DoUserContracter();
    void DoUserExpandGroup();
    void DoUserCollapseGroup();
    void DoUserShowNote();
    void DoUserRemoveNote();
    void DoUserSetEnclosure();
    void DoUserShowEnclosure();
    void DoUserOpenEnclosure();
    void DoUserRemoveEnclosure();
    void DoUserPredefinir();
    void DoUserAutomatiser();
    // One document per selected line from a model the user chooses, each saved where
    // the user says and opened at the end.
    void DoUserDocument();
    // The deposit-slip model among the group's models; false when none was chosen.
    bool GetRemiseFileSpec(FSSpec* file);
    // The variables of a line's document (data: VUVCompteListDocContext); the
    // account's own variables for the names the register does not know.
    static bool sCompteDocVariables(const unsigned char* name, unsigned char* value, void* data, uint32_t kind);

    // ---- the display's pop-ups (VUVCompteListPopUps.cpp)
public:
    // The display that shows the register in the main window owns pop-up buttons;
    // each pair of hooks gives one's button (its value read and set here) and its
    // menu (its variable items rebuilt here). The register's own window has none:
    // every hook answers null, the work is skipped and the command is off.
    virtual CPControl* GetDeviseMenuControl() { return nullptr; }
    virtual CPMenu* GetDeviseMenu() { return nullptr; }
    virtual CPControl* GetSelectionsMenuControl() { return nullptr; }
    virtual CPMenu* GetSelectionsMenu() { return nullptr; }
    virtual CPControl* GetColorsMenuControl() { return nullptr; }
    virtual CPMenu* GetColorsMenu() { return nullptr; }
    virtual CPControl* GetNewOpMenuControl() { return nullptr; }
    virtual CPMenu* GetNewOpMenu() { return nullptr; }
    virtual CPControl* GetNewSousOpMenuControl() { return nullptr; }
    virtual CPMenu* GetNewSousOpMenu() { return nullptr; }
    virtual CPControl* GetNotesPopUpMenuControl() { return nullptr; }
    virtual CPMenu* GetNotesPopUpMenu() { return nullptr; }
    virtual CPControl* GetEnclosuresPopUpMenuControl() { return nullptr; }
    virtual CPMenu* GetEnclosuresPopUpMenu() { return nullptr; }
    virtual CPControl* GetActionsMenuControl() { return nullptr; }

    // Commands 3110 to 3112, 3117, 3124 to 3126 and 9200, each on only where its
    // pop-up exists; false for the others.
    bool GetPopUpCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoPopUpCommand(uint32_t command);
    // The saved selections after the pop-up's three items: a separator, one item
    // each, a separator and the item that removes one; nothing when there are none.
    void SelectionsChanged();
    // The colour mode's item checked alone.
    void ColorChoiceChanged();
    // The colours pop-up's item made the colour mode.
    void DoUserColorsPopUp();
    // Item 1 adjusts the reconciliation dates (3109), item 2 the planned operations (3121).
    void DoUserActionsPopUp();
    // The predefined operations (splits) after the pop-up's own item: a separator and
    // one item each, in the set's order; nothing when there are none.
    void OpPredefiniesChanged();
    void SousOpPredefiniesChanged();
    // The predefined operation or split chosen in the new-operation or new-split
    // pop-up, the pop-up set back to no choice; 0 for the pop-up's own item (a blank
    // entry) or without the pop-up.
    short GetOpPredefinie();
    short GetSousOpPredefinie();
    // The item chosen in the notes (1 show, 2 remove) or enclosures pop-up (1 set,
    // 2 show, 3 open, 4 remove), the pop-up set back to no choice; 0 without one.
    short GetNotesPopUpAction();
    short GetEnclosuresPopUpAction();
    // The chosen item run; false where the display has no such pop-up.
    bool DoUserNoteAction();
    bool DoUserEnclosureAction();

private:
    // Listens to the three record sets the pop-ups list and refills their menus.
    class PopUpSets : public CPListener {
    public:
        explicit PopUpSets(VUVCompteList& list) : mList(list) {}
        void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    private:
        VUVCompteList& mList;
    };
    void ListenToPopUpSets();
    PopUpSets mPopUpSets{*this};
};

// Takes the group headers out for its life and puts them back as they were.
class VUVStackShowGroups {
public:
    explicit VUVStackShowGroups(VUVCompteList& list) : mList(list), mShown(list.ShowGroups(false)) {}
    ~VUVStackShowGroups() { mList.ShowGroups(mShown); }
    VUVStackShowGroups(const VUVStackShowGroups&) = delete;
    VUVStackShowGroups& operator=(const VUVStackShowGroups&) = delete;

private:
    VUVCompteList& mList;
    bool mShown;
};

// A pane's hold on its register, which may go first: Get answers null once the
// register is destroyed (its broadcaster unlinks every listener as it goes).
class VUVCompteListLink : public CPListener {
public:
    explicit VUVCompteListLink(VUVCompteList& list) : mList(&list) { list.AddListener(this, true); }
    VUVCompteList* Get() const { return mBroadcasters.empty() ? nullptr : mList; }
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}

private:
    VUVCompteList* mList;
};
