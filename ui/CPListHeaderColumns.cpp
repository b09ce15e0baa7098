#include "ui/CPListHeaderColumns.h"

#include "core/CPArray.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/ResourceFork.h"
#include "platform/event/PlatformEvent.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogs.h"
#include "ui/CPMenu.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Item numbers of the menu: the editor item, then each set's title two places after
// the item before it.
constexpr short kEditorItem = 2;
constexpr short kFirstSetTitle = 4;

// A prompt of list 269 with the layout's name put in for its "^1".
CPString Prompt(short index, CPResourceSet& set, short id) {
    std::string text;
    PlatformGetIndString(kCPSetPromptTexts, index, text);
    Str255 name = {};
    set.GetResourceName(id, name);
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, CPDialogPString(name));
    Str255 out = {};
    CPDialogSetPString(text, out);
    return CPString(out);
}

// set's part of the menu: its title item at title, its layouts after it.
bool ChooseInSet(CPListHeader& header, CPResourceSet& set, short relative, const unsigned char* defaultName,
                 PlatformPoint* position) {
    short n = relative;
    if (n == 0 && !EditListHeaderColumns(header, set, defaultName, &n, position)) return false;
    const short id = set.GetNthResource(n, false);
    if (!id) return false;
    if (CPGetKeyModifiers() & kPlatformOptionKey) {
        if (CPConfirmDialog(Prompt(kCPReplaceLayoutIndex, set, id))) SaveListHeaderLayout(header, set, id);
    } else {
        LoadListHeaderLayout(header, set, id);
    }
    return true;
}

}  // namespace

void SetupHeaderMenuManager(CPMenu& menu, CPResourceSet* set1, CPResourceSet* set2) {
    menu.AddSeparator(false);
    menu.AddItem(CPString(kCPColumnMenuTexts, kCPColumnEditorItem), true, false, false);
    for (CPResourceSet* set : {set1, set2}) {
        if (!set) continue;
        menu.AddSeparator(false);
        Str255 name = {};
        set->GetResourceSetName(name);
        Str255 title = {};
        CPDialogSetPString(CPDialogPString(name) + char(kCPEllipsis), title);
        menu.AddItem(title, true, false, false, true, false, false);
        if (set->GetResourcesCount() > 0) menu.AddResources(*set, false);
    }
}

bool HandleHeaderMenuChoice(CPListHeader& header, CPResourceSet* set1, CPResourceSet* set2, short item,
                            const unsigned char* defaultName, bool* editColumns, PlatformPoint* position) {
    if (item == kEditorItem) {
        if (editColumns) *editColumns = true;
        return true;
    }
    if (editColumns) *editColumns = false;
    short title = kFirstSetTitle;
    for (CPResourceSet* set : {set1, set2}) {
        if (!set) continue;
        const short count = set->GetResourcesCount();
        if (item >= title && item <= title + count) return ChooseInSet(header, *set, short(item - title), defaultName, position);
        title = short(title + count + 2);
    }
    return false;
}

bool EditListHeaderColumns(CPListHeader& header, CPResourceSet& set, const unsigned char* defaultName, short* index,
                           PlatformPoint* position) {
    CPEditListHeaderColumnsDialog dialog(header, set, defaultName);
    short id = 0;
    if (!dialog.ChooseOneItem(&id, position) || !id) return false;
    const short at = set.GetResourceIndex(id);
    if (at < 1) return false;
    if (index) *index = at;
    return true;
}

void SaveListHeaderLayout(CPListHeader& header, CPResourceSet& set, short id) {
    Str255 name = {};
    set.GetResourceName(id, name);
    CPEncodableArray_T<CPListHeaderItem> items;
    const auto& columns = header.GetColumns();
    if (!columns.empty()) items.LoadItems(uint32_t(columns.size()), columns.data());
    set.SaveArray(id, name, items);
}

bool LoadListHeaderLayout(CPListHeader& header, CPResourceSet& set, short id) {
    CPEncodableArray_T<CPListHeaderItem> items;
    if (!set.LoadArray(id, items)) return false;
    std::vector<CPListHeaderItem> loaded(items.GetNumItems());
    if (!loaded.empty()) items.SaveItems(loaded.data());
    // A layout saved by another version may name columns this list no longer has;
    // those are left out, and the columns it lacks keep their place at the end.
    const std::vector<CPListHeaderItem> now = header.GetColumns();
    std::vector<CPListHeaderItem> columns;
    for (const CPListHeaderItem& c : loaded) {
        const bool known = std::any_of(now.begin(), now.end(), [&](const CPListHeaderItem& k) { return k.columnId == c.columnId; });
        const bool taken = std::any_of(columns.begin(), columns.end(), [&](const CPListHeaderItem& k) { return k.columnId == c.columnId; });
        if (known && !taken) columns.push_back(c);
    }
    for (const CPListHeaderItem& k : now)
        if (std::none_of(columns.begin(), columns.end(), [&](const CPListHeaderItem& c) { return c.columnId == k.columnId; }))
            columns.push_back(k);
    header.SetColumns(columns);
    // The subclass declares its columns again: limits, titles and styles as it knows them.
    header.CheckColumns();
    header.ColumnsChanged();
    return true;
}

// The editor.

CPEditListHeaderColumnsDialog::CPEditListHeaderColumnsDialog(CPListHeader& header, CPResourceSet& set,
                                                             const unsigned char* defaultName)
    : CPChooseResourceSetDialog(CPString(set.GetResourceSetName(CPString())), nullptr, &set, false, nullptr, true),
      fHeader(header),
      fSet(set),
      fDefaultName(defaultName) {}

bool CPEditListHeaderColumnsDialog::AddLayout() {
    Str255 name = {};
    if (fDefaultName)
        std::memcpy(name, fDefaultName, size_t(fDefaultName[0]) + 1);
    else
        fSet.GetNewResourceName(name);
    if (!CPAskDialog(kCPSetPromptTexts, kCPLayoutNameIndex, name)) return false;
    short id = fSet.ResourceExists(name) ? fSet.GetResourceID(name) : short(0);
    if (!id) {
        id = fSet.GetUniqueID();
        fSet.AddResource(id, name, nullptr, 0, nullptr);
    }
    SaveListHeaderLayout(fHeader, fSet, id);
    return true;
}

bool CPEditListHeaderColumnsDialog::ModifyLayout(short id) {
    if (!fSet.ResourceExists(id)) return false;
    if (!CPConfirmDialog(Prompt(kCPReplaceLayoutIndex, fSet, id))) return false;
    SaveListHeaderLayout(fHeader, fSet, id);
    return true;
}

bool CPEditListHeaderColumnsDialog::DuplicateLayout(short id) {
    Str255 name = {};
    fSet.GetResourceName(id, name);
    short copy = 0;
    if (!fSet.DuplicateResource(id, name, false, &copy, nullptr)) return false;
    SaveListHeaderLayout(fHeader, fSet, copy);
    return true;
}

bool CPEditListHeaderColumnsDialog::DeleteLayout(short id) {
    if (!fSet.ResourceExists(id)) return false;
    if (!CPConfirmDialog(Prompt(kCPDeleteLayoutIndex, fSet, id))) return false;
    fSet.RemoveResource(id);
    return true;
}
