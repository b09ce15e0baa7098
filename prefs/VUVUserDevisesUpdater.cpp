#include "prefs/VUVUserDevisesUpdater.h"

#include "app/VUV3Container.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPFilesPack.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "script/CPRates.h"
#include "ui/CPAssistantForm.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : short { kStrings = 426 };
enum : short { kNotSaved = 67, kLogRefused = 93, kLogAdded = 94, kLogRate = 95, kLogNotSaved = 96 };
constexpr uint32_t kText = CPFourCC("TEXT"), kTextCreator = CPFourCC("ttxt");

CPString Text(short index) { return CPString(kStrings, index); }

// The updater that a running script's rates go to: the script runs synchronously,
// so there is at most one.
VUVUserDevisesUpdater* sRunning = nullptr;

class UpdateForm : public CPAssistantForm, public CPDialogOwned_T<VUVUserDevisesUpdateParams> {
public:
    UpdateForm(CPPlateformWindowOwnerSupervisor& supervisor, CPDialogOwner_T<VUVUserDevisesUpdateParams>* owner,
               long id, const VUVUserDevisesUpdateParams& params)
        : CPAssistantForm(supervisor, Text(44)), CPDialogOwned_T(owner), fID(id), fParams(params) {}
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override {
        if (fID == VUVUserDevisesUpdater::kResultDialog || *number == 2) *number = -1;
        else if (*number == 1) *number = 2;
        else return false;
        return true;
    }
    bool GetPreviousPanel(short* number) override {
        if (fID != VUVUserDevisesUpdater::kUpdateDialog || *number != 2) return false;
        *number = 1;
        return true;
    }
    void DoQuit(bool finished) override {
        if (fID == VUVUserDevisesUpdater::kResultDialog && finished) fParams.resultAcknowledged = true;
        // The owner hears of it once the window and this object are gone.
        CPDialogOwnedStackReturn_T<VUVUserDevisesUpdateParams> back(GetDialogOwner(), fParams, fID, finished);
        CPAssistantForm::DoQuit(finished);
    }
    long fID;
    VUVUserDevisesUpdateParams fParams;
};

class OptionsPanel : public CPAssistantFormPanel {
public:
    explicit OptionsPanel(UpdateForm* form) : CPAssistantFormPanel(form, 54), fForm(*form) {
        SetTitle(Text(45));
        SetComment(Text(46));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 18, Text(47));
        fAdd = new CPAssistantFormCheckBox(this, 8, 10, 300, 10, 5, 20, Text(48), form->fParams.addMissing);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 36, Text(49));
        fLog = new CPAssistantFormCheckBox(this, 8, 10, 300, 10, 5, 20, Text(50), form->fParams.keepLog);
        new CPAssistantFormStaticText(this, 2, 0, 0, 11, 5, 18, Text(51));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        VUVUserDevisesUpdateParams& p = fForm.fParams;
        p.addMissing = fAdd->IsChecked();
        if (item == fLog && fLog->IsChecked() != p.keepLog) {
            if (fLog->IsChecked()) {
                const CPString prompt = Text(52), name = Text(53);
                PlatformMessage m;
                m.listId = kStrings;
                m.index = 52;
                m.text.assign(reinterpret_cast<const char*>(static_cast<const unsigned char*>(prompt)) + 1,
                              prompt.GetLength());
                bool replacing = false;
                FSSpec chosen;
                p.keepLog = PlatformUI().SaveFile(
                    m, std::string(reinterpret_cast<const char*>(static_cast<const unsigned char*>(name)) + 1,
                                   name.GetLength()),
                    nullptr, chosen, replacing);
                if (p.keepLog) p.logFile = chosen;
            } else {
                p.keepLog = false;
            }
            fLog->SetChecked(p.keepLog);
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    UpdateForm& fForm;
    CPAssistantFormCheckBox *fAdd, *fLog;
};

class ExplainPanel : public CPAssistantFormPanel {
public:
    explicit ExplainPanel(UpdateForm* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Text(54));
        SetComment(Text(55));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 54, Text(56));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 36, Text(57));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 36, Text(58));
        new CPAssistantFormStaticText(this, 2, 0, 0, 11, 0, 36, Text(59));
    }
};

