#include "ui/CPDataViewer.h"

#include "core/CPDataStructure.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/Collation.h"
#include "platform/TextUtils.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDialogs.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kShrtType = CPFourCC("shrt");
constexpr uint32_t kRsidType = CPFourCC("rsid");
constexpr uint32_t kLongType = CPFourCC("long");
constexpr uint32_t kCharType = CPFourCC("char");
constexpr uint32_t kCodeType = CPFourCC("code");
constexpr uint32_t kNumType = CPFourCC("num ");
constexpr uint32_t kDateType = CPFourCC("date");
constexpr uint32_t kBoolType = CPFourCC("bool");

int32_t Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

}  // namespace

CPDataViewer::CPDataViewer(CPPlateformWindowOwnerSupervisor& supervisor)
    : CPPrintableWindowOwner(supervisor), header(new CPDataViewerHeader(*this)) {}

CPDataViewer::~CPDataViewer() {
    if (ownsWindow) {
        if (CPWindow* window = GetWindow()) {
            SetWindow(nullptr);
            window->Kill();
        }
    }
    if (provider) provider->RemoveListener(this);
    if (ownsProvider) delete provider;
    provider = nullptr;
    if (ownsDataStructure) delete dataStructure;
    dataStructure = nullptr;
    // Panes outlive the viewer only in their container; they must not reach it.
    if (listView) listView->ForgetViewer();
    if (headerView) headerView->ForgetViewer();
    if (displayView) displayView->ForgetViewer();
    if (bottomView) bottomView->ForgetViewer();
    if (topView) topView->ForgetViewer();
    delete header;
}

// Setup

void CPDataViewer::IDataViewer(CPWindow* host) {
    ownsWindow = host == nullptr;
    LoadPreferences();
    BuildSelection();
    if (ownsWindow) {
        if (CPWindow* window = GetWindow()) {
            window->LoadPosition();
            window->Show();
        }
    }
}

void CPDataViewer::SetDataProvider(CPDataViewerDataProvider* newProvider, bool owned) {
    if (provider && ownsProvider) {
        provider->RemoveListener(this);
        delete provider;
    } else if (provider) {
        provider->RemoveListener(this);
    }
    provider = newProvider;
    ownsProvider = owned;
    if (provider) {
        unsigned char name[256] = {0};
        provider->GetName(name);
        if (name[0] && GetWindow()) GetWindow()->SetName(name);
    }
    header->CheckColumns();
    // The indexes shown belonged to the previous provider.
    BuildSelection();
    if (provider) provider->AddListener(this, true);
}

void CPDataViewer::SetDataStructure(CPDataStructure* description, bool owned) {
    if (ownsDataStructure && description != dataStructure) delete dataStructure;
    dataStructure = description;
    ownsDataStructure = owned;
}

bool CPDataViewer::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                             short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) {
    if (!provider) return false;
    return provider->GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title, style,
                               insertAfter);
}

// Lines and cells

void CPDataViewer::BeforeGettingLine(unsigned long position) {
    if (const unsigned long index = ListToDataIndex(position)) provider->BeforeGettingLine(index);
}

void CPDataViewer::GetLineString(unsigned long position, short headerId, unsigned char* text) {
    if (const unsigned long index = ListToDataIndex(position)) provider->GetNthLine(index, headerId, text);
}

void CPDataViewer::SetLineStyle(CPGraphicEnv& env, unsigned long position) {
    if (const unsigned long index = ListToDataIndex(position)) provider->SetStyle(env, index);
}

bool CPDataViewer::ClickInLine(unsigned long position, Point where, bool doubleClick, short modifiers) {
    const unsigned long index = ListToDataIndex(position);
    return index && provider->ClickInLine(index, where, doubleClick, modifiers);
}

bool CPDataViewer::ClickInLineItem(unsigned long position, short headerId, Point where, bool doubleClick,
                                   short modifiers) {
    const unsigned long index = ListToDataIndex(position);
    return index && provider->ClickInLineItem(index, headerId, where, doubleClick, modifiers);
}

