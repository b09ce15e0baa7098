// A downloaded web page as its raw bytes, cut by a small forgiving tokenizer into a
// flat list of items (frames, forms, tables, rows, cells, links, images, inputs,
// selection lists and options), with a marker that walks the items by kind, count,
// nesting and text. The web-access scripts find in it the form to fill, the link to
// follow and the cell that holds a rate. Nothing here knows character sets: the bytes
// are taken as they came, tag names compared without case.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class CPStream;
class CPHtmlWebSession;

// Texts of the page model hold at most this many bytes; more is dropped.
constexpr size_t kCPHtmlMaxText = 255;

// One property of a page or of an HTTP answer.
struct CPHtmlPageProp {
    std::string name;
    std::string value;
};

enum CPHtmlParserItemType : uint8_t {
    kCPHtmlNone = 0,
    kCPHtmlPage = 1,
    kCPHtmlFrameSet = 2,
    kCPHtmlFrame = 3,
    kCPHtmlForm = 4,
    kCPHtmlTable = 5,
    kCPHtmlHeaderCell = 6,
    kCPHtmlRow = 7,
    kCPHtmlDataCell = 8,
    kCPHtmlLink = 10,
    kCPHtmlImage = 11,
    kCPHtmlInput = 12,
    kCPHtmlSelect = 13,
    kCPHtmlOption = 14,
};

// How the marker walks from its item.
enum CPHtmlMove : uint8_t {
    kCPHtmlForward = 0,     // every later item
    kCPHtmlSameLevel = 1,   // later items at the marker item's level, inside its parent
    kCPHtmlChildren = 2,    // later items one level deeper, inside the marker item
    kCPHtmlDescendants = 3, // later items at any deeper level, inside the marker item
};

enum CPHtmlFindTest : uint8_t {
    kCPHtmlEqual = 1,
    kCPHtmlNotEqual = 2,
    kCPHtmlBeginsWith = 3,
    kCPHtmlContains = 4,
};

enum CPHtmlParserItemValueType : uint8_t {
    kCPHtmlItemValue = 0,
    kCPHtmlItemOnClick = 1,
};

// One attribute of a tag, its value as written (quotes included).
struct CPHtmlItemOption {
    std::string name;
    std::string value;
};

// One item of a page. The texts depend on the kind (frame: name, src; form: name,
// action, method, target; link: href, target, onclick; image: src, alt; input: name,
// type, value, checked; select: name; option: displayed text, value, selected). A flag
// takes the place of a text: "\1" when the attribute is present, empty otherwise.
struct CPHtmlParserItem {
    CPHtmlParserItemType kind = kCPHtmlNone;
    int32_t level = 0;     // nesting depth before the tag, from 0 (may go negative)
    uint32_t position = 0; // offset of the byte after the tag's ">"
    std::string texts[4];

    CPHtmlParserItem() = default;
    CPHtmlParserItem(CPHtmlParserItemType k, int32_t l, uint32_t p) : kind(k), level(l), position(p) {}
    void InitData();
    bool Flag(int n) const { return !texts[n].empty() && texts[n][0] == 1; }

    // The item's value: an image's source, an option's value (else its text), a link's
    // address with "#target", an input's value; the on-click text of a link. Empty for
    // other kinds (an on-click of another kind leaves out as it was).
    void GetValue(std::string& out, CPHtmlParserItemValueType type = kCPHtmlItemValue) const;
    void GetValue(unsigned char* out, CPHtmlParserItemValueType type = kCPHtmlItemValue) const;
    // The name of a frame, form, input, selection list; an option's text; an image's alt.
    void GetName(std::string& out) const;
    void GetName(unsigned char* out) const;
};

// The four marks both tokenizers look for at offset i: a comment opening ("<!--") or
// closing ("-->" at a ">"), a script opening ("<script", any case) or closing
// ("/script>" at a ">"). None reads outside the bytes.
bool CPHtmlOpensComment(const char* bytes, size_t length, size_t i);
bool CPHtmlClosesComment(const char* bytes, size_t i);
bool CPHtmlOpensScript(const char* bytes, size_t length, size_t i);
bool CPHtmlClosesScript(const char* bytes, size_t i);

