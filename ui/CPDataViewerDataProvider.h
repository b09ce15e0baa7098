// What a data viewer asks of the source of its lines: the columns and how they look,
// the lines and the text of each cell, which edits are allowed and how they are done,
// and a stable reference per line. Every answer here is the neutral one (no columns,
// no lines, nothing allowed); providers override what they offer.
//
// Two numberings: a data index is the 1-based position of a record in the provider's
// own order (it changes as records come and go); a data reference keeps designating
// the same record. Header ids are property indexes (1..count), or
// kCPCustomOrderHeaderID for the custom-order column of a record set.
//
// The provider tells its viewer of changes by broadcasts of class kCPDataProviderMessage
// whose data, when there is one, points to a 32-bit data index valid during the call.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/Files.h"

#include <cstdint>

class CPStream;

constexpr uint32_t kCPDataProviderMessage = CPFourCC("DATP");
constexpr short kCPCustomOrderHeaderID = 1024;

enum : uint32_t {
    kCPDataLinesDropped = 1,
    kCPDataLoadingStarts = 2,
    kCPDataLoadingEnds = 3,
    kCPDataLineAdded = 4,    // data: the new line's data index
    kCPDataLineChanged = 5,  // data: the line's data index
    kCPDataLineRemoved = 7,  // data: the data index the line had
    kCPDataLinesMoved = 9,   // a series of moves ended
    kCPDataLineMoved = 10,   // data: passed on from the record set
    kCPDataLinesSorted = 11,
};

class CPDataViewerDataProvider : public CPBroadcaster {
public:
    CPDataViewerDataProvider() = default;
    virtual ~CPDataViewerDataProvider() = default;

    virtual void GetName(unsigned char* name) { name[0] = 0; }

    // Columns.
    virtual unsigned short GetNbOfHeaders() { return 0; }
    virtual short GetNthHeader(unsigned short /*index*/) { return 0; }
    virtual bool GetHeaderIndex(short /*id*/, unsigned short* /*index*/) { return false; }
    virtual void GetHeaderName(short /*id*/, unsigned char* name) { name[0] = 0; }
    virtual bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                           short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter);
    virtual bool HasCustomSortColumn() { return false; }

    // Lines.
    virtual unsigned long GetNbOfLines() { return 0; }
    virtual long DataIndexToDataRef(unsigned long index) { return long(index); }
    virtual unsigned long DataRefToDataIndex(long ref) { return (unsigned long)ref; }
    virtual void BeforeGettingLine(unsigned long /*index*/) {}
    virtual void GetNthLine(unsigned long /*index*/, short /*headerID*/, unsigned char* text) { text[0] = 0; }
    virtual void SetStyle(CPGraphicEnv& /*env*/, unsigned long /*index*/) {}

    // Clicks; true when handled.
    virtual bool ClickInLine(unsigned long /*index*/, Point /*where*/, bool /*doubleClick*/, short /*modifiers*/) {
        return false;
    }
    virtual bool ClickInLineItem(unsigned long /*index*/, short /*headerID*/, Point /*where*/, bool /*doubleClick*/,
                                 short /*modifiers*/) {
        return false;
    }
    virtual bool LongClickInLine(unsigned long /*index*/, Point /*where*/) { return false; }
    virtual bool LongClickInLineItem(unsigned long /*index*/, short /*headerID*/, Point /*where*/) { return false; }

    // Edits: each Can answers whether the viewer's command is enabled, the operation
    // does the work and reports success.
    virtual bool CanAddData() { return false; }
    virtual unsigned long AddData() { return 0; }  // the new line's data index, 0 when none
    virtual bool CanModifyData() { return false; }
    virtual bool ModifyData(unsigned long /*index*/) { return true; }
    virtual bool CanDeleteData() { return false; }
    virtual bool DeleteData(unsigned long /*index*/) { return true; }
    virtual bool CanDuplicateData() { return false; }
    virtual bool DuplicateData(unsigned long /*index*/) { return true; }
    virtual bool CanRenameData() { return false; }
    virtual bool RenameData(unsigned long /*index*/, const unsigned char* /*newName or null*/) { return true; }
    virtual bool CanGroupData() { return false; }
    virtual bool GroupData(CPArray_T<unsigned long>& /*indexes*/) { return false; }
    virtual bool CanSortData() { return false; }
    virtual void SortData() {}
    virtual bool CanMoveData() { return false; }
    virtual void MoveData(short /*fromLine*/, short /*toLine*/) {}  // 0-based list lines

    // Text exchange.
    virtual bool CanCopyData() { return false; }
    virtual void CopyData(CPArray_T<unsigned long>& /*indexes*/) {}
    virtual bool CanPasteData() { return false; }
    virtual void PasteData() {}
    virtual bool CanImportData() { return false; }
    virtual void ImportData() {}
    virtual void ImportData(FSSpec& /*file*/) {}
    virtual bool CanExportData() { return false; }
    virtual void ExportData(CPArray_T<unsigned long>& /*indexes*/) {}
    virtual void ExportData(CPArray_T<unsigned long>& /*indexes*/, FSSpec& /*file*/) {}
    virtual void ImportFromStream(CPStream& /*stream*/, uint32_t /*dataType*/) {}
    virtual void ExportToStream(CPArray_T<unsigned long>& /*indexes*/, uint32_t /*dataType*/, CPStream& /*stream*/,
                                bool /*columnNames*/) {}
};

inline bool CPDataViewerDataProvider::GetHeader(short, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                                short* minWidth, short* maxWidth, unsigned char* title,
                                                uint16_t* style, short* insertAfter) {
    title[0] = 0;
    *alwaysVisible = false;
    *initiallyVisible = true;
    *width = 40;
    *minWidth = 15;
    *maxWidth = 255;
    *style = 0;
    *insertAfter = 0;
    return true;
}
