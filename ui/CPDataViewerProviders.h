// The data viewer's providers over record descriptions: a structure provider whose
// columns are the properties of a description and which exchanges records as
// tab-separated text, and the resource provider, which shows the records of one record
// set, edits them through the set and passes the set's changes on to its viewer.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPDataViewerDataProvider.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class CPDataStructure;
class CPImExStructure;
class CPResourceSet;

// Ordered text lists of the exchange: the import title and the save title (269), the
// export dialog's titles (286).
enum : short {
    kCPImportTitleIndex = 5,  // list 269, ^1 the provider's name
    kCPExportSaveTitleIndex = 17,
    kCPExportDialogStrings = 286,
    kCPExportDialogTitleIndex = 1,
    kCPCopyDialogTitleIndex = 3,
    kCPCopyDialogButtonIndex = 4,
};
// Alerts of list 258: a protected record (^1 its name), records of different field
// counts or without fields, no record, and lines of a text left out (^1 their count).
enum : short {
    kCPCannotDeleteIndex = 6,
    kCPFieldCountsDifferIndex = 16,
    kCPNoRecordIndex = 17,
    kCPLinesRefusedIndex = 18,
};

constexpr uint32_t kCPTextDataType = CPFourCC("TEXT");
constexpr uint32_t kCPTextCreator = CPFourCC("ttxt");

class CPDataViewerStructureProvider : public CPDataViewerDataProvider {
public:
    explicit CPDataViewerStructureProvider(CPDataStructure& description);
    // An owned description is deleted with the provider.
    CPDataViewerStructureProvider(CPDataStructure* description, bool owned);
    ~CPDataViewerStructureProvider() override;
    CPDataViewerStructureProvider(const CPDataViewerStructureProvider&) = delete;
    CPDataViewerStructureProvider& operator=(const CPDataViewerStructureProvider&) = delete;

    CPDataStructure* GetDataStructure() const { return mDataStructure; }

    unsigned short GetNbOfHeaders() override;
    short GetNthHeader(unsigned short index) override;
    bool GetHeaderIndex(short id, unsigned short* index) override;
    void GetHeaderName(short id, unsigned char* name) override;
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;

    // Text exchange (CPDataViewerExchange.cpp).
    void CopyData(CPArray_T<unsigned long>& indexes) override;
    void PasteData() override;
    void ImportData() override;
    void ImportData(FSSpec& file) override;
    void ExportData(CPArray_T<unsigned long>& indexes) override;
    // The records into that file, all columns with the names line; an existing file is
    // replaced only by the complete new one.
    void ExportData(CPArray_T<unsigned long>& indexes, FSSpec& file) override;
    // Recognises the shape of the text: the columns exactly, with or without a names
    // line, import at once; any other shape goes through the mapping dialog.
    void ImportFromStream(CPStream& stream, uint32_t dataType) override;
    void ExportToStream(CPArray_T<unsigned long>& indexes, uint32_t dataType, CPStream& stream,
                        bool columnNames) override;

    virtual void ImportFromStreamWithDialog(CPStream& stream, uint32_t dataType);
    virtual void ExportToStreamWithDialog(CPArray_T<unsigned long>& indexes, uint32_t dataType, CPStream& stream);
    // The reading and writing themselves, in a column format; nothing here.
    virtual void ImportFromStream(CPStream& stream, uint32_t dataType, const CPImExStructure& format);
    virtual void ExportToStream(CPArray_T<unsigned long>& indexes, uint32_t dataType, const CPImExStructure& format,
                                CPStream& stream);

protected:
    // The copy's column choice (names line off) and the records written in it; false
    // when the user cancelled.
    bool ExportWithCopyDialog(CPArray_T<unsigned long>& indexes, CPStream& stream);

    CPDataStructure* mDataStructure;
    bool mOwnsDataStructure;
};

class CPDataViewerResourceProvider : public CPDataViewerStructureProvider, public CPListener {
public:
    // The set must outlive the provider.
    CPDataViewerResourceProvider(CPResourceSet& set, CPDataStructure& description);
    CPDataViewerResourceProvider(CPResourceSet& set, CPDataStructure* description, bool owned);
    ~CPDataViewerResourceProvider() override;

    CPResourceSet& GetResourceSet() const { return *mResourceSet; }

    void GetName(unsigned char* name) override;

    unsigned short GetNbOfHeaders() override;
    short GetNthHeader(unsigned short index) override;
    bool GetHeaderIndex(short id, unsigned short* index) override;
    void GetHeaderName(short id, unsigned char* name) override;
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;
    bool HasCustomSortColumn() override { return mCustomOrder; }

    unsigned long GetNbOfLines() override;
    long DataIndexToDataRef(unsigned long index) override;
    unsigned long DataRefToDataIndex(long ref) override;
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override;
    void SetStyle(CPGraphicEnv& env, unsigned long index) override;

    // Permissions are the set's; the edits answer 0 or false when the set refuses or
    // throws, and the set's own dialogs are all the user sees of it.
    bool CanAddData() override;
    unsigned long AddData() override;
    bool CanModifyData() override;
    bool ModifyData(unsigned long index) override;
    bool CanDeleteData() override;
    bool DeleteData(unsigned long index) override;
    bool CanDuplicateData() override { return true; }
    bool DuplicateData(unsigned long index) override;
    bool CanRenameData() override { return true; }
    bool RenameData(unsigned long index, const unsigned char* newName) override;
    bool CanSortData() override;
    void SortData() override;
    bool CanMoveData() override;
    void MoveData(short fromLine, short toLine) override;
    bool CanCopyData() override { return true; }
    bool CanPasteData() override;
    bool CanImportData() override;
    bool CanExportData() override { return true; }

    using CPDataViewerStructureProvider::ExportToStream;
    using CPDataViewerStructureProvider::ImportFromStream;
    void ImportFromStream(CPStream& stream, uint32_t dataType, const CPImExStructure& format) override;
    void ExportToStream(CPArray_T<unsigned long>& indexes, uint32_t dataType, const CPImExStructure& format,
                        CPStream& stream) override;

    // The set's 'RSRC' changes, passed on as 'DATP' with data indexes.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    // The record id of a data index; 0 when there is none.
    short IdOf(unsigned long index);

    CPResourceSet* mResourceSet;
    bool mCustomOrder;
    // Data indexes of record ids, for a set without an index; checked before use.
    std::unordered_map<short, unsigned long> mPositions;
};

// The alert of list 258 at that index, its ^1 replaced by value when one is given.
void CPDataViewerAlert(short index, const unsigned char* value);

// The text that imports read: a UTF-8 byte-order mark dropped (the rest read as UTF-8,
// what Mac Roman lacks becoming '?'), every line ended by a CR alone whatever its
// ending was, empty lines dropped. With a column count, only the lines with exactly
// that many fields, none over 255 characters, no NUL byte and, with a key column (from
// 1), a name in it are kept; the others are counted in *refused.
std::string CPDataViewerImportText(std::string bytes, int32_t columns, int32_t keyColumn, int32_t* refused);
