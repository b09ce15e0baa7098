// XML documents read from bytes, for the XML tests and benches.
#pragma once

#include "core/CPHandle.h"
#include "core/CPXMLDocument.h"

#include <memory>
#include <string>

struct HandleHolder {
    Handle h;
    explicit HandleHolder(Handle handle) : h(handle) {}
    ~HandleHolder() { CPDisposeHandle(h); }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;
};

inline std::unique_ptr<CPXMLDocument> ReadXML(const std::string& bytes) {
    HandleHolder h(CPNewHandle(bytes.data(), bytes.size()));
    return std::make_unique<CPXMLDocument>(h.h);
}

// The billion laughs: entities of `levels` levels, each ten of the one below, then
// the body that uses them.
inline std::string EntityBomb(int levels, const std::string& body) {
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= levels; ++i) {
        xml += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            xml += "&lol" + std::to_string(i - 1) + ";";
        xml += "\">\n";
    }
    return xml + "]>\n" + body + "\n";
}

// Values that each refer to an entity of 66,000 characters (ten of one of 6,600): a
// small file that would expand to megabytes.
inline std::string EntityValuesDocument(int values) {
    std::string xml = "<!DOCTYPE r [<!ENTITY big \"" + std::string(6600, 'x') +
                      "\"><!ENTITY t \"&big;&big;&big;&big;&big;&big;&big;&big;&big;&big;\">]><r>";
    for (int i = 0; i < values; ++i)
        xml += "<v>&t;</v>";
    return xml + "</r>";
}

// A root with attributes a0=0, a1=1, … and children <d/> and <c>i</c> in turn (the
// odd positions i hold a c).
inline std::string WideDocument(int children, int attributes) {
    std::string xml = "<r";
    for (int i = 0; i < attributes; ++i)
        xml += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    xml += ">";
    for (int i = 0; i < children; ++i)
        xml += i % 2 ? "<c>" + std::to_string(i) + "</c>" : "<d/>";
    return xml + "</r>";
}