bool CPDataViewer::LongClickInLine(unsigned long position, Point where) {
    const unsigned long index = ListToDataIndex(position);
    return index && provider->LongClickInLine(index, where);
}

bool CPDataViewer::LongClickInLineItem(unsigned long position, short headerId, Point where) {
    const unsigned long index = ListToDataIndex(position);
    return index && provider->LongClickInLineItem(index, headerId, where);
}

// Conversions

unsigned long CPDataViewer::ListToDataIndex(unsigned long position) {
    if (!provider || position < 1 || position > shownIndexes.GetNumItems()) return 0;
    return shownIndexes.Item(uint32_t(position));
}

bool CPDataViewer::DataToListIndex(unsigned long index, unsigned long* position) {
    for (uint32_t p = 1, n = shownIndexes.GetNumItems(); p <= n; ++p)
        if (shownIndexes.Item(p) == index) {
            *position = p;
            return true;
        }
    return false;
}

long CPDataViewer::DataIndexToDataRef(unsigned long index) { return provider ? provider->DataIndexToDataRef(index) : 0; }

unsigned long CPDataViewer::DataRefToDataIndex(long ref) { return provider ? provider->DataRefToDataIndex(ref) : 0; }

void CPDataViewer::DataIndexToDataRef(const CPArray_T<unsigned long>& indexes, CPArray_T<long>& refs) {
    refs.Clear();
    for (uint32_t n = 1, count = indexes.GetNumItems(); n <= count; ++n) {
        unsigned long index = 0;
        indexes.GetArrayItem(n, index);
        refs.AddItem(DataIndexToDataRef(index));
    }
}

void CPDataViewer::DataRefToDataIndex(const CPArray_T<long>& refs, CPArray_T<unsigned long>& indexes) {
    indexes.Clear();
    for (uint32_t n = 1, count = refs.GetNumItems(); n <= count; ++n) {
        long ref = 0;
        refs.GetArrayItem(n, ref);
        indexes.AddItem(DataRefToDataIndex(ref));
    }
}

// Shown set and selection

std::vector<unsigned long> CPDataViewer::ShownVector() const {
    std::vector<unsigned long> v(shownIndexes.GetNumItems());
    if (!v.empty()) shownIndexes.SaveItems(v.data());
    return v;
}

void CPDataViewer::ReplaceShown(const std::vector<unsigned long>& indexes) {
    CPStackArrayLoad load(shownIndexes);
    shownIndexes.Clear();
    if (!indexes.empty()) shownIndexes.LoadItems(uint32_t(indexes.size()), indexes.data());
}

void CPDataViewer::LoadShown(const std::vector<unsigned long>& indexes) {
    ReplaceShown(indexes);
    SyncListLines();
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerSelectionBuilt, nullptr);
}

void CPDataViewer::SyncListLines() {
    if (listView) listView->SyncLineCount();
}

void CPDataViewer::GetSelection(CPArray_T<unsigned long>& indexes) {
    indexes.Clear();
    for (unsigned long index : ShownVector()) indexes.AddItem(index);
}

void CPDataViewer::SetSelection(const CPArray_T<unsigned long>& indexes) {
    std::vector<unsigned long> v;
    v.reserve(indexes.GetNumItems());
    for (uint32_t n = 1, count = indexes.GetNumItems(); n <= count; ++n) {
        unsigned long index = 0;
        indexes.GetArrayItem(n, index);
        v.push_back(index);
    }
    SortIndexes(v);
    LoadShown(v);
}

void CPDataViewer::BuildSelection() {
    std::vector<unsigned long> v(provider ? provider->GetNbOfLines() : 0);
    for (size_t i = 0; i < v.size(); ++i) v[i] = i + 1;
    SortIndexes(v);
    LoadShown(v);
}

void CPDataViewer::GetUserSelection(CPArray_T<unsigned long>& indexes) {
    indexes.Clear();
    if (!listView) return;
    std::vector<short> lines;
    listView->GetSelection(lines);
    for (short line : lines)
        if (const unsigned long index = ListToDataIndex(static_cast<unsigned long>(line) + 1)) indexes.AddItem(index);
}

