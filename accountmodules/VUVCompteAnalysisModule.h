// What the account's three analyses (the category balance, the allocations, the cross
// table) do alike as modules: their settings record with its statuses and display
// currency, the period read from it, the table view they follow, the currency pop-up of
// their own window's strip, and printing the table between the standard bands.
#pragma once

#include "accountmodules/VUVCompteAnalysis.h"
#include "core/CPPeriod.h"
#include "mainwindow/VUVCompteModule.h"
#include "ui/CPTableView.h"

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
    // The currency pop-up of the window showing the table (its own window's strip).
    virtual CPControl* GetDeviseMenuControl() { return mOwnContent.GetDeviseMenu(); }
    // The currency the pop-up shows, and the pop-up set to a currency.
    virtual uint32_t GetMenuDevise() { return VUVAnalysisMenuDevise(GetDeviseMenuControl(), mPrefs.devise); }
    virtual void SetMenuDevise(uint32_t code) { VUVAnalysisSetMenuDevise(GetDeviseMenuControl(), code); }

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
    Prefs mPrefs;
    CPMonthPeriod mPeriod;
    CPTableView* mTableView = nullptr;
    VUVAnalysisWindowContent mOwnContent;
};
