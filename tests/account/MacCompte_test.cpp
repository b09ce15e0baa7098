// The file-bound account: transfer events left in a closed account's file, and the
// balance read from another account file.
#include "account/VUV3Compte.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteSettingsSets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kNow = 3900000000u;
constexpr uint32_t kKey = 4711;

Operation Transfer(double montant) {
    Operation op;
    const char label[] = "Virement epargne";
    op.libelle[0] = uint8_t(sizeof label - 1);
    std::memcpy(op.libelle + 1, label, sizeof label - 1);
    op.montant = montant;
    op.date = kNow - 86400;
    op.virementKey = kKey;
    return op;
}

struct MacCompteTest : ::testing::Test {
    MacCompteTest() : scoped(ui) {
        PlatformSetTestClock(kNow);
        sourceSpec = folder.Spec("Courant");
        targetSpec = folder.Spec("Epargne");
        source = std::make_unique<VUV3Compte>(sourceSpec);
        source->ICompte(true, false, true);
        VUV3Compte target(targetSpec);
        target.ICompte(true, false, true);
    }
    ~MacCompteTest() override {
        source.reset();
        PlatformSetTestClock(std::nullopt);
    }

    // The target's events: name -> the event's text ("" for an empty record).
    std::map<std::string, std::string> Events() {
        CMacFileStream stream(targetSpec);
        MacResourceStorage store(stream.OpenResources(kCPReadAccess));
        std::map<std::string, std::string> events;
        {
            VUVCompteEventsSet set(store);
            for (short n = 1; n <= set.GetResourcesCount(); ++n) {
                const short id = store.GetNthResource(set.GetSessionRef(), n);
                Str255 name;
                set.GetResourceName(id, name);
                const uint32_t size = set.GetResourceSize(id);
                std::string data(size, '\0');
                if (size) set.GetResource(id, data.data(), size);
                events[std::string(reinterpret_cast<char*>(name + 1), name[0])] = data;
            }
        }
        stream.CloseResources();
        return events;
    }
    std::string EventText(double montant) {
        Operation op = Transfer(montant);
        CPHandleStream stream;
        EXPECT_TRUE(source->ConvertVirementToEvent(0, op, false, stream));
        return std::string(*static_cast<char**>(stream), size_t(stream.GetLength()));
    }

    TempFolder folder;
    FSSpec sourceSpec, targetSpec;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
    std::unique_ptr<VUV3Compte> source;
};

