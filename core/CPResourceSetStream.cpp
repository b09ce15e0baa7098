// The record set as a whole: its stream form, the copies built on it and the text
// import and export through a description and a column layout.
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPHandle.h"
#include "core/CPImExStructure.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"

#include <cstring>
#include <vector>

namespace {

// Smallest entry of the stream form: size, id and an empty name.
constexpr int32_t kMinEntrySize = 4 + 2 + 1;

// Short transfers are failures: a stream that ends early or has no room left.
void ReadExact(CPStream& stream, void* buffer, int32_t count) {
    int32_t moved = count;
    stream.ReadData(buffer, &moved);
    if (moved != count) throw CPException(kEofErr);
}

void WriteExact(CPStream& stream, const void* buffer, int32_t count) {
    int32_t moved = count;
    stream.WriteData(buffer, &moved);
    if (moved != count) throw CPException(kDskFulErr);
}

uint16_t Order16(uint16_t v, const CPDataEncoding& encoding) {
    return CPNeedByteSwapping(encoding) ? __builtin_bswap16(v) : v;
}
uint32_t Order32(uint32_t v, const CPDataEncoding& encoding) {
    return CPNeedByteSwapping(encoding) ? __builtin_bswap32(v) : v;
}

void Write16(CPStream& stream, uint16_t v, const CPDataEncoding& encoding) {
    v = Order16(v, encoding);
    WriteExact(stream, &v, 2);
}
void Write32(CPStream& stream, uint32_t v, const CPDataEncoding& encoding) {
    v = Order32(v, encoding);
    WriteExact(stream, &v, 4);
}
uint16_t Read16(CPStream& stream, const CPDataEncoding& encoding) {
    uint16_t v = 0;
    ReadExact(stream, &v, 2);
    return Order16(v, encoding);
}
uint32_t Read32(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t v = 0;
    ReadExact(stream, &v, 4);
    return Order32(v, encoding);
}

std::string MessageText(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// An alert of the core's error list with the placeholders already filled.
void ImportAlert(short index, const unsigned char* text) {
    PlatformMessage message;
    message.listId = kCPErrorStrings;
    message.index = index;
    message.text = MessageText(text);
    PlatformUI().Alert(message);
}

// The progress title: item index of the prompts, ^1 the set's name.
CPString ProgressTitle(CPResourceSet& set, short index) {
    Str255 setName = {};
    set.GetResourceSetName(setName);
    CPString title{kCPResourceSetPromptStrings, index};
    CPStrInsertVar(title, 1, setName);
    return title;
}

} // namespace

// ---- stream form

void CPResourceSet::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t version = 0;
    ReadExact(stream, &version, 4);
    if (Order32(version, encoding) != kCPResourceSetStreamVersion) throw short(kCPBadResourceSetVersion);
    StartLoading();
    try {
        const uint16_t count = Read16(stream, encoding);
        Read32(stream, encoding); // the default size: not used
        // A count the remaining bytes cannot hold is damage, not a reason to loop.
        if (int64_t(count) * kMinEntrySize > stream.GetRemaining()) throw CPException(kEofErr);
        for (uint16_t n = 0; n < count; ++n) {
            const uint32_t size = Read32(stream, encoding);
            const short id = short(Read16(stream, encoding));
            Str255 name = {};
            ReadExact(stream, name, 1);
            ReadExact(stream, name + 1, name[0]);
            CPDecodeString(name, encoding);
            GetFrom(stream, id, name, size, encoding);
        }
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        EndLoading();
        throw;
    }
    EndLoading();
}

void CPResourceSet::GetFrom(CPStream& stream, short id, const unsigned char* name, uint32_t size,
                            const CPDataEncoding& encoding) {
    if (size > uint32_t(stream.GetRemaining())) throw CPException(kEofErr);
    std::vector<char> data(size ? size : 1, 0);
    ReadExact(stream, data.data(), int32_t(size));
    DecodeResource(id, data.data(), size, encoding);
    if (id == 0) return;
    Str255 wanted = {};
    std::memcpy(wanted, name, size_t(name[0]) + 1);
    if (ResourceExists(id)) {
        SetResourceName(id, wanted);
        SetResource(id, data.data(), size);
    } else {
        AddResource(id, wanted, data.data(), size, nullptr);
    }
}

