// The two headers of a report table: the positions along one dimension with their
// titles and identifiers, then an optional total and an optional cumulation (always
// last). A header also routes each reader to the table's data, total or cumulation,
// so that readers never compute those positions themselves. Two variants take their
// positions from the records of a record set, or from the child records of one
// parent record, and follow the sets' changes.
#pragma once

#include "core/CPBroadcaster.h"
#include "graphics/CPGraphicEnv.h"

class CPTable;
class CPResourceSet;

// Texts of the table: total and cumulation titles, the grid's menus.
constexpr short kCPTableStrings = 275;
enum : short {
    kCPTableTotalIndex = 1,
    kCPTableCumulIndex = 2,
    kCPTableSelectAllIndex = 3,
    kCPTableFontsIndex = 4,
    kCPTableSizesIndex = 5,
    kCPTableDefaultSizesIndex = 6,
    kCPTableAdjustBothIndex = 7,
    kCPTableAdjustWidthIndex = 8,
    kCPTableAdjustHeightIndex = 9,
    kCPTableDividersIndex = 10,
    kCPTableLineSymbolsIndex = 11,
    kCPTableSwapIndex = 12,
    kCPTableCopyIndex = 14,
    kCPTableExportIndex = 15,
};

class CPTableHeader : public CPBroadcaster {
public:
    // Registers with the table as its first header, or its second.
    CPTableHeader(CPTable& table, bool first);
    ~CPTableHeader() override = default;
    CPTableHeader(const CPTableHeader&) = delete;
    CPTableHeader& operator=(const CPTableHeader&) = delete;

    virtual short GetNbOfDataHeaders() { return 0; }
    virtual short GetNbOfHeaders();
    // Only the total and cumulation titles here; other texts are left as they were.
    virtual void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour);
    // The title for one line of the cells: "title (line name)".
    virtual void GetHeaderName(short position, short line, unsigned char* text, unsigned char* style,
                               RGBColor* colour);
    virtual bool HasSeparator(short) { return false; }
    virtual short GetHeaderID(short position) { return position; }
    virtual short GetHeaderIndex(short id) { return id; }
    virtual bool HasTotalHeader() { return false; }
    virtual bool HasCumulHeader() { return false; }
    virtual void BeforeGettingData(short position);
    virtual void AfterGettingData(short position);
    // other: the position in the other header.
    virtual void GetStringData(short position, short other, short line, unsigned char* text, RGBColor* colour,
                               unsigned char* style, CPHJustif* justif);
    virtual bool HasSmallNote(short position, short other);

    CPTable& GetTable() { return fTable; }

protected:
    CPTable& fTable;

private:
    void RefreshCache();

    bool fHasCumul = false;
    short fNbOfHeaders = 0;
    bool fHasTotal = false;
    short fTotalPosition = 0;
};

// One position per record of a set, in the set's index order.
class CPResourceTableHeader : public CPTableHeader, public CPListener {
public:
    CPResourceTableHeader(CPTable& table, CPResourceSet& set, bool first);
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    short GetHeaderID(short position) override;
    short GetHeaderIndex(short id) override;
    // A last data position for the records that belong to none (identifier 0).
    virtual bool HasUndefinedHeader() { return false; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

protected:
    CPResourceSet& fSet;
};

// One position per child record of one parent record.
class CPSubResourceTableHeader : public CPTableHeader, public CPListener {
public:
    CPSubResourceTableHeader(CPTable& table, CPResourceSet& parentSet, CPResourceSet& childSet, bool first);
    // Tells no one: the owner calls the table's NbOfHeadersChanged.
    virtual void SetSupResID(short id) { fParentId = id; }
    virtual short GetSupResID() { return fParentId; }
    virtual bool HasUndefinedHeader() { return false; }
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    short GetHeaderID(short position) override;
    short GetHeaderIndex(short id) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

protected:
    CPResourceSet& fParentSet;
    CPResourceSet& fChildSet;
    short fParentId = 0;

private:
    short ChildCount();
};

// The table's top-left corner, which the corner view listens to.
class CPTableTopLeft : public CPBroadcaster {
public:
    explicit CPTableTopLeft(CPTable& table) : fTable(table) {}
    CPTable& GetTable() { return fTable; }

private:
    CPTable& fTable;
};
