// Records of a data viewer as tab-separated text: the clipboard, text files, and the
// reading and writing of a record set's records in a column format.
#include "core/CPClipboard.h"
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPImExStructure.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "ui/CPDataViewerProviders.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPImExDialogs.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr uint16_t kOptionKey = 0x0800;
constexpr char kTab = '\t', kCR = '\r', kLF = '\n';
constexpr int32_t kMaxFieldLength = 255;

// Every property of the description, in property order, all used.
CPImExStructure PlainFormat(const CPDataStructure& description, bool names) {
    return CPImExStructure(&description, names);
}

// The whole stream, from its start.
std::string ReadAll(CPStream& stream) {
    stream.SetMarker(0, kCPFromStart);
    std::string bytes(size_t(std::max<int32_t>(stream.GetLength(), 0)), '\0');
    int32_t count = int32_t(bytes.size());
    if (count) stream.ReadData(bytes.data(), &count);
    bytes.resize(size_t(std::max<int32_t>(count, 0)));
    return bytes;
}

// What a memory stream holds.
std::string Contents(CPHandleStream& stream) {
    const Handle h = stream;
    return h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
}

// The number of fields of the text's first line (0 for no line).
int32_t FirstLineFields(const std::string& text) {
    if (text.empty()) return 0;
    const size_t end = text.find(kCR);
    return int32_t(std::count(text.begin(), end == std::string::npos ? text.end() : text.begin() + long(end), kTab)) + 1;
}

CPHandleStream& Fill(CPHandleStream& stream, const std::string& bytes) {
    int32_t count = int32_t(bytes.size());
    if (count) stream.WriteData(bytes.data(), &count);
    stream.SetMarker(0, kCPFromStart);
    return stream;
}

} // namespace

void CPDataViewerAlert(short index, const unsigned char* value) {
    CPString text{kCPErrorStrings, index};
    if (value) CPStrInsertVar(text, 1, value);
    PlatformMessage message;
    message.listId = kCPErrorStrings;
    message.index = index;
    message.text.assign(text.Chars(), size_t(text.GetLength()));
    PlatformUI().Alert(message);
}

// ---- the text read

std::string CPDataViewerImportText(std::string bytes, int32_t columns, int32_t keyColumn, int32_t* refused) {
    if (refused) *refused = 0;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        std::string roman;
        PlatformUTF8ToMacRoman(std::string_view(bytes).substr(3), roman);
        bytes = std::move(roman);
    }
    std::string text;
    text.reserve(bytes.size() + 1);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + start, end - start);
        start = end + (end + 1 < bytes.size() && bytes[end] == kCR && bytes[end + 1] == kLF ? 2 : 1);
        if (line.empty()) continue;
        if (columns > 0) {
            int32_t fields = 1, length = 0;
            bool good = line.find('\0') == std::string_view::npos;
            for (char c : line) {
                if (c == kTab) {
                    if (fields == keyColumn && length == 0) good = false;
                    ++fields;
                    length = 0;
                } else if (++length > kMaxFieldLength) {
                    good = false;
                }
            }
            if (fields == keyColumn && length == 0) good = false;
            if (!good || fields != columns) {
                if (refused) ++*refused;
                continue;
            }
        }
        text.append(line);
        text += kCR;
    }
    return text;
}

// ---- structure provider

void CPDataViewerStructureProvider::ExportToStream(CPArray_T<unsigned long>& indexes, uint32_t dataType,
                                                   CPStream& stream, bool columnNames) {
    if (!mDataStructure) return;
    ExportToStream(indexes, dataType, PlainFormat(*mDataStructure, columnNames), stream);
}

void CPDataViewerStructureProvider::CopyData(CPArray_T<unsigned long>& indexes) {
    if (!mDataStructure) return;
    CPHandleStream stream;
    if (CPGetKeyModifiers() & kOptionKey) {
        // The user chooses the columns first; a cancelled choice leaves the clipboard alone.
        if (!ExportWithCopyDialog(indexes, stream)) return;
    } else {
        ExportToStream(indexes, kCPTextDataType, stream, false);
    }
    if (const int16_t err = CPPutToScrap(stream)) throw CPException(err);
}