void CPDataViewer::SetUserSelection(const CPArray_T<unsigned long>& indexes) {
    if (!listView) return;
    std::vector<unsigned long> wanted;
    for (uint32_t n = 1, count = indexes.GetNumItems(); n <= count; ++n) {
        unsigned long index = 0;
        indexes.GetArrayItem(n, index);
        wanted.push_back(index);
    }
    std::sort(wanted.begin(), wanted.end());
    // One pass over the shown lines: a lookup per line would be quadratic.
    std::vector<short> lines;
    const std::vector<unsigned long> shown = ShownVector();
    for (size_t p = 0; p < shown.size() && p < kCPDataViewerMaxListLines; ++p)
        if (std::binary_search(wanted.begin(), wanted.end(), shown[p])) lines.push_back(short(p));
    listView->SetSelection(lines);
}

void CPDataViewer::UserSelectionChanged() {
    if (bottomView) bottomView->Refresh();
    BroadcastMessage(kCPCommandNotification, 1, nullptr);
}

void CPDataViewer::StartLoading() {
    if (!reloadSelection) {
        CPArray_T<unsigned long> selected;
        GetUserSelection(selected);
        std::vector<long> refs;
        refs.reserve(selected.GetNumItems());
        for (uint32_t n = 1, count = selected.GetNumItems(); n <= count; ++n) {
            unsigned long index = 0;
            selected.GetArrayItem(n, index);
            refs.push_back(DataIndexToDataRef(index));
        }
        reloadSelection = std::move(refs);
    }
    shownIndexes.StartLoading();
}

void CPDataViewer::EndLoading() {
    BuildSelection();
    shownIndexes.EndLoading();
    SyncListLines();
    if (!reloadSelection) return;
    const std::vector<long> refs = std::move(*reloadSelection);
    reloadSelection.reset();
    if (refs.empty()) return;
    CPArray_T<unsigned long> kept;
    for (long ref : refs)
        if (const unsigned long index = DataRefToDataIndex(ref)) kept.AddItem(index);
    SetUserSelection(kept);
}

void CPDataViewer::SetSortColumn(unsigned short column, bool ascending, unsigned short secondColumn,
                                 bool secondAscending) {
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    sortColumn = column;
    sortAscending = ascending;
    secondSortColumn = secondColumn;
    secondSortAscending = secondAscending;
    std::vector<unsigned long> v = ShownVector();
    SortIndexes(v);
    ReplaceShown(v);
    SyncListLines();
    SetUserSelection(selected);
    int16_t sorted = int16_t(sortColumn);
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerSortChanged, &sorted);
}

void CPDataViewer::GetSortColumn(unsigned short* column, bool* ascending, unsigned short* secondColumn,
                                 bool* secondAscending) {
    if (column) *column = sortColumn;
    if (ascending) *ascending = sortAscending;
    if (secondColumn) *secondColumn = secondSortColumn;
    if (secondAscending) *secondAscending = secondSortAscending;
}

void CPDataViewer::SetQuickSearch(const unsigned char* text) {
    if (!provider) return;
    std::vector<unsigned long> found;
    const unsigned long count = provider->GetNbOfLines();
    const unsigned short headers = provider->GetNbOfHeaders();
    const size_t length = text ? text[0] : 0;
    for (unsigned long i = 1; i <= count; ++i) {
        if (length == 0) {
            found.push_back(i);
            continue;
        }
        provider->BeforeGettingLine(i);
        for (unsigned short h = 1; h <= headers; ++h) {
            unsigned char cell[256] = {0};
            // The header index is the column asked: the custom-order column, last,
            // names no property and is never searched.
            provider->GetNthLine(i, short(h), cell);
            if (length <= cell[0] && PlatformEqualText(cell + 1, length, text + 1, length, false, false)) {
                found.push_back(i);
                break;
            }
        }
    }
    SortIndexes(found);
    LoadShown(found);
}

// Order

