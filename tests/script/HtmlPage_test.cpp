// The page tokenizer, its marker walks and text tests, the text of a cell, and the
// dumps of the web-access log, on pages written here (well and badly formed).
#include "script/CPHtmlData.h"
#include "script/CPHtmlPage.h"

#include "core/CPString.h"

#include "core/CPException.h"
#include "core/CPStream.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

Handle HandleOf(const std::string& text) {
    Handle h = PlatformNewHandle(text.size());
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
}

// A page of the text, parsed.
struct Page {
    explicit Page(const std::string& html) : page(HandleOf(html)) { page.Parse(); }
    CPHtmlWebPage page;
};

// Each item as kind:level:texts, the flags shown as "+".
std::string Describe(const std::vector<CPHtmlParserItem>& items) {
    std::string out;
    for (const CPHtmlParserItem& item : items) {
        out += std::to_string(item.kind) + ":" + std::to_string(item.level);
        for (const std::string& text : item.texts)
            out += ":" + (text == "\1" ? std::string("+") : text);
        out += " ";
    }
    return out;
}

std::string Parsed(const std::string& html) {
    std::vector<CPHtmlParserItem> items;
    CPHtmlItemsParser(html.data(), html.size(), items);
    return Describe(items);
}

TEST(HtmlPage, TagsBecomeItems) {
    struct Case {
        const char* what;
        std::string html;
        std::string items;
    } cases[] = {
        {"a checkbox", "<INPUT type=checkbox name=c CHECKED>", "12:0:c:checkbox::+ "},
        {"a tab after the name is no separator", "<input\tname=x>", ""},
        {"an anchor without href nests but adds nothing", "<a name=x><td></td></a><td>", "8:1:::: 8:0:::: "},
        {"a link", "<a href=\"p.html\" target=_top>x</a>", "10:0:p.html:_top:: "},
        {"an option", "<option value=EUR selected>Euro</option>", "14:0:Euro:EUR:+: "},
        {"an option without value", "<select name=d><option value=\"\">Euro</option></select>",
         "13:0:d::: 14:1:Euro::: "},
        {"a form and its fields",
         "<form name=f action=/go method=post><input type=text name=q value=\"a b\"></form>",
         "4:0:f:/go:post: 12:1:q:text:a b: "},
        {"a cell in a comment", "<!-- <td> --><td>", "8:0:::: "},
        {"a cell in a script", "<script>x='<td>'</script><tr>", "7:0:::: "},
        {"an unclosed comment swallows the rest", "<td><!-- <tr><td>", "8:0:::: "},
        {"an unclosed script swallows the rest", "<td><SCRIPT>a<b<tr>", "8:0:::: "},
        {"an unfinished tag is dropped", "<table><tr", "5:0:::: "},
        {"unbalanced closings go below 0", "</td></td><td>", "8:-2:::: "},
        {"frames and images", "<frameset><frame name=a src=b.html><img src=i.png alt=Logo></frameset>",
         "2:0:::: 3:1:a:b.html:: 11:1:i.png:Logo:: "},
        {"8-bit and UTF-8 bytes kept", "<option value=\"\xC3\xA9\xE9\">\xC3\xA9t\xE9</option>",
         "14:0:\xC3\xA9t\xE9:\xC3\xA9\xE9:: "},
        {"a tag name with an accent folds", "<t\x88" "ble>", "5:0:::: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parsed(c.html), c.items);
    }
}

TEST(HtmlPage, AttributesAreReadAsWritten) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> attributes;
    } cases[] = {
        {"name=q value=\"a b\" checked", {{"name", "q"}, {"value", "\"a b\""}, {"checked", ""}}},
        {"href = x.html", {{"href", "x.html"}}},
        {"value='x y'", {{"value", "'x"}, {"y'", ""}}},
        {"a=\"open quote b", {{"a", "\"open quote b"}}},
        {"a=x\"y z\"w b", {{"a", "x\"y z\""}, {"w", ""}, {"b", ""}}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CPHtmlItemOption> attributes;
        CPHtmlItemOptionsParser(0, c.text, attributes);
        ASSERT_EQ(attributes.size(), c.attributes.size());
        for (size_t i = 0; i < attributes.size(); ++i) {
            EXPECT_EQ(attributes[i].name, c.attributes[i].first);
            EXPECT_EQ(attributes[i].value, c.attributes[i].second);
        }
    }
    std::vector<CPHtmlItemOption> attributes;
    CPHtmlItemOptionsParser(0, "A='1' b=\"", attributes);
    std::string value = "untouched";
    EXPECT_FALSE(CPHtmlItemOptionFinder(attributes, "z", value, true));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(CPHtmlItemOptionFinder(attributes, "a", value, true));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(CPHtmlItemOptionFinder(attributes, "b", value, true));
    EXPECT_EQ(value, "") << "one quote alone";
}

