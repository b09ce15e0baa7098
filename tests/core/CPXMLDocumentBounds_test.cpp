// Reading stays proportional to the document: entities add a bounded amount of text
// to the whole document, and walks by position find the right child wherever they
// start. How long they take is measured in bench/bench_xml_reading.cpp.
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "tests/support/XMLDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CPXMLNode> Root(CPXMLTree& doc) {
    CPXMLNode* root = nullptr;
    EXPECT_TRUE(doc.GetNthNode(kCPXMLElementKind, 1, root));
    return std::unique_ptr<CPXMLNode>(root);
}

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

} // namespace

TEST(CPXMLReaderBounds, EntityTextIsBoundedForTheWholeDocument) {
    // 4-byte references to a 66,000-character entity, one per value: a 14 KB file.
    const int kValues = 1000;
    std::string xml = EntityValuesDocument(kValues);
    auto doc = ReadXML(xml);
    ASSERT_TRUE(doc->IsValid());
    auto root = Root(*doc);
    ASSERT_EQ(root->GetNbOfNodes(), kValues);
    size_t total = 0;
    for (int32_t n = 1; n <= kValues; ++n) {
        CPXMLNode* raw = nullptr;
        ASSERT_TRUE(root->GetNthNode(n, raw));
        std::unique_ptr<CPXMLNode> v(raw);
        HandleHolder all(v->GetValue(false));
        const size_t size = CPGetHandleSize(all.h);
        EXPECT_LE(size, 64u * 1024);
        total += size;
        Str255 text;
        ASSERT_TRUE(v->GetValue(text));
        EXPECT_EQ(Text(text), std::string(std::min<size_t>(size, 254), 'x'));
    }
    // The first values get their text, the document as a whole no more than 256 KiB.
    EXPECT_EQ(total, 256u * 1024);
    // Reading the same value again gives the same text.
    HandleHolder first(root->GetNodeValue(CPString("v"), false));
    EXPECT_EQ(CPGetHandleSize(first.h), 64u * 1024);
    HandleHolder whole(root->GetValue(false));
    EXPECT_EQ(CPGetHandleSize(whole.h), 256u * 1024);
}

TEST(CPXMLReader, EntityTextStaysInACopyOfTheElement) {
    auto doc = ReadXML("<!DOCTYPE r [<!ENTITY i \"int\xC3\xA9rieur\">]><r><v a=\"&i;\">a&i;b</v></r>");
    auto root = Root(*doc);
    CPXMLNode* raw = nullptr;
    ASSERT_TRUE(root->GetNode(CPString("v"), raw));
    std::unique_ptr<CPXMLNode> v(raw);
    CPXMLDocument* copy = nullptr;
    ASSERT_TRUE(v->GetNodeDocument(copy));
    std::unique_ptr<CPXMLDocument> holder(copy);
    auto copied = Root(*copy);
    Str255 text;
    ASSERT_TRUE(copied->GetValue(text));
    EXPECT_EQ(Text(text), "aint\x8Erieurb");
    ASSERT_TRUE(copied->GetAttribute(CPString("a"), text));
    EXPECT_EQ(Text(text), "int\x8Erieur");
}

