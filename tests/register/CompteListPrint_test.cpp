// The register on paper: list pages cut where a page is full or where a sort key
// changes, with the totals brought and carried forward; the print set-up that sets
// the register's print choices; and a register printed to PDF, a balances page first
// and a new page at each month.
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "register/VUVCompteListPrintDialog.h"
#include "mainwindow/VUVStandardList.h"
#include "register/VUVCompteListView.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintPreview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum : short { kAlimentation = 1, kLoyer = 2, kSalaire = 3 };

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// The pages as "first-last/kind".
std::string Pages(const std::vector<ListPageInfos>& pages) {
    std::string text;
    for (const ListPageInfos& p : pages)
        text += (text.empty() ? "" : " ") + std::to_string(p.firstLine) + "-" + std::to_string(p.lastLine) + "/" +
                std::to_string(p.breakKind);
    return text;
}

struct CompteListPrint : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(D(2026, 3, 14) + 10 * 3600);
        compte = new MemoryCompte("Courant");
        compte->Open();
        for (auto [id, name] : {std::pair{kAlimentation, "Alimentation"}, {kLoyer, "Loyer"}, {kSalaire, "Salaire"}})
            compte->GetCategories()->AddResource(id, Pascal(name), Categorie(), nullptr);
    }
    void TearDown() override {
        list.reset();
        delete compte; // its register with it, when it has its own window
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    void Add(CPDate date, double montant, short categorie, OpStatus status, const std::string& label) {
        Operation op;
        op.date = date;
        op.mois = CPMonth(CPGetMonth(date));
        op.montant = montant;
        op.categorie = categorie;
        op.status = status;
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(label.c_str()));
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    // count operations in the month, one a day from the first, alternately food and rent.
    void AddMonth(int month, int count, double montant = -10) {
        for (int d = 1; d <= count; ++d)
            Add(D(2026, month, d), montant, d % 2 ? kAlimentation : kLoyer, d % 3 ? kOpPointe : kOpEngage,
                "Op " + std::to_string(month) + "." + std::to_string(d));
    }
    // A register without a window: its lines 17 points high, 11 to a page of 300.
    TestCompteList& Bare(Classement k1, Classement k2, bool groups = false) {
        list = std::make_unique<TestCompteList>(*compte);
        list->ICompteModule();
        list->GetPrefs()->displayGroups = groups ? 1 : 0;
        list->SetClassement(k1, true, k2, true);
        list->Preload();
        return *list;
    }
    std::string Paginate(TestCompteList& l, short* last = nullptr) {
        short first = 0, lastPage = 0;
        bool flag = true;
        l.Paginate(Rect{0, 0, 300, 500}, &first, &lastPage, &flag);
        EXPECT_EQ(first, 1);
        EXPECT_FALSE(flag);
        if (last) *last = lastPage;
        return Pages(l.GetPageInfos());
    }

    MemoryCompte* compte = nullptr;
    std::unique_ptr<TestCompteList> list;
};

