#include "core/CPException.h"
#include "platform/System.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/toolbox/PlatformMenus.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MenuResources.h"
#include "ui/CPLocalMenus.h"
#include "ui/CPMenu.h"
#include "ui/CPPane.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr char32_t kDownKey = 0xF701, kRightKey = 0xF703;

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

struct P {
    explicit P(const std::string& s) {
        text[0] = uint8_t(s.size());
        std::memcpy(text + 1, s.data(), s.size());
    }
    operator const unsigned char*() const { return text; }
    unsigned char text[256];
};

uint8_t Mark(CPMenu& menu, short item) {
    uint8_t mark = 0;
    EXPECT_TRUE(PlatformGetItemMark(menu.GetMenuHandle(), item, &mark));
    return mark;
}

using ToolboxMenu = HeadlessFixture;

} // namespace

TEST_F(ToolboxMenu, MenuFromAResourceIdOrThrows) {
    TestMenuResources res;
    res.AddMenu(140, "Tri", {{"Date"}, {"Montant"}, {"-"}});
    CPMenu menu(140, false, true);
    ASSERT_NE(menu.GetMenuHandle(), nullptr);
    EXPECT_EQ(menu.GetMenuID(), 140);
    EXPECT_EQ(menu.GetNbOfItems(), 3);
    EXPECT_EQ(menu.GetFixedItems(), 4); // the title item and the three of the resource
    Str255 name;
    menu.GetItem(2, name);
    EXPECT_EQ(Text(name), "Montant");

    // A missing 'MENU' never gives half a menu.
    try {
        CPMenu missing(4321, false, false);
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kResNotFound);
    }
    // Asked without a handle, the id is kept and nothing is loaded.
    CPMenu bare(4321, true, false);
    EXPECT_EQ(bare.GetMenuHandle(), nullptr);
    EXPECT_EQ(bare.AddItem(P("x"), true, false, false), 0);
    EXPECT_EQ(bare.GetNbOfItems(), 0);
}

TEST_F(ToolboxMenu, ItemsThroughTheHandle) {
    CPMenu menu(false);
    EXPECT_EQ(menu.GetMenuID(), 51);
    EXPECT_EQ(menu.AddItem(P("Fixe"), true, false, true), 1);
    // Texts go in as they stand, styled, disabled unless enabled, checked by a bullet.
    EXPECT_EQ(menu.AddItem(P("(Gras;/B"), false, true, true, false, true, false), 2);
    uint8_t style = 0;
    ASSERT_TRUE(PlatformGetItemStyle(menu.GetMenuHandle(), 2, &style));
    EXPECT_EQ(style, 1 | 4);
    EXPECT_FALSE(PlatformIsMenuItemEnabled(menu.GetMenuHandle(), 2));
    EXPECT_EQ(Mark(menu, 2), kPlatformBulletMark);
    Str255 name;
    menu.GetItem(2, name);
    EXPECT_EQ(Text(name), "(Gras;/B");
    EXPECT_EQ(menu.AddSeparator(false), 3);
    EXPECT_FALSE(PlatformIsMenuItemEnabled(menu.GetMenuHandle(), 3));
    EXPECT_EQ(menu.InsertItem(2, P("Inséré"), true, false), 2);
    EXPECT_EQ(menu.GetNbOfItems(), 4);
    // Past the list: refused, nothing added.
    EXPECT_EQ(menu.InsertItem(6, P("Loin"), true, false), 0);
    EXPECT_EQ(menu.InsertSeparator(0), 0);
    EXPECT_EQ(menu.GetNbOfItems(), 4);

    menu.CheckItem(1);
    EXPECT_EQ(Mark(menu, 1), kPlatformBulletMark);
    menu.UnCheckAllItems();
    EXPECT_EQ(Mark(menu, 1), 0);
    EXPECT_EQ(Mark(menu, 3), 0);
    menu.EnableItem(3, true);
    EXPECT_TRUE(PlatformIsMenuItemEnabled(menu.GetMenuHandle(), 3));

    short item = 0;
    EXPECT_TRUE(menu.FindMenuItem(P("Inséré"), &item));
    EXPECT_EQ(item, 2);
    EXPECT_FALSE(menu.FindMenuItem(P("inséré"), &item)); // letter case counts

    // RemoveItems keeps the fixed item; removing a fixed item lowers the count.
    menu.RemoveItems();
    EXPECT_EQ(menu.GetNbOfItems(), 1);
    menu.AddItem(P("Autre"), true, false, false);
    menu.RemoveItem(1);
    EXPECT_EQ(menu.GetFixedItems(), 0);
    menu.RemoveItems();
    EXPECT_EQ(menu.GetNbOfItems(), 0);
}

