// The group's reports previewed in the main window: fees, general ledger, trial balance,
// journals, totals by category and by third party, and the VAT justification. Each asks
// its settings through its assistant (at once when it is made, except the VAT
// justification, and again on command 941); a confirmed assistant's settings go to the
// report and to the group, the accounts they name are opened and the pages made anew;
// a cancelled one leaves everything as it was. The client's and the supplier's statements
// show one third party: the one the lists hand over, else the one shown when the display
// was left, else the one chosen in a list of that kind.
#pragma once

#include "accounting/VUVCompteTiersReports.h"
#include "accounting/VUVUserAccountingReports.h"
#include "accounting/VUVUserLedgerAssistants.h"
#include "accounting/VUVUserLedgers.h"
#include "accounting/VUVUserReportAssistants.h"
#include "displays/group/VUVMainWindowGroupePrintPreviewDisplay.h"
#include "group/VUVUserPreferences.h"
#include "records/RecordConventions.h"
#include "ui/CPDialogOwned.h"

enum : short {
    kVUVGroupeCompteClientDisplay = 3034,
    kVUVGroupeCompteFournisseurDisplay = 3044,
    kVUVGroupeJustificationTVADisplay = 3123,
    kVUVGroupeTotauxCategoriesDisplay = 3132,
    kVUVGroupeTotauxTiersDisplay = 3133,
    kVUVGroupeGrandLivreDisplay = 3134,
    kVUVGroupeBalanceDisplay = 3135,
    kVUVGroupeJournauxDisplay = 3137,
    kVUVGroupeHonorairesDisplay = 3140,
};

// What the settings-record displays do with their assistant and its answer, kept out of
// the template: the accounts a confirmed setting names are opened.
void VUVOpenReportComptes(VUVUserPreferences& group, ReportWhichComptes which);

// A report R whose settings (Infos) the assistant Form edits, titled kTitle.
template <class R, class Infos, class Form, const char* kTitle>
class VUVMainWindowGroupeSettingsReportDisplay_T : public VUVMainWindowGroupePrintPreviewDisplay_T<R>,
                                                   public CPDialogOwner_T<Infos> {
    using Base = VUVMainWindowGroupePrintPreviewDisplay_T<R>;

public:
    // askNow: the assistant opens as soon as the display is made.
    VUVMainWindowGroupeSettingsReportDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                               CPContainerView* area, VUVUserPreferences* group, bool askNow = true)
        : Base(window, documentItem, display, area, group, CPStringFromUTF8(kTitle)) {
        this->BuildPanes(area);
        if (askNow) DisplaySetupAssistant();
    }
    ~VUVMainWindowGroupeSettingsReportDisplay_T() override {
        // An assistant still open goes with the display, handing nothing back.
        if (mAsking) {
            mAsking->ForgetDialogOwner();
            mAsking->Quit();
        }
    }

    void AddToolbarItems(CPViewToolbarView* toolbar) override { Base::AddToolbarItems(toolbar); }

    // The assistant starts from the settings the group keeps; one at a time.
    void DisplaySetupAssistant() override {
        if (mAsking) return;
        auto* form = new Form(this->GetUserPreferences(), this, 1, this->GetMainWindow()->GetSupervisor());
        mAsking = form;
        form->Start(true);
    }

    void DialogClosed(long, const Infos& settings, bool ok) override {
        mAsking = nullptr;
        if (!ok) return;
        VUVUserPreferences& group = *this->GetUserPreferences();
        this->GetReport().SetSettings(settings);
        group.SetPrefs(settings);
        VUVOpenReportComptes(group, settings.whichComptes);
        this->MakePreview();
    }

    // The assistant open, if any.
    Form* GetAssistant() const { return mAsking; }

private:
    Form* mAsking = nullptr; // alive until it has handed its answer back
};

inline constexpr char kVUVHonorairesTitle[] = "Honoraires versés";
inline constexpr char kVUVGrandLivreTitle[] = "Grand Livre";
inline constexpr char kVUVBalanceTitle[] = "Balance";
inline constexpr char kVUVJournauxTitle[] = "Journaux";
inline constexpr char kVUVTotauxTiersTitle[] = "Totaux par tiers";
inline constexpr char kVUVTotauxCategoriesTitle[] = "Totaux par catégories";
inline constexpr char kVUVJustificationTVATitle[] = "Justification de TVA";

using VUVMainWindowGroupeHonorairesDisplay =
    VUVMainWindowGroupeSettingsReportDisplay_T<VUVHonorairesReport, VUVHonorairesReportInfos,
                                               VUVHonorairesReportAssistantForm, kVUVHonorairesTitle>;
using VUVMainWindowGroupeGrandLivreDisplay =
    VUVMainWindowGroupeSettingsReportDisplay_T<VUVUserGrandLivre, VUVExportComptableInfos,
                                               VUVUserGrandLivreAssistantForm, kVUVGrandLivreTitle>;
using VUVMainWindowGroupeBalanceDisplay =
    VUVMainWindowGroupeSettingsReportDisplay_T<VUVUserBalance, VUVExportComptableInfos, VUVUserBalanceAssistantForm,
                                               kVUVBalanceTitle>;
using VUVMainWindowGroupeJournauxDisplay =
    VUVMainWindowGroupeSettingsReportDisplay_T<VUVUserJournaux, VUVExportComptableInfos,
                                               VUVUserJournauxComptablesAssistantForm, kVUVJournauxTitle>;
using VUVMainWindowGroupeTotauxTiersDisplay =
    VUVMainWindowGroupeSettingsReportDisplay_T<VUVTiersReport, VUVTiersReportInfos, VUVTiersReportAssistantForm,
                                               kVUVTotauxTiersTitle>;