uint32_t CPDataViewer::ColumnType(unsigned short column) {
    if (!dataStructure || column == 0 || int(column) > dataStructure->GetNbOfProperties()) return 0;
    uint32_t code = 0, type = 0;
    int32_t offset = 0, size = 0;
    dataStructure->GetPropertyInfos(int16_t(column), code, type, offset, size);
    return type;
}

CPDataViewer::SortKey CPDataViewer::MakeKey(unsigned long index, unsigned short column, uint32_t type,
                                             bool collated) {
    SortKey key;
    unsigned char text[256] = {0};
    provider->BeforeGettingLine(index);
    provider->GetNthLine(index, short(column), text);
    key.text.assign(reinterpret_cast<const char*>(text), size_t(text[0]) + 1);
    if (collated) {
        key.collation = PlatformCollationKey(text);
        key.collated = true;
    }
    switch (type) {
        case kShrtType:
        case kRsidType: key.typed = true; key.value = int16_t(PlatformStringToNum(text)); break;
        case kLongType: key.typed = true; key.value = PlatformStringToNum(text); break;
        case kCharType:
        case kCodeType: key.typed = true; key.value = uint32_t(CPString(text)); break;
        case kNumType: key.typed = MacStrToNum(text, key.value); break;
        case kDateType: {
            uint32_t date = 0;
            key.typed = CPStrToDate(text, date, false);
            key.value = date;
            break;
        }
        case kBoolType:
            key.typed = true;
            key.value = text[0] > 0 && (text[1] == 'Y' || text[1] == 'O' || text[1] == '1') ? 1 : 0;
            break;
        default: break;
    }
    return key;
}

int32_t CPDataViewer::CompareTexts(const SortKey& a, const SortKey& b, bool ascending) {
    if (a.collated && b.collated) {
        const int r = a.collation.compare(b.collation);
        const int32_t s = r < 0 ? -1 : r > 0 ? 1 : 0;
        return ascending ? s : -s;
    }
    const int r = PlatformCompareText(reinterpret_cast<const unsigned char*>(a.text.data()),
                                      reinterpret_cast<const unsigned char*>(b.text.data()));
    const int32_t s = r < 0 ? -1 : r > 0 ? 1 : 0;
    return ascending ? s : -s;
}

int32_t CPDataViewer::CompareKeys(const SortKey& a, const SortKey& b, uint32_t type, bool ascending) {
    if (a.typed && b.typed) {
        int32_t r = 0;
        switch (type) {
            // Amounts run the other way: the larger first; differences under 1 leave
            // the decision to the texts.
            case kNumType: r = Sign(std::trunc(b.value - a.value)); break;
            case kDateType: r = CPCompareDates(uint32_t(a.value), uint32_t(b.value)); break;
            default: r = Sign(a.value - b.value); break;
        }
        if (r != 0) return ascending ? r : -r;
    }
    return CompareTexts(a, b, ascending);
}

int32_t CPDataViewer::CompareLines(unsigned long a, unsigned long b, void*) {
    const auto order = [](unsigned long x, unsigned long y, bool up) -> int32_t {
        const int32_t r = x < y ? -1 : x > y ? 1 : 0;
        return up ? r : -r;
    };
    if (sortColumn == 0) return order(a, b, sortAscending);
    if (provider && a != b) {
        const uint32_t type = ColumnType(sortColumn);
        if (const int32_t r = CompareKeys(MakeKey(a, sortColumn, type), MakeKey(b, sortColumn, type), type, sortAscending))
            return r;
    }
    if (secondSortColumn != 0 && provider && a != b) {
        if (const int32_t r = CompareTexts(MakeKey(a, secondSortColumn, 0), MakeKey(b, secondSortColumn, 0),
                                           secondSortAscending))
            return r;
        return order(a, b, true);
    }
    if (secondSortColumn == 0 && provider && a != b) return order(a, b, true);
    return order(a, b, secondSortAscending);
}

