// The group's sales tables in the main window, under the sales bar: by article (3020 and
// 3021) and by client (3022). Each is its sales table, built as the main window's own,
// under a toolbar that chooses what the cells show (amounts, quantities or both) and over
// how many years, the period and the currency, shows the period's dates and fits the
// table. Opening a cell hands the invoices behind it over to the invoice list. What each
// keeps: its mode and period in the group (written when it is left), the table's scroll
// position and selection in the window's state.
#pragma once

#include "displays/VUVTablePanes.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "displays/group/VUVMainWindowGroupeFacturesDisplays.h"
#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserVentes.h"
#include "ui/CPControl.h"

class CPViewToolbarView;

enum : short {
    kVUVGroupeVentesRow = 3020,
    kVUVGroupeVentesParArticlesDisplay = 3021,
    kVUVGroupeVentesParClientsDisplay = 3022,
};

// What the cells show: "M" amounts, "Q" quantities, "M/Q" both (commands 7000 to 7002).
class VUVVentesLinesMQSegmentedControl : public CPSegmentedControl {
public:
    VUVVentesLinesMQSegmentedControl(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id,
                                     long left, long top, long height, long resizing);
    // The segment of the table's display mode; another mode changes nothing.
    void SelectDisplay(short mode);
};

// Over how many years: "N", "N/N-1", "N/N-2" (commands 9100, 9103, 9104).
class VUVVentesLinesPeriodSegmentedControl : public CPSegmentedControl {
public:
    VUVVentesLinesPeriodSegmentedControl(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id,
                                         long left, long top, long height, long resizing);
    void SelectDisplay(short mode);
};

// What both sales displays do alike, apart from their module.
namespace VUVGroupeVentes {
// The toolbar and the table (its clicks to the module) in area.
void Build(VUVMainWindow* window, VUVTablePanes& panes, VUVUserVentes& module, CPContainerView* area);
// The two mode controls (kept in mq and years), the period, its dates, the currency and
// the fit button.
void AddToolbarItems(VUVMainWindow* window, VUVTablePanes& panes, CPViewToolbarView* strip, VUVUserVentes& module,
                     VUVVentesLinesMQSegmentedControl*& mq, VUVVentesLinesPeriodSegmentedControl*& years);
// The invoices of a cell in the main window's invoice list.
void ShowFactures(VUVMainWindowDisplay& from, const VUVFacturesRequest& request);
CPControl* DevisePopUp(const VUVTablePanes& panes);
} // namespace VUVGroupeVentes

// The display over sales table V (by article or by client): V first, then the group
// display bound to V.
template <class V>
class VUVMainWindowGroupeVentesDisplay_T : public V, public VUVMainWindowGroupeDisplay_T<V> {
public:
    VUVMainWindowGroupeVentesDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group)
        : V(*group, true), VUVMainWindowGroupeDisplay_T<V>(window, documentItem, display, area, group, this),
          mPanes(V::GetModuleID()) {
        VUVTablePanes::KeepFocus keep(window);
        VUVGroupeVentes::Build(window, mPanes, *this, area);
        AddToolbarItems(mPanes.GetToolbar());
        V::IUserVentes(window ? window->GetWindow() : nullptr);
        V::SetTableView(mPanes.GetTableView());
    }
    ~VUVMainWindowGroupeVentesDisplay_T() override {
        VUVRemoveGroupeTableMenu(mMenu);
        V::SetTableView(nullptr);
        mMQ = nullptr;
        mYears = nullptr;
        mPanes.Release();
    }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        VUVGroupeVentes::AddToolbarItems(this->GetMainWindow(), mPanes, strip, *this, mMQ, mYears);
    }
    // The sales menu after the group's while the display shows.
    void InstallMenus() override {
        VUVMainWindowGroupeDisplay::InstallMenus();
        if (mMenu <= 0) mMenu = VUVInstallGroupeTableMenu(kVUVVentesMenuID);
    }
    void UninstallMenus() override {
        VUVRemoveGroupeTableMenu(mMenu);
        VUVMainWindowGroupeDisplay::UninstallMenus();
    }
    void DefaultState() override {
        VUVTablePanes::KeepFocus keep(this->GetMainWindow());
        mPanes.DefaultState(*this, nullptr, V::GetModuleID());
        PeriodChanged();
    }
    void SetState(VUVDisplayState* state) override {
        VUVTablePanes::KeepFocus keep(this->GetMainWindow());
        mPanes.SetState(*this, nullptr, V::GetModuleID(), state);
        PeriodChanged();
    }
    // The mode and the period are the group's, for the next display and the table's
    // own window.
    VUVDisplayState* GetState() override {
        V::WriteSettings();
        return mPanes.GetState(*this, nullptr, V::GetModuleID());
    }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }

    // Both mode controls show the table's mode, whichever was clicked.
    void DisplayModeChanged() override { SelectDisplay(V::GetDisplayMode()); }
    void SetDisplayMode(short mode) {
        V::SetDisplayMode(mode);
        SelectDisplay(mode);
    }
    void PeriodChanged() override {
        V::PeriodChanged();
        mPanes.SelectPeriod(V::GetPeriod());
        mPanes.UpdatePeriodText();
    }
    void DevisesChanged() override {
        mPanes.DevisesChanged();
        V::DevisesChanged();
    }
    CPControl* GetDeviseMenuControl() override { return VUVGroupeVentes::DevisePopUp(mPanes); }
    void ShowFactures(const VUVFacturesRequest& request) override { VUVGroupeVentes::ShowFactures(*this, request); }

    const VUVTablePanes& GetPanes() const { return mPanes; }
    VUVVentesLinesMQSegmentedControl* GetMQControl() const { return mMQ; }
    VUVVentesLinesPeriodSegmentedControl* GetYearsControl() const { return mYears; }

private:
    void SelectDisplay(short mode) {
        if (mMQ) mMQ->SelectDisplay(mode);
        if (mYears) mYears->SelectDisplay(mode);
    }

    VUVTablePanes mPanes;
    // Owned by the toolbar.
    VUVVentesLinesMQSegmentedControl* mMQ = nullptr;
    VUVVentesLinesPeriodSegmentedControl* mYears = nullptr;
    int32_t mMenu = 0;
};

class VUVMainWindowGroupeVentesParArticlesDisplay
    : public VUVMainWindowGroupeVentesDisplay_T<VUVUserVentesParArticles> {
public:
    using VUVMainWindowGroupeVentesDisplay_T::VUVMainWindowGroupeVentesDisplay_T;
};

class VUVMainWindowGroupeVentesParClientsDisplay
    : public VUVMainWindowGroupeVentesDisplay_T<VUVUserVentesParClients> {
public:
    using VUVMainWindowGroupeVentesDisplay_T::VUVMainWindowGroupeVentesDisplay_T;
};

// The display of that id (3020, 3021 or 3022); null for another id.
VUVMainWindowDisplay* VUVMakeGroupeVentesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group);
