// The text of a stretch of a page between two of its items (most often a table cell),
// cut out of the page's bytes and tokenized a second time for its formatting tags
// (bold, italic, font, span, list item, frame), so that a script reads a rate or a
// balance as plain text, whole or from one formatting item on.
#pragma once

#include "script/CPHtmlPage.h"

#include <cstdint>
#include <string>
#include <vector>

enum CPHtmlDataItemType : uint8_t {
    kCPHtmlDataNone = 0,
    kCPHtmlDataSpan = 1,
    kCPHtmlDataFont = 2,
    kCPHtmlDataBold = 3,
    kCPHtmlDataItalic = 4,
    kCPHtmlDataListItem = 5,
    kCPHtmlDataFrame = 6,
};

// One formatting item: a font's face and colour, a frame's name and source.
struct CPHtmlDataItem {
    CPHtmlDataItemType kind = kCPHtmlDataNone;
    int32_t level = 0;
    uint32_t position = 0; // offset in the page's content of the byte after the tag
    std::string texts[2];

    CPHtmlDataItem() = default;
    CPHtmlDataItem(CPHtmlDataItemType k, int32_t l, uint32_t p) : kind(k), level(l), position(p) {}
    void InitData() {
        texts[0].clear();
        texts[1].clear();
    }
};

// Tokenizes the region (start is its offset in the page, for the items' positions) and
// answers its length: up to the first closing tag at the region's own level.
uint32_t CPHtmlDataParser(uint32_t start, const char* bytes, uint32_t length, std::vector<CPHtmlDataItem>& items);

// Holds offsets into the page's content: the page must outlive it and keep its content.
class CPHtmlWebData {
public:
    // From the byte after item index's tag to the tag of end index (0: the next item;
    // past the last item: the end of the content). An index outside the items throws
    // CPException(7).
    CPHtmlWebData(const CPHtmlWebPage& page, int32_t index, int32_t endIndex = 0);
    virtual ~CPHtmlWebData() = default;

    virtual bool Parse();
    virtual int32_t GetNbOfItems() const { return int32_t(mItems.size()); }
    virtual void GetItem(int32_t index, CPHtmlDataItem& out) const;
    virtual void ResetMarker() { mMarker = 1; }
    virtual void SetMarker(int32_t index) { mMarker = index; }
    virtual bool SetMarker(CPHtmlDataItemType kind, int32_t n, CPHtmlMove move);
    virtual int32_t GetMarker() const { return mMarker; }
    virtual void SaveItems(CPStream& stream) const;
    virtual void SaveItems(const FSSpec& file) const;

    // The text of the region (index below 1) or from data item index to the next item
    // of its level, tags left out (their inner text kept with keepTags), angle brackets
    // never; at most 255 bytes in the first form, all of it in the second.
    void GetData(int32_t index, unsigned char* out, bool keepTags) const;
    std::string GetData(int32_t index, bool keepTags) const;

    uint32_t Start() const { return mStart; }
    uint32_t Length() const { return mLength; }

private:
    std::string ItemsDump() const;
    std::string Text(int32_t index, bool keepTags, size_t limit) const;

    const CPHtmlWebPage& mPage;
    uint32_t mStart = 0;
    uint32_t mLength = 0;
    std::vector<CPHtmlDataItem> mItems;
    int32_t mMarker = 0;
};
