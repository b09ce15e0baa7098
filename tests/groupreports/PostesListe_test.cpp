// The budget posts list: the colour's name or number, the attached categories, a double
// click on them choosing categories; and the budget's own window from the group's command.
#include "groupreports/VUVUserPostesListe.h"

#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPControl.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"
#include "tests/groupreports/BudgetFixture.h"

using namespace budget_test;

namespace {

struct PostesListe : BudgetFixture {
    std::string Text(VUVUserPostesListe& liste, unsigned long index, short column) {
        unsigned char text[256] = {0};
        auto* provider = dynamic_cast<VUVUserPostesProvider*>(liste.GetDataProvider());
        if (!provider) return "<no provider>";
        provider->GetNthLine(index, column, text);
        return PlatformMacRomanToUTF8(std::string(reinterpret_cast<char*>(text + 1), text[0]));
    }
    unsigned long Index(short poste) {
        CPResourceSet* postes = group->GetPostes();
        for (short n = 1; n <= postes->GetResourcesCount(); ++n)
            if (postes->GetNthResource(n, true) == poste) return (unsigned long)n;
        return 0;
    }
};

TEST_F(PostesListe, LinesShowTheColourAndTheCategories) {
    // A colour the group has for Logement, one it lacks for Chiffre; a post with no category.
    short colour = 0;
    for (short n = 1; colour == 0 && n <= group->GetColors()->GetResourcesCount(); ++n)
        colour = group->GetColors()->GetNthResource(n, true);
    ASSERT_NE(colour, 0);
    Str255 colourName = {0};
    group->GetColors()->GetResourceName(colour, colourName);
    const std::string rouge = PlatformMacRomanToUTF8(std::string(reinterpret_cast<char*>(colourName + 1), colourName[0]));
    auto& postes = dynamic_cast<CPResourceSetArray_T<Poste, BudgetItem>&>(*group->GetPostes());
    for (auto [poste, colour] : {std::pair<short, short>{logement, colour}, {chiffre, 777}}) {
        Poste record;
        CPArray_T<BudgetItem> items;
        postes.GetResource(poste, &record, items);
        record.colorID = colour;
        postes.SetResource(poste, record, items);
    }
    group->SetCategoriePoste(Pascal("Epargne").b, Pascal("Logement").b, true);
    postes.AddResource(postes.GetUniqueID(), Pascal("Divers").b, Poste(), CPArray_T<BudgetItem>(), nullptr);
    const short divers = group->GetPostes()->GetResourceID(Pascal("Divers").b);

    VUVUserPostesListe* liste = VUVOpenUserPostesListe(*group);
    EXPECT_EQ(liste->GetDataProvider()->GetNbOfHeaders(), 3);
    EXPECT_EQ(Text(*liste, Index(logement), kVUVPosteNameColumn), "Logement");
    EXPECT_EQ(Text(*liste, Index(logement), kVUVPosteColorColumn), rouge);
    EXPECT_EQ(Text(*liste, Index(chiffre), kVUVPosteColorColumn), "777");
    EXPECT_EQ(Text(*liste, Index(logement), kVUVPosteCategoriesColumn), "Loyer, Epargne");
    EXPECT_EQ(Text(*liste, Index(chiffre), kVUVPosteCategoriesColumn), "Ventes");
    EXPECT_EQ(Text(*liste, Index(divers), kVUVPosteCategoriesColumn), "");
    // The colour the group has is a swatch before its name; the one it lacks stays a
    // number. The list reads to screen readers with the group's name.
    PlatformWindow* w = liste->GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/postes-couleurs.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/postes-couleurs-",
                                    {}, message))
        << message;
    CPDataViewerListView* view = liste->GetListView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetAccessibleName().rfind("Postes budgétaires du groupe ", 0), 0u) << view->GetAccessibleName();
    // A budget written to the post keeps its colour.
    Totaux().SetBudgetValue(logement, uint16_t(2), uint16_t(2026), 12.0);
    EXPECT_EQ(Text(*liste, Index(logement), kVUVPosteColorColumn), rouge);
    EXPECT_DOUBLE_EQ(Budget(logement, 2), 12);

    // A double click on the categories chooses them; elsewhere it does not.
    CPArray_T<unsigned long> line;
    line.AddItem(Index(divers));
    liste->SetUserSelection(line);
    ui.choiceRequests.clear();
    ui.chooseAnswers = {std::vector<int16_t>{}};
    liste->ClickInLineItem(1, kVUVPosteNameColumn, Point{0, 0}, true, 0);
    const size_t asked = ui.choiceRequests.size();
    liste->ClickInLineItem(1, kVUVPosteCategoriesColumn, Point{0, 0}, true, 0);
    EXPECT_EQ(ui.choiceRequests.size(), asked + 1);
    liste->GetWindow()->GetCocoaWindow()->PerformClose();
}

TEST_F(PostesListe, TheGroupsBudgetCommandOpensTheBudgetInItsOwnWindow) {
    Close();
    ASSERT_EQ(group->GetUserBudget(), nullptr);
    ASSERT_TRUE(group->DoCommand(kVUVBudgetShowCommand));
    auto* shown = dynamic_cast<VUVUserBudget*>(group->GetUserBudget());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetWindow(), nullptr);
    Str255 title = {0};
    shown->GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]).rfind("Budget de ", 0), 0u);
    ASSERT_NE(shown->GetFrontTableView(), nullptr);
    ASSERT_NE(shown->GetTextField(), nullptr);
    // Shown again, not made twice.
    group->DoCommand(kVUVBudgetShowCommand);
    EXPECT_EQ(group->GetUserBudget(), shown);
    // Typed into its field onto a selected cell.
    shown->GetFrontTableView()->GetSelection()->SelectCell(4, shown->GetRowsHeader().GetHeaderIndex(logement), 0);
    shown->GetTextField()->SetText(Pascal("250").b, 255, false);
    shown->DoCommand(kVUVBudgetValidateCommand);
    EXPECT_DOUBLE_EQ(Budget(logement, 4), 250);
    // The notes pop-up's second item removes the cell's note, and the pop-up shows no
    // choice again; with no choice the command does nothing.
    CPControl* notes = shown->GetNotesPopUpMenuControl();
    ASSERT_NE(notes, nullptr);
    CPText text(Pascal("Hausse du loyer"));
    VUVSmallNoteInfos infos;
    const uint32_t key = 2026u * 128 + 4;
    group->SetNote(kVUVBudgetNote, uint32_t(logement), key, text, infos);
    ASSERT_TRUE(group->GetNote(kVUVBudgetNote, uint32_t(logement), key, text, infos));
    shown->DoCommand(kVUVBudgetNotesMenuCommand);
    EXPECT_TRUE(group->GetNote(kVUVBudgetNote, uint32_t(logement), key, text, infos));
    notes->SetValue(2);
    shown->DoCommand(kVUVBudgetNotesMenuCommand);
    EXPECT_FALSE(group->GetNote(kVUVBudgetNote, uint32_t(logement), key, text, infos));
    EXPECT_EQ(shown->GetNotesPopUpAction(), 0);
    shown->DoCommand(9101); // mode 3
    // Closing the window ends the module, which keeps its mode.
    shown->DoCommand(4); // closed
    EXPECT_EQ(group->GetUserBudget(), nullptr);
    VUVUserBudgetPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 3);
}

} // namespace
