// The history date of an account: the file rewritten through a work copy keeps the
// operations from that date on, and the account opens again on it.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "tests/app/ContainerTestSupport.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)); }

struct CompteHistorique : ContainerFixture {
    VUVCompte* OpenCompte() {
        VUVUserCompteServices* services = nullptr;
        app->GetCompte(dir.Spec("Copie du courant"), &services);
        return dynamic_cast<VUVCompte*>(services);
    }
    std::vector<std::string> Labels(VUVCompte& compte) {
        std::vector<std::string> labels;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            labels.push_back(Text(op.libelle));
        return labels;
    }
};

TEST_F(CompteHistorique, OperationsBeforeTheDateGoAndTheFileOpensAgain) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Copie du courant")));
    VUVCompte* compte = OpenCompte();
    ASSERT_NE(compte, nullptr);
    const struct {
        const char* label;
        uint32_t date;
    } ops[] = {{"Janvier", Day(10, 1, 2027)}, {"Mars", Day(5, 3, 2027)}, {"Juin", Day(20, 6, 2027)}};
    for (const auto& o : ops) {
        Operation op;
        CPStrCopy(Pascal(o.label), op.libelle);
        op.date = o.date;
        op.montant = -10;
        op.status = kOpEngage;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }

    // The same date: nothing happens, the same object stays open.
    compte->DoUserSetHistoriqueDate(compte->GetHistoriqueDate());
    EXPECT_EQ(OpenCompte(), compte);

    ui.requests.clear();
    compte->DoUserSetHistoriqueDate(Day(1, 3, 2027));
    compte = OpenCompte();
    ASSERT_NE(compte, nullptr) << "opened again";
    EXPECT_EQ(compte->GetHistoriqueDate(), Day(1, 3, 2027));
    EXPECT_EQ(Labels(*compte), (std::vector<std::string>{"Mars", "Juin"}));
    EXPECT_EQ(app->GetNbOfComptes(), 1);
    // The work file is gone: only the account's file and its sidecar stay beside the group.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find("(hist)"), std::string::npos) << entry.path();
    const auto told = ui.Of(PlatformRequestKind::Alert);
    ASSERT_FALSE(told.empty());
    Str255 shown = {};
    CPDateToShortString(Day(1, 3, 2027), shown);
    EXPECT_NE(told.back().message.text.find(Text(shown)), std::string::npos) << told.back().message.text;

    // Date 0: the history date goes and the user is told so.
    ui.requests.clear();
    compte->DoUserSetHistoriqueDate(0);
    compte = OpenCompte();
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(compte->GetHistoriqueDate(), 0u);
    const auto cleared = ui.Of(PlatformRequestKind::Alert);
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back().message.listId, 353);
    EXPECT_EQ(cleared.back().message.index, 65);
}

} // namespace
