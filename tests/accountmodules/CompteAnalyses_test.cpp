// What the account's three month analyses (the category balance, the allocations by
// month, the cross table) share once open in their own windows: printed, the table
// comes under the window's title over as many pages as it needs, through the preview
// the module makes; the currency pop-up of the window chooses the display currency;
// the module follows the group's currencies.
#include "accountmodules/VUVCompteAffectations.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteBilanCroise.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "tests/support/PrintingFixtures.h"

#include "mainwindow/VUVPrint.h"
#include "ui/CPControl.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindow.h"

#include <functional>

using namespace detail_filters_test;

namespace {

enum : short { kLoyer = 1, kVentes = 2 };
enum : short { kSalon = 1, kBureau = 2 };

// One analysis as the tests reach it: the account's command that opens it, the module
// it opens, its currency pop-up, what its first page shows (a row's name, a column's
// title) and the fewest pages across two years take.
struct Analysis {
    const char* name;
    uint32_t showCommand;
    std::function<VUVCompteModule*(VUVCompte&)> module;
    std::function<CPControl*(VUVCompteModule&)> devisePopUp;
    // A number the table shows in the display currency, and what it is in euros.
    std::function<double(VUVCompteModule&)> figure;
    double inEuros;
    const char* rowName;
    const char* columnTitle;
    short minAcross;
};

const std::vector<Analysis>& Analyses() {
    static const std::vector<Analysis> analyses = {
        {"bilan", 1104, [](VUVCompte& c) { return dynamic_cast<VUVCompteModule*>(c.GetCompteBilan(0)); },
         [](VUVCompteModule& m) { return static_cast<VUVCompteBilan&>(m).GetDeviseMenuControl(); },
         [](VUVCompteModule& m) {
             auto& b = static_cast<VUVCompteBilan&>(m);
             const short row = b.GetTable().GetRows().GetHeaderIndex(kLoyer);
             b.GetTable().BeforeGettingData(row);
             return b.GetTable().GetNumData(row, 3, 1, nullptr, nullptr, nullptr);
         },
         -700, "Loyer", "Janvier 26", 2},
        {"affectations", kVUVCmdShowAffectations,
         [](VUVCompte& c) { return dynamic_cast<VUVCompteModule*>(c.GetCompteAffectations()); },
         [](VUVCompteModule& m) { return static_cast<VUVCompteAffectations&>(m).GetDeviseMenuControl(); },
         [](VUVCompteModule& m) {
             auto& a = static_cast<VUVCompteAffectations&>(m);
             const short row = a.GetTable().GetRows().GetHeaderIndex(kSalon);
             a.GetTable().BeforeGettingData(row);
             return a.GetTable().GetNumData(row, 3, 1, nullptr, nullptr, nullptr);
         },
         -700, "Salon", "Janvier 26", 2},
        {"croise", kVUVCroiseCmdShow,
         [](VUVCompte& c) { return dynamic_cast<VUVCompteModule*>(c.GetCompteBilanCroise()); },
         [](VUVCompteModule& m) { return static_cast<VUVCompteBilanCroise&>(m).GetDeviseMenuControl(); },
         [](VUVCompteModule& m) {
             auto& x = static_cast<VUVCompteBilanCroise&>(m);
             short row = 0, column = 0;
             x.GetTable().DataToCell(kLoyer, kSalon, &row, &column);
             x.GetTable().BeforeGettingData(row);
             return x.GetTable().GetNumData(row, column, 1, nullptr, nullptr, nullptr);
         },
         -8400, "Loyer", "Salon", 1},
    };
    return analyses;
}

struct AnalysesWindows : DetailFilterFixture {
    AnalysesWindows() {
        VUVInstallAccountModules();
        euros->GetAffectations()->AddResource(kSalon, Pascal("Salon").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(kBureau, Pascal("Bureau").b, Affectation{}, nullptr);
        for (int month = 1; month <= 12; ++month) {
            Operation loyer = MakeOp(-700, kOpPointe, Day(3, month), kLoyer);
            loyer.affectation = kSalon;
            Add(*euros, loyer);
            Operation ventes = MakeOp(1500, kOpEngage, Day(20, month), kVentes);
            ventes.affectation = kBureau;
            Add(*euros, ventes);
        }
    }
    // Opened by the account's command over the twelve months of 2026.
    VUVCompteModule& Open(const Analysis& analysis) {
        EXPECT_TRUE(euros->DoCommand(analysis.showCommand));
        VUVCompteModule* module = analysis.module(*euros);
        if (!module) throw std::runtime_error("not opened");
        module->DoCommand(kVUVCmdPeriod3 + 3); // 12 months
        return *module;
    }
    static std::string Title(VUVModule& module) {
        Str255 title = {};
        module.GetWindow()->GetName(title);
        // Mac Roman as the PDF gives it in UTF-8: the titles' accents and apostrophe are these.
        std::string out;
        for (int i = 1; i <= title[0]; ++i)
            out += title[i] == 0x8E   ? std::string("\xC3\xA9")
                   : title[i] == 0xD5 ? std::string("\xE2\x80\x99")
                                      : std::string(1, char(title[i]));
        return out;
    }
};

// Printed through the preview the module makes, a table of two years' months runs over
// more than one page across; each page carries the window's title and its number, the
// first the rows' names.
TEST_F(AnalysesWindows, EachPrintsItsTableUnderTheWindowsTitle) {
    for (const Analysis& analysis : Analyses()) {
        SCOPED_TRACE(analysis.name);
        VUVCompteModule& module = Open(analysis);
        module.DoCommand(kVUVCmdPeriod3 + 4); // 24 months
        CPPrintFormat format;
        short across = 0, down = 0;
        bool first = false;
        module.Paginate(format.GetDrawingRect(), &across, &down, &first);
        EXPECT_GE(across, analysis.minAcross);
        EXPECT_GE(down, 1);
        CPPrintPreview* preview = module.MakePrintPreview(module, format);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(dynamic_cast<VUVPrintPreview*>(preview), nullptr);
        preview->MakePreview();
        TempFolder out;
        out.Write("analyse.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
        // The preview goes with the module.
        const std::string pdf = out.Path("analyse.pdf");
        ASSERT_EQ(PdfPageCount(pdf), across * down);
        const std::string title = Title(module);
        for (int page = 1; page <= across * down; ++page) {
            const std::string text = PdfText(pdf, page);
            EXPECT_NE(text.find(title), std::string::npos) << page << ": " << text;
            EXPECT_NE(text.find("Page " + std::to_string(page) + " sur " + std::to_string(across * down)),
                      std::string::npos)
                << text;
        }
        const std::string page1 = PdfText(pdf, 1);
        EXPECT_NE(page1.find(analysis.rowName), std::string::npos) << page1;
        EXPECT_NE(page1.find(analysis.columnTitle), std::string::npos) << page1;
        delete &module;
    }
}

// Without a table view there is nothing to print: no page.
TEST_F(AnalysesWindows, AModuleWithoutItsTableHasNoPage) {
    VUVCompteBilan bilan(*euros, 0, *euros->GetCategories(), false);
    short across = 1, down = 1;
    bool first = false;
    bilan.Paginate(CPPrintFormat().GetDrawingRect(), &across, &down, &first);
    EXPECT_EQ(across * down, 0);
}

// The window's currency pop-up: choosing a currency (command 9200) converts the cells;
// setting the currency from elsewhere moves the pop-up along.
TEST_F(AnalysesWindows, TheCurrencyPopUpChoosesTheDisplayCurrency) {
    for (const Analysis& analysis : Analyses()) {
        SCOPED_TRACE(analysis.name);
        VUVCompteModule& module = Open(analysis);
        CPControl* popup = analysis.devisePopUp(module);
        ASSERT_NE(popup, nullptr);
        EXPECT_DOUBLE_EQ(analysis.figure(module), analysis.inEuros);
        module.SetDeviseCode(usd);
        const long dollarItem = popup->GetValue();
        EXPECT_GT(dollarItem, 0);
        module.SetDeviseCode(0);
        EXPECT_NE(popup->GetValue(), dollarItem);
        popup->SetValue(dollarItem);
        bool enabled = false;
        ASSERT_TRUE(module.GetCommandState(kVUVCmdMenuDevise, &enabled, nullptr));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(module.DoCommand(kVUVCmdMenuDevise));
        EXPECT_EQ(module.GetDeviseCode(), usd);
        EXPECT_NEAR(analysis.figure(module), group->MontantToDevise(usd, analysis.inEuros), 0.005);
        EXPECT_NE(analysis.figure(module), analysis.inEuros);
        delete &module;
    }
}

// Opened with its window, a module follows the group's currencies: a currency added
// announces the display currency again to its views.
TEST_F(AnalysesWindows, AModuleWithItsWindowFollowsTheGroupsCurrencies) {
    struct Heard : CPListener {
        int devises = 0;
        void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
            if (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) ++devises;
        }
    } heard;
    VUVCompteModule& module = Open(Analyses().front());
    module.AddListener(&heard, true);
    Devise livre;
    livre.taux = 1.2;
    livre.base = 1.0;
    group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("GBP").b, livre, nullptr);
    EXPECT_GE(heard.devises, 1);
    delete &module;
}

} // namespace
