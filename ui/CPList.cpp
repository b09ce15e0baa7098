#include "ui/CPList.h"

#include "core/CPBroadcastArray.h"
#include "core/CPResourceSet.h"

#include <cstdint>

CPList::CPList(CPResourceSet* set) { DependUpon(set); }

CPList::CPList(CPBroadcastArray* array) { DependUpon(array); }

void CPList::DependUpon(CPBroadcastArray* array) {
    if (array) {
        array->AddListener(this, false);
        SetNbOfLines(short(array->GetNumItems()));
    }
    fArray = array;
    fResourceSet = nullptr;
}

bool CPList::GetArray(CPBroadcastArray** array) {
    *array = fArray;
    return fArray != nullptr;
}

void CPList::DependUpon(CPResourceSet* set) {
    if (set) {
        set->AddListener(this, false);
        SetNbOfLines(set->GetResourcesCount());
    }
    fResourceSet = set;
    fArray = nullptr;
}

bool CPList::GetResourceSet(CPResourceSet** set) {
    *set = fResourceSet;
    return fResourceSet != nullptr;
}

short CPList::SetNbOfLines(short count) {
    const short now = GetNbOfLines();
    if (count > now)
        AddLines(short(count - now), 0);
    else if (count < now)
        RemoveLines(short(now - count), 0);
    return GetNbOfLines();
}

bool CPList::StartLoading() {
    if (fLoading) return true;
    fLoading = true;
    return false;
}

bool CPList::EndLoading() {
    if (!fLoading) return false;
    if (fArray) SetNbOfLines(short(fArray->GetNumItems()));
    fLoading = false;
    return true;
}

short CPList::AddLines(short count, short) { return short(GetNbOfLines() + count); }

short CPList::RemoveLines(short count, short) { return short(GetNbOfLines() - count); }

bool CPList::SetCanMoveLines(bool can) {
    fCanMoveLines = can;
    LinesChanged();
    return can;
}

void CPList::MoveLine(short from, short to) {
    if (fArray)
        fArray->MoveItemToIndex(uint32_t(from + 1), uint32_t(to + 1));
    else if (fResourceSet)
        fResourceSet->MoveResourceTo(short(from + 1), short(to + 1));
}

void CPList::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Only the current source counts. The array's index is read whole: a line number
    // holds no more than 32,767, and a change past it refreshes the whole list rather
    // than a line its low half would name.
    if (broadcastClass == kCPArrayBroadcast && fArray && sender == static_cast<CPBroadcaster*>(fArray)) {
        const auto line = [](uint32_t index, short* out) {
            if (index < 1 || index - 1 > uint32_t(INT16_MAX)) return false;
            *out = short(index - 1);
            return true;
        };
        short at = 0;
        switch (code) {
            case kCPArrayCleared: Clear(); break;
            case kCPArrayStartLoading: StartLoading(); break;
            case kCPArrayEndLoading: EndLoading(); break;
            case kCPArrayItemSet:
                if (!data) break;
                if (line(static_cast<CPArrayItemMessage*>(data)->index, &at))
                    LineChanged(at);
                else
                    LinesChanged();
                break;
            case kCPArrayItemAdded:
                if (!data) break;
                if (line(*static_cast<uint32_t*>(data), &at))
                    AddLines(1, at);
                else
                    LinesChanged();
                break;
            case kCPArrayItemInserted:
                if (!data) break;
                if (line(static_cast<CPArrayItemMessage*>(data)->index, &at))
                    AddLines(1, at);
                else
                    LinesChanged();
                break;
            case kCPArrayItemDeleted:
                if (!data) break;
                if (line(*static_cast<uint32_t*>(data), &at))
                    RemoveLines(1, at);
                else
                    LinesChanged();
                break;
            case kCPArrayItemMoved:
            case kCPArrayItemsSwapped: LinesChanged(); break;
            default: break;
        }
        return;
    }
    if (broadcastClass == kCPResourceSetMessage && fResourceSet && sender == static_cast<CPBroadcaster*>(fResourceSet)) {
        switch (code) {
            case kCPStartLoading: StartLoading(); break;
            case kCPEndLoading: EndLoading(); break;
            case kCPResourceAdded:
                if (data) AddLines(1, short(fResourceSet->GetResourceIndex(*static_cast<short*>(data)) - 1));
                break;
            case kCPResourceChanged:
            case kCPResourceRenamed:
            case kCPResourceMoved:
            case kCPResourcesSorted: LinesChanged(); break;
            case kCPResourceRemoved:
                if (data) RemoveLines(1, short(*static_cast<short*>(data) - 1));
                break;
            case kCPStartMoving: StartMovingLines(); break;
            case kCPEndMoving: EndMovingLines(); break;
            default: break;
        }
    }
}
