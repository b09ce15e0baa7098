// A 2 MB page of quotes as the rate scripts read them: tokenized, then 1,000 values
// found by the text of the cell before them and read out of their cells (goal: under
// 50 ms for both together).
#include "script/CPHtmlData.h"
#include "script/CPHtmlPage.h"

#include "core/CPString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr size_t kPageSize = 2 * 1024 * 1024;
constexpr int kValues = 1000;

// Rows of a quotes table between comments, scripts and links, as pages of financial
// sites have them; every row's first cell holds a code, the second its quote.
std::string MakePage(int* rows) {
    std::string page = "<html><head><script>var a = '<td>'; if (a < b) x();</script></head><body>"
                       "<!-- cours du jour --><table class=\"cours\">";
    int n = 0;
    char row[512];
    while (page.size() < kPageSize) {
        std::snprintf(row, sizeof row,
                      "<tr class=\"ligne%d\"><td class=code>FR%08d</td>"
                      "<td align=\"right\"><b><font color=\"#003366\">%d,%04d</font></b></td>"
                      "<td><a href=\"/fiche.php?code=FR%08d&amp;place=PAR\" target=_blank>Fiche</a></td>"
                      "<td><span class=var>+0,%02d&nbsp;%%</span> <!-- variation --></td></tr>\n",
                      n % 2, n, n % 1000, n % 10000, n, n % 100);
        page += row;
        ++n;
    }
    page += "</table></body></html>";
    *rows = n;
    return page;
}

Handle HandleOf(const std::string& text) {
    Handle h = PlatformNewHandle(text.size());
    std::memcpy(*h, text.data(), text.size());
    return h;
}

void BM_TokenizeAndFind(benchmark::State& state) {
    int rows = 0;
    const std::string html = MakePage(&rows);
    const int step = rows / kValues;
    for (auto _ : state) {
        CPHtmlWebPage page(HandleOf(html));
        page.Parse();
        page.ResetMarker();
        for (int k = 0; k < kValues; ++k) {
            char code[16];
            std::snprintf(code, sizeof code, "FR%08d", k * step);
            if (!page.SetMarker(kCPHtmlDataCell, kCPHtmlEqual, code, false, kCPHtmlForward) ||
                !page.SetMarker(kCPHtmlDataCell, 1, kCPHtmlSameLevel))
                throw std::runtime_error(std::string("not found: ") + code);
            CPHtmlWebData cell(page, page.GetMarker());
            cell.Parse();
            Str255 value;
            cell.GetData(0, value, false);
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["items"] = 0;
    CPHtmlWebPage page(HandleOf(html));
    page.Parse();
    state.counters["items"] = page.GetNbOfItems();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_TokenizeAndFind)->Unit(benchmark::kMillisecond);

void BM_Tokenize(benchmark::State& state) {
    int rows = 0;
    const std::string html = MakePage(&rows);
    for (auto _ : state) {
        CPHtmlWebPage page(HandleOf(html));
        page.Parse();
        benchmark::DoNotOptimize(page.GetNbOfItems());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

} // namespace
