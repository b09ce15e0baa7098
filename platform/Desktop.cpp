#include "platform/Desktop.h"

#include "platform/Clock.h"
#include "platform/System.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PlatformDesktop sDefaultDesktop;
PlatformDesktop* sDesktop = &sDefaultDesktop;

uint32_t Get32(const std::string& s, size_t at) {
    if (s.size() < at + 4) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

ProcessSerialNumber TargetProcess(const AppleEvent& event) {
    return ProcessSerialNumber{Get32(event.targetData, 0), Get32(event.targetData, 4)};
}

// The files of an event's direct object: one alias or a list of them.
bool DirectFiles(const AppleEvent& event, std::vector<FSSpec>& files) {
    AEDesc direct;
    if (PlatformAEGetParamDesc(event, kKeyDirectObject, &direct)) return false;
    std::vector<AEDesc> descs =
        direct.descriptorType == kTypeAEList ? direct.items : std::vector<AEDesc>{direct};
    for (const AEDesc& d : descs) {
        FSSpec file;
        if (PlatformFileFromAliasDesc(d, &file)) return false;
        files.push_back(file);
    }
    return !files.empty();
}

bool IsRunning(const ProcessSerialNumber& psn, uint32_t signature, bool bySignature) {
    for (const PlatformProcessInfo& p : PlatformGetDesktop().Processes())
        if (bySignature ? p.signature == signature : p.psn == psn) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- descriptors

void PlatformAEDisposeDesc(AEDesc* desc) {
    if (desc) *desc = AEDesc{};
}

int16_t PlatformAECreateDesc(DescType type, const void* data, size_t size, AEDesc* out) {
    if (!out || (size > 0 && !data)) return kParamErr;
    AEDesc d;
    d.descriptorType = type;
    if (size > 0) d.data.assign(static_cast<const char*>(data), size);
    *out = std::move(d);
    return kNoErr;
}

int16_t PlatformAECreateList(AEDescList* list) {
    if (!list) return kParamErr;
    *list = AEDesc{};
    list->descriptorType = kTypeAEList;
    return kNoErr;
}

int16_t PlatformAEPutDesc(AEDescList* list, int32_t index, const AEDesc& item) {
    if (!list || list->descriptorType != kTypeAEList || index < 0) return kParamErr;
    if (index == 0 || size_t(index) == list->items.size() + 1)
        list->items.push_back(item);
    else if (size_t(index) <= list->items.size())
        list->items[size_t(index - 1)] = item;
    else
        return kParamErr;
    return kNoErr;
}

int16_t PlatformAECountItems(const AEDescList& list, int32_t* count) {
    if (list.descriptorType != kTypeAEList) return kParamErr;
    *count = int32_t(list.items.size());
    return kNoErr;
}

int16_t PlatformAEGetNthDesc(const AEDescList& list, int32_t index, AEDesc* item) {
    if (list.descriptorType != kTypeAEList) return kParamErr;
    if (index < 1 || size_t(index) > list.items.size()) return kErrAEDescNotFound;
    *item = list.items[size_t(index - 1)];
    return kNoErr;
}

int16_t PlatformAECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc& target,
                                   int16_t returnID, int32_t transactionID, AppleEvent* event) {
    if (!event) return kParamErr;
    AppleEvent e;
    e.descriptorType = kTypeAppleEvent;
    e.eventClass = eventClass;
    e.eventID = eventID;
    e.targetType = target.descriptorType;
    e.targetData = target.data;
    e.returnID = returnID;
    e.transactionID = transactionID;
    *event = std::move(e);
    return kNoErr;
}

int16_t PlatformAEPutParamDesc(AppleEvent* event, AEKeyword key, const AEDesc& value) {
    if (!event || event->descriptorType != kTypeAppleEvent) return kParamErr;
    for (size_t i = 0; i < event->paramKeys.size(); ++i)
        if (event->paramKeys[i] == key) {
            event->paramValues[i] = value;
            return kNoErr;
        }
    event->paramKeys.push_back(key);
    event->paramValues.push_back(value);
    return kNoErr;
}

int16_t PlatformAEGetParamDesc(const AppleEvent& event, AEKeyword key, AEDesc* value) {
    for (size_t i = 0; i < event.paramKeys.size(); ++i)
        if (event.paramKeys[i] == key) {
            *value = event.paramValues[i];
            return kNoErr;
        }
    return kErrAEDescNotFound;
}

int16_t PlatformAESend(const AppleEvent& event, int32_t sendMode, int16_t priority, int32_t timeout) {
    if (event.descriptorType != kTypeAppleEvent) return kParamErr;
    return PlatformGetDesktop().SendEvent(event, sendMode, priority, timeout);
}

int16_t PlatformMakeAliasDesc(const FSSpec& file, const FSSpec*, AEDesc* out) {
    // The receivers here are our own: the path says all they need.
    PlatformItemInfo info;
    if (int16_t err = PlatformGetItemInfo(file, &info)) return err;
    const std::string path = PlatformSpecPath(file);
    return PlatformAECreateDesc(kTypeAlias, path.data(), path.size(), out);
}

int16_t PlatformFileFromAliasDesc(const AEDesc& desc, FSSpec* file) {
    if (desc.descriptorType != kTypeAlias) return kParamErr;
    return PlatformPathToSpec(desc.data, file);
}

// ---------------------------------------------------------------- the default desktop

bool PlatformDesktop::RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Two forks so the program is nobody's child here; the pipe tells whether exec worked.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            // The program opened lives on its own: it does not hold our standard streams
            // open (whoever reads them would wait for it to end).
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
                if (null > 2) close(null);
            }
            execvp(args[0], args.data());
            const int err = errno;
            (void)!write(fds[1], &err, sizeof err);
            _exit(127);
        }
        if (grandchild < 0) {
            const int err = errno;
            (void)!write(fds[1], &err, sizeof err);
        }
        _exit(0);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    return n == 0;
}