TEST(CPXMLReaderBounds, WalksByPositionFindEachChildWhereverTheyStart) {
    const int kChildren = 20000, kAttributes = 6000;
    const std::string xml = WideDocument(kChildren, kAttributes);
    auto doc = ReadXML(xml);
    ASSERT_TRUE(doc->IsValid());
    auto root = Root(*doc);

    ASSERT_EQ(root->GetNbOfAttributes(), kAttributes);
    Str255 name, value;
    for (int32_t n = 1; n <= root->GetNbOfAttributes(); ++n) {
        ASSERT_TRUE(root->GetNthAttribute(n, name, value));
        ASSERT_EQ(Text(value), std::to_string(n - 1));
    }
    for (int32_t n = 1; n <= root->GetNbOfNodes(); ++n) {
        CPXMLNode* raw = nullptr;
        ASSERT_TRUE(root->GetNthNode(n, raw));
        delete raw;
    }
    // Walks among the children that match: by name, by kind, by both.
    const int32_t named = root->CountNodes(CPString("C"));
    ASSERT_EQ(named, kChildren / 2);
    for (int32_t n = 1; n <= root->CountNodes(CPString("C")); ++n) {
        CPXMLNode* raw = nullptr;
        ASSERT_TRUE(root->GetNthNode(CPString("c"), n, raw));
        std::unique_ptr<CPXMLNode> c(raw);
        int32_t number = 0;
        ASSERT_TRUE(c->GetValue(number));
        ASSERT_EQ(number, 2 * n - 1);
    }
    for (int32_t n = 1; n <= root->CountNodes(kCPXMLElementKind); ++n) {
        CPXMLNode* raw = nullptr;
        ASSERT_TRUE(root->GetNthNode(kCPXMLElementKind, n, raw));
        delete raw;
    }
    for (int32_t n = 1; n <= root->CountNodes(kCPXMLElementKind, CPString("d")); ++n) {
        CPXMLNode* raw = nullptr;
        ASSERT_TRUE(root->GetNthNode(kCPXMLElementKind, CPString("d"), n, raw));
        delete raw;
    }

    // Going back, or asking for another name in between, still finds the right child.
    CPXMLNode* raw = nullptr;
    ASSERT_TRUE(root->GetNthNode(CPString("c"), 3, raw));
    delete raw;
    ASSERT_TRUE(root->GetNthNode(CPString("d"), 2, raw));
    delete raw;
    ASSERT_TRUE(root->GetNthNode(CPString("c"), 2, raw));
    std::unique_ptr<CPXMLNode> second(raw);
    int32_t number = 0;
    ASSERT_TRUE(second->GetValue(number));
    EXPECT_EQ(number, 3);
    EXPECT_FALSE(root->GetNthNode(CPString("c"), named + 1, raw));
    EXPECT_FALSE(root->GetNthNode(CPString("c"), 0, raw));
}

TEST(CPXMLReader, TextIsCutBeforeItIsConverted) {
    // A character Mac Roman lacks past the 254 kept leaves the kept ones alone; within
    // them, the text has no Mac Roman form and reads as empty.
    const std::string han = "\xE6\xBC\xA2";
    auto doc = ReadXML("<r><a>" + std::string(254, 'x') + han + "</a><b>" + std::string(253, 'x') + han + "</b></r>");
    auto root = Root(*doc);
    Str255 text;
    ASSERT_TRUE(root->GetNodeValue(CPString("a"), text));
    EXPECT_EQ(Text(text), std::string(254, 'x'));
    ASSERT_TRUE(root->GetNodeValue(CPString("b"), text));
    EXPECT_EQ(Text(text), "");
}

TEST(CPXMLReaderBounds, AttributeLookUpsConvertEachNameOnce) {
    // Every attribute read by name: the names are converted once per element, so the
    // work grows with the attributes, not with their square.
    for (int count : {10, 1000}) {
        SCOPED_TRACE(count);
        std::string xml = "<r";
        for (int i = 0; i < count; ++i)
            xml += " a" + std::to_string(i) + "=\"" + std::to_string(i * 3) + "\"";
        xml += " \xC3\xA9t\xC3\xA9=\"summer\"/>";
        auto doc = ReadXML(xml);
        auto root = Root(*doc);
        for (int i = 0; i < count; ++i) {
            Str255 value;
            ASSERT_TRUE(root->GetAttribute(CPString(("A" + std::to_string(i)).c_str()), value));
            ASSERT_EQ(Text(value), std::to_string(i * 3));
        }
        // Case and diacritics are still insignificant; a missing name is not found.
        Str255 value;
        EXPECT_TRUE(root->GetAttribute(CPString("ETE"), value));
        EXPECT_EQ(Text(value), "summer");
        EXPECT_FALSE(root->GetAttribute(CPString("b0"), value));
        EXPECT_EQ(root->GetAttributeNamesRead(), count + 1);
    }
}
