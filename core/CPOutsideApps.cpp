#include "core/CPOutsideApps.h"

#include <initializer_list>
#include <string>

namespace {

constexpr uint32_t kLaunchWaitTicks = 300;
constexpr uint32_t kPollTicks = 6;
constexpr AEKeyword kKeySelection = CPFourCC("fsel");
constexpr int32_t kQuitSendMode = kAENoReply | kAECanInteract | kAECanSwitchLayer; // 97

std::string BigEndian(std::initializer_list<uint32_t> words) {
    std::string s;
    for (uint32_t w : words) {
        s.push_back(char(w >> 24));
        s.push_back(char(w >> 16));
        s.push_back(char(w >> 8));
        s.push_back(char(w));
    }
    return s;
}

bool MakeEvent(DescType addressType, const std::string& address, AEEventClass eventClass, AEEventID eventID,
               AppleEvent* event) {
    AEAddressDesc target;
    if (PlatformAECreateDesc(addressType, address.data(), address.size(), &target) != kNoErr) return false;
    return PlatformAECreateAppleEvent(eventClass, eventID, target, kAutoGenerateReturnID, kAnyTransactionID,
                                      event) == kNoErr;
}

bool Send(const AppleEvent& event, int32_t mode) {
    return PlatformAESend(event, mode, kAENormalPriority, kAEDefaultTimeout) == kNoErr;
}

bool AppendAlias(AEDescList* list, const FSSpec& file, const FSSpec* relativeTo) {
    AEDesc alias;
    return PlatformMakeAliasDesc(file, relativeTo, &alias) == kNoErr &&
           PlatformAEPutDesc(list, 0, alias) == kNoErr;
}

// One file in an open, print or reveal event: for the file manager a file that
// cannot be named fails the request; an application gets the event all the same.
bool SendFileEvent(AppleEvent& event, AEDescList& list, const FSSpec& file, bool toFinder) {
    if (!AppendAlias(&list, file, nullptr) && toFinder) return false;
    return LaunchFileListEvent(&event, &list);
}

bool SendToApplication(const ProcessSerialNumber& process, AEEventID eventID, const FSSpec& file,
                       bool activate) {
    AppleEvent event;
    AEDescList list;
    if (!PrepareApplicationSelectionEvent(process, eventID, &event, &list)) return false;
    if (!SendFileEvent(event, list, file, false)) return false;
    return activate ? ActivateApplication(process) : true;
}

bool SendToFinder(AEEventClass eventClass, AEEventID eventID, const FSSpec& file, bool activate) {
    AppleEvent event;
    AEDescList list;
    if (!PrepareFinderListEvent(eventClass, eventID, &event, &list)) return false;
    if (!SendFileEvent(event, list, file, true)) return false;
    return activate ? ActivateFinder() : true;
}

} // namespace

bool LaunchTheApplication(uint32_t creator, bool bringToFront, bool doNotWait) {
    PlatformDesktop& desktop = PlatformGetDesktop();
    FSSpec application;
    if (desktop.FindApplication(0, creator, &application) != kNoErr) return false;
    if (desktop.LaunchApplication(application, bringToFront, doNotWait) != kNoErr) return false;
    if (doNotWait) return true;
    for (uint32_t waited = 0; waited < kLaunchWaitTicks; waited += kPollTicks) {
        if (FindTheApplicationProcess(creator, nullptr, nullptr)) return true;
        desktop.Pause(kPollTicks);
    }
    return FindTheApplicationProcess(creator, nullptr, nullptr);
}

bool FindTheApplicationProcess(uint32_t creator, ProcessSerialNumber* process, FSSpec* application) {
    for (const PlatformProcessInfo& p : PlatformGetDesktop().Processes()) {
        if (p.signature != creator) continue;
        if (process) *process = p.psn;
        if (application) *application = p.application;
        return true;
    }
    return false;
}

bool FindApplicationWithCreator(uint32_t creator, FSSpec* application) {
    FSSpec root;
    int16_t vRefNum = 0;
    if (PlatformPathToSpec("/", &root) != kNoErr || PlatformGetVolumeRef(root, &vRefNum) != kNoErr)
        return false;
    return FindApplicationWithCreator(vRefNum, creator, application);
}