class ResultPanel : public CPAssistantFormPanel {
public:
    explicit ResultPanel(UpdateForm* form) : CPAssistantFormPanel(form, 54) {
        const bool failed = form->fParams.failed;
        SetTitle(Text(failed ? 64 : 61));
        SetComment(Text(failed ? 66 : 62));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 36, failed ? CPString(form->fParams.message) : Text(63));
    }
};

CPAssistantFormPanel* UpdateForm::GetPanel(short number) {
    if (fID == VUVUserDevisesUpdater::kResultDialog) return number == 1 ? new ResultPanel(this) : nullptr;
    switch (number) {
    case 1: return new OptionsPanel(this);
    case 2: return new ExplainPanel(this);
    default: return nullptr;
    }
}

} // namespace

VUVUserDevisesUpdater::VUVUserDevisesUpdater(VUVUserPreferences* group, CPPlateformWindowOwnerSupervisor& supervisor,
                                             bool deleteWhenDone)
    : fGroup(group), fSupervisor(supervisor), fDeleteWhenDone(deleteWhenDone) {}

VUVUserDevisesUpdater::~VUVUserDevisesUpdater() {
    if (sRunning == this) sRunning = nullptr;
    // An open assistant must not hand its answer to an updater that is gone.
    if (fOptions) {
        fOptionsOwned->ForgetDialogOwner();
        fOptions->Quit();
    }
    if (fResult) {
        fResultOwned->ForgetDialogOwner();
        fResult->Quit();
    }
}

void VUVUserDevisesUpdater::DisplayUpdateAssistant(CPWebAccessView* view) {
    fView = view;
    auto* options = new UpdateForm(fSupervisor, this, kUpdateDialog, VUVUserDevisesUpdateParams());
    fOptions = options;
    fOptionsOwned = options;
    options->Start(true);
}

void VUVUserDevisesUpdater::DialogClosed(long id, const VUVUserDevisesUpdateParams& params, bool ok) {
    if (id == kUpdateDialog) {
        fOptions = nullptr;
        fOptionsOwned = nullptr;
    }
    if (id == kUpdateDialog && ok) {
        VUVUserDevisesUpdateParams copy = params;
        try {
            UpdateDevises(copy);
        } catch (...) {
            // The end of the user's update: any failure is told, and the updater let go.
            CPReportCurrentException();
            if (fDeleteWhenDone) delete this;
        }
    } else if (id == kUpdateDialog && fDeleteWhenDone) {
        delete this;
    } else if (id == kResultDialog) {
        fResult = nullptr;
        fResultOwned = nullptr;
        if (fDeleteWhenDone) delete this;
    }
}

bool VUVUserDevisesUpdater::GetCacheFolder(FSSpec* folder) {
    FSSpec caches;
    if (!CPGetCacheFolder(&caches)) return false;
    const CPString name("Kambrio");
    if (CPGetSubDirectory(caches, name, folder)) return CPIsFolder(*folder);
    return CPMakeDirectory(caches, name, folder);
}

void VUVUserDevisesUpdater::UpdateDevises(VUVUserDevisesUpdateParams& params) {
    fParams = params;
    CPFileStream log(params.logFile);
    if (params.keepLog) {
        log.Create(kTextCreator, kText, true);
        log.Open(kCPReadWriteAccess);
    }
    Str255 url = {};
    if (gContainer && fGroup && gContainer->GetDevisesUpdateScriptURL(url)) {
        // The base address up to its last '/', the script's name after it.
        short cut = url[0];
        while (cut > 0 && url[cut] != '/') --cut;
        Str255 base = {}, name = {};
        if (cut == 0) {
            CPStrCopy(url, base);
        } else {
            base[0] = uint8_t(cut);
            std::memcpy(base + 1, url + 1, size_t(cut));
            name[0] = uint8_t(url[0] - cut);
            std::memcpy(name + 1, url + 1 + cut, name[0]);
        }
        const CPFileContainer scripts(base);
        FSSpec cache;
        const bool cached = GetCacheFolder(&cache);
        Str255 reference = {};
        if (VUVUserDevisesSet* devises = fGroup->GetDevises()) devises->GetResourceName(1, reference);
        fLog = params.keepLog ? &log : nullptr;
        sRunning = this;
        bool ran = false;
        try {
            ran = CPUpdateDevises(dynamic_cast<CPCommandHandler*>(gContainer), scripts, name,
                                  cached ? &cache : nullptr, kCacheSeconds, reference, &sCallBack, 0,
                                  fParams.message, fView, fLog);
        } catch (...) {
            sRunning = nullptr;
            fLog = nullptr;
            throw;
        }
        sRunning = nullptr;
        fLog = nullptr;
        // Rates the group could not keep already made the update a failure.
        fParams.failed = fParams.failed || !ran;
    }
    if (params.keepLog) log.Close();
    CPInstallNotification(128);
    auto* result = new UpdateForm(fSupervisor, this, kResultDialog, fParams);
    fResult = result;
    fResultOwned = result;
    result->Start(false);
}