TEST_F(MacCompteTest, EventsMergeWhileTheTargetHasNotAppliedThem) {
    using Posts = std::vector<char>; // C create, U update, V convert, K kill
    struct Case {
        const char* what;
        Posts posts;
        std::map<std::string, std::string> expected; // "*" stands for the last event's text
    };
    const std::string key = std::to_string(kKey);
    const Case cases[] = {
        {"a creation", {'C'}, {{"A" + key, "*"}}},
        {"an update after a pending creation stays a creation", {'C', 'U'}, {{"A" + key, "*"}}},
        {"an update alone", {'U'}, {{"M" + key, "*"}}},
        {"a creation replaces a pending update", {'U', 'C'}, {{"A" + key, "*"}}},
        {"two updates leave one", {'U', 'U'}, {{"M" + key, "*"}}},
        {"a deletion renames a pending creation", {'C', 'K'}, {{"D" + key, "*"}}},
        {"a deletion renames a pending update", {'U', 'K'}, {{"D" + key, "*"}}},
        {"a deletion alone is empty", {'K'}, {{"D" + key, ""}}},
        {"a conversion twice leaves one empty record", {'V', 'V'}, {{"C" + key, ""}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh target for each case.
        targetSpec = folder.Spec("Cible " + std::to_string(++n));
        {
            VUV3Compte target(targetSpec);
            target.ICompte(true, false, true);
        }
        double montant = 10;
        std::string lastText; // what a kill keeps: the event it renames
        for (char post : c.posts) {
            montant += 5;
            Operation op = Transfer(montant);
            switch (post) {
            case 'C': source->PostVirementCreateEventToCompte(targetSpec, 0, op, false); break;
            case 'U': source->PostVirementUpdateEventToCompte(targetSpec, 0, op, false); break;
            case 'V': source->PostVirementConvertEventToCompte(targetSpec, op, false); break;
            case 'K': source->PostVirementKillEventToCompte(targetSpec, op); break;
            }
            if (post == 'C' || post == 'U') lastText = EventText(montant);
        }
        std::map<std::string, std::string> expected = c.expected;
        for (auto& [name, text] : expected)
            if (text == "*") text = lastText;
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(MacCompteTest, TheTargetOpensWithItsEventsAndItsOperationsIntact) {
    {
        VUV3Compte target(targetSpec);
        target.ICompte(false, false, true);
        Operation op = Transfer(-30);
        op.virementKey = 0;
        int32_t id = 0;
        target.AddOperation(op, &id, false);
    }
    Operation op = Transfer(30);
    source->PostVirementCreateEventToCompte(targetSpec, 0, op, false);
    VUV3Compte target(targetSpec);
    target.ICompte(false, false, true);
    EXPECT_EQ(target.GetNbOfOperations(), 1);
    const std::string name = "A" + std::to_string(kKey);
    Str255 pname;
    pname[0] = uint8_t(name.size());
    std::memcpy(pname + 1, name.data(), name.size());
    EXPECT_TRUE(target.GetVirementEvts()->ResourceExists(pname));
}

TEST_F(MacCompteTest, PostingToAMissingFileThrowsAndLeavesNothing) {
    const FSSpec missing = folder.Spec("Absent");
    Operation op = Transfer(5);
    EXPECT_ANY_THROW(source->PostVirementCreateEventToCompte(missing, 0, op, false));
    EXPECT_FALSE(folder.Has("Absent"));
}

TEST_F(MacCompteTest, ReadReportValuesOfAnotherFile) {
    {
        VUV3Compte target(targetSpec);
        target.ICompte(false, false, true);
        target.SetReportValues(MontantSet(1, 2, 3));
        Operation op = Transfer(-30);
        op.virementKey = 0;
        op.status = kOpEngage;
        int32_t id = 0;
        target.AddOperation(op, &id, false);
    }
    MontantSet values;
    ASSERT_TRUE(source->ReadReportValues(targetSpec, &values));
    EXPECT_DOUBLE_EQ(values.prevu, 1);
    EXPECT_DOUBLE_EQ(values.engage, 2 - 30);
    EXPECT_DOUBLE_EQ(values.pointe, 3);

    // Another kind of file, or none: false, and nothing is shown.
    folder.Write("Texte", "pas un compte");
    ui.requests.clear();
    EXPECT_FALSE(source->ReadReportValues(folder.Spec("Texte"), &values));
    EXPECT_FALSE(source->ReadReportValues(folder.Spec("Absent"), &values));
    for (const auto& r : ui.requests) ADD_FAILURE() << r.message.listId << "/" << r.message.index;
}

TEST_F(MacCompteTest, SavingTheSettingsDropsTheOldVersionRecord) {
    const uint32_t vers = CPFourCC("vers");
    {
        VUV3Compte target(targetSpec);
        target.ICompte(false, false, true);
        auto& store = *target.GetResourceStorage();
        const uint32_t session = store.OpenResourceSet(vers);
        for (short id : {1, 2})
            store.AddResource(session, id, CPMacPowerPCEncoding(), Pascal(""), "v", 1, nullptr);
        store.CloseResourceSet(session);
    }
    CMacFileStream stream(targetSpec);
    MacResourceStorage store(stream.OpenResources(kCPReadAccess));
    const uint32_t session = store.OpenResourceSet(vers);
    EXPECT_TRUE(store.ResourceExists(session, 1));
    EXPECT_FALSE(store.ResourceExists(session, 2));
    store.CloseResourceSet(session);
}

} // namespace

namespace {

std::string HandleText(Handle h) {
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
}

void SetHandleText(Handle& h, const std::string& s) {
    if (h) CPDisposeHandle(h);
    h = CPNewHandle(s.data(), s.size());
}

} // namespace

TEST_F(MacCompteTest, NotesPagesByIdKeepTheirNameTextAndStyleInTheFork) {
    Str255 name;
    {
        CPText page(Pascal("Rendez-vous le 12"));
        SetHandleText(page.style, "style-bytes");
        EXPECT_TRUE(source->SetNote(7, Pascal("Banque"), page));
        CPText other(Pascal("Autre page"));
        EXPECT_TRUE(source->SetNote(8, Pascal("Divers"), other));
    }
    source = std::make_unique<VUV3Compte>(sourceSpec);
    source->ICompte(false, true, true);

    CPText read;
    source->GetNote(7, name, read);
    EXPECT_EQ(Text(name), "Banque");
    EXPECT_EQ(HandleText(read.text), "Rendez-vous le 12");
    EXPECT_EQ(HandleText(read.style), "style-bytes");

    // A page rewritten without a style loses its style record.
    {
        CPText plain(Pascal("Rendez-vous le 14"));
        EXPECT_TRUE(source->SetNote(7, Pascal("Banque"), plain));
    }
    EXPECT_FALSE(source->GetCompteNotesStyle()->ResourceExists(7));
    source->GetNote(7, name, read);
    EXPECT_EQ(HandleText(read.text), "Rendez-vous le 14");
    EXPECT_EQ(HandleText(read.style), "");

    // An emptied page keeps its name; a page without text removes it; deleting removes
    // text and style alike.
    {
        CPText empty(Pascal(""));
        EXPECT_TRUE(source->SetNote(7, Pascal("Banque"), empty));
    }
    source->GetNote(7, name, read);
    EXPECT_EQ(Text(name), "Banque");
    EXPECT_EQ(HandleText(read.text), "");
    {
        CPText none;
        EXPECT_TRUE(source->SetNote(7, Pascal("Banque"), none));
    }
    source->GetNote(7, name, read);
    EXPECT_EQ(Text(name), "");
    EXPECT_EQ(HandleText(read.text), "");
    {
        CPText styled(Pascal("Autre page"));
        SetHandleText(styled.style, "s");
        source->SetNote(8, Pascal("Divers"), styled);
    }
    source->DeleteNote(8);
    source->DeleteNote(9); // none: nothing happens
    EXPECT_FALSE(source->GetCompteNotesText()->ResourceExists(8));
    EXPECT_FALSE(source->GetCompteNotesStyle()->ResourceExists(8));
}