TEST_F(CompteListPrint, PagesBreakWhereTheChosenKeyChanges) {
    AddMonth(1, 11);
    AddMonth(2, 3);
    AddMonth(3, 14);
    struct Case {
        const char* what;
        Classement k1, k2;
        bool rupture1, rupture2, groups;
        const char* pages;
    } cases[] = {
        {"no break: full pages", kClassementDate, kClassementDate, false, false, false, "1-11/0 12-22/0 23-28/0"},
        // January fills its page exactly: February starts the next one, not an empty one.
        {"a new page at each month", kClassementMois, kClassementDate, true, false, false,
         "1-11/0 12-14/1 15-25/1 26-28/0"},
        {"the second key breaks when the first does not", kClassementDate, kClassementMois, false, true, false,
         "1-11/0 12-14/2 15-25/2 26-28/0"},
        // A stored break on the VAT rate is kept; one asked for the security never happens.
        {"a key the set-up does not offer still breaks", kClassementTauxTVA, kClassementDate, true, false, false,
         "1-11/0 12-22/0 23-28/0"},
        {"a security break never happens", kClassementTitre, kClassementDate, true, false, false,
         "1-11/0 12-22/0 23-28/0"},
        // A header starting a new month is on the new page, with its group.
        {"group headers start their page", kClassementMois, kClassementDate, true, false, true,
         "1-11/0 12-12/0 13-16/1 17-27/1 28-31/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCompteList& l = Bare(c.k1, c.k2, c.groups);
        l.SetPrintParams(c.rupture1, c.rupture2, 3, 9, false);
        EXPECT_EQ(Paginate(l), c.pages);
    }
}

TEST_F(CompteListPrint, EachPageBringsForwardWhatThePagesBeforeCarried) {
    AddMonth(1, 11, -10);
    AddMonth(2, 3, 100);
    TestCompteList& l = Bare(kClassementMois, kClassementDate);
    l.SetPrintParams(true, false, 3, 9, true);
    short last = 0;
    EXPECT_EQ(Paginate(l, &last), "1-11/0 12-14/1");
    EXPECT_EQ(last, 3); // the balances page first
    const std::vector<ListPageInfos>& pages = l.GetPageInfos();
    EXPECT_DOUBLE_EQ(pages[0].broughtForward.Total(), 0);
    EXPECT_DOUBLE_EQ(pages[0].carriedForward.Prevu() + pages[0].carriedForward.Engage() +
                         pages[0].carriedForward.Pointe(),
                     -110);
    EXPECT_DOUBLE_EQ(pages[1].broughtForward.Total(), -110);
    ExtMontantSet totals;
    l.GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(pages[1].carriedForward.Pointe(), totals.Pointe());
    EXPECT_DOUBLE_EQ(pages[1].carriedForward.Engage(), totals.Engage());
    EXPECT_DOUBLE_EQ(pages[1].carriedForward.Pointe() + pages[1].carriedForward.Engage(), 190);
    for (const ListPageInfos& p : pages) EXPECT_EQ(p.lineHeight, 18);

    // No line: no list page, only the balances page.
    MemoryCompte none("Vide");
    none.Open();
    TestCompteList empty(none);
    empty.ICompteModule();
    empty.Preload();
    empty.SetPrintParams(false, false, 3, 9, true);
    EXPECT_EQ(Paginate(empty, &last), "");
    EXPECT_EQ(last, 1);
}

// The set-up offers a break only for a key that groups; a key that does not keeps the
// stored choice. Tab reaches the choices after the scale (the one not offered is
// passed over) and Space switches them; confirmed, the register takes the choices
// (command 8 opens it); cancelled, nothing changes.
TEST_F(CompteListPrint, ThePrintSetUpSetsTheRegistersPrintChoices) {
    TestCompteList& l = Bare(kClassementMois, kClassementDate);
    l.SetPrintParams(false, true, 4, 10, true);
    EXPECT_TRUE(RunDialogScript(*backend, R"S(
screen 1440x900
window "Format d'impression"
assert view "item12" value="Nouvelle page par mois state=0"
assert view "item13" value="Nouvelle page par date state=1 disabled"
snapshot "print-setup"
key Tab
assert view "item11" focused=1
type " "
key Tab
assert view "item12" focused=1
type " "
key Tab
assert view "item1" focused=1
key Return
)S",
                                "print-setup", [&] { l.DoCommand(8); }));
    const VUVCompteListPrefs* prefs = l.GetPrefs();
    EXPECT_EQ(prefs->printTotaux, 0);
    EXPECT_EQ(prefs->rupture1, 1);
    EXPECT_EQ(prefs->rupture2, 1); // not offered, kept
    EXPECT_EQ(prefs->printFont, 4);
    EXPECT_EQ(prefs->printSize, 10);

    CPPrintFormat format;
    EXPECT_TRUE(RunDialogScript(*backend, R"S(
screen 1440x900
window "Format d'impression"
click 40,210
key Escape
)S",
                                "print-setup-cancel", [&] { EXPECT_FALSE(VUVCompteListPrintDialog(l, format)); }));
    EXPECT_EQ(l.GetPrefs()->rupture1, 1);
    EXPECT_EQ(l.GetPrefs()->printTotaux, 0);
}

