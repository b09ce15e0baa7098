// Outside applications and the desktop: programs run for the user (opening a file
// with its application, showing a folder: both through xdg-open), the applications
// and processes the platform knows by four-char creator, and the high-level events
// sent to them. Applications addressed by creator do not exist on this system, so
// the default desktop finds none and answers events to them with kProcNotFound;
// the file manager (creator 'MACS') takes open and reveal requests through xdg-open.
//
// Everything goes through one injectable PlatformDesktop; tests install a
// PlatformRecordingDesktop that records the requests instead of running anything.
#pragma once

#include "platform/Files.h"

#include <string>
#include <vector>

enum : int16_t {
    kProcNotFound = -600,
    kErrAEDescNotFound = -1701,
    kErrAEEventNotHandled = -1708,
    kAfpItemNotFound = -5012,
};

struct ProcessSerialNumber {
    uint32_t highLongOfPSN = 0;
    uint32_t lowLongOfPSN = 0;
    bool operator==(const ProcessSerialNumber&) const = default;
};
constexpr uint32_t kPlatformCurrentProcess = 2;

struct PlatformProcessInfo {
    ProcessSerialNumber psn;
    uint32_t signature = 0; // the application's creator
    FSSpec application;
};

using DescType = uint32_t;
using AEKeyword = uint32_t;
using AEEventClass = uint32_t;
using AEEventID = uint32_t;

constexpr DescType kTypeNull = CPFourCC("null");
constexpr DescType kTypeAEList = CPFourCC("list");
constexpr DescType kTypeAppleEvent = CPFourCC("aevt");
constexpr DescType kTypeAlias = CPFourCC("alis");
constexpr DescType kTypeProcessSerialNumber = CPFourCC("psn ");
constexpr DescType kTypeApplSignature = CPFourCC("sign");
constexpr AEKeyword kKeyDirectObject = CPFourCC("----");
constexpr uint32_t kFinderSignature = CPFourCC("MACS");

constexpr int16_t kAutoGenerateReturnID = -1;
constexpr int32_t kAnyTransactionID = 0;
constexpr int32_t kAENoReply = 1, kAECanInteract = 32, kAECanSwitchLayer = 64;
constexpr int16_t kAENormalPriority = 0;
constexpr int32_t kAEDefaultTimeout = -1;

// A descriptor: plain data, a list of descriptors, or an event with its target and
// its parameters. Copies are deep; disposing resets it to the null descriptor.
struct AEDesc {
    DescType descriptorType = kTypeNull;
    std::string data;                 // plain descriptors: psn 8 bytes, sign 4, alis a path
    std::vector<AEDesc> items;        // lists
    std::vector<AEKeyword> paramKeys; // events: parameters, keys and values in order
    std::vector<AEDesc> paramValues;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    DescType targetType = kTypeNull; // events: the address
    std::string targetData;
    int16_t returnID = 0;
    int32_t transactionID = 0;
};
using AppleEvent = AEDesc;
using AEDescList = AEDesc;
using AEAddressDesc = AEDesc;

void PlatformAEDisposeDesc(AEDesc* desc);
int16_t PlatformAECreateDesc(DescType type, const void* data, size_t size, AEDesc* out);
int16_t PlatformAECreateList(AEDescList* list);
// index 0 appends.
int16_t PlatformAEPutDesc(AEDescList* list, int32_t index, const AEDesc& item);
int16_t PlatformAECountItems(const AEDescList& list, int32_t* count);
int16_t PlatformAEGetNthDesc(const AEDescList& list, int32_t index, AEDesc* item);
int16_t PlatformAECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc& target,
                                   int16_t returnID, int32_t transactionID, AppleEvent* event);
// Replaces a parameter of the same key.
int16_t PlatformAEPutParamDesc(AppleEvent* event, AEKeyword key, const AEDesc& value);
int16_t PlatformAEGetParamDesc(const AppleEvent& event, AEKeyword key, AEDesc* value);
int16_t PlatformAESend(const AppleEvent& event, int32_t sendMode, int16_t priority, int32_t timeout);

