#include "ui/CPChoosers.h"

#include "core/CPResourceSet.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CPChoosers, ARowOfAList) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    CPChooseItemListDialog dialog(Pascal("Choisir"), nullptr, false);
    dialog.AddStringRow(Pascal("Premier"));
    dialog.AddStringRow(Pascal("Second"));
    ui.textAnswers = {std::string("Second"), std::string("Autre"), std::nullopt};
    short row = 0;
    PlatformPoint position;
    ASSERT_TRUE(dialog.ChooseOneItem(&row, &position));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(dialog.ChooseOneItem(&row, &position)); // no such row
    EXPECT_FALSE(dialog.ChooseOneItem(&row, &position)); // cancelled
    EXPECT_EQ(row, 1);
    ASSERT_EQ(ui.requests.size(), 3u);
    EXPECT_EQ(ui.requests[0].message.text, "Choisir");
}

TEST(CPChoosers, RecordsOfASet) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    MemoryResourceStorage store;
    CPResourceSet set(store, CPFourCC("MODE"), 2);
    const char data[2] = {};
    set.AddResource(4, Pascal("Carte"), data, 2, nullptr);
    set.AddResource(7, Pascal("Ch\x8Fque"), data, 2, nullptr);
    CPChooseResourceSetDialog dialog(Pascal("Mode"), nullptr, &set, true, Pascal("Aucun"), false);
    PlatformPoint position;
    short id = 4;
    ui.textAnswers = {std::string("Ch\x8Fque"), std::string("Aucun")};
    ASSERT_TRUE(dialog.ChooseOneItem(&id, &position));
    EXPECT_EQ(id, 7);
    ASSERT_TRUE(dialog.ChooseOneItem(&id, &position));
    EXPECT_EQ(id, 0);

    Handle initial = PlatformNewHandle(sizeof(short));
    const short four = 4;
    std::memcpy(*initial, &four, sizeof four);
    Handle ids = PlatformNewHandle(0);
    ui.textAnswers = {std::string("Carte;Ch\x8Fque"), std::string("Carte;Inconnu")};
    ASSERT_TRUE(dialog.ChooseItems(ids, initial, &position));
    ASSERT_EQ(PlatformGetHandleSize(ids), 2 * sizeof(short));
    short chosen[2];
    std::memcpy(chosen, *ids, sizeof chosen);
    EXPECT_EQ(chosen[0], 4);
    EXPECT_EQ(chosen[1], 7);
    EXPECT_EQ(ui.requests.back().message.text, "Mode");
    EXPECT_FALSE(dialog.ChooseItems(ids, initial, &position));
    PlatformDisposeHandle(ids);
    PlatformDisposeHandle(initial);
}
