// The group's reports previewed in the main window: fees, general ledger, trial balance,
// journals, totals by category and by third party, and the VAT justification. Each asks
// its settings through its assistant (at once when it is made, except the VAT
// justification, and again on command 941); a confirmed assistant's settings go to the
// report and to the group, the accounts they name are opened and the pages made anew;
// a cancelled one leaves everything as it was.
#pragma once

#include "accounting/VUVUserAccountingReports.h"
#include "accounting/VUVUserLedgerAssistants.h"
#include "accounting/VUVUserLedgers.h"
#include "accounting/VUVUserReportAssistants.h"
#include "displays/group/VUVMainWindowGroupePrintPreviewDisplay.h"
#include "group/VUVUserPreferences.h"
#include "ui/CPDialogOwned.h"

enum : short {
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

// Makes the report display D.
template <class D>
VUVMainWindowDisplay* VUVMakeGroupeReportDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    return new D(&window, documentItem, id, area, &group);
}