// The scan both tokenizers share: one pass over the bytes with the states in-tag,
// in-name, in-comment and in-script, calling the handler's
//   Starts(i) at a "<" that starts a tag: true ends the scan, which answers i;
//   Tag(name, attributes, i + 1) at the ">" that ends a tag;
//   Text(c) for each byte outside tags, comments and scripts.
// Only a space ends a tag's name; name and attribute text keep 255 bytes at most. With
// tagsInScripts a "<" inside a script starts a tag (the page's rule), else it is
// ignored there. Answers length when nothing ended the scan.
template <class Handler>
size_t CPHtmlScanTags(const char* bytes, size_t length, bool tagsInScripts, Handler& handler) {
    bool inTag = false, inName = false, inComment = false, inScript = false;
    std::string name, attributes;
    name.reserve(kCPHtmlMaxText);
    attributes.reserve(kCPHtmlMaxText);
    for (size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == '<') {
            if (inComment || (inScript && !tagsInScripts)) continue;
            if (CPHtmlOpensComment(bytes, length, i)) {
                inComment = true;
            } else if (CPHtmlOpensScript(bytes, length, i)) {
                inScript = true;
            } else {
                if (handler.Starts(i)) return i;
                name.clear();
                attributes.clear();
                inTag = inName = true;
            }
        } else if (c == '>') {
            if (inComment) {
                if (CPHtmlClosesComment(bytes, i)) inComment = false;
            } else if (inScript) {
                if (CPHtmlClosesScript(bytes, i)) inScript = false;
            } else if (inTag) {
                inTag = false;
                handler.Tag(name, attributes, i + 1);
            }
        } else if (inComment || inScript) {
            continue;
        } else if (inTag) {
            if (c == ' ' && inName)
                inName = false;
            else if (std::string& text = inName ? name : attributes; text.size() < kCPHtmlMaxText)
                text += c;
        } else {
            handler.Text(c);
        }
    }
    return length;
}

// The tokenizer: rebuilds items from the bytes.
void CPHtmlItemsParser(const char* bytes, size_t length, std::vector<CPHtmlParserItem>& items);
// The attributes of a tag's attribute text.
void CPHtmlItemOptionsParser(uint8_t kind, const std::string& text, std::vector<CPHtmlItemOption>& attributes);
// The value of the first attribute of that name (case and accents ignored); with
// unquote, surrounding double or single quotes go. false, out untouched, when absent.
bool CPHtmlItemOptionFinder(const std::vector<CPHtmlItemOption>& attributes, const char* name,
                            std::string& out, bool unquote);
bool CPHtmlItemOptionFinder(const std::vector<CPHtmlItemOption>& attributes, const char* name);

// Texts of at most 255 bytes compared as the scripts compare them: case and accents
// ignored (equal, begins with, contains).
bool CPHtmlTextMatches(const std::string& text, CPHtmlFindTest test, const std::string& wanted);

// The marker walk over a list of items (page items or formatting items): from the
// marker (from 1), the candidates of the kind that the move allows are offered to found
// in order; the first it takes becomes the marker. false, marker unmoved, without one.
template <class Item, class Kind, class Found>
bool CPHtmlWalk(const std::vector<Item>& items, int32_t& marker, Kind kind, CPHtmlMove move, Found found) {
    const int32_t count = int32_t(items.size());
    if (count == 0) return false;
    const int32_t start = marker >= 1 ? marker : 1;
    // A marker set past the items has nothing after it.
    if (start > count) return false;
    const int32_t level = items[size_t(start) - 1].level;
    int32_t from = move == kCPHtmlChildren || move == kCPHtmlDescendants ? marker + 1 : start + 1;
    if (from < 1) from = 1;
    for (int32_t i = from; i <= count; ++i) {
        const Item& item = items[size_t(i) - 1];
        bool candidate = true;
        switch (move) {
        case kCPHtmlForward:
            break;
        case kCPHtmlSameLevel:
            if (item.level < level) return false;
            candidate = item.level == level;
            break;
        case kCPHtmlChildren:
            if (item.level <= level) return false;
            candidate = item.level == level + 1;
            break;
        case kCPHtmlDescendants:
            if (item.level <= level) return false;
            break;
        }
        if (candidate && item.kind == kind && found(i, item)) {
            marker = i;
            return true;
        }
    }
    return false;
}

