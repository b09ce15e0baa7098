// The module that reconciles an account with its bank: it keeps the lines the bank
// gave the account (the downloaded-data file beside the account file), the account's
// open operations beside them, and the account's cards; it loads statement files into
// the data file, proposes for each line the operation or operations it matches, and
// reconciles, dates or creates operations from the lines through undoable actions.
//
// The two lists' selections are kept here, as rows from 1 (the lists show them).
#pragma once

#include "import/VUVCartesResourceSet.h"
#include "import/VUVInternetData.h"
#include "import/VUVInternetViews.h"
#include "import/VUVStatementReaders.h"
#include "mainwindow/VUVCompteModule.h"
#include "platform/Files.h"
#include "records/VUVCompteListPrefs.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CPComptaReleveItem;
struct Operation;
class CPWindow;

constexpr short kVUVCompteTelModule = 1006;
constexpr uint32_t kVUVCompteTelMessage = CPFourCC("INTE");
// 'INTE' codes: the view changed (short panel), a bank balance stored (double), the
// lists' font or size changed, the current card changed (short mode id), the
// operations beside the lines changed, the lines changed.
enum : uint32_t {
    kVUVCompteTelViewChanged = 1,
    kVUVCompteTelSoldeChanged = 2,
    kVUVCompteTelFontChanged = 3,
    kVUVCompteTelCarteChanged = 5,
    kVUVCompteTelOperationsChanged = 6,
    kVUVCompteTelDataChanged = 7,
};

// Commands of the module.
enum : uint32_t {
    kCmdTelDelete = 15,
    kCmdTelAddOperation = 3400,
    kCmdTelDater = 3401,
    kCmdTelPointer = 3402,
    kCmdTelRemember = 3403,
    kCmdTelFirstValid = 3404,
    kCmdTelNextValid = 3405,
    kCmdTelEditOperation = 3406,
    kCmdTelAddOperationDirect = 3407,
    kCmdTelLoadInternet = 3410,
    kCmdTelSwitchEncours = 3411,
    kCmdTelSwitchDebitDiffere = 3412,
    kCmdTelLibelles = 3413,
    kCmdTelPrefs = 3414,
    kCmdTelShowEnclosure = 3415,
    kCmdTelOpenEnclosure = 3416,
    kCmdTelShowNote = 3417,
    kCmdTelLoadFile = 3418,
    kCmdTelColorsPopUp = 3419,
    kCmdTelShowInList = 3420,
    kCmdTelInitLastDate = 3421,
    kCmdTelForget = 3422,
    kCmdTelLastDateBack = 3423,
    kCmdTelSwapSigns = 3424,
    kCmdTelAdded = 3425,
    kCmdTelSelectCarte = 9202,
};

class CPPopUpButton;
class CPPullDownButton;
class VUVCompteTel;

// The module's part that owns the list of operations beside the lines: their sort
// keys (kept in the account's download settings as the module closes), colours, font
// and size, and the saved column layouts.
class VUVCompteTelOpOwner : public VUVStdListOwner {
public:
    explicit VUVCompteTelOpOwner(VUVCompteTel& module) : mModule(module) {}
    short GetColorMode() override;
    void GetClassement(Classement* first, bool* firstAscending, Classement* second, bool* secondAscending) override;
    // Sorts the operations again, the chosen ones kept chosen.
    void SetClassement(Classement first, bool firstAscending, Classement second, bool secondAscending) override;
    CPResourceSet* GetGlobalColumns() override;
    CPResourceSet* GetLocalColumns() override;
    void GetDeviseName(unsigned char* name) override;

private:
    VUVCompteTel& mModule;
};

// The group search gives up after this long (in ticks of the program's clock).
constexpr uint32_t kVUVFindOperationsTicks = 6 * 60;

class VUVCompteTel : public VUVCompteModule {
public:
    explicit VUVCompteTel(VUVCompte& compte);
    ~VUVCompteTel() override;

    // Reads the lines, loads what the bank's web view left, selects the first line to
    // handle. Without a window the module makes its own.
    virtual void ICompteTel(CPWindow* window);
    uint32_t GetModuleType() override { return CPFourCC("eTel"); }
    // Rewrites the data file (the user told when it cannot); called by the destructor too.
    virtual void Close();
    // The module's own window closes once the data file is written.
    bool CloseAsked() override;

