// Module windows: their positions kept per window id in the document's 'WPOS'
// records, brought back whole onto the visible screen, and the container's window list.
#include "mainwindow/VUVWindow.h"

#include "app/VUVContainer.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

namespace {

class VUVWindowTest : public HeadlessFixture {
protected:
    VUVWindow* Make(short id = kVUVModuleWindowID) {
        return new VUVWindow(positions, id, nullptr, kCPDocumentWindow, nullptr, 14, nullptr);
    }
    static Rect Position(CPWindow& w) {
        Rect r;
        w.GetPosition(&r);
        return r;
    }
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
};

} // namespace

TEST_F(VUVWindowTest, APositionIsSavedUnderTheWindowIdWithTheTitleAndComesBack) {
    VUVWindow* first = Make();
    first->SetName(Pascal("Liste").b);
    first->SetPosition(Rect{100, 200, 500, 900});
    first->Kill();
    // Big-endian frame first, titled with the window's title.
    EXPECT_EQ(store.Bytes(CPFourCC("WPOS"), kVUVModuleWindowID).substr(0, 8),
              std::string("\x00\x64\x00\xC8\x01\xF4\x03\x84", 8));
    Str255 name = {};
    positions.GetResourceName(kVUVModuleWindowID, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Liste");

    VUVWindow* second = Make();
    EXPECT_TRUE(second->LoadPosition());
    EXPECT_EQ(Position(*second), (Rect{100, 200, 500, 900}));
    // Another kind of window has no saved position yet and keeps its own.
    VUVWindow* chart = Make(kVUVChartWindowID);
    chart->SetPosition(Rect{50, 60, 250, 460});
    EXPECT_FALSE(chart->LoadPosition());
    EXPECT_EQ(Position(*chart), (Rect{50, 60, 250, 460}));
    second->Kill();
    chart->Kill();
}

TEST_F(VUVWindowTest, SavedPositionsOffTheScreenComeBackWholeIntoTheVisibleFrame) {
    // The visible frame of the 1440 x 900 screen starts under the 22-pixel menu bar.
    struct Case {
        const char* name;
        Rect saved, expected;
    } cases[] = {
        {"kept from a larger screen", {1000, 2000, 1400, 2600}, {500, 840, 900, 1440}},
        {"left of every screen", {100, -900, 400, -300}, {100, 0, 400, 600}},
        {"above the menu bar", {-300, 100, 100, 500}, {22, 100, 422, 500}},
        {"larger than the screen", {0, 0, 2000, 3000}, {22, 0, 900, 1440}},
        {"inside, untouched", {100, 200, 500, 900}, {100, 200, 500, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t stored[8] = {c.saved.top, c.saved.left, c.saved.bottom, c.saved.right};
        ASSERT_TRUE(positions.WriteResource(kVUVModuleWindowID, Pascal(c.name).b, stored, sizeof stored));
        VUVWindow* w = Make();
        EXPECT_TRUE(w->LoadPosition());
        EXPECT_EQ(Position(*w), c.expected);
        positions.RemoveResource(kVUVModuleWindowID);
        delete w;
    }
}

TEST_F(VUVWindowTest, APositionTakenOnALargerScreenIsBroughtBackOnTheSmallerOne) {
    PlatformWindowServer::Shared().SetScreenFrame(PlatformMakeRect(0, 0, 2560, 1440));
    VUVWindow* w = Make();
    w->SetPosition(Rect{900, 1800, 1300, 2500});
    w->Kill();
    PlatformWindowServer::Shared().SetScreenFrame(PlatformMakeRect(0, 0, 1440, 900));
    VUVWindow* again = Make();
    EXPECT_TRUE(again->LoadPosition());
    EXPECT_EQ(Position(*again), (Rect{500, 740, 900, 1440}));
    again->Kill();
}

TEST_F(VUVWindowTest, TheContainerListsLiveWindowsFrontLast) {
    FakeContainer container;
    VUVWindow* a = Make();
    VUVWindow* b = Make(kVUVChartWindowID);
    EXPECT_EQ(container.GetWindows(), (std::vector<CPWindow*>{a, b}));
    EXPECT_FALSE(container.HasVisibleWindows());
    a->Show();
    a->MovedToFront();
    EXPECT_EQ(container.GetWindows(), (std::vector<CPWindow*>{b, a}));
    EXPECT_TRUE(container.HasVisibleWindows());
    a->Kill();
    EXPECT_EQ(container.GetWindows(), (std::vector<CPWindow*>{b}));
    b->Kill();
    EXPECT_TRUE(container.GetWindows().empty());
}
