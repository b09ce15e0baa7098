// XML from outside (downloaded orders, web-service answers): both parsers and every
// reader operation on what comes out; and the writer's round trip of the same bytes
// taken as a Mac Roman text, a Base64 block and an element name.
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

int sVisited = 0;

void Walk(CPXMLTree& tree, int depth) {
    if (depth > 20) return;
    const int32_t count = tree.GetNbOfNodes();
    for (int32_t n = 1; n <= count && sVisited < 2000; ++n, ++sVisited) {
        CPXMLNode* raw = nullptr;
        if (!tree.GetNthNode(n, raw)) abort();
        std::unique_ptr<CPXMLNode> node(raw);
        Str255 name, value, text;
        node->GetName(name);
        node->GetValue(text);
        int32_t number;
        node->GetValue(number);
        Handle plain = node->GetValue(false);
        Handle bytes = node->GetValue(true);
        CPDisposeHandle(plain);
        CPDisposeHandle(bytes);
        for (int32_t a = 1; a <= node->GetNbOfAttributes(); ++a) {
            if (!node->GetNthAttribute(a, name, value)) abort();
            // An attribute whose name has a Mac Roman form is found by it.
            if (name[0] > 0 && name[0] < 254 && !node->GetAttribute(name, value)) abort();
        }
        if (node->GetType() == kCPXMLElementKind) {
            node->GetName(name);
            // A name with a Mac Roman form finds at least this element.
            if (name[0] > 0 && name[0] < 254 && tree.CountNodes(kCPXMLElementKind, name) < 1) abort();
            if (n <= 4 && name[0] > 0 && name[0] < 254) {
                // The lookups by name, and a walk among the children of that name.
                uint32_t type = 0;
                if (!tree.GetNodeType(name, type) || type != kCPXMLElementKind) abort();
                tree.GetNodeValue(name, text);
                tree.GetNodeValue(name, number);
                Handle decoded = tree.GetNodeValue(name, true);
                CPDisposeHandle(decoded);
                const int32_t named = tree.CountNodes(name);
                for (int32_t k = 1; k <= named + 1; ++k) {
                    CPXMLNode* same = nullptr;
                    if (tree.GetNthNode(name, k, same) != (k <= named)) abort();
                    delete same;
                }
            }
            CPXMLDocument* copy = nullptr;
            if (depth < 2 && node->GetNodeDocument(copy)) {
                std::unique_ptr<CPXMLDocument> holder(copy);
                if (copy->CountNodes(kCPXMLElementKind) != 1) abort();
            }
        }
        Walk(*node, depth + 1);
    }
}

std::string HandleText(Handle h) {
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sVisited = 0;
    Handle h = CPNewHandle(data, size);
    {
        CPXMLDocument strict(h);
        Walk(strict, 0);
        CPXMLDocument repaired(CocoaData(data, data + size));
        Walk(repaired, 0);
    }
    CPDisposeHandle(h);

    // The bytes as a text (less what XML cannot carry), as Base64 and as a name.
    std::string expected;
    for (size_t i = 0; i < size; ++i)
        if (data[i] >= 0x20 || data[i] == '\t' || data[i] == '\n' || data[i] == '\r')
            expected += char(data[i]);
    Str255 name;
    name[0] = static_cast<unsigned char>(std::min<size_t>(size, 40));
    std::memcpy(name + 1, data, name[0]);
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, name);
        Handle text = CPNewHandle(data, size);
        new CPXMLWriterValue(&doc, name, text, false, true, true);
        new CPXMLWriterValue(&doc, name, text, true, true, true);
        new CPXMLWriterAttribute(&doc, name, name, true, true);
        CPDisposeHandle(text);
        doc.WriteXML();
    }
    CPXMLDocument back(static_cast<Handle>(stream));
    if (!back.IsValid()) abort();
    CPXMLNode* root = nullptr;
    if (!back.GetNthNode(kCPXMLElementKind, 1, root)) abort();
    std::unique_ptr<CPXMLNode> holder(root);
    CPXMLNode* first = nullptr;
    CPXMLNode* second = nullptr;
    if (!root->GetNthNode(kCPXMLElementKind, 1, first) || !root->GetNthNode(kCPXMLElementKind, 2, second))
        abort();
    std::unique_ptr<CPXMLNode> a(first), b(second);
    Handle plain = first->GetValue(false);
    Handle bytes = second->GetValue(true);
    if (HandleText(plain) != expected) abort();
    if (HandleText(bytes) != std::string(reinterpret_cast<const char*>(data), size)) abort();
    CPDisposeHandle(plain);
    CPDisposeHandle(bytes);
    Str255 readName;
    first->GetName(readName);
    if (name[0] && std::memcmp(readName, name, size_t(name[0]) + 1) != 0) abort(); // "" is written "_"
    return 0;
}
