#include "ui/CPDataViewerProviders.h"

#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "ui/CPListHeader.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Justification codes of a list column's style.
constexpr uint16_t kLeft = 0, kRight = 1, kCentred = 2;

struct ColumnLook {
    uint16_t justification;
    short width, minWidth, maxWidth;
};

ColumnLook LookOf(uint32_t type) {
    switch (type) {
    case kCPPStrProperty: return {kLeft, 150, 40, 10000};
    case kCPDateProperty: return {kRight, 70, 45, 100};
    case kCPNumProperty: return {kRight, 80, 20, 120};
    case kCPLongProperty:
    case kCPRsidProperty:
    case kCPShortProperty: return {kRight, 40, 15, 255};
    case kCPBoolProperty:
    case kCPCharProperty:
    case kCPCodeProperty: return {kCentred, 40, 15, 255};
    default: return {kLeft, 40, 15, 255};
    }
}

void Copy(const unsigned char* from, unsigned char* to) {
    std::memcpy(to, from, size_t(from[0]) + 1);
}

// The title of the custom-order column.
const CPString kOrderTitle{"Tri"};

// A record set's edit, made safe for the viewer: what the set throws (a refusal, a
// damaged store, a cancelled dialog) becomes the failure answer; only running out of
// memory goes on.
template <class R, class F> R Guarded(R failure, F&& edit) {
    try {
        return edit();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const CPException&) {
        return failure;
    } catch (const std::exception&) {
        return failure;
    } catch (short) {
        return failure;
    }
}

} // namespace

// ---- structure provider

CPDataViewerStructureProvider::CPDataViewerStructureProvider(CPDataStructure& description)
    : mDataStructure(&description), mOwnsDataStructure(false) {}

CPDataViewerStructureProvider::CPDataViewerStructureProvider(CPDataStructure* description, bool owned)
    : mDataStructure(description), mOwnsDataStructure(owned) {}

CPDataViewerStructureProvider::~CPDataViewerStructureProvider() {
    if (mOwnsDataStructure) delete mDataStructure;
}

unsigned short CPDataViewerStructureProvider::GetNbOfHeaders() {
    if (!mDataStructure) return 0;
    const int16_t count = mDataStructure->GetNbOfProperties();
    return count > 0 ? (unsigned short)count : 0;
}

short CPDataViewerStructureProvider::GetNthHeader(unsigned short index) {
    return short(index);
}

bool CPDataViewerStructureProvider::GetHeaderIndex(short id, unsigned short* index) {
    *index = (unsigned short)id;
    return true;
}

void CPDataViewerStructureProvider::GetHeaderName(short id, unsigned char* name) {
    name[0] = 0;
    if (mDataStructure && id >= 1 && id <= mDataStructure->GetNbOfProperties())
        mDataStructure->GetPropertyName(id, name);
}

bool CPDataViewerStructureProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                              short* minWidth, short* maxWidth, unsigned char* title,
                                              uint16_t* style, short* insertAfter) {
    CPDataViewerDataProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title,
                                        style, insertAfter);
    if (!mDataStructure) return false;
    GetHeaderName(id, title);
    uint32_t code = 0, type = 0;
    int32_t offset = 0, size = 0;
    if (id >= 1 && id <= mDataStructure->GetNbOfProperties())
        mDataStructure->GetPropertyInfos(id, code, type, offset, size);
    const ColumnLook look = LookOf(type);
    *style = uint16_t((*style & ~kCPColumnJustifyMask) | look.justification);
    *width = look.width;
    *minWidth = look.minWidth;
    *maxWidth = look.maxWidth;
    return true;
}

// ---- resource provider

CPDataViewerResourceProvider::CPDataViewerResourceProvider(CPResourceSet& set, CPDataStructure& description)
    : CPDataViewerResourceProvider(set, &description, false) {}

CPDataViewerResourceProvider::CPDataViewerResourceProvider(CPResourceSet& set, CPDataStructure* description,
                                                           bool owned)
    : CPDataViewerStructureProvider(description, owned), mResourceSet(&set),
      mCustomOrder(set.CanSortResources() && set.CanMoveResource()) {
    set.AddListener(this, true);
}

// The listener's own destructor unlinks it from the set.
CPDataViewerResourceProvider::~CPDataViewerResourceProvider() = default;

void CPDataViewerResourceProvider::GetName(unsigned char* name) {
    name[0] = 0;
    mResourceSet->GetResourceSetName(name);
}

