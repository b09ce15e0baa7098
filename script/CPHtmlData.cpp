#include "script/CPHtmlData.h"

#include "core/CPArray.h"
#include "core/CPException.h"
#include "platform/TextUtils.h"

#include <cstring>
#include <iterator>

namespace {

enum class DataTag { kOther, kClose, kSpan, kFont, kBold, kItalic, kListItem, kFrame };

DataTag Classify(const std::string& name) {
    static const struct {
        const char* name;
        DataTag tag;
    } kNames[] = {
        {"B", DataTag::kBold},        {"/B", DataTag::kClose},    {"I", DataTag::kItalic},
        {"/I", DataTag::kClose},      {"FONT", DataTag::kFont},   {"/FONT", DataTag::kClose},
        {"SPAN", DataTag::kSpan},     {"/SPAN", DataTag::kClose}, {"LI", DataTag::kListItem},
        {"/LI", DataTag::kClose},     {"FRAME", DataTag::kFrame},
    };
    for (const auto& entry : kNames)
        if (PlatformEqualText(reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                              reinterpret_cast<const unsigned char*>(entry.name), std::strlen(entry.name), false,
                              false))
            return entry.tag;
    return DataTag::kOther;
}

} // namespace

namespace {

// The formatting items of a region, tag by tag.
struct DataTokenizer {
    DataTokenizer(const char* b, uint32_t n, uint32_t s, std::vector<CPHtmlDataItem>& out)
        : bytes(b), length(n), start(s), items(out) {}
    const char* bytes;
    uint32_t length;
    uint32_t start;
    std::vector<CPHtmlDataItem>& items;
    int32_t level = 0;
    std::vector<CPHtmlItemOption> attributes;

    // The closing tag of the region's own element ends it.
    bool Starts(size_t i) const { return i + 1 < length && bytes[i + 1] == '/' && level == 0; }
    void Text(char) {}
    void Tag(const std::string& name, const std::string& attributesText, size_t end) {
        CPHtmlDataItem item(kCPHtmlDataNone, level, start + uint32_t(end));
        switch (const DataTag tag = Classify(name)) {
        case DataTag::kClose:
            --level;
            break;
        case DataTag::kSpan:
        case DataTag::kFont:
        case DataTag::kBold:
        case DataTag::kItalic:
        case DataTag::kListItem:
            item.kind = tag == DataTag::kSpan     ? kCPHtmlDataSpan
                        : tag == DataTag::kFont   ? kCPHtmlDataFont
                        : tag == DataTag::kBold   ? kCPHtmlDataBold
                        : tag == DataTag::kItalic ? kCPHtmlDataItalic
                                                  : kCPHtmlDataListItem;
            if (tag == DataTag::kFont) {
                CPHtmlItemOptionsParser(kCPHtmlDataFont, attributesText, attributes);
                CPHtmlItemOptionFinder(attributes, "face", item.texts[0], false);
                CPHtmlItemOptionFinder(attributes, "color", item.texts[1], false);
            }
            items.push_back(std::move(item));
            ++level;
            break;
        case DataTag::kFrame:
            CPHtmlItemOptionsParser(kCPHtmlDataFrame, attributesText, attributes);
            item.kind = kCPHtmlDataFrame;
            CPHtmlItemOptionFinder(attributes, "name", item.texts[0], false);
            CPHtmlItemOptionFinder(attributes, "src", item.texts[1], false);
            items.push_back(std::move(item));
            break;
        case DataTag::kOther:
            // Tags of other names still nest: a closing one goes up, any other down.
            if (!name.empty() && name[0] == '/')
                --level;
            else
                ++level;
            break;
        }
    }
};

} // namespace

uint32_t CPHtmlDataParser(uint32_t start, const char* bytes, uint32_t length, std::vector<CPHtmlDataItem>& items) {
    items.clear();
    DataTokenizer tokenizer(bytes, length, start, items);
    return uint32_t(CPHtmlScanTags(bytes, length, false, tokenizer));
}