void CPDataViewer::SortIndexes(std::vector<unsigned long>& indexes) {
    if (sortColumn == 0) {
        std::sort(indexes.begin(), indexes.end());
        if (!sortAscending) std::reverse(indexes.begin(), indexes.end());
        return;
    }
    if (!provider) {
        std::sort(indexes.begin(), indexes.end());
        if (secondSortColumn == 0 && !secondSortAscending) std::reverse(indexes.begin(), indexes.end());
        return;
    }
    // Each record's cells are read once, not once per comparison.
    const uint32_t type = ColumnType(sortColumn);
    struct Entry {
        unsigned long index;
        SortKey first, second;
    };
    std::vector<Entry> entries;
    entries.reserve(indexes.size());
    for (unsigned long index : indexes)
        entries.push_back({index, MakeKey(index, sortColumn, type, true),
                           secondSortColumn ? MakeKey(index, secondSortColumn, 0, true) : SortKey{}});
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.index == b.index) return false;
        int32_t r = CompareKeys(a.first, b.first, type, sortAscending);
        if (r == 0 && secondSortColumn) r = CompareTexts(a.second, b.second, secondSortAscending);
        if (r == 0) return a.index < b.index;
        return r < 0;
    });
    for (size_t i = 0; i < entries.size(); ++i) indexes[i] = entries[i].index;
}

// Text appearance

void CPDataViewer::SetTextFont(short font) {
    textFont = font;
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerTextChanged, nullptr);
}

void CPDataViewer::SetTextFont(const unsigned char* name) {
    unsigned char copy[256] = {0};
    std::copy(name, name + name[0] + 1, copy);
    SetTextFont(CPImpGetTextFont(copy));
}

void CPDataViewer::SetTextSize(short size) {
    textSize = size;
    if (listView) listView->SetLineHeight(short(size + 5));
    BroadcastMessage(kCPDataViewerMessage, kCPDataViewerTextChanged, nullptr);
}

// Edits

unsigned long CPDataViewer::AddLine() { return provider ? provider->AddData() : 0; }

bool CPDataViewer::ModifyLine(long ref) { return provider && provider->ModifyData(DataRefToDataIndex(ref)); }

bool CPDataViewer::DuplicateLine(long ref) { return provider && provider->DuplicateData(DataRefToDataIndex(ref)); }

bool CPDataViewer::RenameLine(long ref) {
    if (!provider) return false;
    if (provider->RenameData(DataRefToDataIndex(ref), nullptr)) return true;
    CPBeep();  // refused: the line stays as it was, and the user hears why nothing moved
    return false;
}

bool CPDataViewer::DeleteLine(long ref) {
    if (!provider) return false;
    if (provider->DeleteData(DataRefToDataIndex(ref))) return true;
    CPBeep();
    return false;
}

bool CPDataViewer::InLoading(bool (CPDataViewer::*edit)(long), long ref) {
    CPStackArrayLoad load(shownIndexes);
    return (this->*edit)(ref);
}

bool CPDataViewer::EachRef(CPArray_T<long>& refs, bool (CPDataViewer::*edit)(long), bool loading) {
    bool one = false;
    for (uint32_t n = 1, count = refs.GetNumItems(); n <= count; ++n) {
        long ref = 0;
        refs.GetArrayItem(n, ref);
        const bool done = loading ? InLoading(edit, ref) : (this->*edit)(ref);
        if (loading) SyncListLines();
        if (!done) break;
        one = true;
    }
    return one;
}

bool CPDataViewer::ModifyLines(CPArray_T<long>& refs) { return EachRef(refs, &CPDataViewer::ModifyLine, false); }
bool CPDataViewer::DuplicateLines(CPArray_T<long>& refs) {
    return EachRef(refs, &CPDataViewer::DuplicateLine, true);
}
bool CPDataViewer::RenameLines(CPArray_T<long>& refs) { return EachRef(refs, &CPDataViewer::RenameLine, true); }
bool CPDataViewer::DeleteLines(CPArray_T<long>& refs) { return EachRef(refs, &CPDataViewer::DeleteLine, true); }

namespace {
template <class F> bool OnUserSelection(CPDataViewer& viewer, F edit) {
    CPArray_T<unsigned long> selected;
    viewer.GetUserSelection(selected);
    CPArray_T<long> refs;
    viewer.DataIndexToDataRef(selected, refs);
    return edit(refs);
}
}  // namespace

