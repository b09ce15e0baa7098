#include "script/CPHtmlPage.h"

#include "core/CPArray.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "script/CPHtmlData.h"
#include "script/CPHttpSession.h"

#include <cstring>

namespace {

void Cap(std::string& text) {
    if (text.size() > kCPHtmlMaxText) text.resize(kCPHtmlMaxText);
}

// Case and accents ignored, as every name of a page is compared.
bool SameName(const std::string& a, const char* b) {
    return PlatformEqualText(reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                             reinterpret_cast<const unsigned char*>(b), std::strlen(b), false, false);
}

bool AsciiCaseEqual(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void ToPascal(const std::string& text, unsigned char* out) {
    const size_t n = text.size() < kCPHtmlMaxText ? text.size() : kCPHtmlMaxText;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

// What a tag name is, in the order the names are tried.
enum class TagKind {
    kOther,
    kClose, // a closing name of the list: the level goes down
    kPage,
    kFrameSet,
    kFrame,
    kForm,
    kTable,
    kHeader,
    kRow,
    kData,
    kLink,
    kImage,
    kInput,
    kSelect,
    kOption,
    kCloseOption,
};

// The names a tag is compared with; a name that begins with "option" is an option.
const struct {
    const char* name;
    TagKind tag;
} kTagNames[] = {
    {"html", TagKind::kPage},       {"/html", TagKind::kClose},  {"frameset", TagKind::kFrameSet},
    {"/frameset", TagKind::kClose}, {"frame", TagKind::kFrame},  {"form", TagKind::kForm},
    {"/form", TagKind::kClose},     {"table", TagKind::kTable},  {"/table", TagKind::kClose},
    {"th", TagKind::kHeader},       {"/th", TagKind::kClose},    {"tr", TagKind::kRow},
    {"/tr", TagKind::kClose},       {"td", TagKind::kData},      {"/td", TagKind::kClose},
    {"a", TagKind::kLink},          {"/a", TagKind::kClose},     {"img", TagKind::kImage},
    {"input", TagKind::kInput},     {"select", TagKind::kSelect}, {"/select", TagKind::kClose},
    {"/option", TagKind::kCloseOption},
};

TagKind Classify(const std::string& name) {
    // Most tags are plain ASCII: lower-cased they are compared directly; a name with
    // an 8-bit byte goes through the accent-folding compare.
    const size_t n = name.size();
    bool ascii = true;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (!ascii) {
        if (n >= 6 && SameName(name.substr(0, 6), "option")) return TagKind::kOption;
        for (const auto& entry : kTagNames)
            if (SameName(name, entry.name)) return entry.tag;
        return TagKind::kOther;
    }
    if (n >= 6 && AsciiCaseEqual(name.data(), "option", 6)) return TagKind::kOption;
    for (const auto& entry : kTagNames)
        if (std::strlen(entry.name) == n && AsciiCaseEqual(name.data(), entry.name, n)) return entry.tag;
    return TagKind::kOther;
}

void Append(std::string& text, char c) {
    if (text.size() < kCPHtmlMaxText) text += c;
}

void Fill(CPHtmlParserItem& item, const std::vector<CPHtmlItemOption>& attributes,
          std::initializer_list<const char*> names) {
    int n = 0;
    for (const char* name : names) {
        if (name) CPHtmlItemOptionFinder(attributes, name, item.texts[n], true);
        ++n;
    }
}

void SetFlag(std::string& text, bool on) {
    text = on ? std::string(1, '\1') : std::string();
}

} // namespace

void CPHtmlParserItem::InitData() {
    kind = kCPHtmlNone;
    for (std::string& text : texts)
        text.clear();
}

void CPHtmlParserItem::GetValue(std::string& out, CPHtmlParserItemValueType type) const {
    if (type == kCPHtmlItemOnClick) {
        if (kind == kCPHtmlLink) out = texts[2];
        return;
    }
    out.clear();
    if (type != kCPHtmlItemValue) return;
    switch (kind) {
    case kCPHtmlImage:
        out = texts[0];
        break;
    case kCPHtmlOption:
        out = texts[1].empty() ? texts[0] : texts[1];
        break;
    case kCPHtmlLink:
        out = texts[0];
        if (!texts[1].empty()) out += "#" + texts[1];
        Cap(out);
        break;
    case kCPHtmlInput:
        out = texts[2];
        break;
    default:
        break;
    }
}

void CPHtmlParserItem::GetValue(unsigned char* out, CPHtmlParserItemValueType type) const {
    if (type == kCPHtmlItemOnClick && kind != kCPHtmlLink) return;
    std::string value;
    GetValue(value, type);
    ToPascal(value, out);
}

void CPHtmlParserItem::GetName(std::string& out) const {
    switch (kind) {
    case kCPHtmlFrame:
    case kCPHtmlForm:
    case kCPHtmlInput:
    case kCPHtmlSelect:
    case kCPHtmlOption:
        out = texts[0];
        break;
    case kCPHtmlImage:
        out = texts[1];
        break;
    default:
        out.clear();
        break;
    }
}

void CPHtmlParserItem::GetName(unsigned char* out) const {
    std::string name;
    GetName(name);
    ToPascal(name, out);
}

void CPHtmlItemOptionsParser(uint8_t, const std::string& text, std::vector<CPHtmlItemOption>& attributes) {
    attributes.clear();
    const size_t n = text.size();
    size_t at = 0;
    auto skipSpaces = [&] {
        while (at < n && text[at] == ' ')
            ++at;
    };
    while (at < n) {
        skipSpaces();
        if (at >= n) break;
        const size_t nameStart = at;
        while (at < n && text[at] != ' ' && text[at] != '=')
            ++at;
        CPHtmlItemOption option;
        option.name = text.substr(nameStart, at - nameStart);
        bool withValue = false;
        if (at < n && text[at] == ' ' && at + 1 < n && text[at + 1] == '=') {
            at += 2;
            withValue = true;
        } else if (at < n && text[at] == ' ') {
            ++at;
        } else if (at < n && text[at] == '=') {
            ++at;
            withValue = true;
        }
        if (withValue) {
            skipSpaces();
            const size_t valueStart = at;
            while (at < n && text[at] != ' ') {
                if (text[at] == '"') {
                    const size_t close = text.find('"', at + 1);
                    at = close == std::string::npos ? n : close + 1;
                    break;
                }
                ++at;
            }
            option.value = text.substr(valueStart, at - valueStart);
            if (at < n && text[at] == ' ') ++at;
        }
        // Trimmed at both ends (a name cannot hold a space, but the rule is the same).
        while (!option.name.empty() && option.name.back() == ' ')
            option.name.pop_back();
        Cap(option.name);
        Cap(option.value);
        attributes.push_back(std::move(option));
    }
}

bool CPHtmlItemOptionFinder(const std::vector<CPHtmlItemOption>& attributes, const char* name,
                            std::string& out, bool unquote) {
    for (const CPHtmlItemOption& option : attributes) {
        if (!SameName(option.name, name)) continue;
        out = option.value;
        if (unquote && !out.empty()) {
            const char first = out.front(), last = out.back();
            if (out.size() == 1 && (first == '"' || first == '\''))
                out.clear();
            else if (out.size() >= 2 && first == last && (first == '"' || first == '\''))
                out = out.substr(1, out.size() - 2);
        }
        return true;
    }
    return false;
}

bool CPHtmlItemOptionFinder(const std::vector<CPHtmlItemOption>& attributes, const char* name) {
    for (const CPHtmlItemOption& option : attributes)
        if (SameName(option.name, name)) return true;
    return false;
}

bool CPHtmlOpensComment(const char* bytes, size_t length, size_t i) {
    return i + 3 < length && bytes[i + 1] == '!' && bytes[i + 2] == '-' && bytes[i + 3] == '-';
}

bool CPHtmlClosesComment(const char* bytes, size_t i) {
    return i >= 2 && bytes[i - 1] == '-' && bytes[i - 2] == '-';
}

bool CPHtmlOpensScript(const char* bytes, size_t length, size_t i) {
    return i + 6 < length && AsciiCaseEqual(bytes + i + 1, "script", 6);
}

bool CPHtmlClosesScript(const char* bytes, size_t i) {
    return i >= 7 && bytes[i - 7] == '/' && AsciiCaseEqual(bytes + i - 6, "script", 6);
}

namespace {

// The page's items, tag by tag.
struct PageTokenizer {
    explicit PageTokenizer(std::vector<CPHtmlParserItem>& out) : items(out) {}
    std::vector<CPHtmlParserItem>& items;
    int32_t level = 0;
    bool collecting = false;
    std::string optionText;
    std::vector<CPHtmlItemOption> attributes;

    bool Starts(size_t) { return false; }
    void Text(char c) {
        if (collecting) Append(optionText, c);
    }
    void Tag(const std::string& name, const std::string& attributesText, size_t end) {
        CPHtmlParserItem item(kCPHtmlNone, level, uint32_t(end));
        const TagKind tag = Classify(name);
        switch (tag) {
        case TagKind::kOther:
            break;
        case TagKind::kClose:
            --level;
            break;
        case TagKind::kPage:
        case TagKind::kFrameSet:
        case TagKind::kTable:
        case TagKind::kHeader:
        case TagKind::kRow:
        case TagKind::kData:
            item.kind = tag == TagKind::kPage       ? kCPHtmlPage
                        : tag == TagKind::kFrameSet ? kCPHtmlFrameSet
                        : tag == TagKind::kTable    ? kCPHtmlTable
                        : tag == TagKind::kHeader   ? kCPHtmlHeaderCell
                        : tag == TagKind::kRow      ? kCPHtmlRow
                                                : kCPHtmlDataCell;
            items.push_back(std::move(item));
            ++level;
            break;
        case TagKind::kFrame:
            CPHtmlItemOptionsParser(kCPHtmlFrame, attributesText, attributes);
            item.kind = kCPHtmlFrame;
            Fill(item, attributes, {"name", "src"});
            items.push_back(std::move(item));
            break;
        case TagKind::kForm:
            CPHtmlItemOptionsParser(kCPHtmlForm, attributesText, attributes);
            item.kind = kCPHtmlForm;
            Fill(item, attributes, {"name", "action", "method", "target"});
            items.push_back(std::move(item));
            ++level;
            break;
        case TagKind::kImage:
            CPHtmlItemOptionsParser(kCPHtmlImage, attributesText, attributes);
            item.kind = kCPHtmlImage;
            Fill(item, attributes, {"src", "alt"});
            items.push_back(std::move(item));
            break;
        case TagKind::kInput:
            CPHtmlItemOptionsParser(kCPHtmlInput, attributesText, attributes);
            item.kind = kCPHtmlInput;
            Fill(item, attributes, {"name", "type", "value"});
            SetFlag(item.texts[3], CPHtmlItemOptionFinder(attributes, "checked"));
            items.push_back(std::move(item));
            break;
        case TagKind::kSelect:
            CPHtmlItemOptionsParser(kCPHtmlSelect, attributesText, attributes);
            item.kind = kCPHtmlSelect;
            Fill(item, attributes, {"name"});
            items.push_back(std::move(item));
            ++level;
            break;
        case TagKind::kLink: {
            ++level;
            static const unsigned char kHref[] = "\5href=";
            Str255 text;
            ToPascal(attributesText, text);
            if (CPStrFindSubString(text, kHref, false) != 0) {
                CPHtmlItemOptionsParser(kCPHtmlLink, attributesText, attributes);
                item.kind = kCPHtmlLink;
                Fill(item, attributes, {"href", "target", "onclick"});
                items.push_back(std::move(item));
            }
            break;
        }
        case TagKind::kOption:
            CPHtmlItemOptionsParser(kCPHtmlOption, attributesText, attributes);
            item.kind = kCPHtmlOption;
            Fill(item, attributes, {nullptr, "value"});
            SetFlag(item.texts[2], CPHtmlItemOptionFinder(attributes, "selected"));
            items.push_back(std::move(item));
            ++level;
            optionText.clear();
            collecting = true;
            break;
        case TagKind::kCloseOption:
            --level;
            if (!items.empty() && items.back().kind == kCPHtmlOption) items.back().texts[0] = optionText;
            collecting = false;
            break;
        }
    }
};

} // namespace

void CPHtmlItemsParser(const char* bytes, size_t length, std::vector<CPHtmlParserItem>& items) {
    items.clear();
    // Offsets past 4 GB cannot be told apart: nothing of the page beyond is read.
    if (length > UINT32_MAX) length = UINT32_MAX;
    PageTokenizer tokenizer(items);
    CPHtmlScanTags(bytes, length, true, tokenizer);
}

bool CPHtmlTextMatches(const std::string& text, CPHtmlFindTest test, const std::string& wanted) {
    if (text.empty()) return false;
    Str255 a, b;
    ToPascal(text, a);
    ToPascal(wanted, b);
    switch (test) {
    case kCPHtmlEqual:
        return CPEqualString(a, b, false);
    case kCPHtmlNotEqual:
        return !CPEqualString(a, b, false);
    case kCPHtmlBeginsWith:
        return CPStrBeginsWith(a, b, false);
    case kCPHtmlContains:
        return CPStrFindSubString(a, b, false) != 0;
    }
    return false;
}

// ---- the page

CPHtmlWebPage::CPHtmlWebPage(Handle content) : mContent(content) {}

CPHtmlWebPage::CPHtmlWebPage(const FSSpec& file) {
    SetContent(file);
}

CPHtmlWebPage::CPHtmlWebPage(const CPHtmlWebSession& session, const std::string& address, Handle content) {
    SetContent(session, address, content);
}

CPHtmlWebPage::~CPHtmlWebPage() {
    PlatformDisposeHandle(mContent);
}

void CPHtmlWebPage::ReplaceContent(Handle content) {
    if (content != mContent) PlatformDisposeHandle(mContent);
    mContent = content;
}

void CPHtmlWebPage::GetRefUrl(std::string& out) const {
    const size_t slash = mAddress.rfind('/');
    out = slash == std::string::npos ? std::string() : mAddress.substr(0, slash + 1);
}

void CPHtmlWebPage::SetContent(const CPHtmlWebSession& session, const std::string& address, Handle content) {
    ReplaceContent(content);
    mAddress = address;
    Cap(mAddress);
    session.GetProperties(mProperties);
}

void CPHtmlWebPage::SetContent(const FSSpec& file) {
    CPFileStream stream(file);
    stream.Open(kCPReadAccess);
    ReplaceContent(nullptr);
    mProperties.clear();
    mItems.clear();
    const CPString path(file);
    mAddress.assign(path.Chars(), size_t(path.GetLength()));
    Handle content = stream.ReadData();
    stream.Close();
    ReplaceContent(content);
}

void CPHtmlWebPage::GetContent(std::string& out) const {
    const size_t n = Length();
    out.assign(Bytes() ? Bytes() : "", n < kCPHtmlMaxText ? n : kCPHtmlMaxText);
}

bool CPHtmlWebPage::Parse() {
    if (!mContent) return false;
    CPHtmlItemsParser(Bytes(), Length(), mItems);
    return true;
}

const CPHtmlParserItem& CPHtmlWebPage::Item(int32_t index) const {
    if (index < 1 || size_t(index) > mItems.size()) throw CPException(CPArray::kIndexError);
    return mItems[size_t(index) - 1];
}

bool CPHtmlWebPage::IsSearchedItem(int32_t index, const CPHtmlParserItem& item, CPHtmlFindTest test,
                                   const std::string& text, bool byName) const {
    std::string compared;
    if (byName) {
        item.GetName(compared);
    } else if (item.kind == kCPHtmlHeaderCell || item.kind == kCPHtmlDataCell) {
        CPHtmlWebData data(*this, index);
        data.Parse();
        Str255 cell;
        data.GetData(0, cell, false);
        compared.assign(reinterpret_cast<const char*>(cell + 1), cell[0]);
    } else {
        item.GetValue(compared);
    }
    return CPHtmlTextMatches(compared, test, text);
}

bool CPHtmlWebPage::SetMarker(CPHtmlParserItemType kind, int32_t n, CPHtmlMove move) {
    int32_t seen = 0;
    return CPHtmlWalk(mItems, mMarker, kind, move, [&](int32_t, const CPHtmlParserItem&) { return ++seen == n; });
}

bool CPHtmlWebPage::SetMarker(CPHtmlParserItemType kind, CPHtmlFindTest test, const std::string& text, bool byName,
                              CPHtmlMove move) {
    return CPHtmlWalk(mItems, mMarker, kind, move, [&](int32_t i, const CPHtmlParserItem& item) {
        return IsSearchedItem(i, item, test, text, byName);
    });
}

// ---- dumps

void CPHtmlWriteText(CPStream& stream, const std::string& text) {
    if (!text.empty()) stream.WriteData(text.data(), int32_t(text.size()));
}

void CPHtmlWriteDumpFile(const FSSpec& file, const std::string& dump) {
    CPFileStream stream(file);
    stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    stream.Open(kCPWriteAccess);
    CPHtmlWriteText(stream, dump);
    stream.Close();
}

std::string CPHtmlWebPage::ContentDump() const {
    const uint32_t n = uint32_t(Length());
    std::string dump(reinterpret_cast<const char*>(&n), sizeof n); // the machine's own order
    if (n) dump.append(Bytes(), n);
    return dump;
}

std::string CPHtmlWebPage::PropertiesDump() const {
    std::string dump;
    for (const CPHtmlPageProp& property : mProperties)
        dump += "\xA5" + property.name + "\t" + property.value + "\r";
    return dump;
}

std::string CPHtmlWebPage::ItemsDump() const {
    // The indent shows the nesting; a page of thousands of unclosed cells would make it
    // grow with the square of the page, so it stops at a depth no real page reaches.
    constexpr int32_t kMaxIndent = 64;
    std::string dump;
    std::string text;
    int32_t index = 0;
    for (const CPHtmlParserItem& item : mItems) {
        ++index;
        dump += std::to_string(index) + "\t" + std::to_string(item.level) + "\t";
        dump.append(size_t(item.level < 0 ? 0 : item.level > kMaxIndent ? kMaxIndent : item.level), '\t');
        auto field = [&](const std::string& value) { dump += "\t" + value; };
        switch (item.kind) {
        case kCPHtmlPage:
            dump += "Page";
            break;
        case kCPHtmlFrameSet:
            dump += "FrameSet";
            break;
        case kCPHtmlFrame:
            dump += "Frame";
            field(item.texts[0]);
            field(item.texts[1]);
            break;
        case kCPHtmlForm:
            dump += "Form";
            field(item.texts[1]);
            field(item.texts[2]);
            field(item.texts[3]);
            field(item.texts[0]);
            break;
        case kCPHtmlTable:
            dump += "Table";
            break;
        case kCPHtmlHeaderCell:
        case kCPHtmlDataCell: {
            dump += item.kind == kCPHtmlHeaderCell ? "Header" : "Data";
            CPHtmlWebData data(*this, index);
            data.Parse();
            Str255 cell;
            data.GetData(0, cell, false);
            field(std::string(reinterpret_cast<const char*>(cell + 1), cell[0]));
            break;
        }
        case kCPHtmlRow:
            dump += "Row";
            break;
        case kCPHtmlLink:
            dump += "Link";
            field(item.texts[1]);
            field(item.texts[0]);
            field(item.texts[2]);
            break;
        case kCPHtmlImage:
            dump += "Image";
            field(item.texts[0]);
            field(item.texts[1]);
            break;
        case kCPHtmlInput:
            dump += "Input";
            field(item.texts[0]);
            field(item.texts[1]);
            field(item.texts[2]);
            field(item.Flag(3) ? "Checked" : "");
            break;
        case kCPHtmlSelect:
            dump += "Select";
            field(item.texts[0]);
            break;
        case kCPHtmlOption:
            dump += "Option";
            field(item.texts[0]);
            field(item.texts[1]);
            field(item.Flag(2) ? "Selected" : "");
            break;
        default:
            dump += "Undefined";
            break;
        }
        dump += "\r";
    }
    return dump;
}

void CPHtmlWebPage::SaveContent(CPStream& stream) const {
    CPHtmlWriteText(stream, ContentDump());
}

void CPHtmlWebPage::SaveProperties(CPStream& stream) const {
    CPHtmlWriteText(stream, PropertiesDump());
}

void CPHtmlWebPage::SaveItems(CPStream& stream) const {
    CPHtmlWriteText(stream, ItemsDump());
}

void CPHtmlWebPage::SaveContent(const FSSpec& file) const {
    CPHtmlWriteDumpFile(file, ContentDump());
}

void CPHtmlWebPage::SaveProperties(const FSSpec& file) const {
    CPHtmlWriteDumpFile(file, PropertiesDump());
}

void CPHtmlWebPage::SaveItems(const FSSpec& file) const {
    CPHtmlWriteDumpFile(file, ItemsDump());
}