TEST_F(ToolboxMenu, WrapsAToolboxMenuWithoutOwningIt) {
    MenuHandle handle = PlatformNewMenu(77, "Pris");
    PlatformAppendMenuItem(handle, P("Un"));
    PlatformAppendMenuItem(handle, P("Deux"));
    PlatformEnableMenuItem(handle, 0, false);
    {
        CPMenu menu(77, handle);
        EXPECT_EQ(menu.GetFixedItems(), 2);
        EXPECT_TRUE(PlatformIsMenuItemEnabled(handle, 0));
        menu.AddItem(P("Trois"), true, false, false);
        menu.RemoveItems();
        EXPECT_EQ(menu.GetNbOfItems(), 2);
    }
    EXPECT_EQ(PlatformCountMenuItems(handle), 2); // still there, still its owner's
    PlatformDisposeMenu(handle);

    // A sub-menu given a platform menu leaves that menu's items alone when it goes.
    PlatformMenu platform("Kit");
    platform.AddItem(std::make_unique<PlatformMenuItem>("Garde"));
    {
        CPSubMenu sub;
        sub.SetCocoaMenu(&platform);
        EXPECT_EQ(sub.GetNbOfItems(), 1);
    }
    EXPECT_EQ(platform.Count(), 1);
}

TEST_F(ToolboxMenu, ChooseItemPopsUpAtThePaneAndNamesTheSubMenuItem) {
    TestMenuResources res;
    res.AddMenu(220, "Tailles", {{"9"}, {"10"}, {"12"}});
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPView pane(&window, nullptr, 1, 20, 30, 200, 100, 0);
    CPMenu menu(false);
    CPSubMenu sizes(220);
    menu.AddItem(P("Police"), true, false, false);
    EXPECT_EQ(menu.AddSubMenuItem(P("Taille"), true, sizes), 2);
    uint8_t key = 0;
    ASSERT_TRUE(PlatformGetItemCmd(menu.GetMenuHandle(), 2, &key));
    EXPECT_EQ(key, kPlatformHierarchicalKey);
    EXPECT_EQ(Mark(menu, 2), 220);

    const PlatformMenuFont before = PlatformGetPopUpFont();
    short menuId = -1, item = -1;
    // Item 1 under the point; Down to "Taille", Right into the sizes, "10".
    input = {Key(0, kDownKey, 0), Key(0, kRightKey, 0), Key(0, kDownKey, 0), Key(0, U'\r', 0)};
    EXPECT_EQ(menu.ChooseItem(1, pane, Point{5, 5}, &menuId, &item), 2);
    EXPECT_EQ(menuId, 220);
    EXPECT_EQ(item, 2);
    // The menus were installed only while up, and the font came back.
    EXPECT_EQ(PlatformGetMenuHandle(220), nullptr);
    EXPECT_EQ(PlatformGetMenuHandle(51), nullptr);
    EXPECT_EQ(PlatformGetPopUpFont().family, before.family);

    input = {Key(0, U'\r', 0)};
    EXPECT_EQ(menu.ChooseItem(1, pane, Point{5, 5}, &menuId, &item), 1);
    EXPECT_EQ(menuId, 51);
    EXPECT_EQ(item, 1);
    input = {Key(0, 0x1B, 0)};
    EXPECT_EQ(menu.ChooseItem(1, pane, Point{5, 5}, &menuId, &item), 0);
    EXPECT_EQ(menuId, 0);
    EXPECT_EQ(item, 0);
}