bool CPDataViewer::ModifyLines() {
    return OnUserSelection(*this, [&](CPArray_T<long>& refs) { return ModifyLines(refs); });
}
bool CPDataViewer::DuplicateLines() {
    return OnUserSelection(*this, [&](CPArray_T<long>& refs) { return DuplicateLines(refs); });
}
bool CPDataViewer::RenameLines() {
    return OnUserSelection(*this, [&](CPArray_T<long>& refs) { return RenameLines(refs); });
}
bool CPDataViewer::DeleteLines() {
    return OnUserSelection(*this, [&](CPArray_T<long>& refs) { return DeleteLines(refs); });
}

// Provider changes

void CPDataViewer::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kCPDataProviderMessage || !provider || sender != static_cast<CPBroadcaster*>(provider))
        return;
    const auto index = [data] { return data ? static_cast<unsigned long>(*static_cast<uint32_t*>(data)) : 0ul; };
    switch (code) {
        case kCPDataLinesDropped:
            shownIndexes.Clear();
            SyncListLines();
            break;
        case kCPDataLoadingStarts: StartLoading(); break;
        case kCPDataLoadingEnds: EndLoading(); break;
        case kCPDataLineAdded:
            if (data) LineAdded(index());
            break;
        case kCPDataLineChanged:
            if (data) LineChanged(index());
            break;
        case kCPDataLineRemoved:
            if (data) LineRemoved(index());
            break;
        case kCPDataLinesMoved:
        case kCPDataLineMoved:
        case kCPDataLinesSorted:
            if (sortColumn == 0 || sortColumn == kCPCustomOrderHeaderID) LinesChanged();
            break;
        default: break;
    }
}

void CPDataViewer::Renumber(CPArray_T<unsigned long>& indexes, unsigned long from, int by) {
    for (uint32_t n = 1, count = indexes.GetNumItems(); n <= count; ++n) {
        unsigned long i = 0;
        indexes.GetArrayItem(n, i);
        if (i >= from) indexes.SetArrayItem(n, i + by);
    }
}

void CPDataViewer::LineAdded(unsigned long index) {
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    std::vector<unsigned long> v = ShownVector();
    for (unsigned long& i : v)
        if (i >= index) ++i;
    // The selection follows its records to their new numbers.
    Renumber(selected, index, +1);
    // Its sorted place: a binary search, each step reading two records.
    const auto at = std::partition_point(v.begin(), v.end(),
                                         [&](unsigned long shown) { return CompareLines(shown, index, nullptr) < 0; });
    const uint32_t position = uint32_t(at - v.begin()) + 1;
    ReplaceShown(v);
    shownIndexes.Insert(position, index);
    SyncListLines();
    if (currentCommand == kCPAddLineCommand && listView && position <= kCPDataViewerMaxListLines)
        listView->SelectOneLine(short(position - 1));
    else
        SetUserSelection(selected);
}

void CPDataViewer::LineRemoved(unsigned long index) {
    CPStackArrayLoad load(shownIndexes);
    CPArray_T<unsigned long> selected;
    unsigned long position = 0;
    const bool shown = DataToListIndex(index, &position);
    if (shown) {
        GetUserSelection(selected);
        shownIndexes.DeleteItem(uint32_t(position));
    }
    std::vector<unsigned long> v = ShownVector();
    bool renumbered = false;
    for (unsigned long& i : v)
        if (i > index) {
            --i;
            renumbered = true;
        }
    if (renumbered) ReplaceShown(v);
    SyncListLines();
    Renumber(selected, index + 1, -1);
    if (shown) {
        if (currentCommand == kCPDeleteLinesCommand) {
            if (listView) listView->SelectAllLines(false);
        } else {
            SetUserSelection(selected);
        }
    }
}

void CPDataViewer::LineChanged(unsigned long index) {
    unsigned long position = 0;
    if (listView && DataToListIndex(index, &position) && position <= kCPDataViewerMaxListLines)
        listView->LineChanged(short(position - 1));
}

