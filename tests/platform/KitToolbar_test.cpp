// The toolbar in a window too narrow for its items: what does not fit goes into the
// overflow menu of a "»" button, reached and used from the keyboard.
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/kit/PlatformToolbar.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDown = 0xF701;

class Items : public PlatformToolbarDelegate {
public:
    std::vector<std::string> AllowedItemIdentifiers(PlatformToolbar&) override { return ids; }
    std::vector<std::string> DefaultItemIdentifiers(PlatformToolbar&) override { return ids; }
    std::unique_ptr<PlatformToolbarItem> ItemForIdentifier(PlatformToolbar&, const std::string& id, bool) override {
        auto item = std::make_unique<PlatformToolbarItem>(id);
        item->label = id;
        if (id == "Rechercher") {
            item->view = &search;
            item->minSize = item->maxSize = {160, 22};
        }
        return item;
    }
    void ItemAction(PlatformToolbar&, PlatformToolbarItem& item) override { used.push_back(item.Identifier()); }

    std::vector<std::string> ids{"Nouveau", "Ouvrir", "Imprimer", "Calculette", "Aide", "Rechercher"};
    PlatformTextField search{PlatformMakeRect(0, 0, 160, 22)};
    std::vector<std::string> used;
};

std::vector<std::string> Names(const std::vector<PlatformToolbarItem*>& items) {
    std::vector<std::string> names;
    for (const PlatformToolbarItem* item : items) names.push_back(item->Identifier());
    return names;
}

class KitToolbar : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<PlatformWindow>(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 900, 200),
                                                  "Barre");
        window->SetContentView(&content);
        toolbar.SetDelegate(&items);
        toolbar.InstallInWindow(window.get());
        window->OrderFront();
    }
    void TearDown() override {
        window->SetToolbarView(nullptr);
        HeadlessFixture::TearDown();
    }
    void Resize(float width) {
        PlatformFRect f = window->Frame();
        f.size.width = width;
        window->SetFrame(f);
    }

    Items items;
    PlatformView content;
    PlatformToolbar toolbar{"essai"};
    std::unique_ptr<PlatformWindow> window;
};

}  // namespace

TEST_F(KitToolbar, ItemsThatDoNotFitGoIntoTheOverflowMenuAndComeBackWhenWider) {
    EXPECT_TRUE(toolbar.OverflowItems().empty());
    EXPECT_TRUE(toolbar.OverflowButton().IsHidden());

    Resize(300);
    const std::vector<std::string> left = Names(toolbar.OverflowItems());
    ASSERT_FALSE(left.empty());
    // From the last item back, in the strip's order.
    EXPECT_EQ(left.back(), "Rechercher");
    EXPECT_EQ(std::find(left.begin(), left.end(), "Nouveau"), left.end());
    EXPECT_FALSE(toolbar.OverflowButton().IsHidden());
    EXPECT_TRUE(items.search.IsHidden());
    // The button and the controls kept lie inside the strip.
    const PlatformFRect button = toolbar.OverflowButton().Frame();
    EXPECT_LE(button.MaxX(), 300);
    EXPECT_GE(button.MinX(), 0);

    Resize(900);
    EXPECT_TRUE(toolbar.OverflowItems().empty());
    EXPECT_TRUE(toolbar.OverflowButton().IsHidden());
    EXPECT_FALSE(items.search.IsHidden());
}

TEST_F(KitToolbar, TheOverflowMenuIsReachedByTabAndUsedByKeys) {
    Resize(300);
    const std::vector<std::string> left = Names(toolbar.OverflowItems());
    ASSERT_GE(left.size(), 2u);
    const std::vector<PlatformView*> order = window->KeyViewOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), &toolbar.OverflowButton()), order.end());

    // Space opens the list; Down then Return chooses its first item, a button, which acts.
    ASSERT_TRUE(window->MakeFirstResponder(&toolbar.OverflowButton()));
    input.push_back(Key(window->Id(), kDown, 0x7D));
    input.push_back(Key(window->Id(), U'\r', 0x24));
    window->HandleEvent(Key(window->Id(), U' ', 0x31));
    EXPECT_EQ(items.used, std::vector<std::string>{left.front()});

    // A control chosen from the list comes back on the strip with the focus.
    toolbar.ChooseOverflowItem(*toolbar.ItemWithIdentifier("Rechercher"));
    EXPECT_FALSE(items.search.IsHidden());
    EXPECT_LE(items.search.FrameInWindow().MaxX(), toolbar.OverflowButton().FrameInWindow().MinX());
    EXPECT_EQ(window->FirstResponder(), &items.search);
    const std::vector<std::string> now = Names(toolbar.OverflowItems());
    EXPECT_EQ(std::find(now.begin(), now.end(), "Rechercher"), now.end());
}
