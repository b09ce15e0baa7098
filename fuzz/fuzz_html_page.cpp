// A downloaded web page: the tokenizer, the marker walks, the text of every item's
// region and the log dumps must stay within the page's bytes, whatever they hold.
#include "script/CPHtmlData.h"
#include "script/CPHtmlPage.h"
#include "script/CPHttpSession.h"

#include "core/CPStream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Handle content = PlatformNewHandle(size);
    if (!content) return 0;
    if (size) std::memcpy(*content, data, size);
    CPHtmlWebPage page(content);
    page.Parse();
    const int32_t count = page.GetNbOfItems();
    for (int32_t i = 1; i <= count; ++i) {
        CPHtmlWebData region(page, i);
        region.Parse();
        if (uint64_t(region.Start()) + region.Length() > size) abort();
        for (int32_t d = 0; d <= region.GetNbOfItems(); ++d)
            (void)region.GetData(d, d % 2 == 0);
        // A form, link or frame becomes a session; the others only set the base.
        CPHtmlWebSession session(page, i);
        std::string url;
        session.GetRequestUrl(url);
        if (url.size() > 255) abort();
        Handle body = session.GetRequestBody();
        PlatformDisposeHandle(body);
    }
    for (CPHtmlParserItemType kind : {kCPHtmlDataCell, kCPHtmlRow, kCPHtmlTable, kCPHtmlInput}) {
        page.ResetMarker();
        while (page.SetMarker(kind, 1, kCPHtmlForward)) {
        }
        page.ResetMarker();
        page.SetMarker(kind, 1, kCPHtmlChildren);
        page.SetMarker(kind, kCPHtmlContains, "1", false, kCPHtmlDescendants);
        page.SetMarker(kind, 2, kCPHtmlSameLevel);
    }
    CPHandleStream dump;
    page.SaveItems(dump);
    return 0;
}