unsigned short CPDataViewerResourceProvider::GetNbOfHeaders() {
    const unsigned short properties = CPDataViewerStructureProvider::GetNbOfHeaders();
    return mCustomOrder ? (unsigned short)(properties + 1) : properties;
}

short CPDataViewerResourceProvider::GetNthHeader(unsigned short index) {
    if (mCustomOrder && index > CPDataViewerStructureProvider::GetNbOfHeaders()) return kCPCustomOrderHeaderID;
    return CPDataViewerStructureProvider::GetNthHeader(index);
}

bool CPDataViewerResourceProvider::GetHeaderIndex(short id, unsigned short* index) {
    if (mCustomOrder && id == kCPCustomOrderHeaderID) {
        *index = (unsigned short)(CPDataViewerStructureProvider::GetNbOfHeaders() + 1);
        return true;
    }
    return CPDataViewerStructureProvider::GetHeaderIndex(id, index);
}

void CPDataViewerResourceProvider::GetHeaderName(short id, unsigned char* name) {
    if (mCustomOrder && id == kCPCustomOrderHeaderID)
        Copy(kOrderTitle, name);
    else
        CPDataViewerStructureProvider::GetHeaderName(id, name);
}

bool CPDataViewerResourceProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                             short* minWidth, short* maxWidth, unsigned char* title,
                                             uint16_t* style, short* insertAfter) {
    if (!(mCustomOrder && id == kCPCustomOrderHeaderID))
        return CPDataViewerStructureProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth,
                                                        maxWidth, title, style, insertAfter);
    Copy(kOrderTitle, title);
    *alwaysVisible = true;
    *initiallyVisible = true;
    *width = *minWidth = *maxWidth = 40;
    *style = 0;
    *insertAfter = 1;
    return true;
}

unsigned long CPDataViewerResourceProvider::GetNbOfLines() {
    const short count = Guarded<short>(0, [&] { return mResourceSet->GetResourcesCount(); });
    return count > 0 ? (unsigned long)count : 0;
}

short CPDataViewerResourceProvider::IdOf(unsigned long index) {
    if (index < 1 || index > GetNbOfLines()) return 0;
    return Guarded<short>(0, [&] { return mResourceSet->GetNthResource(short(index), true); });
}

long CPDataViewerResourceProvider::DataIndexToDataRef(unsigned long index) {
    return long(IdOf(index));
}

unsigned long CPDataViewerResourceProvider::DataRefToDataIndex(long ref) {
    if (ref == 0 || ref < INT16_MIN || ref > INT16_MAX) return 0;
    // A record just added is most often the last one: a set without an index would
    // otherwise look through all its records for each of a long paste's lines.
    const short id = short(ref);
    const unsigned long last = GetNbOfLines();
    if (last > 0 && IdOf(last) == id) return last;
    if (mResourceSet->GetIndex()) {
        const short index = Guarded<short>(0, [&] { return mResourceSet->GetResourceIndex(id); });
        return index > 0 ? (unsigned long)index : 0;
    }
    // Without an index the set finds a record's place by reading its records in turn:
    // the places are kept here, checked at each use and read again once they are stale.
    if (auto found = mPositions.find(id); found != mPositions.end() && IdOf(found->second) == id)
        return found->second;
    mPositions.clear();
    for (unsigned long n = 1; n <= last; ++n)
        mPositions.emplace(IdOf(n), n);
    const auto found = mPositions.find(id);
    return found != mPositions.end() ? found->second : 0;
}

void CPDataViewerResourceProvider::GetNthLine(unsigned long index, short headerID, unsigned char* text) {
    text[0] = 0;
    if (mCustomOrder && headerID == kCPCustomOrderHeaderID) {
        char digits[24];
        const int length = std::snprintf(digits, sizeof digits, "%03lu", index);
        text[0] = (unsigned char)length;
        std::memcpy(text + 1, digits, size_t(length));
        return;
    }
    if (!mDataStructure || headerID < 1 || headerID > mDataStructure->GetNbOfProperties()) return;
    short id = IdOf(index);
    if (id == 0) return;
    CPString cell;
    // A record that vanished under the viewer shows empty cells.
    if (Guarded(false, [&] {
            mDataStructure->GetProperty(&id, headerID, cell);
            return true;
        }))
        Copy(cell, text);
}

void CPDataViewerResourceProvider::SetStyle(CPGraphicEnv& env, unsigned long index) {
    const short id = IdOf(index);
    if (id == 0) return;
    PlatformRGBColor colour{};
    if (Guarded(false, [&] { return mResourceSet->GetResourceColor(id, colour); })) env.SetForeColor(colour);
}

