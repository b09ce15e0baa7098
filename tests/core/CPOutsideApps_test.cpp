#include "core/CPOutsideApps.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kQuotes = CPFourCC("QTVa");

std::string Be32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The paths in an event's direct object.
std::vector<std::string> DirectPaths(const AppleEvent& event) {
    std::vector<std::string> paths;
    AEDesc direct;
    if (PlatformAEGetParamDesc(event, kKeyDirectObject, &direct) != kNoErr) return paths;
    for (const AEDesc& d : direct.items) {
        EXPECT_EQ(d.descriptorType, kTypeAlias);
        paths.push_back(d.data);
    }
    return paths;
}

struct OutsideApps : ::testing::Test {
    PlatformRecordingDesktop desktop;
    PlatformScopedDesktop scoped{desktop};
    TempFolder dir;
    FSSpec doc;
    void SetUp() override {
        dir.Write("Cours.txt", "x");
        doc = dir.Spec("Cours.txt");
        FSSpec app;
        PlatformPathToSpec("/opt/Quotes", &app);
        desktop.applications.push_back({kQuotes, app});
    }
};

} // namespace

TEST_F(OutsideApps, LaunchWaitsFiveSecondsAtMost) {
    desktop.appearAfterTicks = 100;
    EXPECT_TRUE(LaunchTheApplication(kQuotes, true, false));
    EXPECT_EQ(desktop.launches.size(), 1u);
    EXPECT_LE(desktop.ticksWaited, 300u);

    // Slower than 300 ticks: false, although the launch goes on.
    PlatformRecordingDesktop slow;
    slow.applications = desktop.applications;
    slow.appearAfterTicks = 400;
    PlatformScopedDesktop scopedSlow(slow);
    EXPECT_FALSE(LaunchTheApplication(kQuotes, true, false));
    EXPECT_EQ(slow.launches.size(), 1u);
    EXPECT_GE(slow.ticksWaited, 300u);
    // Without waiting the answer is the launch request's.
    EXPECT_TRUE(LaunchTheApplication(kQuotes, false, true));
    EXPECT_FALSE(LaunchTheApplication(CPFourCC("none"), false, true));
}

TEST_F(OutsideApps, FindsRunningProcessesByCreator) {
    EXPECT_FALSE(FindTheApplicationProcess(kQuotes, nullptr, nullptr));
    desktop.processes.push_back({ProcessSerialNumber{0, 42}, kQuotes, desktop.applications[0].spec});
    EXPECT_TRUE(FindTheApplicationProcess(kQuotes, nullptr, nullptr));
    ProcessSerialNumber psn;
    FSSpec app;
    ASSERT_TRUE(FindTheApplicationProcess(kQuotes, &psn, &app));
    EXPECT_EQ(psn, (ProcessSerialNumber{0, 42}));
    EXPECT_EQ(PlatformSpecPath(app), "/opt/Quotes");
    ASSERT_TRUE(FindApplicationWithCreator(kQuotes, &app));
    EXPECT_FALSE(FindApplicationWithCreator(CPFourCC("none"), &app));
    EXPECT_TRUE(ActivateApplication(psn));
    EXPECT_FALSE(ActivateFinder()); // no file manager process here
}