using VUVMainWindowGroupeTotauxCategoriesDisplay =
    VUVMainWindowGroupeSettingsReportDisplay_T<VUVCategoriesReport, VUVCategoriesReportInfos,
                                               VUVCategoriesReportAssistantForm, kVUVTotauxCategoriesTitle>;

// The VAT justification asks nothing when it is made: it takes the period a VAT display
// handed on through the main window; else, shown again, the settings its state kept;
// else it opens the assistant.
class VUVMainWindowGroupeJustificationTVADisplay
    : public VUVMainWindowGroupeSettingsReportDisplay_T<KMBTVAReport, KMBTVAReportInfos, KMBTVAReportAssistantForm,
                                                        kVUVJustificationTVATitle> {
public:
    VUVMainWindowGroupeJustificationTVADisplay(VUVMainWindow* window, short documentItem, short display,
                                               CPContainerView* area, VUVUserPreferences* group)
        : VUVMainWindowGroupeSettingsReportDisplay_T(window, documentItem, display, area, group, false) {}

    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;

private:
    // The settings the main window holds for it, taken once and confirmed; false when
    // it holds none.
    bool TakeHandOver();
};

// The state of the VAT justification: the preview's, with the settings shown.
struct VUVJustificationTVAState : VUVDisplayState {
    bool hasSettings = false;
    KMBTVAReportInfos settings;
};

// The statements' third party: whether the group still has it, of that kind; the one
// chosen in the list of that kind (titled by chooserIndex), current first; 0 when the
// choice is cancelled.
bool VUVIsStatementTiers(VUVUserPreferences& group, TypeOfTiers kind, short tiers);
short VUVChooseStatementTiers(VUVUserPreferences& group, TypeOfTiers kind, short chooserIndex, short current);

// The state of a statement: the preview's, with the third party shown.
struct VUVCompteTiersState : VUVDisplayState {
    bool hasTiers = false;
    short tiers = 0;
};

// The statement R of one third party of kind kKind, titled kTitle.
template <class R, TypeOfTiers kKind, short kChooserIndex, const char* kTitle>
class VUVMainWindowGroupeCompteTiersDisplay_T : public VUVMainWindowGroupePrintPreviewDisplay_T<R> {
    using Base = VUVMainWindowGroupePrintPreviewDisplay_T<R>;

public:
    // Nothing is shown nor asked until the state is applied.
    VUVMainWindowGroupeCompteTiersDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                            CPContainerView* area, VUVUserPreferences* group)
        : Base(window, documentItem, display, area, group, CPStringFromUTF8(kTitle)) {
        this->BuildPanes(area);
    }

    void AddToolbarItems(CPViewToolbarView* toolbar) override { Base::AddToolbarItems(toolbar); }

    // Another third party from the list of its kind; a cancelled choice changes nothing.
    void DisplaySetupAssistant() override {
        const short chosen =
            VUVChooseStatementTiers(*this->GetUserPreferences(), kKind, kChooserIndex, this->GetReport().GetTiersID());
        if (chosen != 0) Show(chosen);
    }

    // The third party handed over, else the choice.
    void DefaultState() override {
        VUVMainWindowPrintPreviewDisplay::DefaultState();
        if (!ShowIfKnown(HandedOver())) DisplaySetupAssistant();
    }
    // The third party handed over, else the one kept, else the choice. One handed over
    // or kept that the group no longer has is not shown empty: the choice opens.
    void SetState(VUVDisplayState* state) override {
        VUVMainWindowPrintPreviewDisplay::SetState(state);
        short tiers = HandedOver();
        if (tiers == 0)
            if (auto* kept = dynamic_cast<VUVCompteTiersState*>(state); kept && kept->hasTiers) tiers = kept->tiers;
        if (!ShowIfKnown(tiers)) return DisplaySetupAssistant();
        // The pages are made anew: the page and zoom left go back on them.
        VUVMainWindowPrintPreviewDisplay::SetState(state);
    }
    VUVDisplayState* GetState() override {
        auto* state = new VUVCompteTiersState;
        state->previewPage = this->GetCurrentPage();
        state->previewZoom = this->GetZoom();
        state->tiers = this->GetReport().GetTiersID();
        state->hasTiers = state->tiers != 0;
        return state;
    }

private:
    short HandedOver() {
        VUVMainWindow* window = this->GetMainWindow();
        return window ? window->GetCurrentID() : short(0);
    }
    bool ShowIfKnown(short tiers) {
        if (tiers == 0 || !VUVIsStatementTiers(*this->GetUserPreferences(), kKind, tiers)) return false;
        Show(tiers);
        return true;
    }
    // Every account of the group is opened, so that the statement misses none.
    void Show(short tiers) {
        this->GetReport().SetTiersID(tiers);
        VUVOpenReportComptes(*this->GetUserPreferences(), 2);
        this->MakePreview();
    }
};

inline constexpr char kVUVCompteClientTitle[] = "Situation Client";
inline constexpr char kVUVCompteFournisseurTitle[] = "Situation Fournisseur";

using VUVMainWindowGroupeCompteClientDisplay =
    VUVMainWindowGroupeCompteTiersDisplay_T<VUVCompteClientReport, 1, 3, kVUVCompteClientTitle>;
using VUVMainWindowGroupeCompteFournisseurDisplay =
    VUVMainWindowGroupeCompteTiersDisplay_T<VUVCompteFournisseurReport, 2, 6, kVUVCompteFournisseurTitle>;

// Makes the report display D.
template <class D>
VUVMainWindowDisplay* VUVMakeGroupeReportDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    return new D(&window, documentItem, id, area, &group);
}