    // ---- settings (defaultActionPointer and deleteAfterDater as the module uses them)
    void GetPrefs(VUVCompteInternetPrefs& prefs) const;
    void SetPrefs(const VUVCompteInternetPrefs& prefs);
    virtual void SetSolde(uint32_t date, double solde);

    // ---- the data file
    const FSSpec& GetDataFile() const { return mDataFile; }
    void SetDataFile(const FSSpec& file) { mDataFile = file; }
    // Replaces every line by the file's (made empty when missing); false when the file
    // could not be read (the lines read so far stay).
    virtual bool ReadData();
    virtual void ReadData(std::string_view bytes);
    // Carries the lines' state into the file, which is replaced whole or not at all;
    // false when that failed (the file as it was). A missing file stays missing.
    virtual bool SaveData();
    // Rebuilds the shown lines from every line.
    virtual void LoadData();
    VUVInternetDataFormat GetDataFormat() const;

    // Every line, in the order of the file's dates then offsets.
    const VUVInternetDataLines& GetAllData() const { return fAllData; }
    // The shown lines in their order, unpacked (a copy).
    std::vector<VUVInternetDataItem> GetShownData() const;
    uint32_t GetShownCount() const { return uint32_t(fShown.size()); }
    // From 1.
    VUVInternetDataItem GetDataItem(uint32_t position) const { return fAllData[fShown.at(position - 1)]; }
    void SetDataSort(const VUVInternetDataSort& sort);
    // The shown lines in another order, the chosen lines kept.
    void SortData(const VUVInternetDataSort& sort);
    const VUVInternetDataSort& GetDataSort() const { return fDataSort; }

    // ---- line flags; positions from 1, 0 when not found
    virtual uint32_t DeleteData(const VUVInternetDataItem& line);
    virtual uint32_t DeleteData(uint32_t shownPosition);
    virtual uint32_t UndeleteData(uint32_t allPosition);
    virtual uint32_t ForgetData(const VUVInternetDataItem& line, bool flag);
    virtual uint32_t AddData(const VUVInternetDataItem& line, bool flag);
    virtual uint32_t AddData(uint32_t allPosition, bool flag);
    // The same for many lines in one batch: each list walked once whatever their
    // number, the views told once. The places of the lines among every line.
    std::vector<uint32_t> DeleteData(const std::vector<VUVInternetDataItem>& lines);
    // The lines' places among the shown lines once all of them are back.
    std::vector<uint32_t> UndeleteData(const std::vector<uint32_t>& allPositions);
    std::vector<uint32_t> AddData(const std::vector<uint32_t>& allPositions, bool flag);
    uint32_t FindAll(uint32_t filePos) const;
    uint32_t FindShown(uint32_t filePos) const;
    // The places of many lines, by their offsets, among every line and among the shown
    // lines (either may be null), in one walk over each.
    void FindData(const std::vector<uint32_t>& filePos, std::vector<uint32_t>* all,
                  std::vector<uint32_t>* shown) const;

