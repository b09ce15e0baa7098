// Saving a copy of an account file under a name the user chooses.
#include "account/VUV3Compte.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u;

// Keeps the proposed names of the save dialog.
struct NamingUI : PlatformScriptedInteraction {
    bool SaveFile(const PlatformMessage& m, const std::string& name, const FSSpec* where, FSSpec& chosen,
                  bool& replacing) override {
        proposed.push_back(name);
        return PlatformScriptedInteraction::SaveFile(m, name, where, chosen, replacing);
    }
    std::vector<std::string> proposed;
};

struct LongWork : CPListener {
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass != kVUVUserMessage) return;
        if (code == 20 || code == 21) codes.push_back(int(code));
    }
    std::vector<int> codes;
};

struct CompteSaveCopy : ::testing::Test {
    CompteSaveCopy() : scoped(ui) {
        PlatformSetTestClock(kNow);
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        group->AddListener(&listener, true);
    }
    ~CompteSaveCopy() override { PlatformSetTestClock(std::nullopt); }

    std::unique_ptr<VUV3Compte> Create(const char* name) {
        auto compte = std::make_unique<VUV3Compte>(folder.Spec(name));
        compte->ICompte(true, false, true);
        return compte;
    }
    std::string Today() {
        Str255 date = {};
        CPDateToShortString(kNow, date);
        return Text(date);
    }

    TempFolder folder;
    NamingUI ui;
    PlatformScopedUI scoped;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    LongWork listener;
};

TEST_F(CompteSaveCopy, WritesACopyThatOpensWithTheSameOperations) {
    auto compte = Create("Courant");
    Operation op;
    CPStrCopy(Pascal("Boulangerie"), op.libelle);
    op.montant = -4.5;
    int32_t id = 0;
    compte->AddOperation(op, &id, false);

    EXPECT_FALSE(compte->DoUserSaveCopyAs()); // cancelled: nothing written
    EXPECT_TRUE(listener.codes.empty());

    ui.saveFileAnswers.push_back(folder.Spec("Copie"));
    ASSERT_TRUE(compte->DoUserSaveCopyAs());
    EXPECT_EQ(ui.proposed.back(), "Courant (copie du " + Today() + ")");
    EXPECT_EQ(listener.codes, (std::vector<int>{20, 21}));
    // The progress says it copies.
    std::vector<std::string> progress;
    for (const auto& r : ui.requests)
        if (r.kind == PlatformRequestKind::ProgressBegin) progress.push_back(PlatformMacRomanToUTF8(r.message.text));
    EXPECT_NE(std::find(progress.begin(), progress.end(), "Copie en cours…"), progress.end());
    EXPECT_EQ(std::find(progress.begin(), progress.end(), "Calcul des totaux des filtres…"), progress.end());

    VUV3Compte copy(folder.Spec("Copie"));
    copy.ICompte(false, true, true);
    Operation read;
    int32_t readId = 0;
    ASSERT_TRUE(copy.GetFirstOperation(read, readId));
    EXPECT_EQ(Text(read.libelle), "Boulangerie");
    EXPECT_EQ(+read.montant, -4.5);
    EXPECT_FALSE(copy.GetNextOperation(read, readId));

    // The account's own file is refused.
    ui.saveFileAnswers.push_back(folder.Spec("Courant"));
    EXPECT_THROW(compte->DoUserSaveCopyAs(), CPException);
}

TEST_F(CompteSaveCopy, LongNamesAreShortenedByTheExcess) {
    auto compte = Create("Compte joint de la famille");
    EXPECT_FALSE(compte->DoUserSaveCopyAs());
    const std::string tail = " (copie du " + Today() + ")";
    const std::string expected = std::string("Compte joint de la famille").substr(0, 31 - tail.size()) + tail;
    ASSERT_EQ(ui.proposed.size(), 1u);
    EXPECT_EQ(ui.proposed[0], expected);
    EXPECT_EQ(ui.proposed[0].size(), 31u);
}

} // namespace