TEST_F(OutsideApps, EventsCarryClassIdTargetAndFiles) {
    const ProcessSerialNumber psn{0, 42};
    desktop.processes.push_back({psn, kQuotes, {}});

    EXPECT_TRUE(OpenFinderItem(doc, true));
    EXPECT_TRUE(RevealFinderItem(doc, false));
    EXPECT_TRUE(QuitTheApplication(psn));
    EXPECT_TRUE(OpenApplicationItem(psn, doc, false));
    ASSERT_EQ(desktop.sent.size(), 4u);

    const struct {
        uint32_t eventClass;
        uint32_t eventID;
        DescType target;
        std::string address;
        int32_t mode;
        size_t files;
    } expected[] = {
        {CPFourCC("aevt"), CPFourCC("odoc"), kTypeApplSignature, "MACS", kAENoReply, 1},
        {CPFourCC("misc"), CPFourCC("mvis"), kTypeApplSignature, "MACS", kAENoReply, 1},
        {CPFourCC("aevt"), CPFourCC("quit"), kTypeProcessSerialNumber, Be32(0) + Be32(42), 97, 0},
        {CPFourCC("aevt"), CPFourCC("odoc"), kTypeProcessSerialNumber, Be32(0) + Be32(42), kAENoReply, 1},
    };
    for (size_t i = 0; i < 4; ++i) {
        const auto& s = desktop.sent[i];
        EXPECT_EQ(s.event.eventClass, expected[i].eventClass) << i;
        EXPECT_EQ(s.event.eventID, expected[i].eventID) << i;
        EXPECT_EQ(s.event.targetType, expected[i].target) << i;
        EXPECT_EQ(s.event.targetData, expected[i].address) << i;
        EXPECT_EQ(s.event.returnID, kAutoGenerateReturnID) << i;
        EXPECT_EQ(s.sendMode, expected[i].mode) << i;
        EXPECT_EQ(s.priority, kAENormalPriority) << i;
        EXPECT_EQ(s.timeout, kAEDefaultTimeout) << i;
        const auto paths = DirectPaths(s.event);
        EXPECT_EQ(paths.size(), expected[i].files) << i;
        if (!paths.empty()) {
            EXPECT_EQ(paths[0], dir.Path("Cours.txt")) << i;
        }
    }
    // Opening through the file manager never brings it forward, whatever the flag.
    EXPECT_TRUE(desktop.activations.empty());
}

TEST_F(OutsideApps, FailuresAnswerFalse) {
    // A file that cannot be named fails a file manager request, not an application's.
    const ProcessSerialNumber psn{0, 42};
    EXPECT_FALSE(RevealFinderItem(dir.Spec("absent"), false));
    EXPECT_TRUE(OpenApplicationItem(psn, dir.Spec("absent"), false));
    EXPECT_TRUE(DirectPaths(desktop.sent.back().event).empty());

    desktop.sendAnswer = kProcNotFound;
    EXPECT_FALSE(OpenFinderItem(doc, false));
    EXPECT_FALSE(QuitTheApplication(psn));
    desktop.sendAnswer = kNoErr;
    // Activating a process that does not run is the answer of the request.
    EXPECT_FALSE(OpenApplicationItem(psn, doc, true));
    desktop.processes.push_back({psn, kQuotes, {}});
    EXPECT_TRUE(PrintApplicationItem(psn, doc, true));
    EXPECT_EQ(desktop.activations.back(), psn); // the printing application comes forward
}

TEST_F(OutsideApps, SelectionEventsPutTheFolderFirst) {
    AppleEvent event;
    AEDescList list;
    ASSERT_TRUE(PrepareFinderSelectionEvent(dir.spec, CPFourCC("misc"), CPFourCC("slct"), &event, &list));
    ASSERT_TRUE(AddFileToFileSelectionEvent(dir.spec, &event, &list, doc));
    ASSERT_TRUE(LaunchFileSelectionEvent(&event, &list));
    const AppleEvent& sent = desktop.sent.back().event;
    AEDesc direct, selection;
    ASSERT_EQ(PlatformAEGetParamDesc(sent, kKeyDirectObject, &direct), kNoErr);
    EXPECT_EQ(direct.data, dir.path);
    ASSERT_EQ(PlatformAEGetParamDesc(sent, CPFourCC("fsel"), &selection), kNoErr);
    ASSERT_EQ(selection.items.size(), 1u);
    EXPECT_EQ(selection.items[0].data, dir.Path("Cours.txt"));
}

TEST(OutsideAppsDefault, AbsentApplicationsAnswerFalse) {
    // The real desktop: no application is known by its creator here.
    EXPECT_FALSE(LaunchTheApplication(kQuotes, true, false));
    EXPECT_FALSE(FindTheApplicationProcess(kQuotes, nullptr, nullptr));
    FSSpec app;
    EXPECT_FALSE(FindApplicationWithCreator(kQuotes, &app));
    EXPECT_FALSE(ActivateApplication(ProcessSerialNumber{0, 42}));
    EXPECT_FALSE(QuitTheApplication(ProcessSerialNumber{0, 42}));
    EXPECT_FALSE(ActivateFinder());
}
