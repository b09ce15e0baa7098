// The accountant's file: its pages by the four options, the cover's texts, the page
// numbers of each group of pages, the checklist's entries, and two pages against
// their pictures.
#include "account/VUVDocumentHooks.h"
#include "accounting/VUVDossierComptable.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "platform/Clock.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "records/UserCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

uint32_t Date(int day, int month, int year) { return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year)); }

struct Dossier : ::testing::Test {
    Dossier() {
        PlatformSetTestClock(Date(15, 1, 2025) + 9 * 3600);
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        infos.debutExercice = Date(1, 1, 2024);
        infos.finExercice = Date(31, 12, 2024);
        CPStrCopy(Pascal("Cabinet Girard"), infos.cabinet);
        CPStrCopy(Pascal("Mme Girard"), infos.comptable);
    }
    ~Dossier() override { PlatformSetTestClock(std::nullopt); }

    void Address() {
        VUVUserAddress address;
        CPStrCopy(Pascal("Atelier Martin"), address.company);
        CPStrCopy(Pascal("Paul"), address.firstName);
        CPStrCopy(Pascal("Martin"), address.lastName);
        CPStrCopy(Pascal("12 rue des Forges"), address.address1);
        CPStrCopy(Pascal("44000"), address.cp);
        CPStrCopy(Pascal("Nantes"), address.town);
        CPStrCopy(Pascal("02 40 00 00 00"), address.phone);
        CPStrCopy(Pascal("atelier@martin.fr"), address.email);
        group->SetUserAddress(address);
    }

    std::string Preview(CPPrintable& printable, const std::string& name) {
        CPPrintFormat format;
        CPPrintPreview preview(supervisor, printable, format, Pascal("Aper\x8Du"));
        preview.MakePreview();
        folder.Write(name, std::string(preview.PdfData().begin(), preview.PdfData().end()));
        return folder.Path(name);
    }

    TempFolder folder;
    std::unique_ptr<MemoryUserPreferences> group;
    VUVDossierComptableInfos infos;
    CPPlateformWindowOwnerSupervisor supervisor;
};

