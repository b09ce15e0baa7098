// The update of the group's exchange rates from the web: an assistant asks whether
// currencies the group lacks are added and whether a log is kept; the rate script
// then runs for the group's reference currency and each rate it reports is written
// into the group's currency records; a second assistant, modeless, tells the outcome.
#pragma once

#include "core/CPString.h"
#include "platform/Files.h"
#include "ui/CPDialogOwned.h"

#include <cstdint>

class CPAssistantForm;
class CPPlateformWindowOwnerSupervisor;
class CPStream;
class CPWebAccessView;
class VUVUserPreferences;

struct VUVUserDevisesUpdateParams {
    bool addMissing = false;
    bool keepLog = false;
    FSSpec logFile;
    bool resultAcknowledged = false;
    bool failed = false;
    Str255 message = {};
};

class VUVUserDevisesUpdater : public CPDialogOwner_T<VUVUserDevisesUpdateParams> {
public:
    enum : long { kUpdateDialog = 1, kResultDialog = 2 };

    VUVUserDevisesUpdater(VUVUserPreferences* group, CPPlateformWindowOwnerSupervisor& supervisor,
                          bool deleteWhenDone);
    ~VUVUserDevisesUpdater() override;

    // Opens the options assistant; the script's pages show in view when given.
    void DisplayUpdateAssistant(CPWebAccessView* view);
    void DialogClosed(long id, const VUVUserDevisesUpdateParams& params, bool ok) override;
    // Runs the script, then opens the result assistant.
    void UpdateDevises(VUVUserDevisesUpdateParams& params);
    // One reported rate: written into the currency of that code, added when missing and
    // asked for. A rate that is not a finite number above zero is left out (and logged).
    void CallBack(const unsigned char* code, const unsigned char* name, uint32_t date, double rate);

    const VUVUserDevisesUpdateParams& GetParams() const { return fParams; }
    // The script's cache: the application's folder in the user's cache folder.
    static bool GetCacheFolder(FSSpec* folder);
    // The cache's lifetime: a second run within it uses the cached script.
    static constexpr long kCacheSeconds = 86400;

private:
    static bool sCallBack(int32_t context, const unsigned char* code, const unsigned char* label, uint32_t date,
                          double rate);
    void Log(short index, const unsigned char* first, const unsigned char* second);
    // A rate the group's file did not take: logged, and the run reported as failed.
    void NotSaved(const unsigned char* code, const char* shown);

    VUVUserPreferences* fGroup;
    CPPlateformWindowOwnerSupervisor& fSupervisor;
    bool fDeleteWhenDone;
    CPWebAccessView* fView = nullptr;
    VUVUserDevisesUpdateParams fParams;
    CPStream* fLog = nullptr; // while an update runs
    // The options and result assistants while they are open: they go with the updater
    // (an updater kept by a display goes with it).
    CPAssistantForm* fOptions = nullptr;
    CPDialogOwned_T<VUVUserDevisesUpdateParams>* fOptionsOwned = nullptr;
    CPAssistantForm* fResult = nullptr;
    CPDialogOwned_T<VUVUserDevisesUpdateParams>* fResultOwned = nullptr;
};

// The group's update command: an updater that goes when its result assistant closes.
bool VUVDisplayUserDevisesUpdater(VUVUserPreferences& group);
