// The preview of one of the group's reports (or ledgers) in its own window, going with
// the group: it asks the report's assistant again on the report's command and shows
// what the assistant hands back. Given up before anything was shown, it leaves nothing
// behind.
#pragma once

#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVPrint.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPDialogOwned.h"

#include <memory>

// A report's assistant, shown for the group to the owner that hears its settings.
template <class Infos>
using VUVReportDisplay = void (*)(VUVUserPreferences*, CPDialogOwner_T<Infos>*, long,
                                  CPPlateformWindowOwnerSupervisor&);

// Holds the report before the preview that shows it is made.
template <class Report> struct VUVReportHolder {
    explicit VUVReportHolder(std::unique_ptr<Report> p) : fReport(std::move(p)) {}
    std::unique_ptr<Report> fReport;
};

// titleIndex: the window's title in the report's string list.
template <class Report, class Infos>
class VUVReportPreview : private VUVReportHolder<Report>, public VUVPrintPreview, public CPDialogOwner_T<Infos> {
public:
    VUVReportPreview(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                     std::unique_ptr<Report> report, VUVWindowPosSet& positions, short titleIndex, uint32_t command,
                     VUVReportDisplay<Infos> display, const CPPrintFormat& format = CPPrintFormat())
        : VUVReportHolder<Report>(std::move(report)),
          VUVPrintPreview(supervisor, group, this->fReport.get(), format,
                          CPString(this->fReport->GetStrings(), titleIndex), positions),
          fSupervisor(supervisor), fGroup(group), fCommand(command), fDisplay(display) {}

    void Ask() { fDisplay(&fGroup, this, 1, fSupervisor); }

    void DialogClosed(long, const Infos& settings, bool ok) override {
        if (!ok) {
            if (!fShown) delete this;
            return;
        }
        // The accounts the settings name are opened first, as when the report is made
        // for them.
        if (settings.whichComptes == 1) fGroup.OpenAllComptes(kModulePro);
        if (settings.whichComptes == 2) fGroup.OpenAllComptes(kModuleComptes);
        this->fReport->SetSettings(settings);
        fGroup.SetPrefs(settings);
        if (!fShown) {
            fShown = true;
            IPrintPreview(nullptr, nullptr, true);
        } else {
            MakePreview();
        }
    }

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == fCommand) {
            if (enabled) *enabled = true;
            if (checked) *checked = false;
            return true;
        }
        return VUVPrintPreview::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (command == fCommand) {
            Ask();
            return true;
        }
        return VUVPrintPreview::DoCommand(command);
    }

    // The group's command that opens the report: its assistant, then the preview of
    // what it asked. No module stays open.
    template <uint32_t kCommand, VUVReportDisplay<Infos> kDisplay, CPPlateformWindowOwnerSupervisor& (*kSupervisor)(),
              short kTitleIndex>
    static VUVModule* Open(VUVUserPreferences& group) {
        auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
        if (!positions) return nullptr;
        CPPrintFormat format;
        auto report = std::make_unique<Report>(group, format);
        (new VUVReportPreview(kSupervisor(), group, std::move(report), *positions, kTitleIndex, kCommand, kDisplay))
            ->Ask();
        return nullptr;
    }

private:
    CPPlateformWindowOwnerSupervisor& fSupervisor;
    VUVUserPreferences& fGroup;
    uint32_t fCommand;
    VUVReportDisplay<Infos> fDisplay;
    bool fShown = false;
};
