#include "ui/CPTableHeader.h"

#include "core/CPResourceSet.h"
#include "platform/ResourceFork.h"
#include "ui/CPTable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

void SetPString(const std::string& bytes, unsigned char* text) {
    const size_t n = std::min<size_t>(bytes.size(), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, bytes.data(), n);
}

std::string PString(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

}  // namespace

CPTableHeader::CPTableHeader(CPTable& table, bool first) : fTable(table) {
    if (first)
        table.SetFirstHeader(this);
    else
        table.SetSecondHeader(this);
}

short CPTableHeader::GetNbOfHeaders() {
    return short(GetNbOfDataHeaders() + (HasTotalHeader() ? 1 : 0) + (HasCumulHeader() ? 1 : 0));
}

void CPTableHeader::RefreshCache() {
    fHasCumul = HasCumulHeader();
    fNbOfHeaders = GetNbOfHeaders();
    fHasTotal = HasTotalHeader();
    fTotalPosition = short(fHasCumul ? fNbOfHeaders - 1 : fNbOfHeaders);
}

void CPTableHeader::BeforeGettingData(short position) {
    RefreshCache();
    if (fHasCumul && position == fNbOfHeaders)
        fTable.BeforeGettingCumul();
    else if (fHasTotal && position == fTotalPosition)
        fTable.BeforeGettingTotal();
    else
        fTable.BeforeGettingData(position);
}

void CPTableHeader::AfterGettingData(short position) {
    if (fHasCumul && position == fNbOfHeaders)
        fTable.AfterGettingCumul();
    else if (fHasTotal && position == fTotalPosition)
        fTable.AfterGettingTotal();
    else
        fTable.AfterGettingData(position);
}

void CPTableHeader::GetStringData(short position, short other, short line, unsigned char* text, RGBColor* colour,
                                  unsigned char* style, CPHJustif* justif) {
    const short count = GetNbOfHeaders();
    const bool cumul = HasCumulHeader(), total = HasTotalHeader();
    if (cumul && position == count)
        fTable.GetStringCumul(other, line, text, colour, style, justif);
    else if (total && position == (cumul ? count - 1 : count))
        fTable.GetStringTotal(other, line, text, colour, style, justif);
    else
        fTable.GetStringData(position, other, line, text, colour, style, justif);
}

bool CPTableHeader::HasSmallNote(short position, short other) { return fTable.HasSmallNote(position, other); }

void CPTableHeader::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    const short count = GetNbOfHeaders();
    const bool cumul = HasCumulHeader(), total = HasTotalHeader();
    short index = 0;
    if (position == count && cumul)
        index = kCPTableCumulIndex;
    else if (position == count && total)
        index = kCPTableTotalIndex;
    else if (position == count - 1 && cumul && total)
        index = kCPTableTotalIndex;
    if (!index) return;
    std::string title;
    PlatformGetIndString(kCPTableStrings, index, title);
    SetPString(title, text);
    if (style) *style = 1;
}

void CPTableHeader::GetHeaderName(short position, short line, unsigned char* text, unsigned char* style,
                                  RGBColor* colour) {
    GetHeaderName(position, text, style, colour);
    unsigned char name[256] = {0};
    fTable.GetLineName(line, name, nullptr);
    if (!name[0]) return;
    std::string combined = "^1 (^2)";
    const std::string title = PString(text), lineName = PString(name);
    combined.replace(combined.find("^2"), 2, lineName);
    combined.replace(combined.find("^1"), 2, title);
    SetPString(combined, text);
}

// Record-set header

CPResourceTableHeader::CPResourceTableHeader(CPTable& table, CPResourceSet& set, bool first)
    : CPTableHeader(table, first), fSet(set) {
    fSet.AddListener(this, true);
}

short CPResourceTableHeader::GetNbOfDataHeaders() {
    return short(fSet.GetResourcesCount() + (HasUndefinedHeader() ? 1 : 0));
}