CPHtmlWebData::CPHtmlWebData(const CPHtmlWebPage& page, int32_t index, int32_t endIndex)
    : mPage(page) {
    const int32_t count = page.GetNbOfItems();
    const uint32_t start = page.Item(index).position;
    if (!page.Bytes()) return;
    uint32_t end = uint32_t(page.Length());
    if (endIndex != 0 && endIndex <= count)
        end = page.Item(endIndex).position;
    else if (endIndex == 0 && index < count)
        end = page.Item(index + 1).position;
    const uint32_t length = uint32_t(page.Length());
    mStart = start < length ? start : length;
    if (end > length) end = length;
    mLength = end > mStart ? end - mStart : 0;
}

bool CPHtmlWebData::Parse() {
    if (!mPage.Bytes()) return false;
    // The content may have shrunk since the region was made.
    const uint32_t length = uint32_t(mPage.Length());
    if (mStart > length) mStart = length;
    if (mLength > length - mStart) mLength = length - mStart;
    mLength = CPHtmlDataParser(mStart, mPage.Bytes() + mStart, mLength, mItems);
    return true;
}

void CPHtmlWebData::GetItem(int32_t index, CPHtmlDataItem& out) const {
    if (index < 1 || size_t(index) > mItems.size()) throw CPException(CPArray::kIndexError);
    out = mItems[size_t(index) - 1];
}

bool CPHtmlWebData::SetMarker(CPHtmlDataItemType kind, int32_t n, CPHtmlMove move) {
    int32_t seen = 0;
    return CPHtmlWalk(mItems, mMarker, kind, move, [&](int32_t, const CPHtmlDataItem&) { return ++seen == n; });
}

std::string CPHtmlWebData::GetData(int32_t index, bool keepTags) const {
    return Text(index, keepTags, SIZE_MAX);
}

std::string CPHtmlWebData::Text(int32_t index, bool keepTags, size_t limit) const {
    std::string text;
    const char* bytes = mPage.Bytes();
    if (!bytes) return text;
    const uint64_t contentLength = mPage.Length();
    uint64_t from = mStart, to = uint64_t(mStart) + mLength;
    if (index >= 1) {
        if (size_t(index) > mItems.size()) throw CPException(CPArray::kIndexError);
        const CPHtmlDataItem& item = mItems[size_t(index) - 1];
        from = item.position;
        for (size_t next = size_t(index); next < mItems.size(); ++next)
            if (mItems[next].level == item.level) {
                to = mItems[next].position;
                break;
            }
    }
    if (to > contentLength) to = contentLength;
    bool inTag = false;
    for (uint64_t i = from; i < to && text.size() < limit; ++i) {
        const char c = bytes[i];
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag || keepTags)
            text += c;
    }
    return text;
}

void CPHtmlWebData::GetData(int32_t index, unsigned char* out, bool keepTags) const {
    const std::string text = Text(index, keepTags, kCPHtmlMaxText);
    const size_t n = text.size() < kCPHtmlMaxText ? text.size() : kCPHtmlMaxText;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

std::string CPHtmlWebData::ItemsDump() const {
    std::string dump;
    for (const CPHtmlDataItem& item : mItems) {
        dump += std::to_string(item.level) + "\t" + std::to_string(item.position) + "\t";
        // By kind, from kCPHtmlDataNone on.
        static constexpr const char* kKindNames[] = {"Undefined", "Span", "Font", "Bold", "Italic", "List"};
        dump += size_t(item.kind) < std::size(kKindNames) ? kKindNames[item.kind] : kKindNames[0];
        if (item.kind == kCPHtmlDataFont) dump += "\t" + item.texts[0] + "\t" + item.texts[1];
        dump += "\r";
    }
    return dump;
}

void CPHtmlWebData::SaveItems(CPStream& stream) const {
    CPHtmlWriteText(stream, ItemsDump());
}

void CPHtmlWebData::SaveItems(const FSSpec& file) const {
    CPHtmlWriteDumpFile(file, ItemsDump());
}
