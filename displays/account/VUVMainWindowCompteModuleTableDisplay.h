// An account module's table in the main window, under a strip, over the selection's
// sub-view: the display is the module itself (so the account knows it, and the module's
// commands, totals and printing work unchanged). What it keeps: in the account, the
// divider's place and whether the sub-view shows; in the window's state, the table's
// scroll position and selection.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowTableView.h"
#include "ui/CPControl.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

// The display over module M, an account module made from (account, in a window): M first,
// then the account display bound to M, then the cell viewer. A concrete display builds
// the panes (BuildPanes), adds its strip's controls, starts M in the main window, and ends
// with PanesBuilt.
template <class M>
class VUVMainWindowCompteModuleTableDisplay_T
    : public M,
      public VUVMainWindowTableDisplay_T<M, VUVMainWindowCompteDisplay_T<M>> {
protected:
    using Table = VUVMainWindowTableDisplay_T<M, VUVMainWindowCompteDisplay_T<M>>;

public:
    // menu: the module's menu in the bar.
    VUVMainWindowCompteModuleTableDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                            CPContainerView* area, VUVCompte* compte, short menu)
        : M(*compte, true),
          Table(static_cast<CPLifeControler*>(static_cast<M*>(this)), window, documentItem, display, area, compte,
                static_cast<M*>(this)),
          mMenu(menu) {}

    ~VUVMainWindowCompteModuleTableDisplay_T() override { ReleasePanes(); }

    VUVMainWindowTableView* GetTableView() override { return mTable.get(); }

    // The account menus, then the module's.
    void InstallMenus() override {
        VUVMainWindowCompteDisplay::InstallMenus();
        this->InstallDisplayMenu(mMenu);
    }
    void UninstallMenus() override {
        this->RemoveDisplayMenu();
        VUVMainWindowCompteDisplay::UninstallMenus();
    }
    void DefaultState() override {
        VUVTableSubView::DefaultState(*this, mTable.get(), Prefs(), M::GetModuleID());
    }
    void SetState(VUVDisplayState* state) override {
        VUVTableSubView::SetState(*this, mTable.get(), Prefs(), M::GetModuleID(), state);
    }
    VUVDisplayState* GetState() override {
        return VUVTableSubView::GetState(*this, mTable.get(), Prefs(), M::GetModuleID());
    }
    void BecomeTheTarget() override { VUVTableSubView::Focus(this->GetMainWindow(), mTable.get()); }
    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    // Once the pane is open again its sub-view can be built.
    void SubViewUncollapsed() override { SelectionChanged(); }

    // The module's news: the sub-view follows the selection once the display is whole.
    void SelectionChanged() override {
        if (mBuilt) VUVTableSubView::FollowSelection(*this, mTable.get());
    }
    CPControl* GetDeviseMenuControl() override { return mDevise; }

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

protected:
    // The split (the table taking share / parts of the height), the strip over the table
    // and the table view; the window that hosts them.
    CPWindow* BuildPanes(CPContainerView* area, VUVCompte* compte, short share, short parts) {
        auto* settings = compte->GetTablePrefs();
        auto* positions = compte->GetWindowPos();
        auto* pageSetups = compte->GetPageSetup();
        // An account without the sets a table keeps its look in shows no table.
        if (!settings || !positions || !pageSetups || !area) throw CPException(kParamErr);
        const short height = area->GetHeight();
        CPContainerView* upper = this->MakeSplit(area);
        CPWindow* host = WindowOf(this->GetMainWindow());
        mStrip.reset(new CPViewToolbarView(host, upper, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
        auto& table = M::GetTable();
        mTable.reset(new VUVMainWindowTableView(*this, *this, table, *settings, M::GetModuleID(), *positions,
                                                *pageSetups, table.GetTopLeft(), table.GetColumns(), table.GetRows(),
                                                host, upper, kTableID, 0, kStripHeight, -1, -1, kFollowSize));
        if (VUVMainWindowSplitView* split = this->GetSplitView()) split->SetPosition(1, short(height * share / parts));
        mTable->ITableView();
        return host;
    }
    // The module follows the table view (its rows lines high, when given); from now on the
    // sub-view follows the selection.
    void PanesBuilt(short lines = 0) {
        M::SetTableView(mTable.get());
        if (lines) mTable->SetNbOfLines(lines);
        mBuilt = true;
        SelectionChanged();
    }
    // At the strip's right: the currency pop-up (its command deviseCommand, control number
    // deviseNumber), then the button that fits the table (control number fitNumber).
    void AddDeviseAndFit(CPViewToolbarView* strip, uint32_t deviseCommand, short deviseNumber, short fitNumber) {
        CPWindow* host = WindowOf(this->GetMainWindow());
        const bool recent = CPGetSystemVersion() >= 0x1050;
        const unsigned char none[1] = {0};
        mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), static_cast<M*>(this), nullptr, deviseCommand,
                                            host, strip, deviseNumber, 0, recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
        strip->AddControl(mDevise, kVUVViewToolbarRight);
        this->SetMenuDevise(this->GetDeviseCode());
        auto* fit = new CPImageButton(CPStringFromUTF8("vtb_table_default_presentation.tiff"),
                                      CPStringFromUTF8("Ajuster les colonnes et les lignes"), mTable.get(), nullptr,
                                      kCPTableFitCommand, host, strip, fitNumber, 0, recent ? 3 : 5, 40, 26, kFixed,
                                      kCPMomentaryButton, none);
        strip->AddControl(fit, kVUVViewToolbarRight);
        fit->UpdateState();
    }
    bool IsBuilt() const { return mBuilt; }
    VUVModuleDisplayPrefsSet* Prefs() { return M::GetCompte().GetModuleDisplayPrefs(); }
    static CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

    static constexpr long kFixed = 12;
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVMainWindowTableView> mTable;

private:
    // What is under the table reads it: it goes first, then the view the module follows.
    void ReleasePanes() {
        mBuilt = false;
        this->DeleteSubDisplay();
        M::SetTableView(nullptr);
        mDevise = nullptr;
        mTable.reset();
        mStrip.reset();
    }

    static constexpr long kFollowWidth = 16, kFollowSize = 16 | 32;
    static constexpr short kStripHeight = 34;
    enum : uint32_t { kStripID = 21, kTableID = 1 };

    short mMenu;
    VUVDevisesPopUpButton* mDevise = nullptr; // owned by the strip
    bool mBuilt = false; // the selection is followed only while the display is whole
};
