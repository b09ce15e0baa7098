// The account file assistants run by event scripts: salvaging a file with a damaged
// block and one with a damaged settings fork through the repair assistant, setting the
// currency through the update assistant, and importing another account file with and
// without keeping the balance.
#include "account/VUV3Compte.h"
#include "account/VUV3CompteImportAssistant.h"
#include "account/VUV3CompteReader.h"
#include "account/VUV3CompteRepair.h"
#include "account/VUV3RepairAssistant.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUV3Container.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteList.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kNow = 3900000000u;

// Writes an account file with operations of these amounts.
void MakeCompte(const FSSpec& file, const std::vector<double>& amounts) {
    VUV3Compte compte(file);
    compte.ICompte(true, false, true);
    int n = 0;
    for (double amount : amounts) {
        Operation op;
        op.libelle[0] = 1;
        op.libelle[1] = uint8_t('a' + n);
        op.montant = amount;
        op.date = kNow - uint32_t(10 - n++) * 86400;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
}

int CountOperations(VUVCompteReader& reader, double* total = nullptr) {
    Operation op;
    int32_t id = 0;
    int count = 0;
    if (total) *total = 0;
    for (bool more = reader.GetFirstOperation(&op, &id); more; more = reader.GetNextOperation(&op, &id)) {
        ++count;
        if (total) *total += op.montant;
    }
    return count;
}

struct V3Assistants : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(kNow);
        file = folder.Spec("Compte");
        MakeCompte(file, {10, 20, 30});
        container = std::make_unique<VUV3Container>(folder.Path("app"));
    }
    void TearDown() override {
        container.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    // Runs the script with the program started by start; the failures, if any.
    std::string Run(const std::string& script, const std::function<void()>& start) {
        PlatformScriptOptions options;
        options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/account-assistants";
        PlatformScriptRunner runner(*backend, options);
        std::string error;
        if (!runner.Load(script, error)) return error;
        start();
        runner.Run([] { PlatformEventPump::Shared().RunMain(); });
        alerts = runner.Interaction().Of(PlatformRequestKind::Alert).size();
        std::string failures;
        for (const std::string& f : runner.Failures()) failures += f + "\n";
        return failures;
    }

    TempFolder folder;
    FSSpec file;
    std::unique_ptr<VUV3Container> container;
    size_t alerts = 0;  // of the last run
};

// Window content coordinates of the pages: the panel lies at (150, 45); "Suite" is the
// default button (Return), "Quitter" the escape button. The welcome page's radio
// buttons are 26 px apart from y 122; the second one salvages.
const char* const kSalvageToTheEnd = R"(
wait 10
window "Réparation d’un fichier de compte"
assert view "item-50" value="Ouvrir le compte normalement, en vérifiant toutes ses opérations state=1"
click 185,148
assert view "item-51" value="Récupérer le fichier dans un nouveau fichier state=1"
key Return
assert view "title" value="Analyse du fichier"
%ANALYSIS%
key Return
assert view "title" value="Résultat de la réparation"
%RESULTS%
key Return
wait 2
expect no window "Réparation d’un fichier de compte"
)";

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    return text.replace(text.find(key), key.size(), value);
}

}  // namespace