    // ---- loading
    // One statement file of any known format, read whole before anything is written:
    // a file that cannot be read leaves the data file as it was. true when its lines
    // were taken; otherwise error (may be null) says why (a list 258 text, or the
    // platform's code).
    virtual bool LoadBanqueFile(const FSSpec& file, bool monthFirst, bool interactive,
                                VUVStatementLoadError* error = nullptr);
    // The readers of the formats (VUVStatementFormat::read): every line of the file
    // into content; a line that cannot be read throws, line then naming it.
    static void LoadQIFData(VUVStatementStreams& streams, const VUVStatementProbe& probe,
                            VUVStatementContent& content, uint32_t* line);
    static void LoadOFXData(VUVStatementStreams& streams, const VUVStatementProbe& probe,
                            VUVStatementContent& content, uint32_t* line);
    static void LoadCFONBData(VUVStatementStreams& streams, const VUVStatementProbe& probe,
                              VUVStatementContent& content, uint32_t* line);
    // The banks' own layouts.
    static void LoadSGProData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                              uint32_t* line);
    static void LoadUBSData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                            uint32_t* line);
    static void LoadUBS2Data(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                             uint32_t* line);
    // probe.format 2: the ';' form.
    static void LoadCCPData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                            uint32_t* line);
    static void LoadCIMData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                            uint32_t* line);
    static void LoadCAData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                           uint32_t* line);
    static void LoadCSV1Data(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                             uint32_t* line);
    static void LoadCSV2Data(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                             uint32_t* line);
    static void LoadArgentaData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                                uint32_t* line);
    static void LoadCBCData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                            uint32_t* line);
    static void LoadINGData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                            uint32_t* line);
    static void LoadCBSLData(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                             uint32_t* line);
    // Two card numbers name the same card: spaces left out, the same length, and the
    // same digit wherever neither is masked (a letter or a star matches any digit).
    static bool NoCartesAreTheSame(std::string_view a, std::string_view b);
    // Lines built in memory (balance, statement and card lines).
    virtual bool LoadInternetData(const std::vector<CPComptaReleveItem>& items,
                                  VUVStatementLoadError* error = nullptr);
    // The statement files the bank's web view left for this account, and its balance.
    virtual void LoadDownloadedReleves();
    virtual void DoUserLoadInternetFile();
    // Command 3410: the statement-download assistant, or with the Option key held the
    // file chosen at once.
    virtual void DoUserLoadInternetData();
    // The file the assistant was given, read as the account's download settings say
    // (type 2: dates month first); then the first line to handle is selected.
    virtual void DoUserLoadInternetData(const FSSpec& file);
    // Asks the bank balance; false when cancelled.
    virtual bool DoUserSetSolde();
    virtual void DoUserInitLastDate();
    virtual void DoUserLastDateBackOneDay();

    // ---- the operations beside the lines (ids in list order)
    const std::vector<int32_t>& GetOperations() const { return fOperations; }
    virtual bool IsConcerned(const Operation& op);
    bool GetOpItem(uint32_t row, Operation* op, int32_t* id);
    void Preload() override;
    void Reset() override;
    void AddOperation(int32_t id, Operation& op) override;
    void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) override;
    void DeleteOperation(int32_t id, Operation& op) override;
    // The list's part: the operations' header, sort, colours, font and size.
    VUVCompteTelOpOwner& GetOpOwner() { return mOpOwner; }
    VUVInternetOpHeader& GetOpHeader() { return *mOpHeader; }
    const VUVStdListSortKeys& GetOpSort() const { return mOpSort; }
    // The operations in another order, the chosen ones kept.
    virtual void SortOperations(const VUVStdListSortKeys& keys);
    // The operations' colours: a mode of the list (0 one colour, 1 by sign, 2 by status,
    // 3 by category, 4 by payment mode, 7 by deal, 8 by allocation), kept in the
    // settings.
    ColorMode GetColorMode() const;
    virtual void SetColorMode(ColorMode mode);
    // The colours pull-down shows the mode kept.
    virtual void ColorChoiceChanged();
    // Command 3419: the mode of the item chosen in the pull-down.
    virtual void DoUserColorsPopUp();
    // An operation shown in the account's register; the account's bank labels shown (in
    // its own window: the settings at their pane). A display shows them its own way.
    virtual void DoUserShowInList(int32_t operation);
    virtual void DoUserShowLibellesBancaires();
    void SetColorsPullDownButton(CPPullDownButton* button) { mColorsPullDown = button; }
    CPPullDownButton* GetColorsPullDownButton() const { return mColorsPullDown; }
    VUVCartesResourceSet& GetCartes() { return *fCartes; }
    VUVCartesSepareesResourceSet& GetCartesSeparees() { return *fCartesSeparees; }

    // ---- matching (positions in the operations from 1; rows from 1)
    virtual bool FindOperation(const VUVInternetDataItem& line, bool strict, uint32_t* position);
    virtual bool FindOperations(const VUVInternetDataItem& line, bool strict, uint32_t* position,
                                std::vector<uint32_t>* rows);
    bool FindFirstValidOperation(uint32_t shown, bool strict, uint32_t* position, std::vector<uint32_t>* rows);
    bool FindNextValidOperation(uint32_t shown, bool strict, uint32_t* position, std::vector<uint32_t>* rows);
    bool FindNextValidData(uint32_t* shown, bool strict, uint32_t* position, std::vector<uint32_t>* rows);
    // Selects the first line to handle and its match; false when there is none.
    virtual bool DoUserFindFirstValidData(bool beep);
    virtual bool DoUserFindNextValidData(bool beep);
    // The selected line's first match selected; without one, an operation is made from
    // the line through the operation dialog. true when a match was found.
    virtual bool DoUserFindFirstOperation();
    // The selected line's next match after the selected operation; a beep without one.
    virtual bool DoUserFindNextOperation();
    // Commands 3400 and 3407: operations made from the selected lines.
    virtual void DoUserAddOperation(bool direct);
    // Fills an operation holding the account's defaults from a line.
    virtual void DataToOperation(const VUVInternetDataItem& line, Operation& op);
    virtual bool FindDate(const unsigned char* text, uint32_t* date);
    // The reconciliation date an operation takes from a line in the current view.
    uint32_t DatePointeOf(const VUVInternetDataItem& line);

    // ---- the lists' selections, rows from 1
    const std::vector<uint32_t>& GetDataSelection() const { return fDataSelection; }
    const std::vector<uint32_t>& GetOpSelection() const { return fOpSelection; }
    void SelectData(std::vector<uint32_t> rows);
    void SelectOperations(std::vector<uint32_t> rows);

    // ---- commands
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The keys its lists hand over (Return, Enter, Backspace). The handler's
    // HandleKeyDown(key, modifiers), which acts on none, stays hidden: a call with
    // modifiers fails to build instead of reaching it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual bool HandleKeyDown(unsigned char key);
