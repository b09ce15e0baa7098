#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "tests/support/XMLDocuments.h"
#include "core/CPXMLNames.h"
#include "core/CPXMLWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"

namespace {

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string HandleText(Handle h) {
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
}

// Every document the tests write is also left for xmllint when the checking
// script asks for it (tests/core/xml_wellformed_check.py).
void Keep(const std::string& name, const std::string& bytes) {
    const char* folder = std::getenv("KAMBRIO_XML_OUTPUT_DIR");
    if (!folder) return;
    std::ofstream(std::string(folder) + "/" + name + ".xml", std::ios::binary) << bytes;
}

// Runs WriteXML on a document built by fill and gives back the bytes.
template <class Fill> std::string Write(const char* root, Fill fill, const std::string& keepAs) {
    CPHandleStream stream;
    CPXMLWriterDocument doc(stream, CPString(root));
    fill(doc);
    doc.WriteXML();
    std::string bytes(*static_cast<Handle>(stream), size_t(stream.GetLength()));
    Keep(keepAs, bytes);
    return bytes;
}

std::unique_ptr<CPXMLNode> Root(CPXMLTree& doc) {
    CPXMLNode* root = nullptr;
    EXPECT_TRUE(doc.GetNthNode(kCPXMLElementKind, 1, root));
    return std::unique_ptr<CPXMLNode>(root);
}

std::unique_ptr<CPXMLNode> Child(CPXMLTree& tree, const char* name) {
    CPXMLNode* node = nullptr;
    tree.GetNode(CPString(name), node);
    return std::unique_ptr<CPXMLNode>(node);
}

std::vector<uint8_t> SampleBytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    return bytes;
}

// An export with every kind of content: attributes, nested nodes, texts with markup
// characters, a Mac Roman accent and a CR, numbers, a Base64 block of several lines,
// a raw text handle, and names that are no XML names as they stand.
std::string WriteSampleExport() {
    return Write(
        "vuv",
        [](CPXMLWriterDocument& doc) {
            new CPXMLWriterAttribute(&doc, CPString("version"), CPString("1.0"), true, true);
            auto* compte = new CPXMLWriterNode(&doc, CPString("COMPTE"), true, true);
            new CPXMLWriterAttribute(compte, CPString("devise"), CPString("EUR \"<&>\""), true, true);
            new CPXMLWriterValue(compte, CPString("NAME"),
                                 CPString("Soci\x8Et\x8E <G\x8En\x8Erale> & Cie\rNord"), true, true);
            new CPXMLWriterValue(compte, CPString("ID"), int32_t(-42), true, true);
            new CPXMLWriterValue(compte, CPString("solde"), 1234.5, short(2), true, true);
            const std::vector<uint8_t> bytes = SampleBytes(100);
            HandleHolder blob(CPNewHandle(bytes.data(), bytes.size()));
            new CPXMLWriterValue(compte, CPString("logo"), blob.h, true, true, true);
            HandleHolder note(CPNewHandle("Ligne 1\rLigne 2", 15));
            new CPXMLWriterValue(compte, CPString("note"), note.h, false, true, true);
            auto* set = new CPXMLWriterNode(&doc, CPString("SEL "), true, true);
            new CPXMLWriterValue(set, CPString("rap?"), CPString("1"), true, true);
            new CPXMLWriterValue(set, CPString("mon<"), CPString(""), true, true);
            new CPXMLWriterValue(set, CPString("Date de valeur"), CPString("01/02/2024"), true, true);
        },
        "sample_export");
}

} // namespace

TEST(CPXMLWriter, ExportMatchesGoldenFileByteForByte) {
    const std::string written = WriteSampleExport();
    std::ifstream golden(std::string(KAMBRIO_FIXTURES_DIR) + "/xml_export.xml", std::ios::binary);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(written, expected.str());
}