class CPHtmlWebPage {
public:
    CPHtmlWebPage() = default;
    explicit CPHtmlWebPage(Handle content); // taken over
    explicit CPHtmlWebPage(const FSSpec& file);
    CPHtmlWebPage(const CPHtmlWebSession& session, const std::string& address, Handle content);
    virtual ~CPHtmlWebPage();
    CPHtmlWebPage(const CPHtmlWebPage&) = delete;
    CPHtmlWebPage& operator=(const CPHtmlWebPage&) = delete;

    virtual void GetUrl(std::string& out) const { out = mAddress; }
    // The address up to and including its last "/" (empty without one).
    virtual void GetRefUrl(std::string& out) const;
    virtual void GetProperties(std::vector<CPHtmlPageProp>& out) const { out = mProperties; }
    // Takes over the buffer, sets the address and the session's answer properties;
    // items and marker stay until the next Parse.
    virtual void SetContent(const CPHtmlWebSession& session, const std::string& address, Handle content);
    // The whole file; properties and items emptied. File errors are thrown.
    virtual void SetContent(const FSSpec& file);
    // The first 255 bytes of the content.
    virtual void GetContent(std::string& out) const;
    // Rebuilds the items; false without content.
    virtual bool Parse();
    virtual int32_t GetNbOfItems() const { return int32_t(mItems.size()); }
    // Item index (from 1); outside the list CPException(7).
    virtual void GetItem(int32_t index, CPHtmlParserItem& out) const { out = Item(index); }
    const CPHtmlParserItem& Item(int32_t index) const;
    virtual bool IsSearchedItem(int32_t index, const CPHtmlParserItem& item, CPHtmlFindTest test,
                                const std::string& text, bool byName) const;
    virtual void ResetMarker() { mMarker = 1; }
    virtual void SetMarker(int32_t index) { mMarker = index; }
    // The n-th item of the kind on the walk (n from 1); false, marker unmoved, when none.
    virtual bool SetMarker(CPHtmlParserItemType kind, int32_t n, CPHtmlMove move);
    // The first item of the kind on the walk whose text passes the test.
    virtual bool SetMarker(CPHtmlParserItemType kind, CPHtmlFindTest test, const std::string& text, bool byName,
                           CPHtmlMove move);
    virtual int32_t GetMarker() const { return mMarker; }

    // Dumps for the web-access log: records of TAB-separated fields ended by CR.
    virtual void SaveContent(CPStream& stream) const;
    virtual void SaveProperties(CPStream& stream) const;
    virtual void SaveItems(CPStream& stream) const;
    virtual void SaveContent(const FSSpec& file) const;
    virtual void SaveProperties(const FSSpec& file) const;
    virtual void SaveItems(const FSSpec& file) const;
    virtual bool IsTheSamePage(const CPHtmlWebPage& other) const {
        return mContent != nullptr && mContent == other.mContent;
    }

    // The content's bytes (none without content).
    const char* Bytes() const { return mContent ? *mContent : nullptr; }
    size_t Length() const { return PlatformGetHandleSize(mContent); }
    const std::vector<CPHtmlParserItem>& Items() const { return mItems; }

private:
    std::string ContentDump() const;
    std::string PropertiesDump() const;
    std::string ItemsDump() const;
    void ReplaceContent(Handle content);

    std::string mAddress;
    std::vector<CPHtmlPageProp> mProperties;
    std::vector<CPHtmlParserItem> mItems;
    int32_t mMarker = 1;
    Handle mContent = nullptr;
};

// Writes a dump into a new text file (type 'TEXT', creator 'ttxt'), replacing one.
void CPHtmlWriteDumpFile(const FSSpec& file, const std::string& dump);
// The whole of a text into a stream.
void CPHtmlWriteText(CPStream& stream, const std::string& text);
