// Both chart views print through the printing framework: one page, the chart scaled to
// the printable area, read back with poppler's tools.
#include "cocoa/CocoaGraphView.h"
#include "graphics/CPPrintable.h"
#include "graphics/graphicBaseView.h"
#include "platform/UserInteraction.h"
#include "tests/graphics/GoldenCheck.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "ui/CPGraphView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void Fill(CPGraph& graph) {
    const char* months[] = {"Janvier", "F\x8Evrier", "Mars"};
    const double values[2][3] = {{120, -40, 200}, {60, 150, 90}};
    for (short s = 1; s <= 2; ++s) {
        const std::string n = s == 1 ? "Loyer" : "Courses";
        unsigned char name[32] = {uint8_t(n.size())};
        std::copy(n.begin(), n.end(), name + 1);
        const RGBColor colour = s == 1 ? RGBColor{0x2000, 0x6000, 0xE000} : RGBColor{0xE000, 0x6000, 0x2000};
        graph.SetSerieName(s, name, colour);
        for (short e = 1; e <= 3; ++e) graph.SetValue(s, e, values[s - 1][e - 1], colour);
    }
    for (short e = 1; e <= 3; ++e) {
        const std::string m = months[e - 1];
        unsigned char name[32] = {uint8_t(m.size())};
        std::copy(m.begin(), m.end(), name + 1);
        graph.SetEntryName(e, name);
    }
}

struct ChartPrinting : HeadlessFixture {
    graphicLayoutSettings saved = gGraphicLayout;
    void TearDown() override {
        gGraphicLayout = saved;
        HeadlessFixture::TearDown();
    }
    // Prints the pane to a PDF through the print dialog's PDF answer.
    std::string Print(CPPane& pane, const std::string& file) {
        CPPrintFormat format;
        CPPrintHandler handler(pane, format);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        PlatformPrintChoice choice;
        choice.pdfPath = folder.Path(file);
        ui.printAnswers = {choice};
        handler.PrintDocument(true);
        return choice.pdfPath;
    }
    TempFolder folder;
};

TEST_F(ChartPrinting, SelfDrawnChartPrintsOnOnePage) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPGraph graph(2);
    Fill(graph);
    CPGraphView view(&graph, &window, nullptr, 1, 0, 0, 600, 400, 0);
    const std::string pdf = Print(view, "graphique.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 1) << PdfInfo(pdf);
    const std::string text = PdfText(pdf, 1);
    EXPECT_NE(text.find("Loyer"), std::string::npos) << text;
    EXPECT_NE(text.find("Février"), std::string::npos) << text;
    auto image = PdfPage(pdf, 1, 24, folder.Path("page"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(MatchesGolden(*image, "printed-chart"));
}

TEST_F(ChartPrinting, LiveChartPrintsItsRendererScaledToThePage) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPGraph graph(2);
    CocoaGraphView view(&graph, &window, nullptr, 1, 0, 0, 600, 400, 0);
    Fill(graph);
    view.SetGraphicType(4);
    const std::string pdf = Print(view, "barres.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 1) << PdfInfo(pdf);
    EXPECT_NE(PdfText(pdf, 1).find("Loyer"), std::string::npos);
    auto image = PdfPage(pdf, 1, 24, folder.Path("page"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(MatchesGolden(*image, "printed-live-chart"));
}

}  // namespace