TEST(CPXMLWriter, WrittenValuesReadBackUnchanged) {
    auto doc = ReadXML(WriteSampleExport());
    ASSERT_TRUE(doc->IsValid());
    EXPECT_EQ(doc->GetNbOfNodes(), 1);
    auto root = Root(*doc);
    Str255 text;
    root->GetName(text);
    EXPECT_EQ(Text(text), "vuv");
    ASSERT_TRUE(root->GetAttribute(CPString("VERSION"), text));
    EXPECT_EQ(Text(text), "1.0");

    auto compte = Child(*root, "compte");
    ASSERT_TRUE(compte);
    ASSERT_TRUE(compte->GetAttribute(CPString("devise"), text));
    EXPECT_EQ(Text(text), "EUR \"<&>\"");
    ASSERT_TRUE(compte->GetNodeValue(CPString("name"), text));
    EXPECT_EQ(Text(text), "Soci\x8Et\x8E <G\x8En\x8Erale> & Cie\rNord");
    int32_t number = 0;
    ASSERT_TRUE(compte->GetNodeValue(CPString("ID"), number));
    EXPECT_EQ(number, -42);
    ASSERT_TRUE(compte->GetNodeValue(CPString("solde"), text));
    EXPECT_EQ(Text(text), "1234,50");

    HandleHolder logo(compte->GetNodeValue(CPString("logo"), true));
    const std::vector<uint8_t> bytes = SampleBytes(100);
    EXPECT_EQ(HandleText(logo.h), std::string(bytes.begin(), bytes.end()));
    HandleHolder logoText(compte->GetNodeValue(CPString("logo"), false));
    EXPECT_NE(HandleText(logoText.h).find('\n'), std::string::npos); // the Base64 text in lines
    HandleHolder note(compte->GetNodeValue(CPString("note"), false));
    EXPECT_EQ(HandleText(note.h), "Ligne 1\rLigne 2");

    // Names that had to be escaped are found by the names the program gave.
    auto set = Child(*root, "SEL ");
    ASSERT_TRUE(set);
    set->GetName(text);
    EXPECT_EQ(Text(text), "SEL ");
    ASSERT_TRUE(set->GetNodeValue(CPString("rap?"), text));
    EXPECT_EQ(Text(text), "1");
    ASSERT_TRUE(set->GetNodeValue(CPString("mon<"), text));
    EXPECT_EQ(Text(text), "");
    ASSERT_TRUE(set->GetNodeValue(CPString("date de valeur"), text));
    EXPECT_EQ(Text(text), "01/02/2024");
}

TEST(CPXMLWriter, NameEscapesAreReversible) {
    const char* names[] = {"SEL ", "rap?",    "mon<",        "mon>", "1abc",
                           "a:b",  "_x0041_", "caf\xC3\xA9", "-x",   "ok.name"};
    for (const char* name : names) {
        const std::string encoded = CPXMLEncodeName(name);
        EXPECT_EQ(CPXMLDecodeName(encoded), name) << encoded;
        EXPECT_EQ(encoded.find_first_of(" ?<>:"), std::string::npos) << encoded;
    }
    EXPECT_EQ(CPXMLEncodeName("mont"), "mont");
    EXPECT_EQ(CPXMLEncodeName(""), "_");
}

TEST(CPXMLWriter, ControlCharactersAreLeftOutSoTheOutputStaysWellFormed) {
    const std::string bytes = Write(
        "r",
        [](CPXMLWriterDocument& doc) {
            new CPXMLWriterValue(&doc, CPString("v"),
                                 CPString("a\x01"
                                          "b\x1F"
                                          "c\td"),
                                 true, true);
        },
        "control_characters");
    auto doc = ReadXML(bytes);
    ASSERT_TRUE(doc->IsValid());
    auto root = Root(*doc);
    Str255 text;
    ASSERT_TRUE(root->GetNodeValue(CPString("v"), text));
    EXPECT_EQ(Text(text), "abc\td");
}

