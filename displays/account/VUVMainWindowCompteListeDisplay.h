// An account's own tables in the main window, under "Paramètres du compte": cheque
// books, payment modes, automatic and predefined operations, predefined split lines,
// transfer destinations and bank labels; allocations, deals, VAT rates and third
// parties. Each is the account's list of that table under a strip of add, delete, edit
// and sort buttons, its line counts in the window's bottom bar, the list menu in the bar
// while it shows; commands and keys reach the list after the account's go-to commands.
#pragma once

#include "accountmodules/VUVCompteBusinessListes.h"
#include "displays/VUVRecordListPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "prefs/VUVCompteListes.h"

// Liste: the account's list class, made from (supervisor, account, kind).
template <class Liste, class Kind>
class VUVMainWindowCompteListeDisplay_T : public Liste, public VUVMainWindowCompteDisplay_T<Liste> {
public:
    VUVMainWindowCompteListeDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                      VUVCompte* compte, Kind kind, VUVRecordListPanes::Tips tips)
        : Liste(window->GetSupervisor(), *compte, kind),
          VUVMainWindowCompteDisplay_T<Liste>(window, documentItem, display, area, compte, this),
          mPanes(kStripID, kListID), mTips(tips) {
        mPanes.Build(window, area, this, [this](CPWindow* host, CPContainerView* where, uint32_t id, short top) {
            return Liste::MakeListView(host, where, id, top).release();
        });
        AddToolbarItems(mPanes.Strip());
        this->IDataViewer(window->GetWindow());
    }
    ~VUVMainWindowCompteListeDisplay_T() override { mPanes.Release(); }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddButtons(this->GetMainWindow(), strip, mTips, static_cast<Liste*>(this),
                          static_cast<CPBroadcaster*>(this));
    }
    // The list menu besides the display's own.
    void InstallMenus() override {
        VUVMainWindowCompteDisplay::InstallMenus();
        mPanes.InstallMenu(*this);
    }
    void UninstallMenus() override {
        mPanes.UninstallMenu();
        VUVMainWindowCompteDisplay::UninstallMenus();
    }
    void SetState(VUVDisplayState* state) override { mPanes.SetState(state); }
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }

private:
    enum : uint32_t { kStripID = 1, kListID = 2 };
    VUVRecordListPanes mPanes;
    VUVRecordListPanes::Tips mTips;
};

// The account's settings tables.
using VUVMainWindowCompteListeDisplay = VUVMainWindowCompteListeDisplay_T<VUVCompteListe, VUVCompteListeKind>;
// The account's own records that the group shares.
using VUVMainWindowCompteRecordsDisplay =
    VUVMainWindowCompteListeDisplay_T<VUVCompteRecordsListe, VUVCompteRecordsKind>;

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
