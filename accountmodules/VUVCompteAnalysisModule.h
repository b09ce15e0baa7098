// What the account's three analyses (the category balance, the allocations, the cross
// table) do alike as modules: their settings record with its statuses and display
// currency, the period read from it, the table view they follow, the currency pop-up of
// their own window's strip, the commands of the currency, the display modes and the
// table view, their own window's menus, and printing the table between the standard bands.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVAnalysisLinesTable.h"
#include "mainwindow/VUVCompteAnalysis.h"
#include "core/CPPeriod.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVWindowCommands.h"
#include "ui/CPTableView.h"

#include <algorithm>
#include <cstdint>

// Settings as an analysis reads them from its account: a mode or a period that no
// analysis could have written gives the default.
template <class Prefs> Prefs VUVValidAnalysisPrefs(Prefs prefs) {
    const Prefs defaults;
    if (prefs.displayMode < kVUVBilanNet || prefs.displayMode > kVUVBilanThreeYears)
        prefs.displayMode = defaults.displayMode;
    const CPMonthPeriod period(prefs.period.begin, prefs.period.end);
    if (prefs.period.end < prefs.period.begin || period.GetNbOfMonths() < 1 ||
        period.GetNbOfMonths() > kVUVAnalysisMaxMonths)
        prefs.period = defaults.period;
    return prefs;
}

// The table of one of the account's analyses (Module): the module's display mode gives a
// cell's lines, and a cell shows its amounts by the module's statuses, rounded, from the
// account's currency into the module's.
template <class Module> class VUVAnalysisModuleTable : public VUVAnalysisLinesTable {
public:
    VUVAnalysisModuleTable(VUVCompte& compte, Module& module)
        : VUVAnalysisLinesTable(nullptr), mCompte(compte), mModule(module) {}

protected:
    short LinesMode() override { return mModule.GetDisplayMode(); }
    // Before a row: the account's currency read again.
    void ReadCompteDevise() { mCompteDevise = VUVAnalysisCompteDevise(mCompte); }
    double AmountsValue(const MontantSet& amounts) { return VUVAnalysisShownValue(mModule, amounts, mCompteDevise); }

    VUVCompte& mCompte;
    Module& mModule;
    uint32_t mCompteDevise = 0;
};

// The month table of an analysis by record (categories, allocations): a row holds a
// record's months of the period, and of the two years before when the mode shows them,
// with its totals and target; the totals and the gap are bold.
template <class Module, class Item> class VUVAnalysisMonthsTable : public VUVAnalysisModuleTable<Module> {
public:
    using VUVAnalysisModuleTable<Module>::VUVAnalysisModuleTable;

    double EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override {
        const short months = short(std::max<int32_t>(this->mModule.GetPeriod().GetNbOfMonths(), 0));
        return this->AmountsValue(VUVAnalysisCellAmounts(this->mModule.GetDisplayMode(), line, column, months, mRow));
    }

protected:
    bool BoldColumn(short column) override {
        const short months = MonthColumns();
        return column == months + kVUVAnalysisTotalColumn || column == months + kVUVAnalysisEcartColumn;
    }
    short MonthColumns() override { return short(this->mModule.GetPeriod().GetNbOfMonths()); }
    // The first and last months of the period moved by yearShift years.
    void PeriodMonths(short yearShift, uint16_t* m0, uint16_t* y0, uint16_t* m1, uint16_t* y1) const {
        *m0 = *y0 = *m1 = *y1 = 0;
        this->mModule.GetPeriod().GetBeginMonthYear(*m0, *y0);
        this->mModule.GetPeriod().GetEndMonthYear(*m1, *y1);
        *y0 = uint16_t(*y0 + yearShift);
        *y1 = uint16_t(*y1 + yearShift);
    }
    // A record's row read before its cells: the years the mode shows, through LoadTotals,
    // then the account's currency. The target is the table's to set.
    void LoadRow(short record) {
        const short years = this->mModule.GetDisplayMode() > kVUVBilanStatuses ? 3 : 1;
        for (short back = 0; back < years; ++back) {
            uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
            PeriodMonths(short(-back), &m0, &y0, &m1, &y1);
            mItems.Clear();
            ExtMontantSet& total = mRow.totals[back];
            total.Clear();
            LoadTotals(record, m0, y0, m1, y1, &total);
            VUVAnalysisSetMonths(mRow, back, mItems);
        }
        this->ReadCompteDevise();
    }
    // The engine's month items of a record from month m0 of y0 to m1 of y1 into mItems,
    // and their total.
    virtual void LoadTotals(short record, uint16_t m0, uint16_t y0, uint16_t m1, uint16_t y1,
                            ExtMontantSet* total) = 0;

    VUVAnalysisRow mRow;
    CPArray_T<Item> mItems;
};

