#include "ui/CPFormViewContainers.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/Collation.h"
#include "ui/CPWindow.h"

#include <cstring>

namespace {

CPPane* PaneOf(CPFormViewItemsArranger* arranger) { return arranger ? arranger->GetPane() : nullptr; }
CPWindow* WindowOf(CPFormView* form) { return form ? form->GetWindow() : nullptr; }

// A row as the array holds it: a length-prefixed string in 256 bytes.
struct Row {
    unsigned char text[256];
};
Row MakeRow(const unsigned char* text) {
    Row row{};
    if (text) std::memcpy(row.text, text, size_t(text[0]) + 1);
    return row;
}

int32_t CompareRows(const void* key, const void* item, uint32_t, void*) {
    return CPFormViewSimpleTextList::sCompare(static_cast<const unsigned char*>(key),
                                              static_cast<const Row*>(item)->text);
}

}  // namespace

// ---------------------------------------------------------------- lists

CPFormViewList::CPFormViewList(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left,
                               short top, short width, short height, long resizing)
    : CPListHeader(),
      CPListWithHeaderView(WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, this),
      CPFormViewItem(form, arranger, id, kCPFormList) {
    Settle(static_cast<CPListView*>(this), nullptr, kCPFormList, left, top, width, height);
}

CPFormViewList::~CPFormViewList() = default;

void CPFormViewList::SetSelectionMode(signed char flags) { CPListView::SetSelectionMode(flags == -128); }

bool CPFormViewList::GetNextSelectedRow(short* line) {
    if (!line) return false;
    *line = short(*line + 1);
    return GetNextSelectedLine(line);
}

void CPFormViewList::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    if (fForm && fForm->IsEditing()) Report(kCPFormSelectionChanged);
}

CPFormViewSimpleList::CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* arranger,
                                           const unsigned char* title, uint32_t id, short left, short top,
                                           short width, short height, long resizing)
    : CPFormViewList(form, arranger, id, left, top, width, height, resizing) {
    AddColumn(1, true, CPListView::GetWidth(), 10, 16000, title, 256);
    SetLinesListing(true);
}

CPFormViewSimpleTextList::CPFormViewSimpleTextList(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                   const unsigned char* title, uint32_t id, short left, short top,
                                                   short width, short height, long resizing)
    : CPFormViewSimpleList(form, arranger, title, id, left, top, width, height, resizing) {
    DependUpon(&fRows);
}

CPFormViewSimpleTextList::~CPFormViewSimpleTextList() { fRows.RemoveListener(this); }

int32_t CPFormViewSimpleTextList::sCompare(const unsigned char* a, const unsigned char* b) {
    return PlatformCompareText(a, b);
}

void CPFormViewSimpleTextList::Clear() { fRows.Clear(); }

short CPFormViewSimpleTextList::AddStringRow(const unsigned char* text, bool sorted) {
    const Row row = MakeRow(text);
    uint32_t index = 0;
    if (sorted)
        fRows.InsertSortedItem(&row, nullptr, CompareRows, &index);
    else
        fRows.AddItem(&row, &index);
    return short(index);
}

short CPFormViewSimpleTextList::InsertStringRow(const unsigned char* text, short row) {
    const Row r = MakeRow(text);
    fRows.InsertItem(uint32_t(row + 1), &r);
    return row;
}

void CPFormViewSimpleTextList::SetStringRow(short row, const unsigned char* text) {
    const Row r = MakeRow(text);
    fRows.SetArrayItem(uint32_t(row + 1), &r);
}

unsigned char* CPFormViewSimpleTextList::GetStringRow(short row, unsigned char* text) {
    Row r{};
    fRows.GetArrayItem(uint32_t(row + 1), &r);
    std::memcpy(text, r.text, size_t(r.text[0]) + 1);
    return text;
}

bool CPFormViewSimpleTextList::FindStringRow(const unsigned char* text, short* row, bool exact) {
    uint32_t index = 0;
    bool equal = false;
    if (!fRows.FindSortedItem(text, nullptr, CompareRows, &index, &equal)) return false;
    if (exact && !equal) return false;
    if (row) *row = short(index - 1);
    return true;
}

void CPFormViewSimpleTextList::GetLineString(short line, short, unsigned char* text) {
    text[0] = 0;
    try {
        GetStringRow(short(line - 1), text);
    } catch (const CPException&) {
        text[0] = 0;
    }
}

void CPFormViewSimpleTextList::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&fRows) && broadcastClass == kCPArrayBroadcast &&
        code == kCPArrayCleared) {
        CPListView::SetNbOfLines(0);
        return;
    }
    CPFormViewSimpleList::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- boxes and tabs

CPFormViewBox::CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title,
                             uint32_t id, short left, short top, short width, short height, long resizing)
    : CPBoxView(WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing, arranger ? arranger->GetBoxType() : 0,
                title),
      CPFormViewItem(form, arranger, id, kCPFormBox) {
    Settle(this, nullptr, kCPFormBox, left, top, width, height);
}

CPBoxType CPFormViewBox::GetBoxType() {
    if (!fArranger) return 0;
    switch (fArranger->GetBoxType()) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

CPFormViewTab::CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left, short top,
                             short width, short height, long resizing)
    : CPTabView(WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing),
      CPFormViewItem(form, arranger, id, kCPFormTab) {
    Settle(this, nullptr, kCPFormTab, left, top, width, height);
}

void CPFormViewTab::HandleSelectionChanged() {
    if (fForm && fForm->IsEditing()) Report(kCPFormSelectionChanged);
}

// ---------------------------------------------------------------- sub-forms

CPFormViewSubForm::CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left,
                                     short top, short width, short height, long resizing)
    : CPView(WindowOf(form), PaneOf(arranger), id, 0, 0, 0, 0, resizing),
      CPFormViewItem(form, arranger, id, kCPFormSubForm) {
    Settle(this, nullptr, kCPFormSubForm, left, top, width, height);
    if (form) form->AddSubForm(this);
}

CPFormViewSubForm::~CPFormViewSubForm() {
    if (fForm) fForm->RemoveSubForm(this);
}

void CPFormViewSubForm::SetInitialState() {
    if (CPFormView* sub = GetSubForm()) sub->SetInitialState();
}

bool CPFormViewSubForm::IsChanged() {
    CPFormView* sub = GetSubForm();
    return sub && sub->IsChanged();
}

bool CPFormViewSubForm::IsValid() {
    CPFormView* sub = GetSubForm();
    return !sub || sub->IsValid();
}

bool CPFormViewSubForm::IsValid(unsigned char*) { return IsValid(); }

void CPFormViewSubForm::Fit(bool width, bool height) {
    Rect P{}, A{};
    GetPosition(&P);
    GetAllItemsRect(&A);
    Rect to = P;
    if (width) to.right = short(P.left + A.right);
    if (height) to.bottom = short(P.top + A.bottom);
    SetPosition(to, true);
    FollowInParent(this);
}

void CPFormViewSubForm::AdjustWidth(bool) { Fit(true, false); }
void CPFormViewSubForm::AdjustHeight(bool) { Fit(false, true); }
void CPFormViewSubForm::AdjustSize(bool) { Fit(true, true); }
