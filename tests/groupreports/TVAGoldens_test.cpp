// What the VAT table and the return form look like: a table of three months with a
// return recorded for May and forecasts from June, and the return form proposed for
// May with its closing lines worked out.
#include "groupreports/VUVDeclarationTVADialog.h"
#include "groupreports/VUVUserTVA.h"
#include "mainwindow/VUVTableView.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/groupreports/TVAFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

namespace tva_test {
namespace {

void ExpectGolden(PlatformWindow* w, const std::string& name) {
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/" + name + ".png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/" + name + "-", {},
                                    message))
        << message;
}

struct TVAGoldensTest : TVAFixture {
    TVAGoldensTest() {
        Add(*euros, TVAOp(2392, 392, kNormale, kOpPointe, Day(10, 5)));
        Add(*euros, TVAOp(1055, 55, kReduite, kOpPointe, Day(11, 5)));
        Add(*euros, TVAOp(-598, -98, kDed, kOpPointe, Day(12, 5)));
        Add(*euros, TVAOp(-800, 0, kVersement, kOpPointe, Day(15, 5), Day(15, 5), 4));
        Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
        Add(*euros, TVAOp(-1000, 0, kAcqui, kOpPointe, Day(4, 6)));
        Add(*euros, TVAOp(3588, 588, kNormale, kOpEngage, Day(20, 7), Day(25, 7)));
        DeclarationTVA may;
        may.annee = 2026;
        may.periode = 5;
        may.ventes = 3000;
        may.baseN = 2000;
        may.tvaN = 392;
        may.baseR = 1000;
        may.tvaR = 55;
        may.tvaDed = 98;
        Calculate(may, true);
        AddDeclaration(may, "Mai 2026");
    }
};

TEST_F(TVAGoldensTest, TheTableOfThreeMonths) {
    VUVUserCalculTVAPrefs prefs;
    group->GetPrefs(&prefs);
    prefs.previsionnel = 1;
    group->SetPrefs(prefs);
    CPWindowPos pos{Rect{40, 40, 640, 740}};
    CPWindow window(nullptr, kCPDocumentWindow, Pascal("TVA").b, 0, &pos);
    window.Show();
    VUVUserTVA tva(*group);
    tva.IUserTVA(&window);
    auto* view = new VUVTableView(tva, tva.GetTable(), *group->GetTablePrefs(), kVUVTVAModuleID,
                                  *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                  *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), tva.GetTopLeft(),
                                  tva.GetColumnsHeader(), tva.GetRowsHeader(), &window, nullptr, 2, 0, 0, 700, 600, 0);
    view->ITableView();
    tva.SetTableView(view);
    ExpectGolden(window.GetCocoaWindow(), "tva-table");
    tva.SetTableView(nullptr);
    view->DetachFromParent();
    delete view;
}

TEST_F(TVAGoldensTest, TheTablePrintsToPDF) {
    CPWindowPos pos{Rect{40, 40, 640, 740}};
    CPWindow window(nullptr, kCPDocumentWindow, Pascal("TVA").b, 0, &pos);
    window.Show();
    VUVUserTVA tva(*group);
    tva.IUserTVA(&window);
    auto* view = new VUVTableView(tva, tva.GetTable(), *group->GetTablePrefs(), kVUVTVAModuleID,
                                  *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                  *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), tva.GetTopLeft(),
                                  tva.GetColumnsHeader(), tva.GetRowsHeader(), &window, nullptr, 2, 0, 0, 700, 600, 0);
    view->ITableView();
    tva.SetTableView(view);
    TempFolder t;
    PlatformPrintChoice choice;
    choice.pdfPath = t.Path("tva.pdf");
    ui.printAnswers = {choice};
    EXPECT_TRUE(tva.DoCommand(kCPPrintCommand));
    const std::string pdf = t.Path("tva.pdf");
    ASSERT_GE(PdfPageCount(pdf), 1) << PdfInfo(pdf);
    const std::string text = PdfText(pdf, 1);
    for (const char* part : {"Mai 2026", "Ventes", "3000,00"}) EXPECT_NE(text.find(part), std::string::npos) << part;
    tva.SetTableView(nullptr);
    view->DetachFromParent();
    delete view;
}

TEST_F(TVAGoldensTest, TheReturnForm) {
    VUVUserTVA tva(*group);
    tva.IUserTVA(nullptr);
    DeclarationTVA proposal;
    const short june = tva.ProposeDeclaration(proposal);
    VUVCalculTVAItem item;
    ASSERT_TRUE(tva.GetTVAItem(june, item));
    unsigned char name[256] = {0};
    item.GetName(name);
    VUVDeclarationTVADlg dialog(*group, proposal, name);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    // Figures typed in: the closing lines follow.
    dialog.Amount(13).SetNum(300); // deductible VAT
    dialog.Recalculate();
    const DeclarationTVA typed = dialog.Current();
    EXPECT_NEAR(typed.tvaDue, typed.tvaN + typed.tvaR - 300 - typed.tvaDedImmo - typed.tvaCredit, 1e-6);
    dialog.Show();
    ExpectGolden(dialog.GetWindow(), "tva-declaration");
}

} // namespace
} // namespace tva_test