void CPResourceSet::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    auto& self = const_cast<CPResourceSet&>(*this);
    try {
        Write32(stream, kCPResourceSetStreamVersion, encoding);
        // The count names the entries that follow, so that the form always reads back.
        std::vector<short> ids;
        const short count = self.GetResourcesCount();
        for (short n = 1; n <= count && n > 0; ++n)
            if (const short id = self.GetNthResource(n, true); id != 0) ids.push_back(id);
        Write16(stream, uint16_t(ids.size()), encoding);
        Write32(stream, self.GetDefaultSize(), encoding);
        for (short id : ids)
            self.PutTo(stream, id, encoding);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        self.SetDirty(true);
        throw;
    }
    self.SetDirty(true);
}

void CPResourceSet::PutTo(CPStream& stream, short id, const CPDataEncoding& encoding) {
    uint32_t size = 0;
    CPStackHandle data(ReadWhole(id, &size));
    EncodeResource(id, *data.Get(), size, encoding);
    Str255 name = {};
    GetResourceName(id, name);
    CPEncodeString(name, encoding);
    Write32(stream, size, encoding);
    Write16(stream, uint16_t(id), encoding);
    WriteExact(stream, name, int32_t(name[0]) + 1);
    WriteExact(stream, *data.Get(), int32_t(size));
}

// ---- copies

void CPResourceSet::CopyResources(CPResourceSet& target) {
    CPHandleStream stream;
    const CPMacIntelEncoding native;
    PutTo(stream, native);
    stream.SetMarker(0, kCPFromStart);
    target.GetFrom(stream, native);
}

void CPResourceSet::CopyResourcesByName(CPResourceSet& target, bool duplicate, bool replace) {
    const short count = GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = GetNthResource(n, true);
        if (id == 0) continue;
        uint32_t size = 0;
        CPStackHandle data(ReadWhole(id, &size));
        Str255 name = {};
        GetResourceName(id, name);
        if (!target.ResourceExists(name)) {
            target.AddResource(target.GetUniqueID(), name, *data.Get(), size, nullptr);
        } else if (duplicate) {
            target.MakeUniqueName(name);
            target.AddResource(target.GetUniqueID(), name, *data.Get(), size, nullptr);
        } else if (replace) {
            // As WriteResource over an existing record, but a failing target is told.
            const short targetId = target.GetResourceID(name);
            target.SetResource(targetId, *data.Get(), size);
            Str255 stored = {};
            target.GetResourceName(targetId, stored);
            if (!CPEqualString(stored, name, false)) target.SetResourceName(targetId, name);
        }
    }
}

// ---- text export and import

void CPResourceSet::ExportResources(CPFormattedStream& stream, const CPDataStructure& description,
                                    const CPImExStructure& layout) {
    CPArray_T<short> ids;
    const short count = GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n)
        if (const short id = GetNthResource(n, true); id != 0) ids.AddItem(id);
    ExportResources(stream, ids, description, layout);
}

void CPResourceSet::ExportResources(CPFormattedStream& stream, const CPArray_T<short>& ids,
                                    const CPDataStructure& description, const CPImExStructure& layout) {
    // The description's property of each column, 0 for an empty column.
    const int16_t columns = layout.GetNbOfRubriques();
    std::vector<int16_t> properties(size_t(columns > 0 ? columns : 0), 0);
    for (int16_t c = 1; c <= columns; ++c) {
        Str255 name = {};
        bool used = false;
        layout.GetRubrique(c, name, used);
        int16_t index = 0;
        if (name[0] && description.FindPropertyIndex(name, index)) properties[size_t(c - 1)] = index;
    }

    if (layout.ExportColumnNames()) {
        for (int16_t c = 1; c <= columns; ++c) {
            Str255 name = {};
            if (const int16_t index = properties[size_t(c - 1)]) description.GetPropertyName(index, name);
            stream.WriteField(name, c == columns);
        }
    }

    CPProgressDial progress(ProgressTitle(*this, kCPExportProgressIndex), 0, 0);
    const uint32_t total = ids.GetNumItems();
    for (uint32_t k = 1; k <= total; ++k) {
        short id = 0;
        ids.GetArrayItem(k, id);
        progress.SetValue(short(uint64_t(k) * 100 / total));
        for (int16_t c = 1; c <= columns; ++c) {
            CPString text;
            if (const int16_t index = properties[size_t(c - 1)]) description.GetProperty(&id, index, text);
            stream.WriteField(text, c == columns);
        }
    }
}

