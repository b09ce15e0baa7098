// Detail windows: the operations and split lines behind a total, a table cell or a
// search, as a sorted list with its totals. The window's filter (account/VUVDetailFilter)
// decides which lines belong to it and keeps them up to date; the window keeps them
// sorted, sums them by status and by net and VAT, shows them in a list of its own
// and broadcasts 'DETL' on every change.
#pragma once

#include "account/VUVDetailFilter.h"
#include "account/VUVDetailWindows.h"
#include "mainwindow/VUVDetailLines.h"
#include "mainwindow/VUVModule.h"
#include "records/MontantSet.h"
#include "records/SortComparators.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVSelectionMask.h"

#include <unordered_map>
#include <vector>

class CPControl;
class CPPane;
class CPResourceSet;
class VUVComptesDataAction;
class VUVCompteModule;
class VUVDetailBottomView;
class VUVDetailDisplayView;
class VUVDetailListHeader;
class VUVDetailListHeaderView;
class VUVDetailTopView;
class VUVDetailListView;
class VUVDetailTotauxView;
class VUVModule;

constexpr uint32_t kVUVDetailModuleType = CPFourCC("eDet");
constexpr uint32_t kVUVDetailMessage = CPFourCC("DETL");
// 'DETL' codes: loaded; a line added or removed (data: VUVDetailItemMessage); the
// display mode changed (data: the mode); the font changed; sorted again (data: the key).
enum : uint32_t {
    kVUVDetailLoaded = 1, kVUVDetailItemAdded, kVUVDetailItemRemoved, kVUVDetailModeChanged,
    kVUVDetailFontChanged, kVUVDetailSorted,
};
// A narrower detail from a search; a new window for the current search.
enum : uint32_t { kVUVNewDetailCommand = 4400, kVUVNewDetailWindowCommand = 4401 };
// The window's commands on its lines, its search and its totals bar.
enum : uint32_t {
    kVUVDetailEditLineCommand = 9000, kVUVDetailShowLineCommand = 9001, kVUVDetailFindCommand = 9002,
    kVUVDetailFindNextCommand = 9003, kVUVDetailTotauxCommand = 9004, kVUVDetailShowEnclosureCommand = 9005,
    kVUVDetailOpenEnclosureCommand = 9006, kVUVDetailShowNoteCommand = 9007, kVUVDetailRemoveNoteCommand = 9008,
    kVUVDetailSetEnclosureCommand = 9009, kVUVDetailRemoveEnclosureCommand = 9010,
    kVUVDetailEnclosurePopUpCommand = 9011, kVUVDetailNotePopUpCommand = 9012, kVUVDetailDeviseMenuCommand = 9200,
};
// The window's menu: its items are the commands from 9000 on, in order.
enum : short { kVUVDetailMenuID = 9000 };
// Items of the pop-ups that act as lists of commands.
enum : long {
    kVUVEnclosurePopUpSet = 1, kVUVEnclosurePopUpShow, kVUVEnclosurePopUpOpen, kVUVEnclosurePopUpRemove,
};
enum : long { kVUVNotePopUpShow = 1, kVUVNotePopUpRemove };
class VUVDetail;
// Makes the filter of a sub-window over a parent window (status mask, amount type,
// VAT filter); null gives back the filter base's own.
using VUVSubDetailFilterMaker = VUVDetailFilter* (*)(VUVDetail& parent, short statusMask, MontantType type,
                                                    TvaFilter tva);
void VUVSetSubDetailFilterMaker(VUVSubDetailFilterMaker maker);

// Fills in the account's and the group's detail windows (gDocumentHooks.detail);
// VUVInstallWindows (program/) calls it at start-up.
void VUVInstallDetailWindows();

struct VUVDetailItemMessage {
    DetailItem item;
    OpStatus status;
    double amount;
};

class VUVDetail : public VUVModule, public VUVDetailFeed {
public:
    // mainDevise: the currency the filter hands amounts in. The filter starts
    // listening to the window; nothing is loaded yet.
    VUVDetail(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent, VUVDetailFilter& filter,
              uint32_t mainDevise, uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions,
              VUVPageSetupSet* pageSetups, bool ownsFilter);
    ~VUVDetail() override;