void CPDataViewerStructureProvider::PasteData() {
    Handle h = nullptr;
    if (!CPGetScrapData(kCPTextDataType, &h)) return;
    CPHandleStream stream(h, true);
    ImportFromStream(stream, kCPTextDataType);
}

void CPDataViewerStructureProvider::ImportData() {
    Str255 name = {};
    GetName(name);
    CPString title{kCPResourceSetPromptStrings, kCPImportTitleIndex};
    CPStrInsertVar(title, 1, name);
    const uint32_t types[] = {kCPTextDataType};
    FSSpec file;
    if (!CPStandardOpenFile(title, nullptr, types, -1, true, nullptr, &file)) return;
    ImportData(file);
}

void CPDataViewerStructureProvider::ImportData(FSSpec& file) {
    CPFileStream stream(file);
    stream.Open(kCPReadAccess);
    stream.SetMarker(0, kCPFromStart);
    const uint32_t type = stream.GetFileType(true);
    ImportFromStream(stream, type);
    stream.Close();
}

void CPDataViewerStructureProvider::ExportData(CPArray_T<unsigned long>& indexes) {
    if (!mDataStructure) return;
    // The user chooses the columns and the names line, then the file.
    CPExportDialog dialog(CPString(kCPExportDialogStrings, kCPExportDialogTitleIndex));
    CPOfferEveryProperty(dialog, *mDataStructure);
    if (!dialog.Process()) return;
    Str255 name = {};
    GetName(name);
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(kCPResourceSetPromptStrings, kCPExportSaveTitleIndex), name, nullptr,
                            kCPTextCreator, &file, &replacing))
        return;
    CPHandleStream stream;
    ExportToStream(indexes, kCPTextDataType, CPImExDlgStructure(&dialog), stream);
    // A new file in full, then renamed over the old one: a failure leaves the old file.
    CPWriteTextFile(file, Contents(stream));
}

void CPDataViewerStructureProvider::ExportData(CPArray_T<unsigned long>& indexes, FSSpec& file) {
    if (!mDataStructure) return;
    CPHandleStream stream;
    ExportToStream(indexes, kCPTextDataType, stream, true);
    CPWriteTextFile(file, Contents(stream));
}

void CPDataViewerStructureProvider::ImportFromStream(CPStream& stream, uint32_t /*dataType*/) {
    if (!mDataStructure) return;
    // Line ends and a byte-order mark are settled first, so that the first line is
    // read as the user sees it.
    CPHandleStream text;
    const std::string bytes = CPDataViewerImportText(ReadAll(stream), 0, 0, nullptr);
    int32_t count = int32_t(bytes.size());
    text.WriteData(bytes.data(), &count);
    CPTabCrStream fields(text, true);
    fields.SetMarker(0, kCPFromStart);

    const int32_t columns = mDataStructure->GetNbOfProperties();
    bool endOfData = false;
    const int32_t firstFields = bytes.empty() ? 0 : fields.GetNbOfFields(true, &endOfData);
    if (firstFields != columns || (CPGetKeyModifiers() & kOptionKey)) {
        ImportFromStreamWithDialog(text, kCPTextDataType);
        return;
    }
    // A names line only when every field of the first line names a property.
    bool names = true;
    for (int32_t f = 1; f <= firstFields && names; ++f) {
        Str255 field = {};
        bool endOfRecord = false;
        fields.ReadField(field, &endOfRecord);
        int16_t index = 0;
        names = mDataStructure->FindPropertyIndex(field, index);
    }
    ImportFromStream(text, kCPTextDataType, PlainFormat(*mDataStructure, names));
}

void CPDataViewerStructureProvider::ImportFromStreamWithDialog(CPStream& stream, uint32_t dataType) {
    if (dataType != kCPTextDataType || !mDataStructure) return;
    const std::string text = CPDataViewerImportText(ReadAll(stream), 0, 0, nullptr);
    if (text.empty()) {
        CPDataViewerAlert(kCPNoRecordIndex, nullptr);
        return;
    }
    // Every line but the last has the first line's field count.
    int32_t first = -1, fields = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kTab) {
            ++fields;
        } else if (text[i] == kCR) {
            const bool last = i + 1 == text.size();
            if (first < 0) first = fields;
            else if (fields != first && !last) {
                CPDataViewerAlert(kCPFieldCountsDifferIndex, nullptr);
                return;
            }
            fields = 1;
        }
    }
    // The file's columns beside the fields, those of the same name linked at once.
    CPHandleStream lines;
    Fill(lines, text);
    CPTabCrStream fieldsStream(lines, true);
    const int32_t records = fieldsStream.GetNbOfRecords(false);
    CPImportDialog dialog;
    CPPrepareImportDialog(dialog, fieldsStream, *mDataStructure);
    if (!dialog.Process(short(std::min<int32_t>(records, INT16_MAX)), fieldsStream)) return;
    ImportFromStream(lines, kCPTextDataType, CPImExDlgStructure(&dialog));
}

