// Names written by the writer read back the same through the reader.
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLNames.h"
#include "core/CPXMLWriter.h"

#include <gtest/gtest.h>

#include <string>

TEST(CPXMLNames, TextThatLooksLikeAnEscapeBeforeAnEscapedCharacterReadsBack) {
    // "_x0020" followed by a character that is itself escaped.
    const std::string names[] = {"de_x0020 a", "_x0041<", "a_x00e9:b", "_x0020_x0020 ", "_x12",
                                 "<!ENTIT_x0020_de_x0020 a=\x02&j;\"><v>a"};
    for (const std::string& name : names) {
        const std::string encoded = CPXMLEncodeName(name);
        EXPECT_EQ(CPXMLDecodeName(encoded), name) << encoded;
    }

    // And through a written document.
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, CPString("r"));
        new CPXMLWriterValue(&doc, CPString("de_x0020 a"), CPString("v"), true, true);
        doc.WriteXML();
    }
    CPXMLDocument back(static_cast<Handle>(stream));
    ASSERT_TRUE(back.IsValid());
    CPXMLNode* root = nullptr;
    ASSERT_TRUE(back.GetNthNode(kCPXMLElementKind, 1, root));
    std::unique_ptr<CPXMLNode> holder(root);
    CPXMLNode* value = nullptr;
    ASSERT_TRUE(root->GetNthNode(1, value));
    std::unique_ptr<CPXMLNode> valueHolder(value);
    Str255 name;
    value->GetName(name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "de_x0020 a");
}
