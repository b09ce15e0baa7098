// The settings sets shared by account and group files: names, record types and the
// byte order of their records in a big-endian store.
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct DisplaySets : ::testing::Test {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
};

} // namespace

TEST_F(DisplaySets, WhichSetsMayShareNames) {
    VUVWindowPosSet windows(store);
    VUVDialogPosSet dialogs(store);
    VUVTablePrefsSet tables(store);
    VUVModuleDisplayPrefsSet modules(store);
    VUVSmallNotesInfosSet infos(store);
    VUVSmallNotesTextSet texts(store);
    VUVSmallNotesStyleSet styles(store);
    VUVPageSetupSet pages(store);
    VUVPlacementEmpruntSet loans(store);
    for (CPResourceSet* unique : std::initializer_list<CPResourceSet*>{&windows, &dialogs, &tables, &loans})
        EXPECT_TRUE(unique->HasUniqueNames());
    for (CPResourceSet* shared : std::initializer_list<CPResourceSet*>{&modules, &infos, &texts, &styles, &pages})
        EXPECT_FALSE(shared->HasUniqueNames());
    EXPECT_EQ(pages.GetType(), CPFourCC("FMTX"));
    unsigned char name[256];
    EXPECT_EQ(Text(loans.GetResourceSetName(name)), "Placements et emprunts");
    EXPECT_EQ(Text(loans.GetNewResourceName(name)), "Nouveau calcul");
    EXPECT_EQ(dialogs.GetType(), CPFourCC("DPOS"));

    VUVModuleDisplayPrefs a, b;
    modules.AddResource(1, Pascal("Liste"), a, nullptr);
    modules.AddResource(2, Pascal("Liste"), b, nullptr);
    EXPECT_EQ(Text(modules.GetResourceName(2, Pascal("").b)), "Liste");
    const char frame[16] = {};
    windows.AddResource(1, Pascal("Fen"), frame, 16, nullptr);
    windows.AddResource(2, Pascal("Fen"), frame, 16, nullptr);
    EXPECT_NE(Text(windows.GetResourceName(2, Pascal("").b)), "Fen");
}

TEST_F(DisplaySets, SixteenBitValuesAreSwappedAndFlagsKept) {
    VUVWindowPosSet windows(store);
    int16_t frame[8] = {1, 2, 3, 4, 5, 6, 7, 0x0102};
    windows.AddResource(1, Pascal("Fen"), frame, sizeof frame, nullptr);
    EXPECT_EQ(store.Bytes(CPFourCC("WPOS"), 1).substr(0, 4), std::string("\x00\x01\x00\x02", 4));
    int16_t back[8] = {};
    windows.GetResource(1, back, sizeof back);
    EXPECT_EQ(std::memcmp(frame, back, sizeof frame), 0);

    VUVTablePrefsSet tables(store);
    unsigned char table[34] = {};
    table[0] = 0x22;   // first size, low byte in memory
    table[30] = 1;     // the flags after the fifteen sizes
    table[31] = 0;
    table[32] = 1;
    tables.AddResource(1, Pascal("Tab"), table, sizeof table, nullptr);
    const std::string stored = store.Bytes(CPFourCC("CALC"), 1);
    EXPECT_EQ(stored.substr(0, 2), std::string("\x00\x22", 2));
    EXPECT_EQ(stored.substr(30, 3), std::string("\x01\x00\x01", 3));

    VUVDialogPosSet dialogs(store);
    dialogs.AddResource(1, Pascal("Dlg"), PlatformPoint{0x0A, 0x0B}, nullptr);
    EXPECT_EQ(store.Bytes(CPFourCC("DPOS"), 1), std::string("\x00\x0A\x00\x0B", 4));
    PlatformPoint point;
    dialogs.GetResource(1, &point);
    EXPECT_EQ(point.v, 0x0A);
    EXPECT_EQ(point.h, 0x0B);
}