void CPDataViewer::LinesChanged() {
    if (listView) listView->LinesChanged();
}

// Commands

bool CPDataViewer::HasSelectedLine() {
    short line = 0;
    return listView && listView->GetFirstSelectedLine(&line);
}

bool CPDataViewer::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (!provider) return CPPrintableWindowOwner::GetCommandState(command, enabled, checked);
    bool on = false;
    switch (command) {
        case kCPCopyCommand: on = HasSelectedLine() && provider->CanCopyData(); break;
        case kCPPasteCommand: on = provider->CanPasteData(); break;
        case 15: on = false; break;
        case kCPImportCommand: on = provider->CanImportData(); break;
        case kCPExportCommand: on = HasSelectedLine() && provider->CanExportData(); break;
        case kCPSelectAllLinesCommand: on = true; break;
        case kCPDeselectAllLinesCommand: on = HasSelectedLine(); break;
        case kCPAddLineCommand: on = provider->CanAddData(); break;
        case kCPModifyLinesCommand: on = HasSelectedLine() && provider->CanModifyData(); break;
        case kCPDeleteLinesCommand: on = HasSelectedLine() && provider->CanDeleteData(); break;
        case kCPDuplicateLinesCommand: on = HasSelectedLine() && provider->CanDuplicateData(); break;
        case kCPRenameLinesCommand: on = HasSelectedLine() && provider->CanRenameData(); break;
        case kCPSortRecordsCommand: on = provider->CanSortData(); break;
        case kCPShowAllRecordsCommand: on = shownIndexes.GetNumItems() < provider->GetNbOfLines(); break;
        default: return CPPrintableWindowOwner::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    if (checked) *checked = false;
    return true;
}

bool CPDataViewer::DoCommand(uint32_t command) {
    // Closing deletes the viewer: the command in progress is not kept for it.
    if (command == kCPCloseCommand) return CPPrintableWindowOwner::DoCommand(command);
    const uint32_t previous = currentCommand;
    currentCommand = command;
    struct Restore {
        uint32_t& slot;
        uint32_t value;
        ~Restore() { slot = value; }
    } restore{currentCommand, previous};
    if (!provider) return CPPrintableWindowOwner::DoCommand(command);
    CPArray_T<unsigned long> selected;
    switch (command) {
        case kCPCopyCommand:
            GetUserSelection(selected);
            provider->CopyData(selected);
            return true;
        case kCPPasteCommand: provider->PasteData(); return true;
        case kCPImportCommand: provider->ImportData(); return true;
        case kCPExportCommand:
            GetUserSelection(selected);
            provider->ExportData(selected);
            return true;
        case kCPSelectAllLinesCommand:
            if (listView) listView->SelectAllLines(true);
            return true;
        case kCPDeselectAllLinesCommand:
            if (listView) listView->SelectAllLines(false);
            return true;
        case kCPAddLineCommand: AddLine(); return true;
        case kCPModifyLinesCommand: ModifyLines(); return true;
        case kCPDeleteLinesCommand:
            if (HasSelectedLine() && CPConfirmDialog(kCPDataViewerSetStrings, kCPDataViewerDeleteQuestionIndex))
                DeleteLines();
            return true;
        case kCPDuplicateLinesCommand: DuplicateLines(); return true;
        case kCPRenameLinesCommand: RenameLines(); return true;
        case kCPSortRecordsCommand:
            if (CPConfirmDialog(kCPDataViewerSortStrings, kCPDataViewerSortQuestionIndex)) {
                SetSortColumn(kCPCustomOrderHeaderID, true, 0, true);
                provider->SortData();
            }
            return true;
        case kCPShowAllRecordsCommand: BuildSelection(); return true;
        default: return CPPrintableWindowOwner::DoCommand(command);
    }
}

bool CPDataViewer::HandleKeyDown(unsigned char character, short) {
    switch (character) {
        case 8: ExecuteCommand(kCPDeleteLinesCommand); return true;
        case 13:
        case 3: ExecuteCommand(kCPModifyLinesCommand); return false;
        default: return false;
    }
}