TEST_F(ToolboxMenu, FontSizeAndStyleSubMenus) {
    TestMenuResources res;
    res.AddMenu(250, "Police", {});
    res.AddMenu(251, "Taille", {{"9"}, {"10"}, {"12"}});
    res.AddMenu(252, "Style", {{"Gras", 0, 0, 1}, {"Italique", 0, 0, 2}});

    CPTextSizesMenu sizes;
    EXPECT_EQ(sizes.GetMenuID(), 251);
    EXPECT_EQ(sizes.GetTextSize(2), 10);
    sizes.AddItem(P(""), true, false, false);
    EXPECT_EQ(sizes.GetTextSize(4), 12); // an empty item
    sizes.SetTextSize(12);
    EXPECT_EQ(Mark(sizes, 3), kPlatformBulletMark);
    sizes.SetTextSize(10);
    EXPECT_EQ(Mark(sizes, 3), 0);
    EXPECT_EQ(Mark(sizes, 2), kPlatformBulletMark);

    CPTextFontsMenu fonts;
    const auto families = PlatformFontNames();
    ASSERT_EQ(fonts.GetNbOfItems(), short(families.size()));
    short geneva = 0;
    ASSERT_TRUE(fonts.FindMenuItem(P("Geneva"), &geneva));
    EXPECT_EQ(fonts.GetTextFont(geneva), 3);
    Str255 name;
    fonts.GetTextFont(geneva, name);
    EXPECT_EQ(Text(name), "Geneva");
    EXPECT_EQ(fonts.GetTextFont(short(families.size() + 1)), 0); // no item, no text
    fonts.SetTextFont(21);
    short helvetica = 0;
    ASSERT_TRUE(fonts.FindMenuItem(P("Helvetica"), &helvetica));
    EXPECT_EQ(Mark(fonts, helvetica), kPlatformBulletMark);
    EXPECT_EQ(Mark(fonts, geneva), 0);

    CPTextStylesMenu styles;
    EXPECT_EQ(styles.GetNbOfItems(), 2);
}

TEST(LocalMenus, DefaultItems) {
    struct Case {
        short menu, item;
        const char* text; // Mac Roman; null: no such item
    };
    const Case cases[] = {
        {14, 1, "Janvier"},
        {14, 2,
         "F\x8E"
         "vrier"},
        {14, 12,
         "D\x8E"
         "cembre"},
        {14, 13, nullptr},
        {14, 0, nullptr},
        {13, 1,
         "Non d\x8E"
         "finie"},
        {32, 12,
         "Achats prestations immobilis\x8E"
         "es"},
        {32, 15,
         "Acquisitions CE taux normal immobilis\x8E"
         "e"},
        {32, 17,
         "Acquisitions CE taux r\x8E"
         "duit immobilis\x8E"
         "e"},
        {33, 7,
         "inf\x8E"
         "rieur(e) ou \x8E"
         "gal(e) \x88"},
        {34, 7, "jusqu'au"},
        {149, 3, ""},
        {149, 11, "Factures"},
        {251, 7, "18"},
        {79, 1, nullptr},
        {252, 1, nullptr},
        {-1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.item));
        unsigned char text[256] = {3, 'a', 'b', 'c'};
        const bool found = gGetLocalMenuDefaultItem(c.menu, c.item, text);
        EXPECT_EQ(found, c.text != nullptr);
        EXPECT_EQ(Text(text), c.text ? c.text : "abc"); // untouched when not found
    }

    // Filled as a pull-down button fills itself: menu 149 gives eleven rows, three of
    // them separators; 23 and 251 are the same sizes.
    int rows = 0, separators = 0;
    unsigned char text[256];
    for (short i = 1; gGetLocalMenuDefaultItem(149, i, text); ++i) {
        ++rows;
        if (text[0] == 0) ++separators;
    }
    EXPECT_EQ(rows, 11);
    EXPECT_EQ(separators, 3);
    for (short i = 1; i <= 8; ++i) {
        unsigned char a[256], b[256];
        EXPECT_EQ(gGetLocalMenuDefaultItem(23, i, a), gGetLocalMenuDefaultItem(251, i, b));
        if (i <= 7) {
            EXPECT_EQ(Text(a), Text(b));
        }
    }
    // Every menu's items are numbered from 1 without gaps.
    int menus = 0, items = 0;
    for (short id = -10; id < 400; ++id) {
        short n = 0;
        while (gGetLocalMenuDefaultItem(id, short(n + 1), text))
            ++n;
        if (n > 0) ++menus;
        items += n;
        EXPECT_FALSE(gGetLocalMenuDefaultItem(id, short(n + 2), text));
    }
    EXPECT_EQ(menus, 65);
    EXPECT_EQ(items, 256);
}

TEST_F(ToolboxMenu, PopUpButtonsOfALocalMenuFillFromItsTable) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPPopUpButton months(14, nullptr, nullptr, 0, &window, nullptr, 1, 10, 10, 160, 24, 0, 0);
    EXPECT_EQ(months.GetMenuID(), 14);
    EXPECT_EQ(months.GetNbOfItems(), 12);
    Str255 name;
    months.GetItem(2, name);
    EXPECT_EQ(Text(name), "F\x8E"
                          "vrier");
    months.SetValue(12);
    months.GetValue(name);
    EXPECT_EQ(Text(name), "D\x8E"
                          "cembre");
    CPPopUpButton none(79, nullptr, nullptr, 0, &window, nullptr, 2, 10, 40, 160, 24, 0, 0);
    EXPECT_EQ(none.GetNbOfItems(), 0);
}
