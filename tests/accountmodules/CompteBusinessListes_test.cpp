// The account's lists of deals, third parties, VAT rates and allocations: what the add-on of a record
// keeps and how its name follows the set, the columns each list shows, the colour column
// read as the colour's name, the detail a line opens and the account's commands.
#include "account/VUVDocumentHooks.h"
#include "accountmodules/VUVCompteBusinessListes.h"
#include "accountmodules/VUVCompteAffectationsFilters.h"
#include "accountmodules/VUVInstallAccountModules.h"

#include "account/VUVDetailWindows.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteTiersSets.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeader.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

std::vector<std::string> gOpened;

bool Opened(VUVCompte&, VUVDetailFilter* filter, ListTotauxViewMode mode, VUVWindowPosSet*, VUVPageSetupSet*,
            bool owns) {
    Str255 name = {};
    filter->GetFilterName(name);
    gOpened.push_back(Text(name) + (filter->GetShowSolde() ? " solde" : "") + " kind " +
                      std::to_string(filter->GetKind()) + " mode " + std::to_string(mode));
    if (owns) delete filter;
    return true;
}

class RecordsListes : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        group = std::make_unique<MemoryUserPreferences>();
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        gOpened.clear();
        gDocumentHooks.detail = {&Opened, nullptr};
    }
    void TearDown() override {
        if (liste) {
            compte->RemoveLifeDependant(liste);
            delete liste;
        }
        gDocumentHooks.detail = {};
        compte.reset();
        group.reset();
        HeadlessFixture::TearDown();
    }
    short AddRecord(VUVCompteRecordsKind kind, const char* name, short colour = 0) {
        CPResourceSet& set = *VUVGetCompteRecordsSet(*compte, kind);
        std::vector<unsigned char> record(set.GetDefaultBufferSize());
        if (!record.empty()) set.GetDefaultResource(0, record.data());
        if (kind == VUVCompteRecordsKind::kAffaires) {
            UserAffaire affaire;
            std::memcpy(&affaire, record.data(), sizeof affaire);
            affaire.colorID = colour;
            std::memcpy(record.data(), &affaire, sizeof affaire);
        } else if (kind == VUVCompteRecordsKind::kAffectations) {
            Affectation affectation;
            std::memcpy(&affectation, record.data(), sizeof affectation);
            affectation.colorID = colour;
            std::memcpy(record.data(), &affectation, sizeof affectation);
        }
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal(name), record.data(), uint32_t(record.size()), nullptr);
        return id;
    }
    std::string Cell(unsigned long line, short column) {
        Str255 text = {};
        liste->BeforeGettingLine(line);
        liste->GetLineString(line, column, text);
        return Text(text);
    }

    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<MemoryCompte> compte;
    VUVCompteRecordsListe* liste = nullptr;
};

TEST_F(RecordsListes, TheAddOnKeepsTheLinesOfItsRecordAndFollowsItsName) {
    for (VUVCompteRecordsKind kind : {VUVCompteRecordsKind::kAffaires, VUVCompteRecordsKind::kTiers,
                                      VUVCompteRecordsKind::kTauxTVA, VUVCompteRecordsKind::kAffectations}) {
        SCOPED_TRACE(int(kind));
        const short id = AddRecord(kind, "Chantier");
        VUVCompteRecordFilterAddOn addOn(*compte, kind, id);
        VUVCompteRecordFilterAddOn none(*compte, kind, 0);
        Operation carrying, plain;
        SousOperation split;
        switch (kind) {
        case VUVCompteRecordsKind::kAffaires: carrying.affaire = id, split.affaire = id; break;
        case VUVCompteRecordsKind::kTiers: carrying.tiers = id, split.tiers = id; break;
        case VUVCompteRecordsKind::kTauxTVA: carrying.tva = id, split.tva = id; break;
        case VUVCompteRecordsKind::kAffectations: carrying.affectation = id, split.affectation = id; break;
        }
        EXPECT_TRUE(addOn.OperationIsConcerned(*compte, 1, carrying));
        EXPECT_FALSE(addOn.OperationIsConcerned(*compte, 3, plain));
        EXPECT_TRUE(addOn.SousOperationIsConcerned(*compte, 3, plain, 1, split));
        EXPECT_TRUE(addOn.OperationTvaIsConcerned(*compte, 1, carrying));
        // Without a record: exactly the lines that carry none, and the title unchanged.
        EXPECT_FALSE(none.OperationIsConcerned(*compte, 1, carrying));
        EXPECT_TRUE(none.OperationIsConcerned(*compte, 3, plain));
        Str255 title = {};
        EXPECT_EQ(Text(none.AddToFilterName(title)), "");
        std::memcpy(title, "\x04Tout", 5);
        EXPECT_EQ(Text(addOn.AddToFilterName(title)), "Tout, Chantier");

        // The name follows a rename and empties when the record goes; the test stays.
        CPResourceSet& set = *VUVGetCompteRecordsSet(*compte, kind);
        set.SetResourceName(id, Pascal("Chantier nord"));
        EXPECT_EQ(Text(addOn.GetRecordName()), "Chantier nord");
        set.RemoveResource(id);
        EXPECT_EQ(Text(addOn.GetRecordName()), "");
        EXPECT_TRUE(addOn.OperationIsConcerned(*compte, 1, carrying));
    }
}