template <class Prefs> class VUVCompteAnalysisModule : public VUVCompteModule {
public:
    // The module under its type number, its settings and the period they hold.
    VUVCompteAnalysisModule(VUVCompte& compte, short number, const Prefs& prefs)
        : VUVCompteModule(compte, number), mPrefs(prefs) {
        mPeriod.SetBeginDate(mPrefs.period.begin);
        mPeriod.SetEndDate(mPrefs.period.end);
    }

    // The view the module follows (its selection); its lines follow the display mode.
    virtual void SetTableView(CPTableView* view) {
        if (mTableView == view) return;
        if (mTableView) mTableView->RemoveListener(this);
        mTableView = view;
        if (mTableView) {
            mTableView->AddListener(this, true);
            mTableView->SetNbOfLines(VUVBilanLinesOf(mPrefs.displayMode));
        }
    }
    CPTableView* GetFrontTableView() const { return mTableView; }
    // Follows the front view's selection.
    virtual void SelectionChanged() {}
    // 1 to 5; the view's lines follow.
    virtual void SetDisplayMode(short mode) = 0;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass == kCPTableViewMessage && code == kCPTableViewSelection && mTableView &&
            sender == static_cast<CPBroadcaster*>(mTableView)) {
            SelectionChanged();
            return;
        }
        VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
    }
    void CleanUpMenus() override {
        VUVRemoveWindowMenus(&mEditMenu, &mOwnMenu);
        VUVCompteModule::CleanUpMenus();
    }
    // The currency pop-up of the window showing the table (its own window's strip).
    virtual CPControl* GetDeviseMenuControl() { return mOwnContent.GetDeviseMenu(); }
    // The currency the pop-up shows, and the pop-up set to a currency.
    virtual uint32_t GetMenuDevise() { return VUVGetMenuDevise(GetDeviseMenuControl(), mPrefs.devise); }
    virtual void SetMenuDevise(uint32_t code) { VUVSetMenuDevise(GetDeviseMenuControl(), code); }

    // Printing: the table under the standard header (the window's title) and above the
    // standard footer, in as many pages as the table needs.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override {
        VUVAnalysisPaginate(mTableView, page, across, down, acrossFirst);
    }
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override {
        VUVAnalysisPrint(*this, mTableView, doc, page, env, r);
    }

    // The statuses and the display currency are kept in the settings.
    void SetShowStatus(bool prevu, bool engage, bool pointe) override {
        mPrefs.showPrevu = prevu;
        mPrefs.showEngage = engage;
        mPrefs.showPointe = pointe;
        VUVCompteModule::SetShowStatus(prevu, engage, pointe);
    }
    bool ShowPrevu() const override { return mPrefs.showPrevu; }
    bool ShowEngage() const override { return mPrefs.showEngage; }
    bool ShowPointe() const override { return mPrefs.showPointe; }
    void SetDeviseCode(uint32_t code) override {
        mPrefs.devise = code;
        VUVCompteModule::SetDeviseCode(code);
        SetMenuDevise(code);
    }
    uint32_t GetDeviseCode() override { return mPrefs.devise; }

    void GetPrefs(Prefs* prefs) const { *prefs = mPrefs; }
    const CPMonthPeriod& GetPeriod() const { return mPeriod; }
    short GetDisplayMode() const { return mPrefs.displayMode; }

protected:
    // The edit menu and the module's menu (menuID, placed at before) in the bar while its
    // own window is in front.
    void InstallOwnMenus(short before, short menuID) {
        VUVCompteModule::InstallMenus();
        if (OwnsWindow()) VUVInstallWindowMenus(before, menuID, &mEditMenu, &mOwnMenu);
    }
    // The menus out of the bar and the own window's content gone, the view first (it reads
    // the table): called by the concrete module's destructor, before its table goes.
    void ReleaseOwnWindow() {
        VUVRemoveWindowMenus(&mEditMenu, &mOwnMenu);
        mTableView = nullptr;
        mOwnContent.Clear();
    }
    // Called by the concrete module's destructor: the own window released, then for a
    // registered module the period into the settings, written by store(settings), and
    // the account's module slot which (none below 0) freed when it holds this module.
    template <class Store> void LeaveCompte(bool registered, int which, Store store) {
        ReleaseOwnWindow();
        if (!registered) return;
        mPrefs.period.begin = mPeriod.GetBeginDate();
        mPrefs.period.end = mPeriod.GetEndDate();
        store(static_cast<const Prefs&>(mPrefs));
        VUVCompte& compte = this->GetCompte();
        const auto slot = VUVCompteModuleWindow(which);
        if (which >= 0 && compte.GetModuleWindow(slot) == this) compte.SetModuleWindow(slot, nullptr);
    }
    // The same for settings the account keeps one record of.
    void LeaveCompte(bool registered, int which) {
        LeaveCompte(registered, which, [this](const Prefs& prefs) { this->GetCompte().SetPrefs(prefs); });
    }
    // The commands every analysis answers alike after its own: the currency pop-up's
    // (only a pop-up chooses a currency), the display modes, then the table view's and the
    // account's.
    bool GetAnalysisCommandState(uint32_t command, bool* enabled, bool* checked) {
        if (command == kVUVCmdMenuDevise) {
            if (enabled) *enabled = GetDeviseMenuControl() != nullptr;
            return true;
        }
        if (command >= kVUVCmdDisplayMode1 && command < kVUVCmdDisplayMode1 + 5) {
            if (enabled) *enabled = true;
            if (checked) *checked = GetDisplayMode() == short(command - kVUVCmdDisplayMode1 + 1);
            return true;
        }
        if (mTableView && mTableView->GetCommandState(command, enabled, checked)) return true;
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    bool DoAnalysisCommand(uint32_t command) {
        if (command == kVUVCmdMenuDevise) {
            if (!GetDeviseMenuControl()) return false;
            SetDeviseCode(GetMenuDevise());
            return true;
        }
        if (command >= kVUVCmdDisplayMode1 && command < kVUVCmdDisplayMode1 + 5) {
            SetDisplayMode(short(command - kVUVCmdDisplayMode1 + 1));
            return true;
        }
        if (mTableView && mTableView->DoCommand(command)) return true;
        return VUVCompteModule::DoCommand(command);
    }

    Prefs mPrefs;
    CPMonthPeriod mPeriod;
    CPTableView* mTableView = nullptr;
    VUVAnalysisWindowContent mOwnContent;
    int32_t mEditMenu = 0, mOwnMenu = 0;
};