    // The factories create the window, call IDetail(0, 0, 0) and return it. The
    // account forms live with VUVCompteDetail, the group forms with VUVUserDetail.
    static VUVDetail* sCreateDetail(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                    VUVDetailFilter* filter, uint32_t local, uint32_t devise,
                                    ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVCompte& compte, VUVModule& module, VUVDetailFilter* filter,
                                    ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVCompte& compte, CPModelObject* parent, VUVDetailFilter* filter,
                                    uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVUserPreferences& group, VUVDetailFilter* filter, uint32_t local,
                                    uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVUserPreferences& group, VUVModule& module, VUVDetailFilter* filter,
                                    uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    static VUVDetail* sCreateDetail(VUVUserPreferences& group, VUVModule& module, VUVDetailFilter* filter,
                                    ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter);

    // With no window, the detail opens its own, titled with its name, and loads its
    // lines; otherwise its list goes into the given window and pane.
    virtual void IDetail(CPWindow* window, CPPane* parent, CPPane* unused);

    unsigned char* GetOwnerName(unsigned char* name);
    unsigned char* GetSubName(unsigned char* name);
    unsigned char* GetFilterName(unsigned char* name);
    unsigned char* GetName(unsigned char* name);
    void GetObjectName(unsigned char* name) override { GetName(name); }

    void SetDisplayMode(ListTotauxViewMode mode);
    ListTotauxViewMode GetDisplayMode() const { return mDisplayMode; }
    // Empties the lines and both totals; Preload loads them through the filter.
    void Reset() override;
    void Preload() override;
    uint32_t GetCompteDeviseCode(VUVCompte& compte);
    void GetTotaux(ExtMontantSet* totals) const { *totals = mTotaux; }
    void GetTvaTotaux(TvaMontant* totals) const { *totals = mTvaTotaux; }
    void GetClassement(Classement* key, bool* ascending) const;
    void SetClassement(Classement key, bool ascending);

    virtual void DoNewDetail() {}
    virtual void DoNewDetail(VUVSelectionMask&) {}
    virtual void DoNewWindow() {}
    // The filter's account or group goes: the window closes (and the filter with it
    // when the window owns it).
    void FilterMustDie() override;

    // A bulk load: lines added inside it are sorted once when the outermost ends
    // (VUVDetailFeed::LoadBracket).
    void BeginLoad() override;
    void EndLoad() override;
    VUVDetail* GetDetailWindow() override { return this; }
    CPBroadcaster& GetDetailBroadcaster() override { return *this; }

    // Lines, fed by the filter.
    void AddItemToDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                         uint32_t date, double amount, OpStatus status, bool tva, bool quiet) override;
    void RemoveItemFromDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                              uint32_t date, double amount, OpStatus status, bool tva) override;
    // Lines count from 1.
    int32_t GetNbOfItems() const { return mLines.Count(); }
    bool GetDetailItem(int32_t index, DetailItem* item) const;
    DetailItemType GetDetailItemType(int32_t index) const;
    // What the line brought to the totals: its amount in the window's main currency
    // and whether on the VAT side.
    bool GetDetailItemMontant(int32_t index, double* amount, bool* tva) const;
    // The position of a line by what identifies it; false when it is not listed.
    bool FindItemInDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                          uint32_t* index) const;
    // Puts another line in place of the one at the position, at its sorted place, with
    // the amount the replaced line brought; false out of range.
    bool SetDetailItem(int32_t index, const DetailItem& item);
    // Both totals summed again from the lines' amounts.
    void UpdateTotaux();
    VUVDetailLines& GetDetailArray() { return mLines; }
    // The lines are sorted and indexed, and the totals are the sums of their amounts.
    bool Valid() const;
    // The line's amount in its account's currency, read from the records.
    void GetDetailItemInfos(const DetailItem& item, double* amount, bool* recette, bool* tva);
    // The same in the window's display currency.
    double GetDisplayMontant(const DetailItem& item);

    VUVDetailFilter* GetFilter() const { return mFilter; }
    bool OwnsFilter() const { return mOwnsFilter; }
    bool CriteriaDefined() const { return mCriteriaDefined; }
    const VUVSelectionMask& GetCriteria() const { return mCriteria; }
    VUVDetailListView* GetListView() const { return mListView; }

    uint32_t GetMainDeviseCode() override { return mMainDevise; }
    uint32_t GetModuleType() override { return kVUVDetailModuleType; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // ---- the window's own side (VUVDetailWindow.cpp)
    // The totals bar's views, visible or not; hiding it gives its height to the list.
    void SetShowTotaux(bool show);
    bool GetShowTotaux() const { return mShowTotaux; }
    // Opens the sub-window of a value of the totals bar (from 1) and answers it;
    // beeps and answers null for a total.
    VUVDetail* OpenSubDetail(short value);
    // The search in the list: Find stores the criteria and searches from the top;
    // FindNext selects the first line after `line` (from 0; -1: from the top) they
    // admit, or beeps.
    void Find(const VUVSelectionMask& criteria);
    bool FindDefined() const { return mFindDefined; }
    void FindNext(int32_t line);
    // Commands on the list and its selected lines.
    void DoUserCopy();
    void DoUserExport();
    void DoUserSwitchTotaux() { SetShowTotaux(!mShowTotaux); }
    // The account's register on the operation; a display shows it its own way.
    virtual void DoUserShowLine(VUVCompte& compte, int32_t operation);
    void DoUserShowLine();
    void DoUserEditLine();
    void DoUserFind();
    void DoUserFindNext();
    void DoUserShowNote();
    void DoUserRemoveNote();
    void DoUserSetEnclosure();
    void DoUserShowEnclosure();
    void DoUserOpenEnclosure();
    void DoUserRemoveEnclosure();
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    // The display currency also shows in the currency menu, when there is one.
    void SetDeviseCode(uint32_t code) override;
    // The currency menu and the notes and enclosures pop-ups: none in a window of its
    // own; a display that shows the window supplies them.
    virtual CPControl* GetDeviseMenuControl() { return nullptr; }
    virtual CPControl* GetNotesPopUpMenuControl() { return nullptr; }
    virtual CPControl* GetEnclosuresPopUpMenuControl() { return nullptr; }
    // The group's currency the menu shows; the display currency without a menu.
    uint32_t GetMenuDevise();
    void SetMenuDevise(uint32_t code);
    // The pop-up's chosen item, the pop-up set back to none so that it acts as a list
    // of commands; 0 without a pop-up.
    long GetNotesPopUpAction();
    long GetEnclosuresPopUpAction();
    void DoUserNoteAction();
    void DoUserEnclosureAction();
    // A carried-forward line opens the account's carried-forward amounts, a capital-gains
    // line its portfolio; other lines nothing.
    virtual void DoubleClickOnItem(DetailItem& item);
    // The selected operations, and their split lines unless operationsOnly, in list
    // order, handed to an action over several accounts.
    void SelectionToComptesAction(VUVComptesDataAction& action, bool operationsOnly);
    // The items of the selected lines, in list order; selecting the lines of items.
    using UserSelection = std::vector<DetailItem>;
    void GetUserSelection(std::vector<DetailItem>& items);
    void SetUserSelection(const std::vector<DetailItem>& items);
    // Income and expense of the selected lines; their count.
    ExtMontant GetUserSelectionTotal();
    int32_t GetUserSelectionNbr();
    void UserSelectionChanged();
    // The list's font (by id or name) and size; 'DETL' 5 follows.
    void SetTextFont(short font);
    void SetTextFont(const unsigned char* name);
    void SetTextSize(short size);
    short GetTextFont(bool = false) const { return mTextFont; }
    short GetTextSize(bool = false) const { return mTextSize; }
    // The column layout, shared by the group's detail windows in its list-columns set.
    void LoadPreferences();
    void SavePreferences();
    VUVDetailListHeader* GetListHeader() const { return mListHeader; }
    VUVDetailTotauxView* GetTotauxView() const { return mTotauxView; }
    VUVDetailBottomView* GetBottomView() const { return mBottomView; }
    VUVDetailDisplayView* GetDisplayView() const { return mDisplayView; }
    // The optional strip above the totals and title band above the list: each pane
    // registers itself when built and clears itself when it goes.
    VUVDetailTopView* GetTopView() const { return mTopView; }
    void SetTopView(VUVDetailTopView* view) { mTopView = view; }
    VUVDetailListHeaderView* GetHeaderView() const { return mHeaderView; }
    void SetHeaderView(VUVDetailListHeaderView* view) { mHeaderView = view; }
    // Printing: the standard bands, the totals bar on the first page, then the list.
    void Paginate(Rect page, short* first, short* last, bool* flag) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    CPPrintPreview* MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) override;
    // Lines (from 1) of the items sorting equal to the item, first and past the last;
    // false when the sort key reads the records (amounts), which a removed line may
    // no longer have.
    bool GetEqualLines(const DetailItem& item, int32_t* first, int32_t* last);
    // While in front: the window's menu in the bar and its own edit items.
    void InstallMenus() override;
    void CleanUpMenus() override;

