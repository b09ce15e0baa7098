// The group's accounts window: every account of the group with its balances, grouped
// under banded rows by the chosen sort order (one group, type, currency, owner or bank)
// and closed by the "Solde global" line, with ticks for the modules each account counts
// in. The lines hold only a label and an entry id; their figures are worked out when a
// line is drawn or copied, from the open account or from what the group keeps of it.
#pragma once

#include "core/CPBroadcastArray.h"
#include "mainwindow/VUVUserModule.h"
#include "records/MontantSet.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPListHeader.h"
#include "ui/CPListView.h"

#include <memory>
#include <string>

class VUVUserComptesListView;

// The group's command that shows the window, and the window's own commands.
enum : uint32_t {
    kVUVUserComptesShowCommand = 2028,
    kVUVUserComptesCopyCommand = 13,
    kVUVUserComptesOpenCommand = 2005,
    kVUVUserComptesCloseCommand = 2006,
    kVUVUserComptesRemoveCommand = 2007,
    kVUVUserComptesSortCommand = 2200, // 2200 to 2204: sort orders 0 to 4
    kVUVUserComptesRepairCommand = 3032,
    kVUVUserComptesImportCommand = 500,
    kVUVUserComptesExportCommand = 501,
    kVUVUserComptesSendSoldesCommand = 2025,
    kVUVUserComptesPimbrelCommand = 2031,
};
enum : short {
    kVUVUserComptesModuleID = 1014,
    kVUVUserComptesStrings = 428,
    kVUVUserComptesTitleIndex = 40,
    kVUVUserComptesGlobalIndex = 41,
    kVUVUserComptesListNameIndex = 42,
    kVUVUserComptesLockedIndex = 43,
    kVUVUserComptesTickedIndex = 44,
    kVUVUserComptesUntickedIndex = 45,
    kVUVUserComptesRemoveIndex = 46,
    kVUVUserComptesRemoveFacturesIndex = 47,
    kVUVUserComptesHeaderRecord = 10000,
    kVUVUserComptesMenuID = 9040,
    kVUVUserComptesImportTitleIndex = 48,
    kVUVUserComptesQIFIndex = 49,
    kVUVUserComptesQIFFolderIndex = 50,
    kVUVUserComptesNotImportedIndex = 51,
    kVUVUserComptesExportedIndex = 52,
    kVUVUserComptesXMDComptesIndex = 53,
    kVUVUserComptesXMDOlderIndex = 54,
    kVUVUserComptesImportedIndex = 55,
    kVUVUserComptesImportFailedIndex = 56,
    kVUVUserComptesPhoneExportedIndex = 120,
};

// Columns.
enum : short {
    kVUVComptesColName = 1,
    kVUVComptesColDevise = 2,
    kVUVComptesColHistorique = 3,
    kVUVComptesColPointe = 4,
    kVUVComptesColEngage = 5,
    kVUVComptesColPrevu = 6,
    kVUVComptesColSolde = 7, // kept hidden
    kVUVComptesColEncours = 16,
    kVUVComptesColLockDate = 17,
    kVUVComptesColFile = 18,
    kVUVComptesColInternet = 19,
};

// One line: an account (its entry id), or a group row or the global line (id 0).
struct VUVUserComptesItem {
    Str255 label = {};
    int16_t compteID = 0;
};
static_assert(sizeof(VUVUserComptesItem) == 258);

// What a line shows, in the window's currency. Balances are cumulated: reconciled,
// committed + reconciled, forecast (all statuses).
struct VUVUserComptesValues {
    bool account = false;
    bool locked = false;
    Str255 name = {};
    UserCompte entry;
    uint32_t devise = 0;
    CPDate historique = 0;
    MontantSet soldes;
    double encours = 0;
    double internet = 0;
    std::string file;
};

// The module kind a tick column stands for; 0 for the other columns.
ModuleGlobal VUVUserComptesColumnKind(short column);

class VUVUserComptesHeader : public CPListHeader {
public:
    explicit VUVUserComptesHeader(VUVUserPreferences& group);
    ~VUVUserComptesHeader() override; // writes the columns back
    // Declares the window's columns over what was stored: a short or odd stored header
    // keeps what it can; column 7 stays hidden.
    void CheckColumns() override;
    bool GetSortColumn(short*, bool*, short*, bool*) override { return false; }
    void SetSortColumn(short, bool, short, bool) override {}

private:
    VUVUserPreferences& mGroup;
};