// ---- permissions and edits

bool CPDataViewerResourceProvider::CanAddData() {
    return mResourceSet->CanAddResource();
}
bool CPDataViewerResourceProvider::CanModifyData() {
    return mResourceSet->CanChangeResource();
}
bool CPDataViewerResourceProvider::CanDeleteData() {
    return mResourceSet->CanRemoveResource();
}
bool CPDataViewerResourceProvider::CanPasteData() {
    return mResourceSet->CanAddResource() || mResourceSet->CanChangeResource();
}
bool CPDataViewerResourceProvider::CanImportData() {
    return CanPasteData();
}
bool CPDataViewerResourceProvider::CanSortData() {
    return mResourceSet->CanSortResources();
}
bool CPDataViewerResourceProvider::CanMoveData() {
    return mResourceSet->CanMoveResource();
}

unsigned long CPDataViewerResourceProvider::AddData() {
    return Guarded<unsigned long>(0, [&]() -> unsigned long {
        Str255 name = {};
        mResourceSet->GetNewResourceName(name);
        short id = 0;
        if (!mResourceSet->AddNewResource(&id, name, nullptr)) return 0;
        return DataRefToDataIndex(id);
    });
}

bool CPDataViewerResourceProvider::ModifyData(unsigned long index) {
    const short id = IdOf(index);
    if (id == 0) return false;
    return Guarded(false, [&] {
        Str255 name = {};
        return mResourceSet->ModifyResource(id, name, nullptr);
    });
}

bool CPDataViewerResourceProvider::DuplicateData(unsigned long index) {
    const short id = IdOf(index);
    if (id == 0) return false;
    return Guarded(false, [&] {
        Str255 name = {};
        mResourceSet->GetResourceName(id, name);
        short newId = 0, position = 0;
        mResourceSet->DuplicateResource(id, name, true, &newId, &position);
        return true;
    });
}

bool CPDataViewerResourceProvider::RenameData(unsigned long index, const unsigned char* newName) {
    const short id = IdOf(index);
    if (id == 0) return false;
    return Guarded(false, [&] {
        Str255 name = {};
        if (newName)
            Copy(newName, name);
        else
            mResourceSet->GetResourceName(id, name);
        return mResourceSet->RenameResource(id, name);
    });
}

bool CPDataViewerResourceProvider::DeleteData(unsigned long index) {
    const short id = IdOf(index);
    if (id == 0) return false;
    return Guarded(false, [&] {
        if (mResourceSet->CanRemoveResource(id)) {
            mResourceSet->RemoveResource(id, short(index));
            return true;
        }
        Str255 name = {};
        mResourceSet->GetResourceName(id, name);
        CPDataViewerAlert(kCPCannotDeleteIndex, name);
        return false;
    });
}

void CPDataViewerResourceProvider::SortData() {
    Guarded(false, [&] {
        mResourceSet->SortResources();
        return true;
    });
}

void CPDataViewerResourceProvider::MoveData(short fromLine, short toLine) {
    Guarded(false, [&] {
        mResourceSet->MoveResourceTo(short(fromLine + 1), short(toLine + 1));
        return true;
    });
}

// ---- the set's changes

void CPDataViewerResourceProvider::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                            void* data) {
    if (broadcastClass != kCPResourceSetMessage || sender != static_cast<CPBroadcaster*>(mResourceSet)) return;
    uint32_t index = 0;
    switch (code) {
    case kCPResourcesReplaced:
    case kCPStartLoading:
    case kCPEndLoading:
    case kCPEndMoving:
    case kCPResourcesSorted:
        BroadcastMessage(kCPDataProviderMessage, code, nullptr);
        return;
    case kCPResourceAdded:
    case kCPResourceChanged:
    case kCPResourceRenamed:
        if (!data) return;
        index = uint32_t(DataRefToDataIndex(*static_cast<const short*>(data)));
        BroadcastMessage(kCPDataProviderMessage, code == kCPResourceRenamed ? kCPDataLineChanged : code, &index);
        return;
    case kCPResourceRemoved:
        if (!data) return;
        index = uint32_t(uint16_t(*static_cast<const short*>(data)));
        BroadcastMessage(kCPDataProviderMessage, kCPDataLineRemoved, &index);
        return;
    case kCPResourceMoved:
        BroadcastMessage(kCPDataProviderMessage, kCPDataLineMoved, data);
        return;
    default:
        return;  // the start of a series of moves, and anything unknown
    }
}