TEST(CPXMLWriter, HeaderIsVersion1Utf8AndSecondFooterWritesNothing) {
    CPHandleStream stream;
    CPXMLWriterDocument doc(stream, CPString("racine"));
    doc.WriteXML();
    const int32_t length = stream.GetLength();
    EXPECT_EQ(std::string(*static_cast<Handle>(stream), size_t(length)),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<racine/>\n");
    doc.WriteFooter();
    EXPECT_EQ(stream.GetLength(), length);
}

TEST(CPXMLWriter, StepByStepWritingBuildsTheSameTree) {
    CPHandleStream stream;
    CPXMLWriterDocument doc(stream, CPString("r"));
    doc.WriteHeader();
    {
        CPXMLWriterNode node(&doc, CPString("n"), true, false);
        node.WriteHeader();
        CPXMLWriterValue value(&node, CPString("v"), CPString("x"), false, false);
        value.WriteXML();
        EXPECT_EQ(node.GetNbOfElements(), 0u);
    }
    // The temporary writers are gone; their elements stay in the tree.
    EXPECT_EQ(doc.GetNbOfElements(), 0u);
    doc.WriteFooter();
    const std::string bytes(*static_cast<Handle>(stream), size_t(stream.GetLength()));
    Keep("step_by_step", bytes);
    EXPECT_NE(bytes.find("<n>\n    <v>x</v>\n  </n>"), std::string::npos) << bytes;
}

TEST(CPXMLWriter, DestroyingANodeDeletesOnlyWhatItOwns) {
    auto* parent = new CPXMLWriterNode(CPString("p"));
    auto* owned = new CPXMLWriterNode(parent, CPString("owned"), true, true);
    new CPXMLWriterValue(owned, CPString("deep"), CPString("x"), true, true); // freed with owned
    CPXMLWriterValue kept(parent, CPString("kept"), CPString("y"), true, false);
    CPXMLWriterAttribute keptAttribute(parent, CPString("a"), CPString("b"), true, false);
    new CPXMLWriterAttribute(parent, CPString("c"), CPString("d"), true, true);
    EXPECT_EQ(parent->GetNbOfElements(), 2u);
    EXPECT_EQ(parent->GetNbOfAttributes(), 2u);
    EXPECT_EQ(parent->GetNthElement(2), &kept);
    EXPECT_EQ(parent->GetNthAttribute(1), &keptAttribute);
    EXPECT_EQ(parent->GetNthElement(3), nullptr);

    // A child that goes first takes itself out of its parent's list.
    auto* early = new CPXMLWriterNode(parent, CPString("early"), true, false);
    EXPECT_EQ(parent->GetNbOfElements(), 3u);
    delete early;
    EXPECT_EQ(parent->GetNbOfElements(), 2u);

    delete parent; // ASan reports any owned child left behind or freed twice
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_EQ(keptAttribute.GetParent(), nullptr);
}

TEST(CPXMLWriter, ParentlessNodeBuildsAnElementAReaderCanTakeAsDocument) {
    CPXMLWriterNode node(CPString("seul"));
    new CPXMLWriterValue(&node, CPString("v"), int32_t(7), true, true);
    node.WriteXML();
    CPXMLDocument doc(node.GetCocoaElement());
    ASSERT_TRUE(doc.IsValid());
    auto root = Root(doc);
    int32_t n = 0;
    ASSERT_TRUE(root->GetNodeValue(CPString("v"), n));
    EXPECT_EQ(n, 7);
}

// ---------------------------------------------------------------------------------
// Reading

namespace {
const char* kOrders = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- commandes -->
<Commandes pays="France">
  <Commande numero="1" Etat="ok">
    <Article>Stylo</Article>
    <Quantite>  -12 pi&#232;ces</Quantite>
    <Détail><Article>imbriqué</Article></Détail>
    <Article>Gomme</Article>
  </Commande>
  <?traitement x?>
  <Commande numero="2"/>
  <Note>Texte <b>gras</b> et <![CDATA[<brut>]]></Note>
  <Grand>99999999999</Grand>
  <Chinois>漢字</Chinois>
</Commandes>
)";
}