TEST_F(Dossier, PagesByOptions) {
    struct Case {
        const char* name;
        bool letter, pieces, tva, employes;
        short pages;
    };
    const Case cases[] = {
        {"all off: the cover", false, false, false, false, 1},
        {"the defaults", true, true, true, false, 12},
        {"employees add their form to the checklist's group", true, true, true, true, 13},
        {"employees without the checklist add nothing", true, false, true, true, 6},
        {"no VAT forms", true, true, false, false, 8},
        {"only the letter", true, false, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        infos.optionLetter = c.letter;
        infos.optionListePieces = c.pieces;
        infos.optionModificationsTVA = c.tva;
        infos.optionEmployes = c.employes;
        VUVDossierComptable dossier(*group, infos);
        short across = 0, down = 0;
        bool first = false;
        dossier.Paginate(Rect{0, 0, 800, 560}, &across, &down, &first);
        EXPECT_EQ(across, c.pages);
        EXPECT_EQ(down, 1);
        EXPECT_TRUE(first);
    }
    // The defaults of a new record are the twelve pages.
    EXPECT_EQ(VUVDossierComptable(*group, VUVDossierComptableInfos()).GetNbOfPages(), 12);
}

TEST_F(Dossier, TheCoverTheLetterAndTheGroupsOfPagesPrintTheirTexts) {
    Address();
    VUVDossierComptable dossier(*group, infos);
    const std::string pdf = Preview(dossier, "dossier.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 12);
    const std::string cover = PdfText(pdf, 1);
    for (const char* text : {"Atelier Martin", "Dossier comptable", "Exercice du 01/01/24 au 31/12/24",
                             "Email : atelier@martin.fr", "Tel : 02 40 00 00 00", "44000 Nantes",
                             "12 rue des Forges", "Paul Martin", "Cabinet Girard", "Mme Girard"})
        EXPECT_NE(cover.find(text), std::string::npos) << text << "\n" << cover;
    // No fax, no second address line: nothing printed for them.
    EXPECT_EQ(cover.find("Fax"), std::string::npos);
    // The letter keeps its VAT paragraph with the VAT forms.
    EXPECT_NE(PdfText(pdf, 2).find("quatre"), std::string::npos);
    // The checklist is page 1 of its group, the first VAT form page 1 of its own.
    const std::string checklist = PdfText(pdf, 3);
    EXPECT_NE(checklist.find("Pièces à fournir"), std::string::npos) << checklist;
    EXPECT_NE(checklist.find("Page 1"), std::string::npos);
    EXPECT_EQ(checklist.find("Sommes dues aux salariés"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 8).find("Page 6"), std::string::npos);
    const std::string vat = PdfText(pdf, 9);
    EXPECT_NE(vat.find("TVA collectée à régulariser"), std::string::npos) << vat;
    EXPECT_NE(vat.find("Page 1"), std::string::npos) << vat;
    EXPECT_NE(PdfText(pdf, 12).find("Page 4"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 12).find("Crédits de TVA à reporter"), std::string::npos);

    // Without the VAT option the letter leaves its paragraph out.
    infos.optionModificationsTVA = false;
    VUVDossierComptable short_(*group, infos);
    const std::string without = Preview(short_, "sans-tva.pdf");
    EXPECT_EQ(PdfPageCount(without), 8);
    EXPECT_EQ(PdfText(without, 2).find("quatre"), std::string::npos);

    // A group without a company's name shows its own name.
    group->SetUserAddress(VUVUserAddress());
    VUVDossierComptable bare(*group, infos);
    EXPECT_NE(PdfText(Preview(bare, "bare.pdf"), 1).find("Groupe"), std::string::npos);
}

TEST_F(Dossier, TheEmployeesEntryMovesTheLaterOnes) {
    VUVPiecesComptablesDoc pieces(*group, infos);
    EXPECT_EQ(pieces.EntryPositions(), (std::vector<short>{220, 280, 340, 400, 460, 520, 580, 640}));
    infos.optionEmployes = true;
    EXPECT_EQ(pieces.EntryPositions(), (std::vector<short>{220, 280, 340, 400, 460, 520, 580, 640, 700}));
}

TEST_F(Dossier, CoverAndFormGoldens) {
    Address();
    VUVDossierComptable dossier(*group, infos);
    const std::string pdf = Preview(dossier, "golden.pdf");
    for (const auto& [page, name] : {std::pair{1, "cover"}, std::pair{4, "form"}}) {
        auto shown = PdfPage(pdf, page, 50, folder.Path(std::string("dossier-") + name));
        ASSERT_TRUE(shown);
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(*shown,
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accounting/dossier-" +
                                            name + ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accounting/dossier-" +
                                            name + "-",
                                        {}, message))
            << message;
    }
}

// A page whose text runs past the bottom: the words that fit are printed, the rest left
// out rather than drawn over the footer and beyond the page.
TEST_F(Dossier, WrappedTextStopsAtTheBottomMargin) {
    struct Page : VUVPagesDossierComptableDoc {
        using VUVPagesDossierComptableDoc::VUVPagesDossierComptableDoc;
        void PrintPage(CPGraphicEnv* env, Rect r, short) override {
            // A box in the page's upper part, so that what passes its bottom would still
            // be on the page.
            const Rect box{r.top, r.left, short(r.top + 200), r.right};
            Style(env, 12, false);
            env->MoveTo(box.left, short(box.bottom - 40));
            for (int n = 1; n <= 300; ++n) {
                const std::string word = "mot" + std::to_string(n) + " ";
                PrintText(env, box, Pascal(word).b);
            }
        }
    } page(*group, infos);
    const std::string text = PdfText(Preview(page, "long.pdf"), 1);
    EXPECT_NE(text.find("mot1 "), std::string::npos) << text;
    EXPECT_EQ(text.find("mot300"), std::string::npos) << text;
}

TEST(DossierCommand, Installed) {
    gDocumentHooks.userModules[kVUVDossierComptableCommand] = nullptr;
    VUVInstallDossierComptable();
    EXPECT_NE(VUVGetUserModuleOpener(kVUVDossierComptableCommand), nullptr);
}

} // namespace
