// The standard bands of printed pages and the application's print-preview window: a
// module-like printable of three pages printed with its header and footer through the
// preview into a PDF, read back with the poppler tools.
#include "mainwindow/VUVPrint.h"

#include "core/CPDates.h"
#include "graphics/CPGraphicEnv.h"
#include "mainwindow/VUVWindow.h"
#include "platform/Clock.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kClock = 3900000000u; // 2 August 2027

struct Supervisor : CPPlateformWindowOwnerSupervisor {};
struct Module : CPLifeControler {};

// Prints like a module: the bands from the page's rectangle, its lines between them.
class BandedPrintable : public CPPrintable {
public:
    explicit BandedPrintable(const unsigned char* subtitle) : mSubtitle(subtitle) {}
    void Paginate(Rect, short* across, short* down, bool* acrossFirst) override {
        *across = 1;
        *down = 3;
        *acrossFirst = false;
    }
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override {
        if (!env) return;
        Rect header, footer;
        VUVGetDefaultHeaderRect(r, &header);
        VUVGetDefaultFooterRect(r, &footer);
        contents.push_back(VUVGetDefaultContentRect(r));
        VUVPrintDefaultHeader(doc, page, env, header, Pascal("Relev\x8E du compte courant").b, mSubtitle);
        env->ClearDrawingMode();
        env->FrameRect(contents.back());
        const std::string line = "Op\x8Eration " + std::to_string(page.GetPageNbr());
        env->MoveTo(short(r.left + 30), short(contents.back().top + 40));
        env->DrawString(Pascal(line.c_str()).b);
        VUVPrintDefaultFooter(doc, page, env, footer);
    }
    std::vector<Rect> contents;

private:
    const unsigned char* mSubtitle;
};

class PrintBands : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(kClock);
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    // The date and time as the header shows them.
    std::string Printed() {
        Str255 date = {}, time = {};
        return Text(CPDateToShortString(kClock, date)) + " à " + Text(CPTimeToString(kClock, time));
    }
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
    Supervisor supervisor;
    TempFolder folder;
};

TEST_F(PrintBands, BandRectangles) {
    const Rect page{18, 18, 824, 577};
    Rect header, footer;
    VUVGetDefaultHeaderRect(page, &header);
    VUVGetDefaultFooterRect(page, &footer);
    EXPECT_EQ(header, (Rect{18, 18, 39, 577}));
    EXPECT_EQ(footer, (Rect{804, 18, 824, 577}));
    EXPECT_EQ(VUVGetDefaultContentRect(page), (Rect{39, 18, 804, 577}));
}

TEST_F(PrintBands, ModulePrintedThroughThePreviewCarriesItsBands) {
    Module module;
    const Pascal subtitle("Janvier 2027");
    BandedPrintable printable(subtitle.b);
    CPPrintFormat format;
    auto* preview = new VUVPrintPreview(supervisor, module, &printable, format,
                                        CPString("Relev\x8E du compte courant"), positions);
    preview->IPrintPreview(nullptr, nullptr, true);
    ASSERT_EQ(preview->GetNbOfPages(), 3);
    PlatformWindow* window = PlatformWindowServer::Shared().FindByTitle("Aperçu de Relevé du compte courant");
    ASSERT_NE(window, nullptr) << "the title is made once, from the title given";
    EXPECT_EQ(window->MinSize(), (PlatformFSize{1000, 500}));
    EXPECT_TRUE(window->IsVisible());
    ASSERT_NE(preview->GetView(), nullptr);
    ASSERT_NE(preview->GetScrollerView(), nullptr);

    // Document commands a preview has no use for are known and off; help needs a container.
    for (uint32_t command : {2u, 3u, 1024u, 1025u, 1030u, 100u}) {
        SCOPED_TRACE(command);
        bool enabled = true;
        EXPECT_TRUE(preview->GetCommandState(command, &enabled, nullptr));
        EXPECT_FALSE(enabled);
    }

    folder.Write("apercu.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
    const std::string pdf = folder.Path("apercu.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string text = PdfText(pdf, page);
        EXPECT_NE(text.find("Page " + std::to_string(page) + " sur 3"), std::string::npos) << text;
        EXPECT_NE(text.find("Relevé du compte courant — imprimé le " + Printed() + " — Janvier 2027"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Opération " + std::to_string(page)), std::string::npos) << text;
    }
    auto shown = PdfPage(pdf, 1, 36, folder.Path("page"));
    ASSERT_TRUE(shown);
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(*shown,
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow/print-bands-page-1.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/mainwindow/print-bands-", {},
                                    message))
        << message;

    // The module that made it goes: the preview and its window go with it.
    module.DeleteAllDependants();
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Aperçu de Relevé du compte courant"), nullptr);
}

TEST_F(PrintBands, HeaderWithoutOrWithAnEmptySubtitleAndAOnePageFooter) {
    struct Case {
        const char* what;
        const unsigned char* subtitle;
        const char* ending;
    };
    static const unsigned char kEmpty[1] = {0};
    const Case cases[] = {{"no subtitle", nullptr, "\n"}, {"empty subtitle", kEmpty, " —"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Module module;
        struct OnePage : BandedPrintable {
            using BandedPrintable::BandedPrintable;
            void Paginate(Rect, short* across, short* down, bool* acrossFirst) override {
                *across = *down = 1;
                *acrossFirst = false;
            }
        } printable(c.subtitle);
        CPPrintFormat format;
        auto* preview = new VUVPrintPreview(supervisor, module, &printable, format, CPString("Liste"), positions);
        preview->IPrintPreview(nullptr, nullptr, true);
        folder.Write("une.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
        const std::string text = PdfText(folder.Path("une.pdf"), 1);
        EXPECT_NE(text.find("Page 1 sur 1"), std::string::npos) << text;
        EXPECT_NE(text.find("imprimé le " + Printed() + c.ending), std::string::npos) << text;
        // Closed by its window: the module forgets it.
        PlatformWindow* window = PlatformWindowServer::Shared().FindByTitle("Aperçu de Liste");
        ASSERT_NE(window, nullptr);
        window->PerformClose();
        EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Aperçu de Liste"), nullptr);
        module.DeleteAllDependants(); // nothing left to delete twice
    }
}

} // namespace