#pragma GCC diagnostic pop
    void InstallMenus() override;
    void CleanUpMenus() override;
    // Printing: the downloaded lines under the account's name, the balances strip
    // above them on the first page.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // ---- the views: the statement lines beside the operations, the current card's
    // outstanding lines beside its operations, or those lines ticked off against one
    // deferred debit of the statement.
    bool GetEncours() const { return fShowEncours && !fShowDebitDiffere; }
    bool GetDebitDiffere() const { return fShowEncours && fShowDebitDiffere; }
    bool InCardView() const { return fShowEncours || fShowDebitDiffere; }
    // Each false when the switch does not apply; shown is a row of the shown lines.
    virtual bool ShowEncours();
    virtual bool ShowDebitDiffere(uint32_t shown);
    virtual bool ShowOperations();
    // The switches with the balances strip slid and the first line to handle chosen.
    void DoEventShowEncours();
    void DoEventShowDebitDiffere(uint32_t shown);
    void DoEventShowOperations();
    void DoUserSwitchEncours();
    void DoUserSwitchDebitDiffere();
    // The card view's totals: the outstanding lines (or the deferred debit) as a
    // positive amount, and what was ticked off against the deferred debit so far.
    double GetEncoursTotal() const;
    double GetPointeTotal() const { return mPointeTotal; }
    // An operation of amount montant reconciled or made against the deferred debit
    // (negative montant: taken back).
    void TickDebitDiffere(double montant) { mPointeTotal -= montant; }
    uint32_t GetDebitDiffereDate() const { return mDebitDate; }

    // ---- the cards (the account's card payment modes)
    bool GetEncoursCarte(Mode* mode, short* id = nullptr);
    // The first card, in set order, whose number is number.
    bool GetEncoursCarte(const unsigned char* number, Mode* mode, short* id);
    // The current card's number, at most 20 characters; false without a current card.
    bool GetEncoursCarteNo(unsigned char* number);
    virtual void SetEncoursCarte(short id, bool load);
    // The card pop-up filled again (when the window has one), then the lines.
    virtual void EncoursCartesChanged();
    // The card of the pop-up's item (from 1, in set order) made current.
    virtual void DoSelectEncoursCarte(short item);
    void SetCartesPopUpButton(CPPopUpButton* button) { mCartesPopUp = button; }
    CPPopUpButton* GetCartesPopUpButton() const { return mCartesPopUp; }
    // The card files the bank's web view left for the current card.
    virtual void LoadDownloadedEncours();
    // Before card lines of the card numbered number (null: the current card) are
    // loaded: the old outstanding lines of a card without statements of its own are
    // queued to go when the file is read again, the new list replacing them.
    virtual void BeforeLoadingEncoursCarte(const unsigned char* number);
    // Whether a card line is new: not the same day, label and amount (either sign) as
    // a card line held of the same card (any card's when the account has one card).
    // Lines queued to be replaced do not count.
    virtual bool CanLoadEncoursCarte(const VUVInternetDataItem& line);

    // ---- the lists' fonts and sizes
    short GetDataTextFont() const { return mDataFont; }
    short GetDataTextSize() const { return mDataSize; }
    void SetDataTextFont(short font);
    void SetDataTextSize(short size);
    short GetOpTextFont() const { return mOpOwner.GetTextFont(); }
    short GetOpTextSize() const { return mOpOwner.GetTextSize(); }
    void SetOpTextFont(short font) { mOpOwner.SetTextFont(font); }
    void SetOpTextSize(short size) { mOpOwner.SetTextSize(size); }
    // The views of the module's own window (none without a window).
    const VUVInternetViews& GetViews() const { return mViews; }

