// An account's own tables in the main window, under "Paramètres du compte": categories,
// cheque books, payment modes, automatic and predefined operations, predefined split lines,
// transfer destinations, bank labels, and, through the account menu, the saved selections
// and the names dictionary; besides them the account's allocations, deals, VAT rates and
// third parties. Each is the account's list of that table under a strip of add, delete,
// edit and sort buttons, with the list menu in the bar while it shows; commands and keys
// reach the list after the account's go-to commands. The plain lists count their lines
// in the window's bottom bar; the categories, payment modes, automatic operations,
// transfer destinations and the shared records have a lower pane listing the account's
// operations that use the one line selected, and keep that split in the account file.
#pragma once

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteBusinessListes.h"
#include "accountmodules/VUVCompteCategoriesListe.h"
#include "displays/VUVRecordListPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVMainWindow.h"

// The account menu's commands that show the saved selections and the names dictionary.
enum : uint32_t { kVUVShowSelectionsCommand = 1122, kVUVShowDicoCommand = 1123 };
enum : short { kVUVCompteSelectionsDisplay = 2911, kVUVCompteDicoDisplay = 2912 };

class VUVMainWindowCompteListeDisplay : public VUVCompteListe, public VUVMainWindowCompteDisplay_T<VUVCompteListe> {
public:
    VUVMainWindowCompteListeDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte, VUVCompteListeKind kind);
    ~VUVMainWindowCompteListeDisplay() override;

    // The state: the saved split, then the list's place and selection; the split is
    // written back into the account each time the state is taken.
    VUV_DISPLAY_OVERRIDES;
    void DefaultState() override;
    void BecomeTheTarget() override;
    // The list menu besides the display's own.
    // One line chosen: its operations below; anything else: the prompt.
    void UserSelectionChanged() override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;
    // The automatic and predefined operations and the predefined split lines are drawn in
    // their category's colour.
    void SetLineStyle(CPGraphicEnv& env, unsigned long position) override;

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }
    // The record whose operations the lower pane lists; 0 when none.
    short GetSelectedRecord() const { return mSelected; }
    // The id under which the account keeps this list's split and page setup.
    short GetSettingsID() const { return GetDef().printID; }
    bool IsSplit() const { return mLower != VUVCompteListeDetail::kNone; }

    // The list a display id shows; false for an id that is not one of these displays.
    static bool sKindOf(short display, VUVCompteListeKind* kind);

private:
    VUVCompteListeDetail mLower;
    VUVRecordListPanes mPanes;
    short mSelected = 0;
    bool mBuilt = false; // the selection is followed only while the display is whole
};

// The lower pane of an account's list: the account's operations through the filter made
// for the record selected (null: none), with their balance; else the prompt to click a line.
VUVMainWindowDisplay* VUVMakeCompteListeSubView(VUVMainWindowDisplay& display, VUVCompte& compte, short id,
                                                CPContainerView* container, VUVDetailFilter* filter);

// The account's categories and its records that the group shares (allocations, deals, VAT
// rates, third parties): the list over the operations of its one line selected, the
// split kept in the account under settingsID. Liste is made from the account and args.
template <class Liste>
class VUVMainWindowCompteRecordsDisplay_T : public Liste, public VUVMainWindowCompteDisplay_T<Liste> {
public:
    template <class... Args>
    VUVMainWindowCompteRecordsDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                        CPContainerView* area, VUVCompte* compte, VUVRecordListPanes::Tips tips,
                                        short settingsID, Args&&... args)
        : Liste(window->GetSupervisor(), *compte, std::forward<Args>(args)...),
          VUVMainWindowCompteDisplay_T<Liste>(window, documentItem, display, area, compte, this),
          mPanes(kSplitStripID, kSplitListID), mTips(tips), mSettingsID(settingsID) {
        // The prompt shows below at once; the list goes in the upper pane, two thirds down.
        CPContainerView* upper = this->MakeSplit(area);
        mPanes.Build(
            window, upper, this,
            [this](CPWindow* host, CPContainerView* parent, uint32_t id, short top) {
                return Liste::MakeListView(host, parent, id, top).release();
            },
            VUVRecordListPanes::Counts::kNone);
        mPanes.AddButtons(window, mPanes.Strip(), mTips, static_cast<Liste*>(this), static_cast<CPBroadcaster*>(this));
        this->IDataViewer(window->GetWindow());
        mBuilt = true;
    }
    ~VUVMainWindowCompteRecordsDisplay_T() override {
        mBuilt = false;
        // The operations below read the account, not the list: they may go after it.
        mPanes.Release();
    }

    void AddToolbarItems(CPViewToolbarView* strip) override {
        mPanes.AddButtons(this->GetMainWindow(), strip, mTips, static_cast<Liste*>(this),
                          static_cast<CPBroadcaster*>(this));
    }
    void DefaultState() override { this->RestoreSplitLayout(Layouts(), mSettingsID); }
    void SetState(VUVDisplayState* state) override {
        this->RestoreSplitLayout(Layouts(), mSettingsID);
        // Selecting reports to the list: a single line restored shows its operations again.
        mPanes.SetState(state);
    }
    VUVDisplayState* GetState() override {
        this->SaveSplitLayout(Layouts(), mSettingsID);
        return mPanes.GetState();
    }
    void BecomeTheTarget() override { mPanes.Focus(this->GetMainWindow()); }
    void InstallMenus() override {
        VUVMainWindowCompteDisplay::InstallMenus();
        mPanes.InstallMenu(*this);
    }
    void UninstallMenus() override {
        mPanes.UninstallMenu();
        VUVMainWindowCompteDisplay::UninstallMenus();
    }
    void UserSelectionChanged() override {
        if (mBuilt)
            VUVGroupeListeSubView::Follow(*this, VUVGroupeListeSubView::SelectedRecord(*this, mPanes), mSelected);
        Liste::UserSelectionChanged();
    }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override {
        return VUVMakeCompteListeSubView(*this, Liste::GetCompte(), id, container,
                                         mSelected ? Liste::NewDetailFilter(mSelected) : nullptr);
    }

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }
    // The record whose operations the lower pane lists; 0 when none.
    short GetSelectedRecord() const { return mSelected; }
    // The id under which the account keeps this list's split.
    short GetSettingsID() const { return mSettingsID; }

private:
    enum : uint32_t { kSplitStripID = 21, kSplitListID = 22 };
    CPResourceSet* Layouts() { return Liste::GetCompte().GetModuleDisplayPrefs(); }

    VUVRecordListPanes mPanes;
    VUVRecordListPanes::Tips mTips;
    short mSettingsID;
    short mSelected = 0;
    bool mBuilt = false; // the selection is followed only while the display is whole
};

class VUVMainWindowCompteCategoriesDisplay : public VUVMainWindowCompteRecordsDisplay_T<VUVCompteCategoriesListe> {
public:
    using VUVMainWindowCompteRecordsDisplay_T::VUVMainWindowCompteRecordsDisplay_T;
};
using VUVMainWindowCompteRecordsDisplay = VUVMainWindowCompteRecordsDisplay_T<VUVCompteRecordsListe>;

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