// Every prefix of a page, each in a buffer of exactly its size: neither tokenizer
// reads past the bytes (the sanitizer would stop the test), whatever is cut.
TEST(HtmlPage, NoPrefixOfAPageIsReadPastItsEnd) {
    const std::string html =
        "<html><!-- c --><script>if(a<b)x='</td>'</script><table><tr><td><b>1,2</b><span>x</span></td>"
        "<td><font face=\"Arial\">3</font></td></tr></table><form action=\"a?b=c\"><select name=s>"
        "<option selected>z</option></select><input type=image></form></html>";
    for (size_t n = 0; n <= html.size(); ++n) {
        Handle h = PlatformNewHandle(n);
        if (n) std::memcpy(*h, html.data(), n);
        CPHtmlWebPage page(h);
        page.Parse();
        for (int32_t i = 1; i <= page.GetNbOfItems(); ++i) {
            CPHtmlWebData data(page, i);
            data.Parse();
            (void)data.GetData(0, false);
            for (int32_t d = 1; d <= data.GetNbOfItems(); ++d)
                (void)data.GetData(d, true);
        }
    }
}

const char* const kRates =
    "<html><table id=a>"
    "<tr><th>Devise</th><th>Cours</th></tr>"
    "<tr><td>USD</td><td><b>1,3456</b></td></tr>"
    "<tr><td>GBP</td><td>0,7<span>9</span>12</td></tr>"
    "</table>"
    "<table><tr><td>Total</td></tr></table>"
    "<form name=f action=go><input name=q value=x><input type=submit value=OK></form></html>";

TEST(HtmlPage, TheMarkerWalksByKindCountAndNesting) {
    Page p(kRates);
    CPHtmlWebPage& page = p.page;
    EXPECT_EQ(page.GetMarker(), 1);
    // Second row of the first table, then its cells only.
    ASSERT_TRUE(page.SetMarker(kCPHtmlRow, 2, kCPHtmlForward));
    const int32_t row = page.GetMarker();
    EXPECT_EQ(page.Item(row).level, 2);
    EXPECT_TRUE(page.SetMarker(kCPHtmlDataCell, 2, kCPHtmlChildren));
    page.SetMarker(row);
    EXPECT_FALSE(page.SetMarker(kCPHtmlDataCell, 3, kCPHtmlChildren)) << "the next row's cells are not its own";
    EXPECT_EQ(page.GetMarker(), row);
    // Same level: the next rows of the table, not those of the next table.
    EXPECT_TRUE(page.SetMarker(kCPHtmlRow, 1, kCPHtmlSameLevel));
    EXPECT_FALSE(page.SetMarker(kCPHtmlRow, 1, kCPHtmlSameLevel));
    // A 3rd table of two: false, the marker stays.
    page.ResetMarker();
    const int32_t before = page.GetMarker();
    EXPECT_FALSE(page.SetMarker(kCPHtmlTable, 3, kCPHtmlForward));
    EXPECT_EQ(page.GetMarker(), before);
    // Descendants of the first table: its cells, not the second table's.
    ASSERT_TRUE(page.SetMarker(kCPHtmlTable, 1, kCPHtmlForward));
    const int32_t table = page.GetMarker();
    EXPECT_TRUE(page.SetMarker(kCPHtmlDataCell, 4, kCPHtmlDescendants));
    page.SetMarker(table);
    EXPECT_FALSE(page.SetMarker(kCPHtmlDataCell, 5, kCPHtmlDescendants));
    // A marker set past the items finds nothing; an empty page neither.
    page.SetMarker(9999);
    EXPECT_FALSE(page.SetMarker(kCPHtmlTable, 1, kCPHtmlForward));
    CPHtmlWebPage empty;
    EXPECT_FALSE(empty.Parse());
    EXPECT_FALSE(empty.SetMarker(kCPHtmlTable, 1, kCPHtmlForward));
    EXPECT_EQ(ThrownCode([&] { page.Item(0); }), 7);
}