std::vector<PlatformProcessInfo> PlatformDesktop::Processes() {
    return {};
}

int16_t PlatformDesktop::FindApplication(int16_t, uint32_t, FSSpec*) {
    return kAfpItemNotFound;
}

int16_t PlatformDesktop::LaunchApplication(const FSSpec&, bool, bool) {
    return kAfpItemNotFound;
}

int16_t PlatformDesktop::SetFrontProcess(const ProcessSerialNumber& psn) {
    if (psn == ProcessSerialNumber{0, kPlatformCurrentProcess}) {
        PlatformSetApplicationFront(true);
        return kNoErr;
    }
    return kProcNotFound;
}

int16_t PlatformDesktop::SendEvent(const AppleEvent& event, int32_t, int16_t, int32_t) {
    const bool toFinder =
        event.targetType == kTypeApplSignature && Get32(event.targetData, 0) == kFinderSignature;
    if (!toFinder) {
        const bool running = event.targetType == kTypeApplSignature
                                 ? IsRunning({}, Get32(event.targetData, 0), true)
                                 : IsRunning(TargetProcess(event), 0, false);
        return running ? kErrAEEventNotHandled : kProcNotFound;
    }
    const bool open = event.eventClass == CPFourCC("aevt") && event.eventID == CPFourCC("odoc");
    const bool reveal = event.eventClass == CPFourCC("misc") && event.eventID == CPFourCC("mvis");
    if (!open && !reveal) return kErrAEEventNotHandled;
    std::vector<FSSpec> files;
    if (!DirectFiles(event, files)) return kErrAEDescNotFound;
    for (const FSSpec& f : files) {
        // xdg-open cannot select an item: revealing shows the folder that holds it.
        const std::string path =
            open ? PlatformSpecPath(f) : (f.folder.empty() ? std::string("/") : f.folder);
        if (!RunProgram({"xdg-open", path})) return kProcNotFound;
    }
    return kNoErr;
}

void PlatformDesktop::Pause(uint32_t ticks) {
    usleep(useconds_t(ticks) * 1000000u / 60u);
}

// ---------------------------------------------------------------- the recording desktop

bool PlatformRecordingDesktop::RunProgram(const std::vector<std::string>& argv) {
    programs.push_back(argv);
    return programsStart;
}

std::vector<PlatformProcessInfo> PlatformRecordingDesktop::Processes() {
    return processes;
}

int16_t PlatformRecordingDesktop::FindApplication(int16_t, uint32_t creator, FSSpec* application) {
    for (const Application& a : applications)
        if (a.creator == creator) {
            if (application) *application = a.spec;
            return kNoErr;
        }
    return kAfpItemNotFound;
}

int16_t PlatformRecordingDesktop::LaunchApplication(const FSSpec& application, bool, bool) {
    launches.push_back(application);
    PlatformProcessInfo info;
    info.psn = ProcessSerialNumber{0, uint32_t(100 + launches.size())};
    for (const Application& a : applications)
        if (PlatformEqualSpecs(a.spec, application)) info.signature = a.creator;
    info.application = application;
    if (appearAfterTicks == 0) {
        processes.push_back(info);
    } else {
        mPending.push_back(info);
        mLaunchTick = ticksWaited;
    }
    return kNoErr;
}

int16_t PlatformRecordingDesktop::SetFrontProcess(const ProcessSerialNumber& psn) {
    activations.push_back(psn);
    if (psn == ProcessSerialNumber{0, kPlatformCurrentProcess}) {
        PlatformSetApplicationFront(true);
        return kNoErr;
    }
    for (const PlatformProcessInfo& p : processes)
        if (p.psn == psn) return kNoErr;
    return kProcNotFound;
}

int16_t PlatformRecordingDesktop::SendEvent(const AppleEvent& event, int32_t sendMode, int16_t priority,
                                            int32_t timeout) {
    sent.push_back(SentEvent{event, sendMode, priority, timeout});
    return sendAnswer;
}

void PlatformRecordingDesktop::Pause(uint32_t ticks) {
    ticksWaited += ticks;
    if (!mPending.empty() && ticksWaited - mLaunchTick >= appearAfterTicks) {
        processes.insert(processes.end(), mPending.begin(), mPending.end());
        mPending.clear();
    }
}

PlatformDesktop& PlatformGetDesktop() {
    return *sDesktop;
}

void PlatformSetDesktop(PlatformDesktop* desktop) {
    sDesktop = desktop ? desktop : &sDefaultDesktop;
}

PlatformScopedDesktop::PlatformScopedDesktop(PlatformDesktop& desktop) : mPrevious(&PlatformGetDesktop()) {
    PlatformSetDesktop(&desktop);
}

PlatformScopedDesktop::~PlatformScopedDesktop() {
    PlatformSetDesktop(mPrevious);
}