TEST_F(V3Assistants, RepairSalvagesAFileWithADamagedBlock) {
    // The second live block of a plain file, and the first block of a file whose first
    // two operations went into the history area.
    const FSSpec historique = folder.Spec("Historique");
    {
        VUV3Compte compte(file);
        compte.ICompte(false, true, true);
        compte.CopyToFile(historique, 0, kNow - 8 * 86400 - 1);
    }
    struct Case {
        const char* name;
        size_t damaged;
        double kept;
    } cases[] = {{"Compte", 512 + 256, 40}, {"Historique", 512, 50}};
    for (const Case& c : cases) {
        const FSSpec source = folder.Spec(c.name);
        std::string bytes = folder.Read(c.name);
        ASSERT_GE(bytes.size(), 512u + 3 * 256) << c.name;
        bytes[c.damaged] = 0;  // the block's marker
        folder.Write(c.name, bytes);
        std::string script = Replace(kSalvageToTheEnd, "%ANALYSIS%", R"(
assert view "item-7" value="Aucun défaut n’a été trouvé dans les réglages."
assert view "item-65" value="Réparer les réglages state=0"
assert view "item-9" value="Une opération du fichier est endommagée."
assert view "item-66" value="Réparer les opérations state=1"
# Without a box ticked there is nothing to do: "Suite" waits for one.
click 191,236
assert view "item-2" value="Suite disabled"
click 191,236
assert view "item-2" value="Suite")");
        script = Replace(script, "%RESULTS%", R"(
assert view "item-7" value="Les réglages ont été copiés."
assert view "item-9" value="Des opérations endommagées ont été écartées ; les autres ont été récupérées.")");
        EXPECT_EQ(Run(script, [&] { DisplayVUV3RepairAssistant(*container, source); }), "") << c.name;

        // The damaged file is left as it was; the new one holds the two sound operations.
        EXPECT_EQ(folder.Read(c.name), bytes);
        EXPECT_EQ(container->GetNbOfComptes(), 0);
        VUV3CompteReader reader(folder.Spec(std::string(c.name) + " réparé"));
        double total = 0;
        EXPECT_EQ(CountOperations(reader, &total), 2) << c.name;
        EXPECT_DOUBLE_EQ(total, c.kept) << c.name;
    }
}

TEST_F(V3Assistants, RepairSalvagesAFileWithADamagedFork) {
    std::string fork;
    ASSERT_EQ(PlatformReadResourceForkBytes(file, &fork), kNoErr);
    PlatformResourceFork sound;
    int16_t error = 0;
    ASSERT_TRUE(PlatformResourceFork::Parse(fork, sound, error));
    fork[3] = char(260 - 256);  // the data offset
    ASSERT_EQ(PlatformWriteResourceForkBytes(file, fork), kNoErr);
    const std::string offsetFault = PlatformMacRomanToUTF8(Text(CPString(kVUV3RepairStrings, 36)));
    std::string script = Replace(kSalvageToTheEnd, "%ANALYSIS%", R"(
assert view "item-7" value=")" + offsetFault + R"("
assert view "item-65" value="Réparer les réglages state=1"
assert view "item-9" value="Aucun défaut n’a été trouvé dans les opérations."
assert view "item-66" value="Réparer les opérations state=0")");
    script = Replace(script, "%RESULTS%", R"(
assert view "item-7" value=")" + offsetFault + R"("
assert view "item-9" value="Les opérations ont été copiées.")");
    EXPECT_EQ(Run(script, [&] { DisplayVUV3RepairAssistant(*container, file); }), "");

    // Every record came through under the right offset; the operations were copied.
    const FSSpec made = folder.Spec("Compte réparé");
    std::string out;
    ASSERT_EQ(PlatformReadResourceForkBytes(made, &out), kNoErr);
    PlatformResourceFork salvaged;
    ASSERT_TRUE(PlatformResourceFork::Parse(out, salvaged, error));
    EXPECT_EQ(salvaged.resources.size(), sound.resources.size());
    VUV3CompteReader reader(made);
    EXPECT_EQ(CountOperations(reader), 3);
}

namespace {

// The account's register, whose import of another account file the assistant runs.
class ReadingCompteList : public VUVCompteList {
public:
    explicit ReadingCompteList(VUV3Compte& compte) : VUVCompteList(compte) {}
    uint32_t GetModuleType() override { return CPFourCC("LIST"); }
};

// The settings dialog of an account, answered at once: the currency chosen is the euro.
class SettingsCompte : public VUV3Compte {
public:
    using VUV3Compte::VUV3Compte;
    bool EditParametres() override {
        panes.push_back(GetDefaultPrefsPane());
        SetCompteDevise(CPFourCC("EUR "));
        return true;
    }
    std::vector<short> panes;
};

}  // namespace

