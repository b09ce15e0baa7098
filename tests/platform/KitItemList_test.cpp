// The lists menus and pop-ups open: kept within the screen's visible area (moved up or
// left, scrolling when taller than the area) with every row reachable by keys, wheel and
// pointer; a contextual menu opens with no item under the pointer.
#include "platform/kit/PlatformItemList.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDownKey = 0xF701, kEndKey = 0xF72B;
constexpr float kRow = 22;
// A small desktop: the work area is what the lists keep to.
const PlatformFRect kArea = PlatformMakeRect(0, 30, 800, 470);

std::vector<PlatformPopUpItem> Rows(int count) {
    std::vector<PlatformPopUpItem> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) rows[size_t(i)].title = "Article " + std::to_string(i);
    return rows;
}

class KitItemList : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformWindowServer::Shared().SetWorkArea(kArea);
    }
    // Runs the list; once it shows, its frame is kept and each event made from it
    // (by then the list's window id is known) is given in turn.
    int Run(PlatformFPoint at, int count, int highlighted,
            std::vector<std::function<PlatformEvent(const PlatformWindow&)>> events,
            PlatformFRect* chosenRow = nullptr) {
        PlatformWindowServer& server = PlatformWindowServer::Shared();
        size_t next = 0;
        backend->SetInputSource([&](uint32_t) {
            if (server.Windows().empty() || next >= events.size()) return false;
            const PlatformWindow& list = *server.Windows().front();
            if (next == 0) shown = list.Frame();
            PlatformEventPump::Shared().Post(events[next++](list));
            return true;
        });
        PlatformItemListPlacement placement;
        placement.chosenRow = chosenRow;
        return PlatformTrackItemListAt(at, Rows(count), highlighted, placement);
    }
    static PlatformEvent KeyIn(const PlatformWindow& w, char32_t ch) { return Key(w.Id(), ch, 0); }
    // An event at a point of the list's window.
    static PlatformEvent At(const PlatformWindow& w, PlatformEventKind kind, float x, float y) {
        return Mouse(kind, w.Id(), x, y);
    }

    PlatformFRect shown;
};

} // namespace

TEST_F(KitItemList, ListsKeepToTheVisibleAreaAndReachTheirLastRowByKeys) {
    const struct {
        const char* what;
        PlatformFPoint at;
        int count;
        PlatformFRect frame; // the list's window (its width is left out)
    } cases[] = {
        {"fits where asked", {100, 100}, 10, PlatformMakeRect(100, 100, 0, 10 * kRow + 2)},
        {"moved up above the area's bottom", {100, 400}, 10, PlatformMakeRect(100, 500 - (10 * kRow + 2), 0, 10 * kRow + 2)},
        {"taller than the area: as tall as the area, scrolling", {100, 100}, 60, PlatformMakeRect(100, 30, 0, 470)},
        {"moved left of the area's right edge", {780, 100}, 3, PlatformMakeRect(0, 100, 0, 3 * kRow + 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformFRect row;
        const int chosen = Run(c.at, c.count, 0,
                               {[](const PlatformWindow& w) { return KeyIn(w, kEndKey); },
                                [](const PlatformWindow& w) { return KeyIn(w, U'\r'); }},
                               &row);
        EXPECT_EQ(chosen, c.count - 1);
        EXPECT_EQ(shown.origin.y, c.frame.origin.y);
        EXPECT_EQ(shown.size.height, c.frame.size.height);
        if (c.frame.origin.x > 0) EXPECT_EQ(shown.origin.x, c.frame.origin.x);
        EXPECT_GE(shown.MinX(), kArea.MinX());
        EXPECT_LE(shown.MaxX(), kArea.MaxX());
        // The last row was brought into sight to be chosen.
        EXPECT_GE(row.MinY(), shown.MinY());
        EXPECT_LE(row.MaxY(), shown.MaxY());
        EXPECT_EQ(row.size.height, kRow);
    }
}

TEST_F(KitItemList, ALongListScrollsByKeysWheelAndArrows) {
    // Down walks past the bottom of the window: the row chosen is the one reached.
    std::vector<std::function<PlatformEvent(const PlatformWindow&)>> downs(
        40, [](const PlatformWindow& w) { return KeyIn(w, kDownKey); });
    downs.push_back([](const PlatformWindow& w) { return KeyIn(w, U'\r'); });
    PlatformFRect row;
    EXPECT_EQ(Run({100, 100}, 60, 0, downs, &row), 40);
    EXPECT_LE(row.MaxY(), shown.MaxY());

    // Three notches of the wheel towards the bottom move nine rows: a click lands on the
    // row shown under it.
    const float y = 1 + 20 * kRow - 9 * kRow + 5;
    EXPECT_EQ(Run({100, 100}, 60, 0,
                  {[](const PlatformWindow& w) {
                       PlatformEvent e = At(w, PlatformEventKind::ScrollWheel, 40, 200);
                       e.wheelDy = -3;
                       return e;
                   },
                   [y](const PlatformWindow& w) { return At(w, PlatformEventKind::MouseDown, 40, y); }}),
              20);

    // A press on the lower arrow turns half a window; one on the upper arrow comes
    // back; neither closes the list nor chooses.
    EXPECT_EQ(Run({100, 100}, 60, 0,
                  {[](const PlatformWindow& w) { return At(w, PlatformEventKind::MouseDown, 40, 470 - 4); },
                   [](const PlatformWindow& w) { return At(w, PlatformEventKind::MouseDown, 40, 4); },
                   [](const PlatformWindow& w) { return At(w, PlatformEventKind::MouseDown, 40, 1 + 3 * kRow + 5); }}),
              3);
}

TEST_F(KitItemList, AContextualMenuOpensWithNoItemUnderThePointer) {
    // The pointer that opened the menu trembles a pixel, then lets go: nothing is
    // lit, nothing chosen; Escape closes the list.
    PlatformWindow owner(PlatformWindowKind::Document, PlatformMakeRect(0, 30, 400, 300), "Liste");
    owner.OrderFront();
    const PlatformFPoint pointer{120, 130};
    const int chosen = Run(pointer, 5, -1,
                           {[&](const PlatformWindow&) {
                                return Mouse(PlatformEventKind::MouseMoved, owner.Id(), pointer.x + 1,
                                             pointer.y + 1 - 30);
                            },
                            [&](const PlatformWindow&) {
                                return Mouse(PlatformEventKind::MouseUp, owner.Id(), pointer.x + 1, pointer.y + 1 - 30);
                            },
                            [](const PlatformWindow& w) { return KeyIn(w, 0x1B); }});
    EXPECT_EQ(chosen, -1);
    EXPECT_GT(shown.MinX(), pointer.x + 1);
    EXPECT_GT(shown.MinY(), pointer.y + 1);
}