bool FindApplicationWithCreator(int16_t vRefNum, uint32_t creator, FSSpec* application) {
    FSSpec found;
    if (PlatformGetDesktop().FindApplication(vRefNum, creator, &found) != kNoErr) return false;
    *application = std::move(found);
    return true;
}

bool ActivateApplication(const ProcessSerialNumber& process) {
    return PlatformGetDesktop().SetFrontProcess(process) == kNoErr;
}

bool ActivateFinder() {
    ProcessSerialNumber finder;
    return FindTheApplicationProcess(kFinderSignature, &finder, nullptr) && ActivateApplication(finder);
}

bool QuitTheApplication(const ProcessSerialNumber& process) {
    AppleEvent event;
    return PrepareApplicationEvent(process, CPFourCC("quit"), &event) && Send(event, kQuitSendMode);
}

bool OpenApplicationItem(const ProcessSerialNumber& process, const FSSpec& file, bool activate) {
    return SendToApplication(process, CPFourCC("odoc"), file, activate);
}

bool PrintApplicationItem(const ProcessSerialNumber& process, const FSSpec& file, bool activate) {
    // The application that prints is the one brought forward.
    return SendToApplication(process, CPFourCC("pdoc"), file, activate);
}

bool OpenFinderItem(const FSSpec& file, bool) {
    return SendToFinder(CPFourCC("aevt"), CPFourCC("odoc"), file, false);
}

bool PrintFinderItem(const FSSpec& file, bool activateFinder) {
    return SendToFinder(CPFourCC("aevt"), CPFourCC("pdoc"), file, activateFinder);
}

bool RevealFinderItem(const FSSpec& file, bool activateFinder) {
    return SendToFinder(CPFourCC("misc"), CPFourCC("mvis"), file, activateFinder);
}

bool PrepareApplicationEvent(const ProcessSerialNumber& process, AEEventID eventID, AppleEvent* event) {
    return MakeEvent(kTypeProcessSerialNumber, BigEndian({process.highLongOfPSN, process.lowLongOfPSN}),
                     CPFourCC("aevt"), eventID, event);
}

bool PrepareFinderEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* event) {
    return MakeEvent(kTypeApplSignature, BigEndian({kFinderSignature}), eventClass, eventID, event);
}

bool PrepareApplicationSelectionEvent(const ProcessSerialNumber& process, AEEventID eventID,
                                      AppleEvent* event, AEDescList* list) {
    return PrepareApplicationEvent(process, eventID, event) && PrepareFileListEvent(event, list);
}

bool PrepareFinderListEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* event, AEDescList* list) {
    return PrepareFinderEvent(eventClass, eventID, event) && PrepareFileListEvent(event, list);
}

bool PrepareFileListEvent(AppleEvent*, AEDescList* list) {
    return PlatformAECreateList(list) == kNoErr;
}

bool PrepareFileSelectionEvent(AppleEvent* event, const FSSpec& folder, AEDescList* list) {
    AEDesc alias;
    return PlatformMakeAliasDesc(folder, nullptr, &alias) == kNoErr &&
           PlatformAEPutParamDesc(event, kKeyDirectObject, alias) == kNoErr &&
           PlatformAECreateList(list) == kNoErr;
}

bool PrepareFinderSelectionEvent(const FSSpec& folder, AEEventClass eventClass, AEEventID eventID,
                                 AppleEvent* event, AEDescList* list) {
    return PrepareFinderEvent(eventClass, eventID, event) && PrepareFileSelectionEvent(event, folder, list);
}

bool AddFileToFileListEvent(AppleEvent*, AEDescList* list, const FSSpec& file) {
    return AppendAlias(list, file, nullptr);
}

bool AddFileToFileSelectionEvent(const FSSpec& folder, AppleEvent*, AEDescList* list, const FSSpec& file) {
    return AppendAlias(list, file, &folder);
}

bool LaunchFileListEvent(AppleEvent* event, AEDescList* list) {
    return PlatformAEPutParamDesc(event, kKeyDirectObject, *list) == kNoErr && Send(*event, kAENoReply);
}

bool LaunchFileSelectionEvent(AppleEvent* event, AEDescList* list) {
    return PlatformAEPutParamDesc(event, kKeySelection, *list) == kNoErr && Send(*event, kAENoReply);
}