TEST_F(V3Assistants, UpdateAssistantLeadsToTheCurrencySettings) {
    SettingsCompte compte(file);
    compte.ICompte(false, true, true);
    ASSERT_NE(compte.GetCompteDevise(), CPFourCC("EUR "));
    // The button of the page lies centred, 20 px under a 60 px comment.
    EXPECT_EQ(Run(R"(
wait 10
window "Mise à jour du compte"
assert view "title" value="Devise du compte"
assert view "item-4" value="Retour disabled"
click 300,158
assert view "item-2" value="Suite"
key Return
wait 2
expect no window "Mise à jour du compte"
)",
                  [&] { DisplayVUV3CompteUpdateAssistant(compte); }),
              "");
    EXPECT_EQ(compte.panes, std::vector<short>{2});
    EXPECT_EQ(compte.GetCompteDevise(), CPFourCC("EUR "));
}

TEST_F(V3Assistants, ImportKeepsTheBalanceThroughTheOpeningBalanceOrAddsToIt) {
    const FSSpec source = folder.Spec("Source");
    MakeCompte(source, {100, 150});
    struct Case {
        const char* choice;  // a click on the second radio button, or nothing
        double reportChange, balanceChange;
    } cases[] = {{"", -250, 0}, {"click 185,186", 0, 250}};
    int run = 0;
    for (const Case& c : cases) {
        const FSSpec target = folder.Spec("Import " + std::to_string(++run));
        MakeCompte(target, {10, 20, 30});
        VUV3Compte compte(target);
        compte.ICompte(false, true, true);
        ReadingCompteList list(compte);
        compte.SetModuleWindow(kVUVListeModule, &list);
        MontantSet report, balance;
        compte.GetReportValues(&report);
        compte.GetTotauxValues(&balance);

        // Cancelling the choice of a file changes nothing and says nothing; then the
        // source is chosen.
        const std::string failures = Run(std::string(R"(
wait 10
window "Mise à jour du compte"
assert view "title" value="Importer un fichier de compte"
assert view "item-50" value="Garder le solde du compte inchangé en corrigeant le report à nouveau state=1"
assert view "item-2" value="Fin disabled"
)") + c.choice + R"(
click 365,228
answer open ")" + folder.Path("Source") + R"("
click 365,228
expect alert contains "importées" list=447 index=33
key Escape
wait 2
expect no window "Mise à jour du compte"
)",
                                         [&] { DisplayVUV3CompteImportAssistant(compte); });
        EXPECT_EQ(failures, "") << c.choice;
        EXPECT_EQ(alerts, 1u) << "only the import that happened is told";
        MontantSet reportAfter, balanceAfter;
        compte.GetReportValues(&reportAfter);
        compte.GetTotauxValues(&balanceAfter);
        EXPECT_NEAR(reportAfter.Total() - report.Total(), c.reportChange, 1e-9) << c.choice;
        EXPECT_NEAR(balanceAfter.Total() - balance.Total(), c.balanceChange, 1e-9) << c.choice;
        int count = 0;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) ++count;
        EXPECT_EQ(count, 5) << c.choice;
        compte.SetModuleWindow(kVUVListeModule, nullptr);
    }
}

TEST_F(V3Assistants, WithoutTheirWindowsTheAssistantsAreNotShown) {
    struct Restore {
        VUVCompteWindows installed = gDocumentHooks.compte;
        ~Restore() { gDocumentHooks.compte = installed; }
    } restore;
    gDocumentHooks.compte = {};
    VUV3Compte compte(file);
    compte.ICompte(false, true, true);
    EXPECT_FALSE(DisplayVUV3CompteUpdateAssistant(compte));
    EXPECT_FALSE(DisplayVUV3CompteImportAssistant(compte));
    EXPECT_FALSE(DisplayVUV3RepairAssistant(*container, file));
    EXPECT_TRUE(PlatformWindowServer::Shared().Windows().empty());
}
