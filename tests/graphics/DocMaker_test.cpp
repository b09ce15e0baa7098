// Layout scripts made into one A4 page: styles, columns, a text, a tiled PNG, the first
// page of a PDF and a five-line table, checked with poppler's tools and a golden of
// the page; then the rules of styles, columns, colours and variables one by one.
#include "graphics/CPDocMaker.h"
#include "GoldenCheck.h"
#include "core/CPFiles.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformImage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// '|' stands for the TAB after a command word, '/' for the end of a line.
std::string Lines(std::string text) {
    for (char& c : text) c = c == '|' ? '\t' : c == '/' ? '\r' : c;
    return text;
}

struct Invoice : CPDocVariablesProvider {
    std::map<std::string, std::string> values;
    bool EvaluateVariable(const unsigned char* name, unsigned char* value, uint32_t kind) const override {
        EXPECT_EQ(kind, kCPDocVariableScript);
        const auto found = values.find(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
        value[0] = 0;
        if (found == values.end()) return false;
        value[0] = uint8_t(found->second.size());
        std::memcpy(value + 1, found->second.data(), found->second.size());
        return true;
    }
};

std::string Tool(const std::vector<std::string>& argv) {
    const PlatformProcessResult r = PlatformRunAndWait(argv);
    EXPECT_TRUE(r.started && r.status == 0) << argv[0] << ": " << r.errors;
    return r.output;
}

struct DocMaker : ::testing::Test {
    void SetUp() override {
        std::filesystem::create_directories(dir.Path("Modeles/Images"));
        // A 40 by 20 picture: blue with a red left half.
        PlatformImage logo(40, 20);
        logo.Fill(0xFF1030C0);
        logo.FillRect(0, 0, 20, 20, 0xFFD02020);
        ASSERT_TRUE(logo.WritePng(dir.Path("Modeles/Images/logo.png")));
        // A two-page PDF whose first page is a grey band with a title.
        auto pdf = PlatformCGContext::ForPdfFile(dir.Path("Modeles/entete.pdf"), PlatformMakeRect(0, 0, 200, 50));
        ASSERT_TRUE(pdf);
        for (int page = 1; page <= 2; ++page) {
            pdf->BeginPage(PlatformMakeRect(0, 0, 200, 50));
            {
                CPQuartzGraphicEnv env(pdf.get(), Rect{0, 0, 50, 200}, false);
                env.SetForeColor(RGBColor{0xCCCC, 0xCCCC, 0xCCCC});
                env.PaintRect(Rect{0, 0, 50, 200});
                env.SetForeColor(kCPBlackColor);
                env.SetTextStyle(0, 14, 1, 1);
                unsigned char title[] = "\x0B" "EN-TETE P.1";
                if (page == 2) title[11] = '2';
                env.DrawLeftString(10, 30, title);
            }
            pdf->EndPage();
        }
        pdf->Finish();
        pdf.reset();
        // A QuickDraw picture written by tests/fixtures/pict/make_pict.py, untyped.
        std::filesystem::copy_file(std::string(KAMBRIO_FIXTURES_DIR) + "/pict/direct32-v2.pict",
                                   dir.Path("Modeles/Images/bandes.pict"));
        container = CPFileContainer(dir.Spec("Modeles"));
    }
    FSSpec Make(const std::string& script, CPDocVariablesProvider* provider, const std::string& name = "Facture 12") {
        dir.Write("Modeles/layout", Lines(script));
        CPSimpleScriptRef ref(dir.Spec("Modeles/layout"));
        CPDocMaker maker(nullptr, container, &ref, CPPrintFormat(), provider);
        FSSpec out = dir.Spec(name);
        EXPECT_TRUE(maker.MakeDoc(out));
        return out;
    }
    TempFolder dir;
    CPFileContainer container;
};

const char* const kInvoiceScript =
    "STYLE|NAME=titre,FONT=Helvetica,SIZE=18,FACE=B/"
    "STYLE|NAME=cellule,SIZE=10,COLOR=\"0,0,128\"/"
    "COLUMN|NAME=des,WIDTH=REMAINING,TITLE=D\x8Esignation,TITLE_HJUSTIF=LEFT,CONTENT=<DES>,CONTENT_HJUSTIF=LEFT,"
    "CONTENT_STYLE=cellule,TITLE_STYLE=cellule/"
    "COLUMN|NAME=qte,WIDTH=60,TITLE=Qt\x8E,CONTENT=<QTE>,CONTENT_STYLE=cellule/"
    "COLUMN|NAME=prix,WIDTH=90,TITLE=Prix,CONTENT=<PRIX>,CONTENT_STYLE=cellule/"
    "DOC|FILE=entete.pdf,HPOS=0,VPOS=0/"
    "PICT|FOLDER=Images,FILE=logo.png,HALIGN=RIGHT,HPOS=0,VPOS=10,HNBR=3/"
    "TEXT|TEXT=\"Facture \"<NUMERO>,STYLE=titre,LEFT=40,TOP=120,VJUSTIF=TOP/"
    "TEXT|TEXT=<CLIENT>,HPOS=540,VPOS=170,HJUSTIF=RIGHT,COLOR=RED/"
    "PICT|FOLDER=Images,FILE=bandes.pict,HPOS=40,VPOS=400,WIDTH=64,HEIGHT=32/"
    "TABLE|COLUMN=des,COLUMN=qte,COLUMN=prix,LEFT=40,RIGHT_R=40,TOP=220,LINES=5,LCOLOR=GRAY/";

TEST_F(DocMaker, AnInvoiceLayoutMakesOneA4PageWithItsTextsPicturesAndTable) {
    Invoice invoice;
    invoice.values = {{"NUMERO", "2026-12"}, {"CLIENT", "Soci\x8Et\x8E Dupont"}};
    for (int k = 1; k <= 5; ++k) {
        invoice.values["DES" + std::to_string(k)] = "Article " + std::to_string(k);
        invoice.values["QTE" + std::to_string(k)] = std::to_string(k);
        invoice.values["PRIX" + std::to_string(k)] = std::to_string(k * 10) + ",00";
    }
    const FSSpec out = Make(kInvoiceScript, &invoice);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.name + 1), out.name[0]), "Facture 12.pdf");
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(out, &info), kNoErr);
    EXPECT_EQ(info.fdType, uint32_t('P') << 24 | uint32_t('D') << 16 | uint32_t('F') << 8 | ' ');
    const std::string path = dir.Path("Facture 12.pdf");

    const std::string pdfinfo = Tool({"pdfinfo", path});
    EXPECT_NE(pdfinfo.find("Pages:           1\n"), std::string::npos) << pdfinfo;
    EXPECT_NE(pdfinfo.find("(A4)"), std::string::npos) << pdfinfo;
    const std::string text = Tool({"pdftotext", "-layout", path, "-"});
    for (const char* expected : {"Facture 2026-12", "Soci\xC3\xA9t\xC3\xA9 Dupont", "D\xC3\xA9signation", "Qt\xC3\xA9",
                                 "Article 1", "Article 5", "50,00", "EN-TETE P.1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("EN-TETE P.2"), std::string::npos) << "only the first page of the document";

    Tool({"pdftoppm", "-r", "36", "-png", "-singlefile", path, dir.Path("page")});
    const auto page = PlatformImage::ReadFile(dir.Path("page.png"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(MatchesGolden(*page, "docmaker-invoice"));
}

TEST_F(DocMaker, MissingOrEscapingFilesDrawNothingAndAreLogged) {
    std::vector<std::string> log;
    PlatformSetLogSink([&](std::string_view line) { log.emplace_back(line); });
    dir.Write("secret.png", "");
    std::filesystem::copy_file(dir.Path("Modeles/Images/logo.png"), dir.Path("dehors.png"));
    Make("PICT|FILE=absent.png/DOC|FILE=absent.pdf/PICT|FOLDER=..,FILE=dehors.png/PICT|FILE=../dehors.png/"
         "DOC|FOLDER=Images,FILE=logo.png/TEXT|TEXT=fin,LEFT=10,TOP=10,VJUSTIF=TOP/",
         nullptr, "Vide");
    PlatformSetLogSink(nullptr);
    EXPECT_EQ(log.size(), 5u);
    const std::string text = Tool({"pdftotext", dir.Path("Vide.pdf"), "-"});
    EXPECT_NE(text.find("fin"), std::string::npos);
    Tool({"pdftoppm", "-r", "18", "-png", "-singlefile", dir.Path("Vide.pdf"), dir.Path("vide")});
    const auto page = PlatformImage::ReadFile(dir.Path("vide.png"));
    ASSERT_TRUE(page);
    // Nothing but the small text: no picture of the folder above was drawn.
    int dark = 0;
    for (int y = 0; y < page->Height(); ++y)
        for (int x = 0; x < page->Width(); ++x) dark += (page->Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_LT(dark, 40);
}

// The references the picture and document items measure their files with: a PDF's
// first page gives the size even when later pages differ; a type other than 'PDF '
// is no document, whatever the bytes.
TEST_F(DocMaker, FileReferencesMeasurePicturesAndFirstPages) {
    auto pdf = PlatformCGContext::ForPdfFile(dir.Path("Modeles/Images/pages.pdf"), PlatformMakeRect(0, 0, 120, 80));
    ASSERT_TRUE(pdf);
    pdf->BeginPage(PlatformMakeRect(0, 0, 120, 80));
    pdf->EndPage();
    pdf->BeginPage(PlatformMakeRect(0, 0, 300, 100));
    pdf->EndPage();
    pdf->Finish();
    pdf.reset();
    std::filesystem::copy_file(dir.Path("Modeles/Images/pages.pdf"), dir.Path("Modeles/Images/texte.pdf"));
    PlatformFInfo info{};
    info.fdType = uint32_t('T') << 24 | uint32_t('E') << 16 | uint32_t('X') << 8 | 'T';
    ASSERT_EQ(PlatformSetFInfo(dir.Spec("Modeles/Images/texte.pdf"), info), kNoErr);
    const uint32_t kPdf = uint32_t('P') << 24 | uint32_t('D') << 16 | uint32_t('F') << 8 | ' ';

    CPFileContainer images;
    ASSERT_TRUE(CPDocMakerItem::ResolveFolders(container, "Images", &images));
    CPFileContainer unused;
    for (const char* path : {"Images:..", "..", "Images::x", "Images/x"})
        EXPECT_FALSE(CPDocMakerItem::ResolveFolders(container, path, &unused)) << path;

    struct Doc {
        const char* name;
        uint32_t type;
        short pages;
        Rect first;
    };
    for (const Doc& d : {Doc{"pages.pdf", kPdf, 2, {0, 0, 80, 120}}, Doc{"texte.pdf", info.fdType, 0, {}},
                         Doc{"logo.png", 0, 0, {}}, Doc{"absent.pdf", 0, 0, {}}}) {
        SCOPED_TRACE(d.name);
        CPDocMakerDocRef doc(images, d.name);
        EXPECT_EQ(doc.GetDocType(), d.type);
        EXPECT_EQ(doc.GetNbOfPages(), d.pages);
        Rect box{};
        EXPECT_EQ(doc.GetDocRect(1, &box), d.pages > 0);
        EXPECT_TRUE(box.top == d.first.top && box.left == d.first.left && box.bottom == d.first.bottom &&
                    box.right == d.first.right);
    }
    CPDocMakerDocRef two(images, "pages.pdf");
    Rect box{};
    ASSERT_TRUE(two.GetDocRect(2, &box));
    EXPECT_TRUE(box.bottom == 100 && box.right == 300);
    EXPECT_FALSE(two.GetDocRect(3, &box));

    CPDocMakerImageRef logo(images, "logo.png");
    Rect frame{};
    ASSERT_TRUE(logo.GetImageRect(&frame));
    EXPECT_TRUE(frame.top == 0 && frame.left == 0 && frame.bottom == 20 && frame.right == 40);
    CPDocMakerImageRef pict(images, "bandes.pict");
    EXPECT_TRUE(pict.GetImageRef() != nullptr) << "an untyped QuickDraw picture is read as one";
    for (const char* none : {"absent.png", "pages.pdf"}) {
        CPDocMakerImageRef missing(images, none);
        EXPECT_EQ(missing.GetImageRef(), nullptr) << none;
        EXPECT_FALSE(missing.GetImageRect(&frame)) << none;
    }
}

TEST_F(DocMaker, StylesColumnsColoursAndVariablesFollowTheirRules) {
    dir.Write("Modeles/layout", "");
    CPSimpleScriptRef ref(dir.Spec("Modeles/layout"));
    Invoice provider;
    provider.values = {{"PRICE2", "12,00"}};
    CPDocMaker maker(nullptr, container, &ref, CPPrintFormat(), &provider);
    // Same run: replaced; another run: appended and found first.
    EXPECT_FALSE(maker.SetStyle(1, "Titre", "SIZE=10\t"));
    EXPECT_TRUE(maker.SetStyle(1, "titre", "SIZE=12\t"));
    EXPECT_FALSE(maker.SetStyle(2, "TITRE", "SIZE=14\t"));
    int32_t id = 0;
    std::string definition;
    ASSERT_TRUE(maker.GetStyle("titre", &id, &definition));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(definition, "SIZE=14\t");

    struct Colour {
        const char* text;
        bool known;
        RGBColor color;
    };
    for (const Colour& c : {Colour{"red", true, {0xDD6B, 0x08C2, 0x06A2}}, Colour{"Red", true, {0xDD6B, 0x08C2, 0x06A2}},
                            Colour{"WHITE", true, {0xEEEE, 0xEEEE, 0xEEEE}}, Colour{"128,0,255", true, {32640, 0, 65025}},
                            Colour{"128,0", false, {}},
                            // Parts of any size scale without overflow, kept to 16 bits.
                            Colour{"99999999999,-99999999999,257", true, {65281, 0, 65535}}}) {
        SCOPED_TRACE(c.text);
        RGBColor got{1, 1, 1};
        EXPECT_EQ(CPDocMaker::GetColor(c.text, &got), c.known);
        if (c.known) {
            EXPECT_TRUE(got.red == c.color.red && got.green == c.color.green && got.blue == c.color.blue);
        }
    }

    short font = 0, size = 0;
    unsigned char face = 0;
    RGBColor color;
    maker.GetTextStyle("SIZE=9\tFACE=BU\tCOLOR=BLUE\tbroken\tOTHER=1\t", &font, &size, &face, &color);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(face, 1 | 4);
    EXPECT_EQ(color.blue, 0xD400);

    // The provider answers PRICE2 on table line 2; outside a line the script's own PRICE.
    maker.SetVar(1, reinterpret_cast<const unsigned char*>("\x05" "PRICE"), reinterpret_cast<const unsigned char*>("\x04" "prix"));
    EXPECT_EQ(maker.Evaluate("<PRICE>", 2), "12,00");
    EXPECT_EQ(maker.Evaluate("<PRICE>"), "prix");
    EXPECT_EQ(maker.Evaluate("<PRICE>", 3), "prix");
}

TEST_F(DocMaker, ColumnWidthsAndTheRemainingKeyword) {
    Make("COLUMN|NAME=a,WIDTH=REMAINING/COLUMN|NAME=b,WIDTH=remaining/COLUMN|NAME=c,WIDTH=-1/"
         "SET|NAME=after,VALUE=1/",
         nullptr, "Colonnes");
    dir.Write("Modeles/layout", Lines("COLUMN|NAME=a,WIDTH=REMAINING/COLUMN|NAME=b,WIDTH=remaining/COLUMN|NAME=c,WIDTH=-1/"));
    CPSimpleScriptRef ref(dir.Spec("Modeles/layout"));
    CPDocMaker maker(nullptr, container, &ref, CPPrintFormat(), nullptr);
    FSSpec out = dir.Spec("Autre");
    ASSERT_TRUE(maker.MakeDoc(out));
    CPDocMakerColumn column;
    ASSERT_TRUE(maker.GetColumn("a", nullptr, &column));
    EXPECT_EQ(column.width, -1);
    ASSERT_TRUE(maker.GetColumn("b", nullptr, &column));
    EXPECT_EQ(column.width, 0) << "the keyword in lower case is read as a number";
    ASSERT_TRUE(maker.GetColumn("c", nullptr, &column));
    EXPECT_EQ(column.width, -1);
    EXPECT_EQ(column.titleHJustif, 2);
    EXPECT_EQ(column.contentVJustif, 3);
    EXPECT_FALSE(maker.GetColumn("d", nullptr, &column));
}

} // namespace