// A file as an alias descriptor ('alis'); relativeTo (may be null) names the folder
// the alias is made relative to. The data is the file's path, which this platform's
// receivers read back with PlatformFileFromAliasDesc.
int16_t PlatformMakeAliasDesc(const FSSpec& file, const FSSpec* relativeTo, AEDesc* out);
int16_t PlatformFileFromAliasDesc(const AEDesc& desc, FSSpec* file);

class PlatformDesktop {
public:
    virtual ~PlatformDesktop() = default;
    // Starts a program with its arguments (fork and execvp, never a shell) without
    // waiting for it; true when it started.
    virtual bool RunProgram(const std::vector<std::string>& argv);
    // The running applications the platform can address, in its order: none here.
    virtual std::vector<PlatformProcessInfo> Processes();
    // The application of a creator on a volume (0: any): none here (kAfpItemNotFound).
    virtual int16_t FindApplication(int16_t vRefNum, uint32_t creator, FSSpec* application);
    virtual int16_t LaunchApplication(const FSSpec& application, bool switchToIt, bool async);
    // Only this program's own process can be brought forward here.
    virtual int16_t SetFrontProcess(const ProcessSerialNumber& psn);
    // Open ('aevt' 'odoc') and reveal ('misc' 'mvis') requests to the file manager run
    // xdg-open on the file or on its folder; anything else finds no receiver.
    virtual int16_t SendEvent(const AppleEvent& event, int32_t sendMode, int16_t priority, int32_t timeout);
    // Waits while the event loop would run.
    virtual void Pause(uint32_t ticks);
};

// Records every request and runs nothing. Processes, applications and the answers
// are set by the test; a launched application joins the processes after it has been
// waited for appearAfterTicks ticks.
class PlatformRecordingDesktop : public PlatformDesktop {
public:
    struct Application {
        uint32_t creator = 0;
        FSSpec spec;
    };
    struct SentEvent {
        AppleEvent event;
        int32_t sendMode = 0;
        int16_t priority = 0;
        int32_t timeout = 0;
    };
    std::vector<std::vector<std::string>> programs;
    bool programsStart = true;
    std::vector<PlatformProcessInfo> processes;
    std::vector<Application> applications;
    std::vector<FSSpec> launches;
    std::vector<ProcessSerialNumber> activations;
    std::vector<SentEvent> sent;
    int16_t sendAnswer = kNoErr;
    uint32_t appearAfterTicks = 0;
    uint32_t ticksWaited = 0;

    bool RunProgram(const std::vector<std::string>& argv) override;
    std::vector<PlatformProcessInfo> Processes() override;
    int16_t FindApplication(int16_t vRefNum, uint32_t creator, FSSpec* application) override;
    int16_t LaunchApplication(const FSSpec& application, bool switchToIt, bool async) override;
    int16_t SetFrontProcess(const ProcessSerialNumber& psn) override;
    int16_t SendEvent(const AppleEvent& event, int32_t sendMode, int16_t priority, int32_t timeout) override;
    void Pause(uint32_t ticks) override;

private:
    std::vector<PlatformProcessInfo> mPending; // launched, not yet running
    uint32_t mLaunchTick = 0;
};

PlatformDesktop& PlatformGetDesktop();
// Installs a desktop (not owned); null goes back to the default one.
void PlatformSetDesktop(PlatformDesktop* desktop);

class PlatformScopedDesktop {
public:
    explicit PlatformScopedDesktop(PlatformDesktop& desktop);
    ~PlatformScopedDesktop();
    PlatformScopedDesktop(const PlatformScopedDesktop&) = delete;
    PlatformScopedDesktop& operator=(const PlatformScopedDesktop&) = delete;

private:
    PlatformDesktop* mPrevious;
};