TEST_F(RecordsListes, ListsShowTheirColumnsAndColoursAndOpenOneDetailPerRequest) {
    short colour = 0;
    Str255 colourName = {};
    for (short n = 1; colour == 0 && n <= group->GetColors()->GetResourcesCount(); ++n)
        colour = group->GetColors()->GetNthResource(n, true);
    ASSERT_NE(colour, 0);
    group->GetColors()->GetResourceName(colour, colourName);
    short absent = 900;
    while (group->GetColors()->ResourceExists(absent)) ++absent;
    AddRecord(VUVCompteRecordsKind::kAffaires, "Coloree", colour);
    AddRecord(VUVCompteRecordsKind::kAffaires, "Sans couleur", 0);
    AddRecord(VUVCompteRecordsKind::kAffaires, "Inconnue", absent);

    liste = VUVOpenCompteRecordsListe(*compte, VUVCompteRecordsKind::kAffaires);
    ASSERT_EQ(liste->GetNbOfShownLines(), 3u);
    // Besides the list's own order column (its lines move by hand):
    std::vector<short> shown;
    for (const CPListHeaderItem& c : liste->GetListHeader()->GetColumns())
        if (c.visible && c.columnId != kCPCustomOrderHeaderID) shown.push_back(c.columnId);
    EXPECT_EQ(shown, (std::vector<short>{1, 2, 3}));
    std::map<std::string, std::string> colours;
    for (unsigned long line = 1; line <= 3; ++line) colours[Cell(line, 1)] = Cell(line, 3);
    EXPECT_EQ(colours["Coloree"], Text(colourName));
    EXPECT_EQ(colours["Sans couleur"], "0");
    EXPECT_EQ(colours["Inconnue"], std::to_string(absent));

    // Two requests, two windows, each over the line's record with its running balance.
    liste->DoOpenDetail(1);
    liste->DoOpenDetail(1);
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[0], gOpened[1]);
    EXPECT_NE(gOpened[0].find(" solde kind 40 mode 1"), std::string::npos) << gOpened[0];
    compte->RemoveLifeDependant(liste);
    delete liste;
    liste = nullptr;

    // The VAT rates show their name alone.
    AddRecord(VUVCompteRecordsKind::kTauxTVA, "Normal");
    liste = VUVOpenCompteRecordsListe(*compte, VUVCompteRecordsKind::kTauxTVA);
    shown.clear();
    for (const CPListHeaderItem& c : liste->GetListHeader()->GetColumns())
        if (c.visible && c.columnId != kCPCustomOrderHeaderID) shown.push_back(c.columnId);
    EXPECT_EQ(shown, (std::vector<short>{1}));
    unsigned char title[256] = {0};
    liste->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title), "Taux de TVA du compte Courant");
    compte->RemoveLifeDependant(liste);
    delete liste;
    liste = nullptr;

    // The allocations: name, target and colour; a line opens the allocation's window.
    AddRecord(VUVCompteRecordsKind::kAffectations, "Chantier", colour);
    liste = VUVOpenCompteRecordsListe(*compte, VUVCompteRecordsKind::kAffectations);
    shown.clear();
    for (const CPListHeaderItem& c : liste->GetListHeader()->GetColumns())
        if (c.visible && c.columnId != kCPCustomOrderHeaderID) shown.push_back(c.columnId);
    EXPECT_EQ(shown, (std::vector<short>{1, 2, 3}));
    EXPECT_EQ(Cell(1, 3), Text(colourName));
    gOpened.clear();
    liste->DoOpenDetail(1);
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_NE(gOpened[0].find("Chantier"), std::string::npos) << gOpened[0];
    EXPECT_NE(gOpened[0].find(" solde kind 15 mode 1"), std::string::npos) << gOpened[0];
}

TEST_F(RecordsListes, TheAccountsCommandsOpenTheLists) {
    VUVInstallAccountModules();
    for (uint32_t command : {1132u, 1133u, 1134u, 1135u}) {
        SCOPED_TRACE(command);
        bool enabled = false;
        ASSERT_TRUE(compte->GetCommandState(command, &enabled, nullptr));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(compte->DoCommand(command));
    }
}

} // namespace