TEST(CPXMLReader, FindsChildrenByNamePositionAndKind) {
    auto doc = ReadXML(kOrders);
    ASSERT_TRUE(doc->IsValid());
    EXPECT_EQ(doc->GetNbOfNodes(), 2); // the comment and the root
    EXPECT_EQ(doc->CountNodes(kCPXMLElementKind), 1);
    auto root = Root(*doc);
    EXPECT_EQ(root->GetType(), kCPXMLElementKind);

    uint32_t type = 1;
    ASSERT_TRUE(root->GetNodeType(CPString("commande"), type));
    EXPECT_EQ(type, kCPXMLElementKind);
    EXPECT_EQ(root->CountNodes(CPString("COMMANDE")), 2);
    EXPECT_EQ(root->CountNodes(kCPXMLElementKind), 5);
    EXPECT_EQ(root->CountNodes(kCPXMLElementKind, CPString("Commande")), 2);
    EXPECT_EQ(root->CountNodes(uint32_t(0)), 1); // the processing instruction

    CPXMLNode* node = nullptr;
    EXPECT_FALSE(root->GetNthNode(kCPXMLElementKind, 6, node));
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(root->GetNthNode(0, node));
    EXPECT_FALSE(root->GetNthNode(root->GetNbOfNodes() + 1, node));
    ASSERT_TRUE(root->GetNthNode(kCPXMLElementKind, CPString("commande"), 2, node));
    std::unique_ptr<CPXMLNode> second(node);
    Str255 text;
    ASSERT_TRUE(second->GetAttribute(CPString("NUMERO"), text));
    EXPECT_EQ(Text(text), "2");
    EXPECT_FALSE(second->GetAttribute(CPString("etat"), text));

    auto first = Child(*root, "Commande");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetNbOfAttributes(), 2);
    Str255 name;
    ASSERT_TRUE(first->GetNthAttribute(2, name, text));
    EXPECT_EQ(Text(name), "Etat");
    EXPECT_EQ(Text(text), "ok");
    EXPECT_FALSE(first->GetNthAttribute(3, name, text));
    // Case and accents do not matter; a grandchild is not a child.
    EXPECT_TRUE(Child(*first, "DETAIL"));
    EXPECT_FALSE(Child(*root, "Article"));
    EXPECT_EQ(first->CountNodes(CPString("article")), 2);
    ASSERT_TRUE(first->GetNthNode(CPString("article"), 2, node));
    std::unique_ptr<CPXMLNode> gomme(node);
    gomme->GetValue(text);
    EXPECT_EQ(Text(text), "Gomme");
    EXPECT_FALSE(first->GetNthNode(CPString("article"), 3, node));
}

TEST(CPXMLReader, ValuesAsTextNumberAndHandle) {
    auto doc = ReadXML(kOrders);
    auto root = Root(*doc);
    Str255 text;
    ASSERT_TRUE(root->GetNodeValue(CPString("note"), text));
    EXPECT_EQ(Text(text), "Texte gras et <brut>");
    auto first = Child(*root, "commande");
    int32_t n = 0;
    ASSERT_TRUE(first->GetNodeValue(CPString("quantite"), n));
    EXPECT_EQ(n, -12);
    ASSERT_TRUE(first->GetNodeValue(CPString("quantite"), text));
    EXPECT_EQ(Text(text), "  -12 pi\x8F"
                          "ces");
    ASSERT_TRUE(root->GetNodeValue(CPString("grand"), n));
    EXPECT_EQ(n, INT32_MAX);
    // No Mac Roman form: empty as a string, '?' in a handle.
    ASSERT_TRUE(root->GetNodeValue(CPString("chinois"), text));
    EXPECT_EQ(Text(text), "");
    HandleHolder h(root->GetNodeValue(CPString("chinois"), false));
    EXPECT_EQ(HandleText(h.h), "??");
    EXPECT_FALSE(root->GetNodeValue(CPString("absent"), text));
    EXPECT_FALSE(root->GetNodeValue(CPString("absent"), n));
    EXPECT_EQ(root->GetNodeValue(CPString("absent"), true), nullptr);
}

