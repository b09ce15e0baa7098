// The general group copy into a group that is no group file: invoices go across
// under their own ids.
#include "app/VUV3UserPreferences.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Stored {
    int32_t id;
    bool keepId;
    std::string libelle;
    uint32_t lines;
};

class RecordingGroup : public MemoryUserPreferences {
public:
    using MemoryUserPreferences::MemoryUserPreferences;
    void AddFacture(Facture& facture, int32_t* key, bool keepId) override {
        stored.push_back({int32_t(facture.header.header.dataID), keepId, Text(facture.header.libelle),
                          facture.lignes.GetNumItems()});
        *key = int32_t(stored.size());
    }
    std::vector<Stored> stored;
};

TEST(UserCopy, InvoicesAreStoredInTheTargetKeepingTheirIds) {
    PlatformSetTestClock(3900000000u);
    PlatformScriptedInteraction ui;
    PlatformSetUI(&ui);
    TempFolder dir;
    {
        VUV3UserPreferences source(dir.Spec("Groupe"));
        source.IUserPreferences(true, true, false, false);
        std::vector<int32_t> ids;
        // Added out of date order: the copy stores them oldest first.
        for (const auto& [label, date, lines] : {std::tuple{"Tardive", 3899000000u, 2}, {"Ancienne", 3800000000u, 1}}) {
            Facture facture(&source);
            CPStrCopy(Pascal(label), facture.header.libelle);
            facture.header.date = date;
            for (int n = 0; n < lines; ++n) facture.lignes.AddItem(LigneFacture());
            int32_t key = 0;
            source.AddFacture(facture, &key, false);
            Facture back;
            source.GetFacture(key, &back);
            ids.push_back(int32_t(back.header.header.dataID));
        }
        ASSERT_NE(ids[0], ids[1]);

        RecordingGroup target(dir.Spec("Copie"));
        source.CopyToUserPrefs(target, nullptr, 0, 0);
        ASSERT_EQ(target.stored.size(), 2u);
        EXPECT_EQ(target.stored[0].libelle, "Ancienne");
        EXPECT_EQ(target.stored[0].id, ids[1]);
        EXPECT_EQ(target.stored[0].lines, 1u);
        EXPECT_EQ(target.stored[1].libelle, "Tardive");
        EXPECT_EQ(target.stored[1].id, ids[0]);
        EXPECT_EQ(target.stored[1].lines, 2u);
        for (const Stored& s : target.stored) EXPECT_TRUE(s.keepId);
    }
    PlatformSetUI(nullptr);
    PlatformSetTestClock(std::nullopt);
}

} // namespace