protected:
    friend class VUVCardLineKeys;
    // The lines of a load, added to the file (rewritten first) in one whole write and
    // then read again; false with error when the file could not be written.
    bool CommitLoad(const VUVStatementLines& lines, bool hasSolde, uint32_t soldeDate, double solde,
                    VUVStatementLoadError* error, bool soldeAtNewest = false);
    // The same with the lines given one at a time, in order, by lineAt: each is read
    // before the next is asked for, so that a caller may build them in one place
    // rather than hold many large lines at once.
    bool CommitLoad(size_t count, const std::function<const VUVStatementLine&(size_t)>& lineAt, bool hasSolde,
                    uint32_t soldeDate, double solde, VUVStatementLoadError* error, bool soldeAtNewest = false);
    struct LoadAppended;
    void QueueCardListsReplaced(size_t count, const std::function<const VUVStatementLine&(size_t)>& lineAt);
    void AppendLoadedLines(size_t count, const std::function<const VUVStatementLine&(size_t)>& lineAt,
                           VUVInternetDataFormat format, uint32_t importDate, std::string& content,
                           LoadAppended& out);
    void ShowLoadError(const VUVStatementLoadError& error, short fallbackList, short fallbackIndex);
    // Tells the user the data file could not be written (an alert of the account's list).
    void ReportNotSaved(short index);
    // Selects the first line from row from on, not yet handled, that an operation matches
    // (strictly or not), with its operations; false when there is none.
    bool SelectFirst(bool strict, uint32_t from = 1);
    // Whether the shown line at row (from 1) needs nothing more: forgotten, or a card
    // line added.
    bool Handled(uint32_t row) const;
    // The selected line's next match after the selected operation (from the top
    // without one), strictly then loosely, selected; false when there is none.
    bool SelectNextOperation();
    // Lines (by their places among every line, from 0) put among the shown lines in
    // their places, in one pass.
    void InsertShown(std::vector<uint32_t> lines);
    // Shown rows taken out in one pass, the chosen rows following theirs.
    void RemoveShown(const std::vector<uint32_t>& rows);
    // A flag set on lines given by their offsets, in one pass; their places among
    // every line. The same for lines given by their places among every line.
    std::vector<uint32_t> MarkData(const std::vector<uint32_t>& filePos, bool VUVInternetDataItem::*flag, bool value);
    std::vector<uint32_t> MarkDataAt(const std::vector<uint32_t>& allPositions, bool VUVInternetDataItem::*flag,
                                     bool value);
    std::vector<uint32_t> ShownFilePos(const std::vector<uint32_t>& rows) const;
    void InsertOperation(int32_t id, const Operation& op);
    int CompareOperations(const Operation& a, int32_t idA, const Operation& b, int32_t idB) const;
    // What putting the operations in order compares, for one operation: its date keys
    // as numbers (zero for the other keys), its date and numbers, its place among the
    // records read, and its amount for the index.
    struct OpRow {
        CPDate first, second, date;
        int32_t number, id;
        uint32_t index;
        double montant;
    };
    OpRow MakeOpRow(const Operation& op, int32_t id, uint32_t index) const;
    // Whether a sort key is compared through the records rather than the rows.
    bool OpRowsNeedRecords() const;
    // The rows in CompareOperations' order; records: the operations by the rows'
    // places, needed only when OpRowsNeedRecords.
    void SortOpRows(std::vector<OpRow>& rows, const std::vector<Operation>& records) const;
    // The row of an operation of the list, found by its place in the order.
    uint32_t RowOf(int32_t id, const Operation& op);
    void IndexOperation(int32_t id, double montant, bool add);
    // The list's third parties, amounts and cheque groups, read once from the account
    // and dropped whenever the list changes, so that a line's group is found without
    // walking the list once for each operation.
    struct GroupIndex {
        bool built = false;
        std::vector<CPResID> tiers;  // by row less one
        std::vector<double> montants; // by row less one
        // The rows sharing a third party and a cheque number (case and accents aside),
        // in list order; and for each row, its group (from 1, 0: none) and place in it.
        std::vector<std::vector<uint32_t>> groups;
        std::vector<std::pair<uint32_t, uint32_t>> groupOf;
        // The sum of a group from each member to its end, in cents, to that member's row.
        std::multimap<int64_t, uint32_t> bySum;
        // The rows followed by an operation of the same third party.
        std::vector<uint32_t> runStarts;
    };
    const GroupIndex& Groups();
    bool ApplyRule(const VUVInternetDataItem& line, Operation& op);
    void DoUserForget();
    // A bank label rule made from the selected line's label, through the rule editor.
    void DoEventRemember();
    void DoUserSwapSigns();
    void DoUserAdded();
    // Commands 3415 to 3417 on the chosen operations.
    void DoUserShowEnclosure();
    void DoUserOpenEnclosure();
    void DoUserShowNote();
    void PostAction(class VUVCompteTelAction* action);
    // The deferred debit paid off by what was ticked, or lowered by it.
    void SettleDebitDiffere();
    // The card view's total of the shown lines.
    void SumEncours();
    // A card view's operations and lines again after a switch.
    void ReloadView();
    // The lines by their offsets, as a rewrite of the file asks for them: each unpacked
    // when asked, valid until the next call.
    std::function<const VUVInternetDataItem*(uint32_t)> LineByFilePos() const;
    // Positions of lines that follow their records after a rewrite of the file.
    void FollowMoved(const std::unordered_map<uint32_t, uint32_t>& moved);

    FSSpec mDataFile{};
    VUVInternetDataLines fAllData;
    // The shown lines in their order, by their places in fAllData (from 0): the lines
    // are kept once, however they are shown.
    std::vector<uint32_t> fShown;
    std::vector<uint32_t> fPendingDeletes;
    std::vector<int32_t> fOperations;
    // The operations of the list by amount in cents, so that a line's candidates are
    // found without a scan.
    std::multimap<int64_t, int32_t> mByCents;
    GroupIndex mGroups;
    std::unique_ptr<VUVCartesResourceSet> fCartes;
    std::unique_ptr<VUVCartesSepareesResourceSet> fCartesSeparees;
    VUVInternetDataSort fDataSort;
    std::vector<uint32_t> fDataSelection;
    std::vector<uint32_t> fOpSelection;
    bool mClosed = false;
    bool fShowEncours = false, fShowDebitDiffere = false;
    double mEncoursTotal = 0, mPointeTotal = 0;
    // The deferred debit's date and its line (by its place in the file).
    uint32_t mDebitDate = 0, mDebitFilePos = 0;
    // The row of the lines selected when a card view was entered, -1: none.
    int32_t mRememberedRow = -1;
    short mDataFont = 0, mDataSize = 12;
    // The operations' list part and its header (the header's layout is the account's).
    VUVCompteTelOpOwner mOpOwner{*this};
    std::unique_ptr<VUVInternetOpHeader> mOpHeader;
    VUVStdListSortKeys mOpSort{1, true, 1, true};
    CPPopUpButton* mCartesPopUp = nullptr;
    CPPullDownButton* mColorsPullDown = nullptr;
    int32_t mEditMenu = 0, mBankMenu = 0; // the bar's references while installed
    VUVInternetViews mViews;
};

// The card lines a module holds, by day, label and amount of either sign, so that a
// line loaded again is known without a scan; lines queued to be replaced left out.
class VUVCardLineKeys {
public:
    explicit VUVCardLineKeys(const VUVCompteTel& module);
    // false when the line is known; else it is known from now on.
    bool Take(const VUVInternetDataItem& line);
    bool Has(const VUVInternetDataItem& line) const;

private:
    static std::string Key(const VUVInternetDataItem& line);
    bool mOneCard;
    std::unordered_multimap<std::string, std::string> mNumbers;
};

// The module of an account, made and shown when it is not open (register's hook).
VUVCompteTel* VUVShowCompteTel(VUVCompte& compte);