void CPResourceTableHeader::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                          RGBColor* colour) {
    const short n = fSet.GetResourcesCount();
    if (HasUndefinedHeader() && position == n + 1) {
        fSet.GetUndefinedName(text);
    } else if (position >= 1 && position <= n) {
        const short id = fSet.GetNthResource(position, true);
        fSet.GetResourceName(id, text);
        PlatformRGBColor c{};
        if (colour && fSet.GetResourceColor(id, c)) *colour = c;
    } else {
        CPTableHeader::GetHeaderName(position, text, style, colour);
    }
}

short CPResourceTableHeader::GetHeaderID(short position) {
    const short n = fSet.GetResourcesCount();
    if (position < 1 || position > n) return 0;
    return fSet.GetNthResource(position, true);
}

short CPResourceTableHeader::GetHeaderIndex(short id) {
    if (HasUndefinedHeader() && id == 0) return short(fSet.GetResourcesCount() + 1);
    if (!fSet.ResourceExists(id)) return 0;
    return fSet.GetResourceIndex(id);
}

void CPResourceTableHeader::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass != kCPResourceSetMessage) return;
    switch (code) {
    case kCPEndLoading:
    case kCPResourceAdded:
    case kCPResourceChanged:
    case kCPResourceRenamed:
    case kCPResourceRemoved:
    case kCPResourceMoved:
    case kCPResourcesSorted: fTable.HeaderChanged(this); break;
    default: break;
    }
}

// Child-record header

CPSubResourceTableHeader::CPSubResourceTableHeader(CPTable& table, CPResourceSet& parentSet, CPResourceSet& childSet,
                                                   bool first)
    : CPTableHeader(table, first), fParentSet(parentSet), fChildSet(childSet) {
    fParentSet.AddListener(this, true);
    fChildSet.AddListener(this, true);
}

short CPSubResourceTableHeader::ChildCount() {
    if (fParentId != 0 && !fParentSet.ResourceExists(fParentId)) return -1;
    return fParentSet.GetSubResourcesCount(fParentId);
}

short CPSubResourceTableHeader::GetNbOfDataHeaders() {
    const short n = ChildCount();
    if (n < 0) return 0;
    return short(n + (HasUndefinedHeader() ? 1 : 0));
}

void CPSubResourceTableHeader::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                             RGBColor* colour) {
    const short n = std::max<short>(0, ChildCount());
    if (HasUndefinedHeader() && position == n + 1) {
        fChildSet.GetUndefinedName(text);
    } else if (position >= 1 && position <= n) {
        const short id = fParentSet.GetNthSubResource(fParentId, position);
        fChildSet.GetResourceName(id, text);
        PlatformRGBColor c{};
        if (colour && fChildSet.GetResourceColor(id, c)) *colour = c;
    } else {
        CPTableHeader::GetHeaderName(position, text, style, colour);
    }
}

short CPSubResourceTableHeader::GetHeaderID(short position) {
    const short n = std::max<short>(0, ChildCount());
    if (position < 1 || position > n) return 0;
    return fParentSet.GetNthSubResource(fParentId, position);
}

short CPSubResourceTableHeader::GetHeaderIndex(short id) {
    if (HasUndefinedHeader() && id == 0) return short(std::max<short>(0, ChildCount()) + 1);
    if (!fChildSet.ResourceExists(id)) return 0;
    short n = 0;
    if (!fParentSet.GetSubResourceIndex(fParentId, id, n)) return 0;
    return n;
}

void CPSubResourceTableHeader::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass != kCPResourceSetMessage) return;
    switch (code) {
    case kCPResourceAdded:
    case kCPResourceRemoved:
    case kCPResourceMoved: fTable.NbOfHeadersChanged(this); break;
    case kCPEndLoading:
    case kCPResourceChanged:
    case kCPResourceRenamed:
    case kCPResourcesSorted: fTable.HeaderChanged(this); break;
    default: break;
    }
}
