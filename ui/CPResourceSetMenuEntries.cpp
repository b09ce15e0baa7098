#include "ui/CPResourceSetMenuEntries.h"

#include "core/CPResourceSet.h"
#include "platform/ResourceFork.h"
#include "platform/System.h"
#include "ui/CPDialog.h"

#include <exception>

namespace {

constexpr short kSetMenuTexts = 272;

}  // namespace

std::string CPResourceSetMenuEntries::Text(short index, const unsigned char* param) {
    std::string text;
    PlatformGetIndString(kSetMenuTexts, index, text);
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, CPDialogPString(param));
    return text;
}

void CPResourceSetMenuEntries::SetWanted(bool add, bool modify, bool edit, bool sort) {
    fAdd.wanted = add;
    fModify.wanted = modify;
    fEdit.wanted = edit;
    fSort.wanted = sort;
}

void CPResourceSetMenuEntries::Shift(short position, short by, std::initializer_list<short*> extra) {
    for (CPResourceSetMenuEntry* e : {&fAdd, &fModify, &fEdit, &fSort})
        if (e->present && e->position >= position && e->position >= 1) e->position = short(e->position + by);
    for (short* p : extra)
        if (*p >= position && *p >= 1) *p = short(*p + by);
}

bool CPResourceSetMenuEntries::Load(CPResourceSet& set, const std::function<void(const unsigned char*)>& insert) {
    Forget();
    const bool sort = fSort.wanted && set.CanSortResources();
    const bool edit = fEdit.wanted;
    const bool modify = fModify.wanted && set.CanChangeResource();
    const bool add = fAdd.wanted && set.CanAddResource();
    if (!(sort || edit || modify || add)) return false;
    insert(nullptr);
    unsigned char param[256], text[256];
    auto put = [&](CPResourceSetMenuEntry& e, const std::string& s) {
        CPDialogSetPString(s, text);
        insert(text);
        e.present = true;
        e.position = 1;
    };
    if (sort) put(fSort, Text(5, nullptr));
    if (edit) put(fEdit, Text(4, set.GetResourceSetName(param)));
    if (modify) put(fModify, Text(2, nullptr));
    if (add) put(fAdd, Text(1, set.GetNewResourceName(param)));
    return true;
}

short CPResourceSetMenuEntries::Count() const {
    short n = 0;
    for (const CPResourceSetMenuEntry* e : {&fAdd, &fModify, &fEdit, &fSort})
        if (e->present) ++n;
    return n ? short(n + 1) : short(0);
}

void CPResourceSetMenuEntries::Forget() {
    for (CPResourceSetMenuEntry* e : {&fAdd, &fModify, &fEdit, &fSort}) {
        e->present = false;
        e->position = 0;
    }
}

CPResourceSetMenuEntries::Kind CPResourceSetMenuEntries::Which(short entry) const {
    if (entry < 1) return kNone;
    if (fAdd.present && entry == fAdd.position) return kAdd;
    if (fModify.present && entry == fModify.position) return kModify;
    if (fEdit.present && entry == fEdit.position) return kEdit;
    if (fSort.present && entry == fSort.position) return kSort;
    return kNone;
}

std::string CPResourceSetMenuEntries::ModifyText(CPResourceSet& set, short currentId) {
    unsigned char name[256];
    return currentId ? Text(3, set.GetResourceName(currentId, name)) : Text(2, nullptr);
}

short CPResourceSetMenuEntries::Perform(CPResourceSet& set, Kind kind, short oldId, bool allowNone,
                                        const std::function<bool()>& sortAsk) {
    unsigned char name[256];
    switch (kind) {
    case kAdd:
        try {
            const bool sorted = set.IsSorted();
            set.GetNewResourceName(name);
            short id = oldId, position = 0;
            if (!set.AddNewResource(&id, name, &position)) return oldId;
            if (sorted) set.SortResources();
            return id;
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (const std::exception&) {
            PlatformBeep();
            return oldId;
        } catch (short) {
            PlatformBeep();
            return oldId;
        }
    case kModify:
        if (oldId) {
            set.GetResourceName(oldId, name);
            short position = 0;
            set.ModifyResource(oldId, name, &position);
        } else {
            PlatformBeep();
        }
        return oldId;
    case kEdit: {
        short id = oldId;
        return set.ChooseAndEditResource(set.GetResourceSetName(name), id, allowNone) ? id : oldId;
    }
    case kSort:
        if (sortAsk()) set.SortResources();
        return oldId;
    case kNone: break;
    }
    return oldId;
}