// A register of three months printed to PDF: the balances page, January on two pages,
// then February and March each on a page of its own.
TEST_F(CompteListPrint, APrintedRegisterStartsEachMonthOnANewPage) {
    MemoryUserPreferences group;
    Add(D(2026, 1, 1), 2500, kSalaire, kOpPointe, "Salaire janvier");
    for (int d = 2; d <= 45; ++d)
        Add(D(2026, 1, 1 + d % 28), -(d + 0.5), kAlimentation, kOpPointe, "Courses " + std::to_string(d));
    Add(D(2026, 2, 5), -850, kLoyer, kOpEngage, "Loyer f\x8Evrier");
    Add(D(2026, 2, 27), 2500, kSalaire, kOpEngage, "Salaire f\x8Evrier");
    Add(D(2026, 3, 5), -850, kLoyer, kOpPrevu, "Loyer mars");
    auto* own = new TestCompteList(*compte); // the account deletes it
    own->GetPrefs()->displayGroups = 0;
    own->ICompteList(nullptr);
    own->SetClassement(kClassementMois, true, kClassementDate, true);
    own->SetPrintParams(true, false, 3, 9, true);
    // The columns a user keeps for paper: date, label, category, amount.
    CPListHeader& header = *own->GetListView()->GetHeader();
    for (short index = 1; index <= short(header.GetColumns().size()); ++index) {
        const short id = header.ColumnToId(index);
        header.ShowColumn(index, id == kVUVStdColDate || id == kVUVStdColLibelle || id == kVUVStdColCategorie ||
                                     id == kVUVStdColMontant);
    }

    Supervisor supervisor;
    CPPrintFormat format;
    CPPrintPreview preview(supervisor, *own, format, Pascal("Courant"));
    preview.IPrintPreview(nullptr, nullptr, true);
    TempFolder out;
    out.Write("registre.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string pdf = out.Path("registre.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 5) << PdfInfo(pdf);
    const std::string balances = PdfText(pdf, 1);
    for (const char* text : {"Courant", "Solde point\xC3\xA9", "Page 1 sur 5"})
        EXPECT_NE(balances.find(text), std::string::npos) << text << "\n" << balances;
    const std::string january = PdfText(pdf, 2);
    for (const char* text : {"Libell\xC3\xA9", "Salaire janvier", "Page 2 sur 5"})
        EXPECT_NE(january.find(text), std::string::npos) << text << "\n" << january;
    EXPECT_EQ(january.find("vrier"), std::string::npos);
    const std::string february = PdfText(pdf, 4);
    EXPECT_NE(february.find("Loyer f\xC3\xA9vrier"), std::string::npos) << february;
    EXPECT_NE(february.find("Salaire f\xC3\xA9vrier"), std::string::npos) << february;
    EXPECT_EQ(february.find("Courses"), std::string::npos) << february;
    EXPECT_EQ(february.find("mars"), std::string::npos) << february;
    const std::string march = PdfText(pdf, 5);
    EXPECT_NE(march.find("Loyer mars"), std::string::npos) << march;
    EXPECT_EQ(march.find("vrier"), std::string::npos) << march;

    // The register's print command prints the same pages.
    {
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        PlatformPrintChoice toPdf;
        toPdf.pdfPath = out.Path("imprime.pdf");
        ui.printAnswers = {toPdf};
        ASSERT_TRUE(own->DoCommand(kCPPrintCommand));
        EXPECT_EQ(PdfPageCount(out.Path("imprime.pdf")), 5);
        EXPECT_NE(PdfText(out.Path("imprime.pdf"), 5).find("Loyer mars"), std::string::npos);
    }

    auto shown = PdfPage(pdf, 4, 50, out.Path("page"));
    ASSERT_TRUE(shown);
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(*shown,
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/register-printed.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/register-printed-", {},
                                    message))
        << message;
}

} // namespace