TEST(HtmlPage, TextTestsReadCellsValuesAndNames) {
    Page p(kRates);
    CPHtmlWebPage& page = p.page;
    struct Case {
        CPHtmlParserItemType kind;
        CPHtmlFindTest test;
        const char* text;
        bool byName;
        bool found;
        std::string foundText; // the next cell's text when found
    } cases[] = {
        {kCPHtmlDataCell, kCPHtmlEqual, "usd", false, true, "1,3456"},
        {kCPHtmlDataCell, kCPHtmlBeginsWith, "GB", false, true, "0,7912"},
        {kCPHtmlDataCell, kCPHtmlContains, "345", false, true, "GBP"},
        {kCPHtmlDataCell, kCPHtmlEqual, "EUR", false, false, ""},
        {kCPHtmlInput, kCPHtmlEqual, "Q", true, true, ""},
        {kCPHtmlInput, kCPHtmlEqual, "x", false, true, ""},
        {kCPHtmlForm, kCPHtmlNotEqual, "f", true, false, ""},
        {kCPHtmlDataCell, kCPHtmlEqual, "", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page.ResetMarker();
        EXPECT_EQ(page.SetMarker(c.kind, c.test, c.text, c.byName, kCPHtmlForward), c.found);
        if (c.found && !c.foundText.empty()) {
            ASSERT_TRUE(page.SetMarker(kCPHtmlDataCell, 1, kCPHtmlForward));
            CPHtmlWebData data(page, page.GetMarker());
            data.Parse();
            EXPECT_EQ(data.GetData(0, false), c.foundText);
        }
    }
}

TEST(HtmlPage, ItemValuesAndNames) {
    Page p("<a href=p.html target=_top onclick=\"go()\">x</a><img src=i.png alt=Logo>"
           "<option value=v>t</option><option>u</option><input name=n value=w><frame name=fr src=s>");
    const CPHtmlWebPage& page = p.page;
    const std::pair<const char*, const char*> expected[] = {
        {"p.html#_top", ""}, {"i.png", "Logo"}, {"v", "t"}, {"u", "u"}, {"w", "n"}, {"", "fr"}};
    ASSERT_EQ(page.GetNbOfItems(), 6);
    for (int32_t i = 1; i <= 6; ++i) {
        std::string value, name;
        page.Item(i).GetValue(value);
        page.Item(i).GetName(name);
        EXPECT_EQ(value, expected[i - 1].first) << i;
        EXPECT_EQ(name, expected[i - 1].second) << i;
    }
    std::string onclick = "kept";
    page.Item(1).GetValue(onclick, kCPHtmlItemOnClick);
    EXPECT_EQ(onclick, "go()");
    onclick = "kept";
    page.Item(2).GetValue(onclick, kCPHtmlItemOnClick);
    EXPECT_EQ(onclick, "kept");
}

TEST(HtmlData, TheRegionOfACellEndsAtItsClosingTag) {
    const std::string longCell(300, 'x');
    struct Case {
        const char* what;
        std::string html;
        int32_t index;
        bool keepTags;
        std::string text;
    } cases[] = {
        {"a plain cell", "<td>1,2345</td><td>2</td>", 0, false, "1,2345"},
        {"bold text", "<td><b>12</b>,5</td><td>", 0, false, "12,5"},
        {"bold text, tags kept", "<td><b>12</b>,5</td><td>", 0, true, "b12/b,5"},
        {"from the bold item on", "<td>a<b>12</b>,5</td><td>", 1, false, "12,5"},
        {"a closing tag below the region's level", "<td><span>a</span>b</td>c<td>", 0, false, "ab"},
        {"a comment left open swallows the region", "<td>a<!-- b</td><td>", 0, false, "a"},
        {"no closing tag: up to the next item", "<td>a<td>", 0, false, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p(c.html);
        CPHtmlWebData data(p.page, 1);
        ASSERT_TRUE(data.Parse());
        EXPECT_EQ(data.GetData(c.index, c.keepTags), c.text);
    }
    Page p("<td>" + longCell + "</td>");
    CPHtmlWebData data(p.page, 1);
    data.Parse();
    Str255 text;
    data.GetData(0, text, false);
    EXPECT_EQ(text[0], 255);
    EXPECT_EQ(data.GetData(0, false), longCell);
    EXPECT_EQ(ThrownCode([&] { CPHtmlWebData(p.page, 2); }), 7);
}

TEST(HtmlData, FormattingItemsAndTheirDump) {
    Page p("<td><font face=\"Arial\" color=red><b>1</b></font><i>2</i><li>3<frame name=n src=s></td>");
    CPHtmlWebData data(p.page, 1);
    ASSERT_TRUE(data.Parse());
    ASSERT_EQ(data.GetNbOfItems(), 5);
    CPHtmlDataItem item;
    data.GetItem(1, item);
    EXPECT_EQ(item.kind, kCPHtmlDataFont);
    EXPECT_EQ(item.texts[0], "\"Arial\"") << "values kept as written";
    data.ResetMarker();
    EXPECT_TRUE(data.SetMarker(kCPHtmlDataBold, 1, kCPHtmlChildren));
    EXPECT_EQ(data.GetMarker(), 2);
    CPHandleStream stream;
    data.SaveItems(stream);
    const std::string dump(*static_cast<Handle>(stream), size_t(stream.GetLength()));
    EXPECT_EQ(dump,
              "0\t33\tFont\t\"Arial\"\tred\r1\t36\tBold\r0\t51\tItalic\r0\t60\tList\r1\t81\tUndefined\r");
}

TEST(HtmlPage, DumpsForTheLog) {
    Page p("<html><table><tr><td>1,5</td></tr></table><form action=a method=post name=f>"
           "<input type=radio name=r value=1 checked><select name=s><option value=v selected>T</option>"
           "</select></form><a href=x target=t>l</a></html>");
    CPHandleStream items;
    p.page.SaveItems(items);
    EXPECT_EQ(std::string(*static_cast<Handle>(items), size_t(items.GetLength())),
              "1\t0\tPage\r"
              "2\t1\t\tTable\r"
              "3\t2\t\t\tRow\r"
              "4\t3\t\t\t\tData\t1,5\r"
              "5\t1\t\tForm\ta\tpost\t\tf\r"
              "6\t2\t\t\tInput\tr\tradio\t1\tChecked\r"
              "7\t2\t\t\tSelect\ts\r"
              "8\t3\t\t\t\tOption\tT\tv\tSelected\r"
              "9\t1\t\tLink\tt\tx\t\r");
    CPHandleStream content;
    p.page.SaveContent(content);
    ASSERT_EQ(size_t(content.GetLength()), 4 + p.page.Length());
    uint32_t length = 0;
    std::memcpy(&length, *static_cast<Handle>(content), 4);
    EXPECT_EQ(length, p.page.Length());
    std::string first;
    p.page.GetContent(first);
    EXPECT_EQ(first, std::string(p.page.Bytes(), p.page.Length()));

    // A page read from a file has the file's path for address; its dump goes to a file.
    TempFolder folder;
    folder.Write("page.html", "<html><td>x</td></html>");
    CPHtmlWebPage fromFile(folder.Spec("page.html"));
    ASSERT_TRUE(fromFile.Parse());
    EXPECT_EQ(fromFile.GetNbOfItems(), 2);
    std::string address, folderAddress;
    fromFile.GetUrl(address);
    fromFile.GetRefUrl(folderAddress);
    EXPECT_EQ(address, folder.path + "/page.html");
    EXPECT_EQ(folderAddress, folder.path + "/");
    fromFile.SaveItems(folder.Spec("items.txt"));
    EXPECT_EQ(folder.Read("items.txt"), "1\t0\tPage\r2\t1\t\tData\tx\r");
    EXPECT_NE(ThrownCode([&] { CPHtmlWebPage(folder.Spec("absent.html")); }), kNothingThrown);
}

} // namespace
