// The bank label rule dialog: its name split into pattern and second text and joined
// back, what the rule gives the operation, and the names that would not read back
// the same refused with the validation alert.
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVTelLibelleDialog.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

namespace {

struct TelLibelleDialog : EntryDialogTest {};

TEST(TelLibelleName, SplitAndJoined) {
    const std::string longPattern(255, 'P'), pattern254(254, 'P');
    const struct {
        const char* trace;
        std::string name, pattern, second, stored;
    } cases[] = {
        {"pattern and second text", "CB CARREFOUR\\PARIS", "CB CARREFOUR", "PARIS", "CB CARREFOUR\\PARIS"},
        {"no backslash: one appended", "PRLV EDF", "PRLV EDF", "", "PRLV EDF\\"},
        {"leading backslash: no pattern", "\\LOYER", "", "LOYER", "\\LOYER"},
        {"a second backslash belongs to the second text", "VIR\\A\\B", "VIR", "A\\B", "VIR\\A\\B"},
        {"255 characters leave no room", longPattern, longPattern, "", longPattern},
        {"254 characters and the backslash", pattern254, pattern254, "", pattern254 + "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        unsigned char name[256];
        CPDialogSetPString(c.name, name);
        std::string pattern, second;
        VUVSplitTelLibelleName(name, pattern, second);
        EXPECT_EQ(pattern, c.pattern);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(VUVTelLibelleNameProblem(pattern, second), 0);
        VUVJoinTelLibelleName(pattern, second, name);
        EXPECT_EQ(CPDialogPString(name), c.stored);
    }
    // What the stored name would not give back.
    EXPECT_EQ(VUVTelLibelleNameProblem("A\\B", ""), 101);
    EXPECT_EQ(VUVTelLibelleNameProblem(pattern254, "X"), 102);
    EXPECT_EQ(VUVTelLibelleNameProblem(std::string(200, 'P'), std::string(54, 'S')), 0);
    EXPECT_EQ(VUVTelLibelleNameProblem(std::string(200, 'P'), std::string(55, 'S')), 102);
}

TEST_F(TelLibelleDialog, ARuleWithASecondTextIsStoredAndReopenedUnchanged) {
    const short carte = AddRecord<Mode>(*compte.GetModes(), "Carte", [](Mode&) {});
    const short courses = AddRecord<Categorie>(*compte.GetCategories(), "Courses", [](Categorie&) {});
    LibelleTelematique rule;
    rule.mode = carte;
    rule.categorie = courses;
    rule.mois = 4;
    CPDialogSetPString("Courses Carrefour", rule.libelle);
    EntryPString name("CB CARREFOUR\\PARIS");
    auto* libelles = compte.GetLibelles();
    const short id = libelles->GetUniqueID();
    libelles->AddResource(id, name, rule, nullptr);

    // Opened from the account's rules and confirmed as it stands, twice.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        unsigned char edited[256];
        libelles->GetResourceName(id, edited);
        LibelleTelematique record;
        libelles->GetResource(id, &record);
        PressReturn();
        ASSERT_TRUE(libelles->EditResource(edited, &record));
        EXPECT_TRUE(input.empty());
        EXPECT_EQ(EntryText(edited), "CB CARREFOUR\\PARIS");
        EXPECT_EQ(record.mode, carte);
        EXPECT_EQ(record.categorie, courses);
        EXPECT_EQ(record.mois, 4);
        EXPECT_EQ(record.tva, 0);
        EXPECT_EQ(EntryText(record.libelle), "Courses Carrefour");
        libelles->SetResourceName(id, edited);
        libelles->SetResource(id, record);
    }

    // The items show the two parts; the dialog's picture.
    VUVTelLibelleDialog dialog(&compte, name, rule);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_EQ(ItemText(dialog, kTelLibPattern), "CB CARREFOUR");
    EXPECT_EQ(ItemText(dialog, kTelLibSecond), "PARIS");
    EXPECT_EQ(ItemText(dialog, kTelLibLibelle), "Courses Carrefour");
    EXPECT_EQ(ItemText(dialog, kTelLibMonth), "Avril");
    ExpectGolden(dialog, "tel-libelle");
}

TEST_F(TelLibelleDialog, APatternThatWouldNotReadBackIsRefused) {
    LibelleTelematique rule;
    EntryPString name("PRLV\\EDF");
    const struct {
        const char* pattern;
        std::string second;
        bool refused;
    } cases[] = {
        {"PRLV\\SEPA", "EDF", true},
        {"PRLV", std::string(251, 'S'), true},
        {"PRLV", std::string(250, 'S'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ui.requests.clear();
        VUVTelLibelleDialog dialog(&compte, name, rule);
        dialog.Pattern().SetText(EntryPString(c.pattern));
        dialog.Second().SetText(EntryPString(c.second));
        unsigned char stored[256];
        CPStrCopy(name, stored);
        LibelleTelematique record = rule;
        EXPECT_EQ(dialog.Store(stored, record), !c.refused);
        const auto alerts = ui.Of(PlatformRequestKind::Warning);
        if (c.refused) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].message.text, CPDialogPString(CPString(375, c.second == "EDF" ? 101 : 102)));
            EXPECT_EQ(EntryText(stored), "PRLV\\EDF");
        } else {
            EXPECT_TRUE(alerts.empty());
            EXPECT_EQ(EntryText(stored), std::string("PRLV\\") + c.second);
        }
    }
    // Typed in and confirmed: the alert, and the dialog stays until Escape.
    VUVTelLibelleDialog dialog(&compte, name, rule);
    ui.requests.clear();
    dialog.Pattern().SetText(EntryPString("A\\B"));
    PressReturn();
    PressEscape();
    unsigned char stored[256];
    CPStrCopy(name, stored);
    EXPECT_FALSE(dialog.Edit(stored, rule));
    const auto alerts = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(PlatformMacRomanToUTF8(alerts[0].message.text).find("barre oblique inverse (\\)"), std::string::npos);
    EXPECT_EQ(EntryText(stored), "PRLV\\EDF");
}

} // namespace