protected:
    // The views read the lines and the filter: they go first (a display whose panes
    // hold them lets them go before its panes).
    void DisposeViews();
    // Installs a filter in place of the current one (deleted when owned) and reloads.
    void ReplaceFilter(VUVDetailFilter* filter, bool owns);
    // Sets the criteria of a window narrowed by a search.
    void SetCriteria(const VUVSelectionMask& mask);
    void UpdateTitle();

private:
    // The lines' order: the sort key for two operation or split lines, then the
    // kinds, then operation, split line and account, so that every line has one place
    // and a window after any change lists what a fresh load does. Descending is the
    // exact reverse.
    class LinesOrder : public VUVDetailLines::Order {
    public:
        explicit LinesOrder(VUVDetail& detail) : mDetail(detail) {}
        int32_t CompareLines(const DetailItem& a, const DetailItem& b) override;
        bool HasNumericKey() const override;
        double NumericKey(const DetailItem& item) override;
        int32_t CompareTies(const DetailItem& a, const DetailItem& b) override;

    private:
        VUVDetail& mDetail;
    };
    // Ascending comparisons of the sort key and of the ties.
    int32_t CompareKeys(const DetailItem& a, const DetailItem& b);
    double KeyOf(const DetailItem& item);
    int32_t CompareTies(const DetailItem& a, const DetailItem& b) const;
    void Sort();
    void ItemMessage(uint32_t code, const DetailItem& item, double amount);
    void AddToTotaux(OpStatus status, double amount, bool tva, double sign);
    // Takes a listed line out with what it brought to the totals.
    bool TakeOut(const VUVDetailLines::Key& key, bool quiet);

    uint32_t mMainDevise;
    LinesOrder mOrder{*this};
    VUVDetailLines mLines{mOrder};
    // Accounts in the order their first lines came, for lines equal on every other key.
    std::unordered_map<const VUVCompte*, uint32_t> mCompteRanks;
    ExtMontantSet mTotaux;
    TvaMontant mTvaTotaux;
    VUVDetailFilter* mFilter;
    bool mOwnsFilter;
    VUVDetailListView* mListView = nullptr;
    ListTotauxViewMode mDisplayMode;
    Classement mClassement = kClassementDate;
    bool mAscending = true;
    // Depth of nested loads; the outermost sorts the lines once at its end.
    int mLoading = 0;
    bool mCriteriaDefined = false;
    VUVSelectionMask mCriteria;

    // The window's own side.
    VUVDetailListHeader* mListHeader = nullptr;
    VUVDetailTotauxView* mTotauxView = nullptr;
    VUVDetailBottomView* mBottomView = nullptr;
    VUVDetailDisplayView* mDisplayView = nullptr;
    VUVDetailTopView* mTopView = nullptr;
    VUVDetailListHeaderView* mHeaderView = nullptr;
    bool mShowTotaux = true;
    short mTextFont = 0;
    short mTextSize = 12;
    bool mFindDefined = false;
    VUVSelectionMask mFindCriteria;
    // The window's menus in the bar while it is in front; 0 when none.
    int32_t mMenu = 0, mEditMenu = 0;
    // Out of the bar, also when the window goes while in front.
    void RemoveOwnMenus();
    // Lines of the list that the printed pages start with, from page 1.
    std::vector<short> mPrintedPages;
};

// A detail window over one document (an account, the group): it is one of the document's
// modules, and goes when the document closes.
template <class Document>
class VUVDocumentDetail_T : public VUVDetail, public CPLifeDependant {
public:
    VUVDocumentDetail_T(Document& document, CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                        VUVDetailFilter& filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                        VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter)
        : VUVDetail(supervisor, parent, filter, local, devise, mode, positions, pageSetups, ownsFilter),
          CPLifeDependant(document),
          mDocument(document) {
        mDocument.AddModule(this);
    }
    ~VUVDocumentDetail_T() override { mDocument.RemoveModule(this); }

protected:
    Document& mDocument;
};
