// The group's VAT rates list carries renames and deletions into the accounts by
// name; the returns list keeps its records to the group.
#include "groupreports/VUVUserTVAListes.h"
#include "cocoa/CocoaMenuBar.h"
#include "platform/kit/PlatformMenu.h"
#include "mainwindow/VUVDataViewer.h"
#include "mainwindow/VUVModule.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
#include "tests/groupreports/TVAFixture.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace tva_test {
namespace {

using TVAListesTest = TVAFixture;

TEST_F(TVAListesTest, RenamesMergeAndDeletionsSpareRatesInUse) {
    VUVUserTauxTVAListe liste(VUVModuleSupervisor(), *group);
    const int32_t sale = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    CPResourceSet* own = euros->GetTVAs();

    // A new name the account has not: its rate is renamed.
    liste.RenameInCompte(51, Pascal("tva normale").b, Pascal("tva standard").b, *euros);
    EXPECT_EQ(own->GetResourceID(Pascal("tva standard").b), kNormale);
    // A name the account has: the two rates merge into the existing one.
    liste.RenameInCompte(51, Pascal("tva standard").b, Pascal("tva sur debits").b, *euros);
    Operation op;
    euros->GetOperation(sale, &op);
    EXPECT_EQ(op.tva, kDebits);
    // A name the account does not know changes nothing.
    liste.RenameInCompte(51, Pascal("inconnue").b, Pascal("autre").b, *euros);
    EXPECT_FALSE(own->ResourceExists(Pascal("autre").b));

    // A rate in use stays; one not used goes.
    liste.DeleteFromCompte(Pascal("tva sur debits").b, *euros);
    EXPECT_TRUE(own->ResourceExists(kDebits));
    liste.DeleteFromCompte(Pascal("exports").b, *euros);
    EXPECT_FALSE(own->ResourceExists(kExport));

    unsigned char name[256] = {0};
    liste.GetDataRefAsString(52, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "TVA Reduite");
    liste.GetDataRefAsString(99, name);
    EXPECT_EQ(name[0], 0);
}

// The account's "tva normale" is the group's "TVA Normale": checking the accounts copied
// only the rates the group has under no spelling, once.
TEST_F(TVAListesTest, AnAccountsRateSpeltOtherwiseIsNotCopiedBesideTheGroups) {
    CPResourceSet& rates = *group->GetTVAs();
    EXPECT_EQ(rates.GetResourcesCount(), 2 + 9);
    euros->GetTVAs()->SetResourceName(kReduite, Pascal("TVA R\x8E" "duite").b); // "TVA Réduite"
    const TauxTVA bis = Rate(1, 3, 2, false, 2.1);
    euros->GetTVAs()->AddResource(90, Pascal("TVA DOM bis").b, &bis, sizeof bis, nullptr);
    group->CheckCompte(*euros);
    group->CheckCompte(*dollars);
    EXPECT_EQ(rates.GetResourcesCount(), 2 + 9 + 1);
    for (const char* name : {"tva normale", "tva reduite", "TVA R\x8E" "duite"})
        EXPECT_FALSE(rates.ResourceExists(Pascal(name).b)) << name;
    for (const char* name : {"TVA Normale", "TVA Reduite", "tva sur debits", "exports"})
        EXPECT_TRUE(rates.ResourceExists(Pascal(name).b)) << name;
}

TEST_F(TVAListesTest, TheReturnsListShowsNameYearAndPeriod) {
    DeclarationTVA d;
    d.annee = 2026;
    d.periode = 4;
    AddDeclaration(d, "Avril 2026");
    VUVUserDeclarationsTVAListe liste(VUVModuleSupervisor(), *group);
    VUVUserTVAListeProvider* provider = dynamic_cast<VUVUserTVAListeProvider*>(liste.GetDataProvider());
    ASSERT_NE(provider, nullptr);
    bool always = false, visible = false;
    short width = 0, minWidth = 0, maxWidth = 0, after = 0;
    uint16_t style = 0;
    unsigned char title[256] = {0};
    for (short id = 1; id <= 4; ++id) {
        ASSERT_TRUE(provider->GetHeader(id, &always, &visible, &width, &minWidth, &maxWidth, title, &style, &after));
        EXPECT_EQ(visible, id <= 3) << id;
    }
    unsigned char text[256] = {0};
    provider->GetNthLine(1, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Avril 2026");
    provider->GetNthLine(1, 3, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "4");
}

// Both lists in their own windows: their panes read to screen readers as what they list
// and the group's name, take the group's alternate shading, and let lines be moved.
TEST_F(TVAListesTest, TheListsWindowsNameTheirPanesAndFollowTheGroupsShading) {
    DeclarationTVA d;
    d.annee = 2026;
    d.periode = 5;
    d.ventes = 3000;
    AddDeclaration(d, "Mai 2026");
    d.periode = 6;
    AddDeclaration(d, "Juin 2026");
    Str255 groupName = {};
    group->GetName(groupName);
    const std::string suffix = " du groupe " + std::string(reinterpret_cast<char*>(groupName + 1), groupName[0]);

    struct Case {
        const char* golden;
        bool shaded;
        std::string name;
        std::function<VUVUserDataViewer*()> open;
        bool isRatesView;
    };
    const Case cases[] = {
        {"tva-taux-liste", true, "Taux de TVA" + suffix, [&] { return VUVOpenUserTauxTVAListe(*group); }, true},
        {"tva-declarations-liste", false, "Déclarations de TVA" + suffix,
         [&] { return VUVOpenUserDeclarationsTVAListe(*group); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        group->SetLinesListing(c.shaded);
        VUVUserDataViewer* liste = c.open();
        ASSERT_NE(liste, nullptr);
        CPDataViewerListView* view = liste->GetListView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(dynamic_cast<VUVUserTauxTVAListView*>(view) != nullptr, c.isRatesView);
        EXPECT_EQ(dynamic_cast<VUVUserDeclarationsTVAListeView*>(view) != nullptr, !c.isRatesView);
        EXPECT_EQ(view->GetAccessibleName(), c.name);
        EXPECT_EQ(view->GetLinesListing(), c.shaded);
        EXPECT_TRUE(view->CanMoveSelection());
        PlatformWindow* w = liste->GetWindow()->GetCocoaWindow();
        ASSERT_NE(w, nullptr);
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(
            w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/" + c.golden + ".png",
            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/" + c.golden + "-", {}, message))
            << message;
        w->PerformClose();
    }
}

// The rates list in its own window brings the list menu, titled with the rates' name and
// with the copy into the accounts; its commands make a rate in the rate form, edit it
// and delete it; the menu goes with the window.
namespace form {
std::vector<std::pair<std::string, double>> answers; // the name and rate typed; empty: cancel
bool Edit(unsigned char* name, TauxTVA& record, bool, short, bool, PlatformPoint) {
    if (answers.empty()) return false;
    const auto [text, rate] = answers.front();
    answers.erase(answers.begin());
    name[0] = uint8_t(text.size());
    std::memcpy(name + 1, text.data(), text.size());
    record.taux = rate;
    return true;
}
} // namespace form

TEST_F(TVAListesTest, TheListMenuMakesEditsAndDeletesAGroupRateInItsForm) {
    const VUVEntryEditors before = gRecordHooks.entryEditors;
    VUVEntryEditors editors = before;
    editors.tauxTVA = &form::Edit;
    gRecordHooks.entryEditors = editors;
    CPResourceSet& rates = *group->GetTVAs();
    const short count = rates.GetResourcesCount();
    Str255 setName = {};
    rates.GetResourceSetName(setName);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(setName + 1), setName[0]), "Taux de TVA");

    VUVUserTauxTVAListe* liste = VUVOpenUserTauxTVAListe(*group);
    liste->MovedToFront();
    CPMenuBar bar;
    int32_t menu = 0;
    ASSERT_TRUE(bar.GetMenuByID(kVUVListMenuID, &menu));
    PlatformMenu* shown = CocoaMenuBar::sharedManager().menuOfRef(menu);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Title(), "Taux de TVA");
    short item = 0;
    for (uint32_t command : {950u, 951u, 952u, 953u, 954u, 955u, 9050u, 9051u})
        EXPECT_TRUE(bar.FindMenuItem(menu, command, &item)) << command;

    // Made: the form proposes the set's new name; the copy into the accounts declined.
    form::answers = {{"TVA 20", 20.0}};
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(liste->ExecuteCommand(950));
    const short id = rates.GetResourceID(Pascal("TVA 20").b);
    ASSERT_NE(id, 0);
    EXPECT_EQ(rates.GetResourcesCount(), count + 1);
    TauxTVA read;
    ASSERT_TRUE(rates.ReadResource(id, &read, sizeof read));
    EXPECT_DOUBLE_EQ(double(read.taux), 20.0);
    // Edited in the same form, the line chosen.
    form::answers = {{"TVA 20", 21.0}};
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(liste->ExecuteCommand(951));
    ASSERT_TRUE(rates.ReadResource(id, &read, sizeof read));
    EXPECT_DOUBLE_EQ(double(read.taux), 21.0);
    // A cancelled form adds nothing.
    form::answers.clear();
    EXPECT_TRUE(liste->ExecuteCommand(950));
    EXPECT_EQ(rates.GetResourcesCount(), count + 1);
    // Deleted after the question.
    CPArray_T<unsigned long> one;
    one.AddItem(liste->CPDataViewer::DataRefToDataIndex(long(id)));
    liste->SetUserSelection(one);
    ui.yesNoAnswers = {true, false};
    EXPECT_TRUE(liste->ExecuteCommand(952));
    EXPECT_FALSE(rates.ResourceExists(id));

    liste->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_FALSE(bar.GetMenuByID(kVUVListMenuID, &menu));
    gRecordHooks.entryEditors = before;
}

} // namespace
} // namespace tva_test