TEST(CPXMLReader, LongTextIsCutTo254Characters) {
    const std::string body(300, 'x');
    auto doc = ReadXML("<r><v>" + body + "</v></r>");
    auto root = Root(*doc);
    Str255 text;
    ASSERT_TRUE(root->GetNodeValue(CPString("v"), text));
    EXPECT_EQ(Text(text), std::string(254, 'x'));
    HandleHolder h(root->GetNodeValue(CPString("v"), false));
    EXPECT_EQ(HandleText(h.h), body);
}

TEST(CPXMLReader, NodeDocumentIsAnIndependentCopy) {
    CPXMLDocument* copy = nullptr;
    {
        auto doc = ReadXML(kOrders);
        auto root = Root(*doc);
        EXPECT_FALSE(doc->GetNodeDocument(copy)); // a document is no element
        auto first = Child(*root, "commande");
        ASSERT_TRUE(first->GetNodeDocument(copy));
    }
    std::unique_ptr<CPXMLDocument> holder(copy);
    ASSERT_TRUE(copy->IsValid());
    EXPECT_EQ(copy->GetNbOfNodes(), 1);
    auto root = Root(*copy);
    Str255 text;
    ASSERT_TRUE(root->GetAttribute(CPString("numero"), text));
    EXPECT_EQ(Text(text), "1");
    EXPECT_EQ(root->CountNodes(CPString("article")), 2);
    // It is a document in its turn: no element itself, its root gives one again.
    CPXMLDocument* again = nullptr;
    EXPECT_FALSE(copy->GetNodeDocument(again));
    auto article = Child(*root, "article");
    ASSERT_TRUE(article->GetNodeDocument(again));
    std::unique_ptr<CPXMLDocument> inner(again);
    EXPECT_EQ(inner->GetNbOfNodes(), 1);
    EXPECT_EQ(Root(*inner)->GetNbOfNodes(), article->GetNbOfNodes());
}

TEST(CPXMLReader, NodesKeepTheirDocumentAlive) {
    std::unique_ptr<CPXMLNode> root;
    {
        auto doc = ReadXML(kOrders);
        root = Root(*doc);
    }
    Str255 text;
    ASSERT_TRUE(root->GetAttribute(CPString("pays"), text));
    EXPECT_EQ(Text(text), "France");
}

TEST(CPXMLReader, StrictParsingRefusesWhatRepairingAccepts) {
    const std::string broken = "<r><a>un<b>deux</a></r>";
    EXPECT_FALSE(ReadXML(broken)->IsValid());
    CPXMLDocument repaired(CocoaData(broken.begin(), broken.end()));
    ASSERT_TRUE(repaired.IsValid());
    auto root = Root(repaired);
    Str255 text;
    ASSERT_TRUE(root->GetNodeValue(CPString("a"), text));
    EXPECT_EQ(Text(text), "undeux");

    const char* invalid[] = {"", "pas du XML", "<a>", "<a></b>", "\xFF\xFE<"};
    for (const char* bytes : invalid)
        EXPECT_FALSE(ReadXML(bytes)->IsValid()) << bytes;
    EXPECT_FALSE(CPXMLDocument(static_cast<Handle>(nullptr)).IsValid());
    CPXMLDocument none(static_cast<Handle>(nullptr));
    EXPECT_EQ(none.GetNbOfNodes(), 0);
    CPXMLNode* node = nullptr;
    EXPECT_FALSE(none.GetNode(CPString("a"), node));
    EXPECT_FALSE(CPXMLDocument(CPXMLPlatformNode{}).IsValid());
}