bool VUVUserDevisesUpdater::sCallBack(int32_t, const unsigned char* code, const unsigned char* label, uint32_t date,
                                      double rate) {
    if (sRunning) sRunning->CallBack(code, label, date, rate);
    return false;
}

void VUVUserDevisesUpdater::Log(short index, const unsigned char* first, const unsigned char* second) {
    if (!fLog) return;
    CPString line = Text(index);
    CPStrInsertVar(line, 1, first);
    if (second) CPStrInsertVar(line, 2, second);
    // Each line starts with its line end, as the web access's own lines do between which it falls.
    fLog->WriteData("\r", 1);
    fLog->WriteData(static_cast<const unsigned char*>(line) + 1, int32_t(line.GetLength()));
}

void VUVUserDevisesUpdater::CallBack(const unsigned char* code, const unsigned char* name, uint32_t, double rate) {
    VUVUserDevisesSet* devises = fGroup ? fGroup->GetDevises() : nullptr;
    if (!devises || !code || code[0] == 0) return;
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.6g", rate);
    // A rate divides amounts later: one that is not a finite number above zero is left out.
    if (!std::isfinite(rate) || rate <= 0) {
        Log(kLogRefused, code, CPString(shown));
        return;
    }
    Devise devise;
    short id = 0;
    if (devises->ReadResource(code, &id, &devise, sizeof devise)) {
        devise.taux = rate;
        devise.base = 1.0;
        if (!devises->WriteResource(id, code, &devise, sizeof devise)) return NotSaved(code, shown);
        Log(kLogRate, code, CPString(shown));
        return;
    }
    if (!fParams.addMissing) return;
    Devise added;
    const size_t length = name ? std::min<size_t>(name[0], 31) : 0;
    added.monnaie[0] = uint8_t(length);
    if (length) std::memcpy(added.monnaie + 1, name + 1, length);
    added.taux = rate;
    added.base = 1.0;
    Str255 recordName = {};
    CPStrCopy(code, recordName);
    try {
        devises->AddResource(devises->GetUniqueID(), recordName, &added, sizeof added, nullptr);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Any other failure to store the rate is told to the user as a rate not saved.
        return NotSaved(code, shown);
    }
    Log(kLogAdded, code, nullptr);
    Log(kLogRate, code, CPString(shown));
}

void VUVUserDevisesUpdater::NotSaved(const unsigned char* code, const char* shown) {
    Log(kLogNotSaved, code, CPString(shown));
    // The update no longer says the rates are up to date; the person is told once per
    // run, not once per currency.
    if (fParams.failed) return;
    fParams.failed = true;
    CPStrCopy(Text(kNotSaved), fParams.message);
    CPAsk().Alert(CPListMessage(kStrings, kNotSaved));
}

bool VUVDisplayUserDevisesUpdater(VUVUserPreferences& group) {
    auto* container = dynamic_cast<VUV3Container*>(gContainer);
    CPPlateformWindowOwnerSupervisor* supervisor = container ? container->GetWindowOwnerSupervisor() : nullptr;
    if (!supervisor) return false;
    (new VUVUserDevisesUpdater(&group, *supervisor, true))->DisplayUpdateAssistant(nullptr);
    return true;
}