void CPResourceSet::ImportResources(CPFormattedStream& stream, const CPDataStructure& description,
                                    const CPImExStructure& layout, bool replace, bool ask) {
    stream.SetMarker(0, kCPFromStart);
    const int32_t lines = stream.GetNbOfRecords(true);
    bool endOfData = false;
    const int32_t fields = stream.GetNbOfFields(true, &endOfData);
    const bool byName = GetResourceImportMode() == 0;

    int32_t keyColumn = 0;
    if (byName) {
        Str255 keyName = {};
        description.GetPropertyName(1, keyName);
        keyColumn = layout.GetRubrique(keyName);
        bool used = false;
        if (keyColumn != 0) {
            Str255 ignored = {};
            layout.GetRubrique(int16_t(keyColumn), ignored, used);
        }
        if (keyColumn == 0 || !used || fields < keyColumn) {
            CPString message{kCPErrorStrings, kCPMissingKeyColumnIndex};
            CPStrInsertVar(message, 1, keyName);
            ImportAlert(kCPMissingKeyColumnIndex, message);
            return;
        }
    }

    const CPString title = ProgressTitle(*this, kCPImportProgressIndex);
    CPProgressDial progress(title, 0, 0);
    const int32_t first = layout.ExportColumnNames() ? 2 : 1;
    bool asked = false, replaceAnswer = false;
    // The lines are walked in turn, each from the start of the one before, so that the
    // data is read once however many lines it has.
    int32_t line = 1, lineStart = 0;
    bool lineFound = true;
    for (int32_t r = first; r <= lines; ++r) {
        progress.SetValue(short(int64_t(r) * 100 / lines));
        while (lineFound && line < r) {
            stream.SetMarker(lineStart, kCPFromStart);
            lineFound = stream.GoToNextRecord();
            lineStart = stream.GetMarker();
            ++line;
        }
        if (!lineFound) continue;
        stream.SetMarker(lineStart, kCPFromStart);
        if (!byName) {
            const int32_t position = r - first + 1;
            if (position > GetResourcesCount()) break;
            if (const short id = GetNthResource(short(position), true); id != 0)
                ImportResource(id, stream, description, layout, fields, 0);
            continue;
        }

        Str255 name = {};
        bool endOfRecord = false;
        if (stream.GoToField(keyColumn)) stream.ReadField(name, &endOfRecord);
        stream.SetMarker(lineStart, kCPFromStart);
        if (!ResourceExists(name)) {
            if (!CanAddResource()) continue;
            const short id = GetUniqueID();
            const uint32_t size = GetDefaultSize();
            std::vector<char> zeros(size ? size : 1, 0);
            Str255 newName = {};
            std::memcpy(newName, name, size_t(name[0]) + 1);
            AddResource(id, newName, zeros.data(), size, nullptr);
            ImportResource(id, stream, description, layout, fields, keyColumn);
        } else if (replace) {
            if (!asked) {
                asked = true;
                replaceAnswer =
                    !ask || CPYesOrNotDialog(kCPResourceSetPromptStrings, kCPReplaceExistingIndex);
                if (ask) progress.SetMessage(title);
            }
            if (replaceAnswer)
                ImportResource(GetResourceID(name), stream, description, layout, fields, keyColumn);
        }
    }
}

void CPResourceSet::ImportResource(short id, CPFormattedStream& stream, const CPDataStructure& description,
                                   const CPImExStructure& layout, int32_t fieldCount, int32_t keyColumn) {
    for (int32_t f = 1; f <= fieldCount && f <= INT16_MAX; ++f) {
        Str255 text = {};
        bool endOfRecord = false;
        const bool endOfData = stream.ReadField(text, &endOfRecord);
        Str255 property = {};
        bool used = false;
        int16_t index = 0;
        if (f != keyColumn && layout.GetRubrique(int16_t(f), property, used) && property[0] && used &&
            description.FindPropertyIndex(property, index)) {
            CPString value(text);
            short record = id;
            try {
                description.SetProperty(&record, index, value);
            } catch (short code) {
                if (code != kCPBadPropertyText) throw;
                // The property name first: the field's text may hold a placeholder.
                CPString message{kCPErrorStrings, kCPBadImportFieldIndex};
                CPStrInsertVar(message, 2, property);
                CPStrInsertVar(message, 1, text);
                ImportAlert(kCPBadImportFieldIndex, message);
            }
        }
        if (endOfRecord || endOfData) break;
    }
}
