#include "accounting/VUVUserReportAssistants.h"

#include "account/VUVDocumentHooks.h"
#include "accounting/VUVAssistantPanel.h"
#include "accounting/VUVDossierComptable.h"
#include "accounting/VUVReportPreview_T.h"
#include "accounting/VUVUserAccountingReports.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserReportMakers.h"
#include "mainwindow/VUVPrint.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformTextEditing.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Texts of the assistants (in each report's list).
enum : short {
    kTitle = 2, kComment = 3, kPeriodText = 4, kFromLabel = 5, kUptoLabel = 6, kOptionTitle = 7, kFirstRadio = 8,
    kSecondRadio = 9, kPreviewTitle = 1, kFromName = 41, kUptoName = 42,
};

// What differs between the three: the option and its texts.
bool FirstRadioOn(const KMBTVAReportInfos& s) { return s.sortByDateTva != 0; }
bool FirstRadioOn(const VUVTiersReportInfos& s) { return !VUVTiersDatePointage(s); }
bool FirstRadioOn(const VUVCategoriesReportInfos& s) { return s.datePointage == 0; }
void SetOption(KMBTVAReportInfos& s, bool first, bool) { s.sortByDateTva = first ? 1 : 0; }
void SetOption(VUVTiersReportInfos& s, bool, bool second) { VUVSetTiersDatePointage(s, second); }
void SetOption(VUVCategoriesReportInfos& s, bool, bool second) { s.datePointage = second ? 1 : 0; }
// The VAT assistant's option texts come three further in its list.
short OptionShift(const KMBTVAReportInfos&) { return 3; }
short OptionShift(const VUVTiersReportInfos&) { return 0; }
short OptionShift(const VUVCategoriesReportInfos&) { return 0; }
short OptionTitleWidth(const VUVTiersReportInfos&) { return 0; }
// The fees statement asks the period alone.
bool FirstRadioOn(const VUVHonorairesReportInfos&) { return true; }
void SetOption(VUVHonorairesReportInfos&, bool, bool) {}
short OptionShift(const VUVHonorairesReportInfos&) { return 0; }
template <class Infos> bool HasOption(const Infos&) { return true; }
bool HasOption(const VUVHonorairesReportInfos&) { return false; }
short ClosingText(const VUVHonorairesReportInfos&) { return 10; }
template <class Infos> short ClosingText(const Infos&) { return 13; }
template <class Infos> short OptionTitleWidth(const Infos&) { return 20; }

// The name screen readers say for a date field.
void NameField(CPTextField& field, short list, short index) {
    const CPString text(list, index);
    const unsigned char* p = text;
    const std::string mac(reinterpret_cast<const char*>(p + 1), p[0]);
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(PlatformMacRomanToUTF8(mac));
}

// A date field that tells what is typed so far (its value is only taken when editing
// ends), so that finishing follows the typing.
class DateField : public CPAssistantFormDateEditText {
public:
    using CPAssistantFormDateEditText::CPAssistantFormDateEditText;
    using CPFormViewTextField::CurrentText;
};