TEST(CPXMLReader, ExternalEntitiesAndDtdsAreNeverLoaded) {
    TempFolder folder;
    folder.Write("secret.txt", "SECRET");
    folder.Write("outside.dtd", "<!ENTITY dtdent \"SECRET\">");
    const std::string url = "file://" + folder.Path("");
    const std::string docs[] = {
        "<!DOCTYPE r [<!ENTITY ext SYSTEM \"" + url + "secret.txt\">]><r><v>a&ext;b</v><w x=\"&ext;\"/></r>",
        "<!DOCTYPE r SYSTEM \"" + url + "outside.dtd\"><r><v>a&dtdent;b</v></r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "outside.dtd\"> %p;]><r><v>a&dtdent;b</v></r>",
    };
    int read = 0;
    for (const std::string& xml : docs) {
        for (bool repair : {false, true}) {
            std::unique_ptr<CPXMLDocument> doc =
                repair ? std::make_unique<CPXMLDocument>(CocoaData(xml.begin(), xml.end())) : ReadXML(xml);
            if (!doc->IsValid()) continue; // refusing the document is fine too
            auto root = Root(*doc);
            Str255 text;
            if (root->GetNodeValue(CPString("v"), text)) {
                EXPECT_EQ(Text(text), "ab") << xml;
            }
            auto w = Child(*root, "w");
            if (w && w->GetAttribute(CPString("x"), text)) {
                EXPECT_EQ(Text(text).find("SECRET"), std::string::npos);
            }
            HandleHolder all(root->GetValue(false));
            EXPECT_EQ(HandleText(all.h).find("SECRET"), std::string::npos) << xml;
            ++read;
        }
    }
    EXPECT_GT(read, 3);
}


TEST(CPXMLReader, InternalEntitiesExpandWithinBounds) {
    auto doc = ReadXML("<!DOCTYPE r [<!ENTITY i \"int\xC3\xA9rieur\">]><r a=\"&i;\"><v>a&i;b</v></r>");
    ASSERT_TRUE(doc->IsValid());
    auto root = Root(*doc);
    Str255 text;
    ASSERT_TRUE(root->GetNodeValue(CPString("v"), text));
    EXPECT_EQ(Text(text), "aint\x8Erieurb");
    ASSERT_TRUE(root->GetAttribute(CPString("a"), text));
    EXPECT_EQ(Text(text), "int\x8Erieur");

    // The billion laughs (10^9 times "lol"), and a wide entity that the parser lets
    // through: either the document is refused or its values stay within 64 KiB.
    const std::string wide = "<!DOCTYPE r [<!ENTITY big \"" + std::string(6600, 'x') +
                             "\"><!ENTITY ten \"&big;&big;&big;&big;&big;&big;&big;&big;&big;&big;\">]>" +
                             "<r a=\"&ten;\"><v>&ten;</v></r>";
    const std::string bombs[] = {EntityBomb(9, "<lolz a=\"&lol9;\"><v>&lol9;</v></lolz>"), wide};
    int read = 0;
    for (const std::string& xml : bombs) {
        for (bool repair : {false, true}) {
            std::unique_ptr<CPXMLDocument> doc =
                repair ? std::make_unique<CPXMLDocument>(CocoaData(xml.begin(), xml.end())) : ReadXML(xml);
            if (!doc->IsValid()) continue;
            ++read;
            auto root = Root(*doc);
            HandleHolder all(root->GetValue(false));
            EXPECT_LE(CPGetHandleSize(all.h), 64u * 1024);
            if (xml == wide) {
                EXPECT_EQ(HandleText(all.h), std::string(64 * 1024, 'x'));
            }
            root->GetAttribute(CPString("a"), text);
            CPXMLDocument* copy = nullptr;
            auto v = Child(*root, "v");
            if (v && v->GetNodeDocument(copy)) delete copy;
        }
    }
    EXPECT_GE(read, 2); // the wide one, both ways
}
