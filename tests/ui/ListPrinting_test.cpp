#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "platform/MemoryHandle.h"
#include "ui/CPListView.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

class Operations : public CPListWithHeaderView {
public:
    Operations(CPWindow* w, CPListHeader* header) : CPListWithHeaderView(w, nullptr, 1, 0, 0, 400, 300, 0, header), fHeader(header) {
        SetLineHeight(16);
        SetNbOfLines(120);
    }
    CPListHeader* GetHeader() override { return fHeader; }
    void GetLineString(short line, short id, unsigned char* text) override {
        const std::string s = id == 1   ? "Op\x8Eration " + std::to_string(line)
                              : id == 2 ? std::to_string(line % 28 + 1) + "/03/2024"
                                        : std::to_string(line * 7) + ",00";
        text[0] = uint8_t(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }

private:
    CPListHeader* fHeader;
};

// Its amount column fails as told.
class FailingAmounts : public Operations {
public:
    using Operations::Operations;
    void GetLineString(short line, short id, unsigned char* text) override {
        if (id == 3 && fail) fail();
        Operations::GetLineString(line, id, text);
    }
    std::function<void()> fail;
};

std::string CopiedLine(CPListWithHeaderView& list, short line) {
    CPHandleStream stream;
    CPTabCrStream tabs(stream);
    list.LineToTabCrStream(line, tabs);
    const Handle h = stream;
    return h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
}

}  // namespace

using ListPrinting = HeadlessFixture;

// Each printed page carries the titles above its lines, spread over the page's width;
// the screen keeps its own widths.
TEST_F(ListPrinting, EveryPageCarriesTheTitles) {
    TempFolder t;
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPListHeader header;
    header.AddColumn(1, true, 200, 60, 400, PStr("Libell\x8E (op\x8Eration)"), 0x0100);
    header.AddColumn(2, true, 90, 60, 120, PStr("Date"), 2);
    header.AddColumn(3, true, 100, 60, 200, PStr("Montant [EUR]"), 1);
    header.CalculateColumns(400);
    Operations list(&window, &header);
    const std::vector<CPListHeaderItem> onScreen = header.GetColumns();
    Supervisor supervisor;
    CPPrintFormat format;
    CPPrintPreview preview(supervisor, list, format, PStr("Op\x8Erations"));
    preview.IPrintPreview(nullptr, nullptr, true);
    // 806 pixels of drawing height less 18 of titles: 49 lines of 16 a page.
    ASSERT_EQ(preview.GetNbOfPages(), 3);
    t.Write("liste.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string pdf = t.Path("liste.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 3);
    for (int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        const std::string text = PdfText(pdf, page);
        for (const char* title : {"Libellé", "Date", "EUR"}) EXPECT_NE(text.find(title), std::string::npos) << title;
        EXPECT_EQ(text.find("Montant"), std::string::npos);  // the bracketed part is shown
        const int first = (page - 1) * 49 + 1;
        EXPECT_NE(text.find("Opération " + std::to_string(first) + "\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("Opération " + std::to_string(first - 1) + "\n"), std::string::npos);
    }
    EXPECT_NE(PdfText(pdf, 3).find("Opération 120\n"), std::string::npos);
    for (size_t i = 0; i < onScreen.size(); ++i) EXPECT_EQ(header.GetColumns()[i].width, onScreen[i].width) << i;

    auto shown = PdfPage(pdf, 1, 36, t.Path("page"));
    ASSERT_TRUE(shown);
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(*shown, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/ui/list-printed-1.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/ui/list-printed-1-", {}, message))
        << message;
}

// A copied line leaves out a cell whose text cannot be made; running out of memory is
// not such a cell: the copy stops and the failure reaches the command.
TEST_F(ListPrinting, ACopiedLineLeavesOutAFailingCellButNotMemoryExhausted) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPListHeader header;
    header.AddColumn(1, true, 200, 60, 400, PStr("Libell\x8E").data, 0x0100);
    header.AddColumn(3, true, 100, 60, 200, PStr("Montant").data, 1);
    header.CalculateColumns(400);
    FailingAmounts list(&window, &header);
    EXPECT_EQ(CopiedLine(list, 2), "Op\x8Eration 2\t14,00\r\n");
    list.fail = [] { throw CPException(short(-39)); };
    EXPECT_EQ(CopiedLine(list, 2), "Op\x8Eration 2\r\n");
    list.fail = [] { throw std::bad_alloc(); };
    EXPECT_THROW(CopiedLine(list, 2), std::bad_alloc);
}