uint32_t TypedDate(DateField& field) {
    const std::string text = field.CurrentText();
    unsigned char s[256];
    s[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(s + 1, text.data(), s[0]);
    uint32_t date = 0;
    return CPStrToDate(s, date, false) ? date : 0;
}

template <class Infos> class ReportPanel : public VUVCollectingPanel {
public:
    explicit ReportPanel(VUVReportAssistantForm_T<Infos>* form) : VUVCollectingPanel(form, 36), mForm(form) {
        const short L = form->GetStrings();
        const Infos& s = form->GetSettings();
        const short shift = OptionShift(s);
        SetTitle(CPString(L, kTitle));
        SetComment(CPString(L, kComment));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 17, CPString(L, kPeriodText));
        new CPAssistantFormStaticText(this, 3, 10, 90, 10, 15, 17, CPString(L, kFromLabel));
        mFrom = new DateField(this, 14, 10, 70, 12, 1, 22, s.debut, true, true);
        new CPAssistantFormStaticText(this, 14, 20, 70, 12, 0, 17, CPString(L, kUptoLabel));
        mUpto = new DateField(this, 14, 10, 70, 12, 1, 22, s.fin, true, false);
        NameField(*mFrom, L, kFromName);
        NameField(*mUpto, L, kUptoName);
        if (HasOption(s)) {
            new CPAssistantFormStaticText(this, 2, 0, OptionTitleWidth(s), 10, 20, 17,
                                          CPString(L, short(kOptionTitle + shift)));
            const bool first = FirstRadioOn(s);
            mFirst = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, CPString(L, short(kFirstRadio + shift)),
                                                 1, first);
            mSecond = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20,
                                                  CPString(L, short(kSecondRadio + shift)), 1, !first);
        }
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, CPString(L, ClosingText(s)));
        SetButtonState(kCPAssistantNextButton, mFrom->GetDate() != 0 && mUpto->GetDate() != 0);
    }

    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item->GetID() == kCPAssistantNextButton && !Collect()) return;
        SetButtonState(kCPAssistantNextButton, TypedDate(*mFrom) != 0 && TypedDate(*mUpto) != 0);
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    // The panel's values go into the settings only when the user goes on.
    bool Collect() override {
        // An empty date only keeps the panel open: finishing is disabled meanwhile.
        if (TypedDate(*mFrom) == 0 || TypedDate(*mUpto) == 0) return false;
        if (!CheckDate(*mFrom) || !CheckDate(*mUpto)) return false;
        Infos& s = mForm->GetSettings();
        s.debut = TypedDate(*mFrom);
        s.fin = TypedDate(*mUpto);
        s.whichComptes = 1;
        if (mFirst && mSecond) SetOption(s, mFirst->IsOn(), mSecond->IsOn());
        return true;
    }

    VUVReportAssistantForm_T<Infos>* mForm;
    DateField* mFrom;
    DateField* mUpto;
    CPAssistantFormRadioBtn* mFirst = nullptr;
    CPAssistantFormRadioBtn* mSecond = nullptr;
};

CPPlateformWindowOwnerSupervisor& ReportSupervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

template <class Report, class Infos, uint32_t kCommand, class Form>
VUVModule* OpenReport(VUVUserPreferences& group) {
    return VUVReportPreview<Report, Infos>::template Open<kCommand, &VUVDisplayAssistant<Form, Infos>,
                                                          &ReportSupervisor, kPreviewTitle>(group);
}

// The group's reports for given settings, through its makers.
template <class Report, class Infos>
CPPrintable* MakeReport(VUVUserPreferences& group, const Infos& settings, CPPrintFormat& format) {
    return new Report(group, settings, format);
}

CPPrintable* MakeDossier(VUVUserPreferences& group, const VUVDossierComptableInfos& settings, CPPrintFormat&) {
    return new VUVDossierComptable(group, settings);
}

// The page setup of the format, then the VAT report for those settings in its preview
// (which asks the assistant again on the justification command).
bool PreviewTVA(VUVUserPreferences& group, const KMBTVAReportInfos& settings, CPPrintFormat& format) {
    auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    if (!positions || !format.PageSetup()) return false;
    auto report = std::make_unique<KMBTVAReport>(group, format);
    auto* preview = new VUVReportPreview<KMBTVAReport, KMBTVAReportInfos>(
        ReportSupervisor(), group, std::move(report), *positions, kPreviewTitle,
        kVUVTVAJustificationReportCommand, &VUVDisplayAssistant<KMBTVAReportAssistantForm, KMBTVAReportInfos>,
        format);
    preview->DialogClosed(1, settings, true);
    return true;
}

} // namespace

template <class Infos>
VUVReportAssistantForm_T<Infos>::VUVReportAssistantForm_T(VUVUserPreferences* group, CPDialogOwner_T<Infos>* owner,
                                                          long id, CPPlateformWindowOwnerSupervisor& supervisor,
                                                          short strings)
    : CPAssistantForm(supervisor, CPString(strings, kTitle)), CPDialogOwned_T<Infos>(owner), mID(id), mGroup(group),
      mStrings(strings) {
    if (group) group->GetPrefs(&mSettings);
}