bool CPDataViewerStructureProvider::ExportWithCopyDialog(CPArray_T<unsigned long>& indexes, CPStream& stream) {
    if (!mDataStructure) return false;
    CPExportDialog dialog(CPString(kCPExportDialogStrings, kCPCopyDialogTitleIndex));
    CPOfferEveryProperty(dialog, *mDataStructure);
    dialog.ForceFirstLineState(false);
    dialog.SetValidButtonTitle(CPString(kCPExportDialogStrings, kCPCopyDialogButtonIndex));
    if (!dialog.Process()) return false;
    ExportToStream(indexes, kCPTextDataType, CPImExDlgStructure(&dialog), stream);
    return true;
}

void CPDataViewerStructureProvider::ExportToStreamWithDialog(CPArray_T<unsigned long>& indexes, uint32_t,
                                                             CPStream& stream) {
    ExportWithCopyDialog(indexes, stream);
}

void CPDataViewerStructureProvider::ImportFromStream(CPStream&, uint32_t, const CPImExStructure&) {}

void CPDataViewerStructureProvider::ExportToStream(CPArray_T<unsigned long>&, uint32_t, const CPImExStructure&,
                                                   CPStream&) {}

// ---- resource provider

void CPDataViewerResourceProvider::ExportToStream(CPArray_T<unsigned long>& indexes, uint32_t dataType,
                                                  const CPImExStructure& format, CPStream& stream) {
    if (dataType != kCPTextDataType || !mDataStructure) return;
    CPArray_T<short> ids;
    const uint32_t count = indexes.GetNumItems();
    for (uint32_t k = 1; k <= count; ++k) {
        unsigned long index = 0;
        indexes.GetArrayItem(k, index);
        if (const short id = IdOf(index); id != 0 && mResourceSet->ResourceExists(id))
            ids.AddItem(id);
    }
    CPTabCrStream fields(stream, true);
    fields.SetMarker(0, kCPFromStart);
    mResourceSet->ExportResources(fields, ids, *mDataStructure, format);
}

void CPDataViewerResourceProvider::ImportFromStream(CPStream& stream, uint32_t dataType,
                                                    const CPImExStructure& format) {
    if (dataType != kCPTextDataType || !mDataStructure) return;
    // A line is taken whole or not at all: those the columns do not fit, and those
    // without the name that finds their record, stay out.
    int32_t keyColumn = 0;
    if (mResourceSet->GetResourceImportMode() == 0) {
        Str255 keyName = {};
        mDataStructure->GetPropertyName(1, keyName);
        keyColumn = format.GetRubrique(keyName);
        Str255 ignored = {};
        bool used = false;
        if (keyColumn != 0) format.GetRubrique(int16_t(keyColumn), ignored, used);
        if (!used) keyColumn = 0;
    }
    // Lines are held to the first line's field count: a chosen mapping may hold more
    // or fewer columns than the file has.
    const std::string plain = CPDataViewerImportText(ReadAll(stream), 0, 0, nullptr);
    int32_t refused = 0;
    const std::string bytes = CPDataViewerImportText(plain, FirstLineFields(plain), keyColumn, &refused);
    CPHandleStream text;
    int32_t count = int32_t(bytes.size());
    text.WriteData(bytes.data(), &count);
    CPTabCrStream fields(text, true);
    fields.SetMarker(0, kCPFromStart);
    if (!bytes.empty()) mResourceSet->ImportResources(fields, *mDataStructure, format, true, true);
    if (refused > 0) {
        Str255 number = {};
        CPString value{std::to_string(refused).c_str()};
        CPStrCopy(value, number);
        CPDataViewerAlert(kCPLinesRefusedIndex, number);
    }
}