class VUVUserComptes : public VUVUserModule {
public:
    VUVUserComptes(VUVUserPreferences& group, bool registered);
    ~VUVUserComptes() override;

    // window null: a window of its own with the list in it.
    void IUserComptes(CPWindow* window);
    void SetSortOrder(short order);
    short GetSortOrder() const { return mPrefs.sortOrder; }
    short GetTextSize() const { return mTextSize; }
    void SetTextSize(short size);

    CPBroadcastArray& GetItems() { return mItems; }
    VUVUserComptesHeader& GetHeader() { return *mHeader; }
    VUVUserComptesListView* GetListView() const { return mList; }
    void SetListView(VUVUserComptesListView* list) { mList = list; }
    void Reload();
    // The figures of line n (from 1).
    void Prepare(uint32_t line, VUVUserComptesValues& values);
    // The text of one cell of a prepared line.
    void CellText(const VUVUserComptesItem& item, const VUVUserComptesValues& values, short column,
                  unsigned char* text);

    // Actions on the selected lines.
    void DoUserOpenComptes(bool repair);
    void DoUserCloseComptes();
    void DoUserRemoveComptes(bool withoutQuestion);
    void DoUserCopy();
    bool HasCompteSelected();
    // Asks for a file and imports it by its kind: a group exchange file, a 2035 export,
    // QIF files as new accounts, a tab-separated text file.
    void DoUserImport();
    void ImportFile(const FSSpec& file);
    // By the modifiers held: the XML exchange file (option and shift), the tagged
    // exchange file (option), else the selected lines as tab-separated text.
    void DoUserExport(uint16_t modifiers);
    // With the option key the balances go at once with the stored settings; a new card's
    // or to-do's identifier is then kept. Otherwise the send-balances assistant.
    // false when the sending failed or no assistant could be shown.
    bool DoUserSendSoldes(uint16_t modifiers);
    // Downloads the online shop's orders with the group's settings, stored back after.
    bool DoUserPimbrel();

    uint32_t GetModuleType() override { return CPFourCC("eGrp"); }
    void SetDeviseCode(uint32_t code) override;
    void Reset() override;
    void Preload() override;
    void PreloadCompte(VUVUserCompteServices& compte) override;
    void CompteOpened(VUVUserCompteServices& compte) override;
    void CompteClosed(VUVUserCompteServices& compte) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void InstallMenus() override;
    void CleanUpMenus() override;

private:
    void CompteValues(short id, VUVUserComptesValues& values, const unsigned char* typed);
    std::vector<short> SelectedLines();

    bool mRegistered;
    VUVUserComptesPrefs mPrefs;
    short mTextSize = 12;
    CPBroadcastArray mItems;
    std::unique_ptr<VUVUserComptesHeader> mHeader;
    VUVUserComptesListView* mList = nullptr;
    bool mOwnList = false;
    int32_t mMenu = 0;
};

class VUVUserComptesListView : public CPListWithHeaderView {
public:
    VUVUserComptesListView(VUVUserComptes& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                           long width, long height, long resizing);
    ~VUVUserComptesListView() override;

    CPListHeader* GetHeader() override { return &mModule.GetHeader(); }
    void BeforeDrawingLine(short line) override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    void GetAccessibleLineString(short line, short columnId, unsigned char* text) override;
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;
    bool ClickInLineItem(short row, short columnId, Point where, bool doubleClick, short modifiers) override;
    void LineToTabCrStream(short line, CPTabCrStream& stream) override;
    bool CanMoveSelection() override { return mModule.GetSortOrder() == 0; }
    void MoveLine(short from, short to) override;
    bool HandleKeyDown(unsigned char key, short modifiers) override;
    std::string GetAccessibleName() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // A double click on line n (from 1) in that column, as the list hands it over.
    void DoubleClick(short line, short columnId);
    const VUVUserComptesValues& Prepared() const { return mValues; }

private:
    void PrepareLine(short line);

    VUVUserComptes& mModule;
    short mPrepared = 0;
    VUVUserComptesItem mItem;
    VUVUserComptesValues mValues;
};

// Shows the group's accounts window, in its own window when none is shown yet.
VUVModule* VUVShowUserComptes(VUVUserPreferences& group);