template <class Infos> CPAssistantFormPanel* VUVReportAssistantForm_T<Infos>::GetPanel(short number) {
    return number == 1 ? new ReportPanel<Infos>(this) : nullptr;
}

template <class Infos> bool VUVReportAssistantForm_T<Infos>::GetNextPanel(short* number) {
    return VUVNextPanel({1}, number);
}

template <class Infos> bool VUVReportAssistantForm_T<Infos>::GetPreviousPanel(short*) { return false; }

template <class Infos> void VUVReportAssistantForm_T<Infos>::DoQuit(bool ok) {
    // The owner hears once the assistant has closed: it may open it again from there.
    CPDialogOwnedStackReturn_T<Infos> back(this->GetDialogOwner(), mSettings, mID, ok);
    this->ForgetDialogOwner();
    CPAssistantForm::DoQuit(ok);
}

template class VUVReportAssistantForm_T<KMBTVAReportInfos>;
template class VUVReportAssistantForm_T<VUVTiersReportInfos>;
template class VUVReportAssistantForm_T<VUVCategoriesReportInfos>;
template class VUVReportAssistantForm_T<VUVHonorairesReportInfos>;

KMBTVAReportAssistantForm::KMBTVAReportAssistantForm(VUVUserPreferences* group,
                                                     CPDialogOwner_T<KMBTVAReportInfos>* owner, long id,
                                                     CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVReportAssistantForm_T(group, owner, id, supervisor, kVUVTVAReportStrings) {}

VUVTiersReportAssistantForm::VUVTiersReportAssistantForm(VUVUserPreferences* group,
                                                         CPDialogOwner_T<VUVTiersReportInfos>* owner, long id,
                                                         CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVReportAssistantForm_T(group, owner, id, supervisor, kVUVTiersReportStrings) {}

VUVCategoriesReportAssistantForm::VUVCategoriesReportAssistantForm(VUVUserPreferences* group,
                                                                   CPDialogOwner_T<VUVCategoriesReportInfos>* owner,
                                                                   long id,
                                                                   CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVReportAssistantForm_T(group, owner, id, supervisor, kVUVCategoriesReportStrings) {}

VUVHonorairesReportAssistantForm::VUVHonorairesReportAssistantForm(
    VUVUserPreferences* group, CPDialogOwner_T<VUVHonorairesReportInfos>* owner, long id,
    CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVReportAssistantForm_T(group, owner, id, supervisor, kVUVHonorairesReportStrings) {}

void VUVInstallReportCommands() {
    gDocumentHooks.userModules[kVUVTVAReportCommand] =
        &OpenReport<KMBTVAReport, KMBTVAReportInfos, kVUVTVAReportCommand, KMBTVAReportAssistantForm>;
    gDocumentHooks.userModules[kVUVTiersReportCommand] =
        &OpenReport<VUVTiersReport, VUVTiersReportInfos, kVUVTiersReportCommand, VUVTiersReportAssistantForm>;
    gDocumentHooks.userModules[kVUVCategoriesReportCommand] =
        &OpenReport<VUVCategoriesReport, VUVCategoriesReportInfos, kVUVCategoriesReportCommand,
                    VUVCategoriesReportAssistantForm>;
    gDocumentHooks.userModules[kVUVHonorairesReportCommand] =
        &OpenReport<VUVHonorairesReport, VUVHonorairesReportInfos, kVUVHonorairesReportCommand,
                    VUVHonorairesReportAssistantForm>;
    gDocumentHooks.userReports.tva = &MakeReport<KMBTVAReport, KMBTVAReportInfos>;
    gDocumentHooks.userReports.tiers = &MakeReport<VUVTiersReport, VUVTiersReportInfos>;
    gDocumentHooks.userReports.categories = &MakeReport<VUVCategoriesReport, VUVCategoriesReportInfos>;
    gDocumentHooks.userReports.honoraires = &MakeReport<VUVHonorairesReport, VUVHonorairesReportInfos>;
    gDocumentHooks.userReports.dossier = &MakeDossier;
    gDocumentHooks.userReports.previewTVA = &PreviewTVA;
}
