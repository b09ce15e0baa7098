#include "ui/CPImExDialogs.h"

#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPPrintable.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

constexpr short kRowHeight = 18;
constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kTextCreator = CPFourCC("ttxt");
constexpr unsigned char kCR = 0x0D, kTab = 0x09;

// Import dialog items.
enum : short {
    kImportData = 4, kImportRubs = 6, kImportLoad = 7, kImportSave = 8, kImportFirstLine = 9, kImportLinks = 10,
    kImportFirst = 11, kImportPrevious = 12, kImportNext = 13, kImportLast = 14,
};
// Export and print dialog items.
enum : short {
    kChoiceUsed = 4, kChoiceRemove = 5, kChoiceRemoveAll = 6, kChoiceAdd = 7, kChoiceAddAll = 8,
    kChoiceUnused = 10, kChoiceLoad = 11, kChoiceSave = 12, kChoiceExtra = 13,
};

bool SameText(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void Copy(const unsigned char* from, unsigned char* to) {
    std::memcpy(to, from, size_t(from[0]) + 1);
}

std::string Bytes(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Row k (from 1) of a list holds exactly that text.
bool FindExact(CPDialogTextListItem& list, const unsigned char* text, short from, short* row) {
    const short n = list.GetNbOfRows();
    for (short r = short(from - 1); r < n; ++r) {
        unsigned char s[256];
        list.GetStringRow(r, s);
        if (SameText(s, text)) {
            *row = short(r + 1);
            return true;
        }
    }
    return false;
}

bool RowEmpty(CPDialogTextListItem& list, short row) {
    unsigned char s[256];
    list.GetStringRow(short(row - 1), s);
    return s[0] == 0;
}

void AddEmptyRow(CPDialogTextListItem& list) {
    const unsigned char empty[1] = {0};
    list.InsertStringRow(empty, list.GetNbOfRows());
}

void SetMarker(CPDialogTextListItem& list, short row, short index) {
    CPString marker;
    if (index) marker = CPString(kCPColumnFormatStrings, index);
    list.SetStringRow(short(row - 1), marker);
}

// The placeholder of an empty column.
const CPString& EmptyColumnText() {
    static const CPString text{"(colonne vide)"};
    return text;
}

// The reports of a failed load or save: the code when there is one.
template <class Work> void ReportingFailure(short index, short alertIndex, Work work) {
    try {
        work();
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), kCPColumnFormatStrings, index);
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, kCPColumnFormatStrings, index);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        CPAlertDialog(kCPColumnFormatStrings, alertIndex);
    }
}

}  // namespace

void CPPrepareImportDialog(CPImportDialog& dialog, CPFormattedStream& stream, const CPDataStructure& description) {
    dialog.DefaultImportProc(1, stream);
    const int16_t properties = description.GetNbOfProperties();
    dialog.ClearRubriques(properties);
    for (const bool link : {true, false}) {
        for (int16_t p = 1; p <= properties; ++p) {
            Str255 name = {};
            description.GetPropertyName(p, name);
            dialog.SetRubrique(name, link);
        }
    }
    dialog.Calibrate();
}

void CPOfferEveryProperty(CPImExChoiceDialog& dialog, const CPDataStructure& description) {
    for (int16_t p = 1; p <= description.GetNbOfProperties(); ++p) {
        Str255 name = {};
        description.GetPropertyName(p, name);
        dialog.GetUsedList()->AddStringRow(name, false);
    }
}

bool CPImExDialogsCanAsk() {
    return PlatformGetBackend() != nullptr;
}

// ---------------------------------------------------------------------------------
// CPImExDialog

CPImExDialog::CPImExDialog(short dialogId) : CPDialog(dialogId, CPUpdateFilter, nullptr, 1, 2, 1, 0, 12) {
    GetTitle(mTitle);
}

CPImExDialog::CPImExDialog(short dialogId, const unsigned char* title)
    : CPDialog(dialogId, CPUpdateFilter, nullptr, 1, 2, 1, 0, 12) {
    if (title) Copy(title, mTitle);
    else GetTitle(mTitle);
}

void CPImExDialog::GetImExTitle(unsigned char* title) const {
    Copy(mTitle, title);
}

void CPImExDialog::ClearRubriques() {
    while (GetNbOfRubriques() >= 1) RemoveRubrique(1);
}

void CPImExDialog::SetValidButtonTitle(const unsigned char* title) {
    CPDialogControlItem ok(this, 1);
    ok.SetTitle(title);
}

std::string CPImExDialog::GetFormatText() {
    std::string text;
    if (mFirstLine) {
        text += kCPFormatNamesLine;
        text += char(kCR);
    }
    const short count = GetNbOfRubriques();
    for (short k = 1; k <= count; ++k) {
        unsigned char name[256] = {0};
        bool used = false;
        GetRubrique(k, name, &used);
        text += kCPFormatColumnWord;
        if (name[0]) {
            text += char(kTab);
            text += Bytes(name);
            text += char(kTab);
            text += used ? 'Y' : 'N';
        }
        text += char(kCR);
    }
    return text;
}

Handle CPImExDialog::GetFormat() {
    const std::string text = GetFormatText();
    Handle h = PlatformNewHandle(text.size());
    if (h && !text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
}

bool CPImExDialog::SetFormat(char** format) {
    if (!format || !*format) return SetFormat(nullptr, 0);
    PlatformHLock(format);
    const bool done = SetFormat(*format, long(PlatformGetHandleSize(format)));
    PlatformHUnlock(format);
    return done;
}

bool CPImExDialog::SetFormat(const void* data, long length) {
    BeginListsChange();
    struct End {
        CPImExDialog& d;
        ~End() { d.EndListsChange(); }
    } end{*this};
    if (!mFirstLineForced) mFirstLine = false;
    ClearRubriques();
    const unsigned char* p = static_cast<const unsigned char*>(data);
    const unsigned char* const stop = p ? p + std::max<long>(length, 0) : p;
    short counter = 0;
    while (p < stop) {
        // Up to three fields; a TAB ends the first two, a CR ends the line anywhere.
        unsigned char fields[3][256] = {{0}, {0}, {0}};
        int f = 0;
        while (p < stop && *p != kCR) {
            if (*p == kTab && f < 2) {
                ++f;
            } else if (*p != kTab || f == 2) {
                if (*p == kTab) {
                    // A third TAB ends the third field; what follows is ignored.
                    while (p < stop && *p != kCR) ++p;
                    break;
                }
                // Each field keeps at most 255 characters.
                if (fields[f][0] < 255) fields[f][++fields[f][0]] = *p;
            }
            ++p;
        }
        if (p < stop) ++p;  // the CR
        if (Bytes(fields[0]) == kCPFormatNamesLine) {
            if (!mFirstLineForced) mFirstLine = true;
        } else if (Bytes(fields[0]) == kCPFormatColumnWord) {
            ++counter;
            const bool used = fields[2][0] > 0 && fields[2][1] != 'n' && fields[2][1] != 'N';
            if (!AddRubrique(counter, fields[1], used)) return false;
        }
    }
    return true;
}

bool CPImExDialog::LoadFormat() {
    FSSpec file;
    const uint32_t types[] = {kTextType};
    if (!CPStandardOpenFile(nullptr, nullptr, types, 1, true, nullptr, &file)) return true;
    bool done = true;
    ReportingFailure(kCPFormatLoadErrorIndex, kCPFormatLoadErrorIndex, [&] {
        CPFileStream stream(file);
        stream.Open(kCPReadAccess);
        stream.SetMarker(0, kCPFromStart);
        std::string bytes(size_t(std::max<int32_t>(stream.GetLength(), 0)), '\0');
        int32_t count = int32_t(bytes.size());
        if (count) stream.ReadData(bytes.data(), &count);
        stream.Close();
        done = SetFormat(bytes.data(), long(std::max<int32_t>(count, 0)));
        SetTitle(file.name);
    });
    return done;
}

void CPImExDialog::SaveFormat() {
    FSSpec file;
    bool replacing = false;
    const CPString prompt(kCPColumnFormatStrings, kCPFormatSavePromptIndex);
    const unsigned char empty[1] = {0};
    if (!CPStandardSaveFile(prompt, empty, nullptr, kTextCreator, &file, &replacing)) return;
    ReportingFailure(kCPFormatSaveErrorIndex, kCPFormatSaveFailedIndex, [&] {
        // The old file gives way only to a complete new one.
        CPWriteTextFile(file, GetFormatText());
        SetTitle(file.name);
    });
}

void CPImExDialog::ForceFirstLine(bool state) {
    mFirstLine = state;
    mFirstLineForced = true;
    ShowFirstLineBox();
    if (mFirstLineItem) SetItemEnable(mFirstLineItem, false);
}

void CPImExDialog::ShowFirstLineBox() {
    if (!mFirstLineItem) return;
    CPDialogCheckBox box(this, mFirstLineItem);
    box.SetValue(mFirstLine);
}

void CPImExDialog::ReadFirstLineBox() {
    if (!mFirstLineItem || mFirstLineForced) return;
    CPDialogCheckBox box(this, mFirstLineItem);
    mFirstLine = box.GetValue();
}

void CPImExDialog::ShowAt(const Point& remembered, bool keepResourceTitle) {
    if (!keepResourceTitle) SetTitle(mTitle);
    if (remembered.h != -1 || remembered.v != -1) SetPosition(remembered);
    Show();
}

void CPImExDialog::HideInto(Point& remembered) {
    remembered = GetPosition();
    Hide();
}

// ---------------------------------------------------------------------------------
// Lists

CPImExList::CPImExList(CPDialog* dialog, short item) : CPDialogTextListItem(dialog, item, 0, 12) {
    SetSelectionMode(kPlatformListOnlyOne);
    SetCellHeight(kRowHeight);
}

void CPImExList::SingleClick(short row) {
    CPDialogTextListItem::SingleClick(row);
    if (changed) changed(*this);
}

void CPImExList::HandleKeyDown(unsigned char k, short modifiers) {
    if (key && key(k, modifiers)) return;
    CPDialogTextListItem::HandleKeyDown(k, modifiers);
    if (changed) changed(*this);
}

bool CPImExList::DoubleClick(short row) {
    if (changed) changed(*this);
    if (doubleClicked) doubleClicked(row);
    return false;
}

void CPImExList::MoveCell(short from, short to) {
    CPDialogTextListItem::MoveCell(from, to);
    if (changed) changed(*this);
}

void CPImportLinkList::DrawLine(short row, Rect* r, bool selected) {
    if (!mEnv) return;
    mEnv->SetForeColor(kCPWhiteColor);
    mEnv->PaintRect(*r);
    if (selected) HiliteLine(row, r);
    unsigned char marker[256];
    GetStringRow(row, marker);
    if (marker[0] == 0) return;
    // A double-headed arrow at mid-height, heads 2 pixels long.
    mEnv->SetForeColor(selected ? kCPWhiteColor : kCPBlackColor);
    const short y = short((r->top + r->bottom) / 2), left = short(r->left + 1), right = short(r->right - 2);
    mEnv->MoveTo(left, y);
    mEnv->LineTo(right, y);
    mEnv->MoveTo(short(left + 2), short(y - 2));
    mEnv->LineTo(left, y);
    mEnv->LineTo(short(left + 2), short(y + 2));
    mEnv->MoveTo(short(right - 2), short(y - 2));
    mEnv->LineTo(right, y);
    mEnv->LineTo(short(right - 2), short(y + 2));
    mEnv->SetForeColor(kCPBlackColor);
}

// ---------------------------------------------------------------------------------
// CPImportDialog

Point CPImportDialog::sDialogPosition{-1, -1};

CPImportDialog::CPImportDialog() : CPImExDialog(kCPImportColumnsDialog) { Build(); }

CPImportDialog::CPImportDialog(const unsigned char* title) : CPImExDialog(kCPImportColumnsDialog, title) {
    Build();
}

CPImportDialog::~CPImportDialog() = default;

void CPImportDialog::Build() {
    mFirstLineItem = kImportFirstLine;
    mData = std::make_unique<CPImExList>(this, kImportData);
    mRubs = std::make_unique<CPImExList>(this, kImportRubs);
    mLinks = std::make_unique<CPImportLinkList>(this, kImportLinks);
    mRubs->EnableCellsMove(true);
    for (CPImExList* list : {mData.get(), mRubs.get(), static_cast<CPImExList*>(mLinks.get())})
        list->changed = [this](CPImExList& source) { Align(source); };
    mLinks->doubleClicked = [this](short row) { ToggleLink(short(row + 1)); };
    // From the keyboard: Space links or unlinks the selected row; in the fields,
    // Command-Up and Command-Down move the selected field as a drag does.
    mLinks->key = [this](unsigned char k, short) {
        short row = 0;
        if (k != ' ' || !mLinks->GetFirstSelectedRow(&row)) return false;
        ToggleLink(short(row + 1));
        return true;
    };
    mRubs->key = [this](unsigned char k, short modifiers) { return MoveField(modifiers, k); };
}

bool CPImportDialog::MoveField(short modifiers, unsigned char key) {
    if (!(modifiers & kPlatformCmdKey) || (key != kPlatformUpArrowChar && key != kPlatformDownArrowChar)) return false;
    short row = 0;
    if (!mRubs->GetFirstSelectedRow(&row)) return true;
    const short to = key == kPlatformUpArrowChar ? short(row - 1) : short(row + 1);
    if (to < 0 || to >= mRubs->GetNbOfRows()) return true;
    unsigned char a[256], b[256];
    mRubs->GetStringRow(row, a);
    mRubs->GetStringRow(to, b);
    mRubs->SetStringRow(row, b);
    mRubs->SetStringRow(to, a);
    mRubs->SelectOneRow(to);
    Align(*mRubs);
    return true;
}

void CPImportDialog::Align(CPImExList& source) {
    short row = -1;
    const bool any = source.GetFirstSelectedRow(&row);
    const short top = source.GetScroll();
    for (CPImExList* list : {mData.get(), mRubs.get(), static_cast<CPImExList*>(mLinks.get())}) {
        if (list == &source) continue;
        list->ClearSelection();
        if (any && row < list->GetNbOfRows()) list->SelectRow(row, true);
        list->Scroll(short(top - list->GetScroll()));
        list->Refresh();
    }
}

void CPImportDialog::BeginListsChange() {
    for (CPImExList* list : {mData.get(), mRubs.get(), static_cast<CPImExList*>(mLinks.get())}) {
        list->ClearSelection();
        list->StartLoading();
    }
}

void CPImportDialog::EndListsChange() {
    for (CPImExList* list : {mData.get(), mRubs.get(), static_cast<CPImExList*>(mLinks.get())}) list->EndLoading();
}

void CPImportDialog::ClearRubriques() {
    const short n = mLinks->GetNbOfRows();
    for (short k = 1; k <= n; ++k) SetMarker(*mLinks, k, 0);
}

void CPImportDialog::ClearRubriques(short count) {
    ClearRubriques();
    while (mRubs->GetNbOfRows() < count) AddEmptyRow(*mRubs);
    while (mLinks->GetNbOfRows() < count) AddEmptyRow(*mLinks);
}

void CPImportDialog::SetRubrique(const unsigned char* name, bool link) {
    short row = 0;
    if (link) {
        if (!FindExact(*mData, name, 1, &row)) return;
        while (mRubs->GetNbOfRows() < row) AddEmptyRow(*mRubs);
        while (mLinks->GetNbOfRows() < row) AddEmptyRow(*mLinks);
        mRubs->SetStringRow(short(row - 1), name);
        SetMarker(*mLinks, row, kCPLinkedByNameIndex);
        if (!mFirstLineForced) mFirstLine = true;
        return;
    }
    if (FindExact(*mRubs, name, 1, &row)) return;
    const unsigned char empty[1] = {0};
    if (FindExact(*mRubs, empty, 1, &row)) {
        mRubs->SetStringRow(short(row - 1), name);
        if (row <= mLinks->GetNbOfRows()) SetMarker(*mLinks, row, 0);
        return;
    }
    mRubs->InsertStringRow(name, mRubs->GetNbOfRows());
    AddEmptyRow(*mLinks);
}

void CPImportDialog::ClearData() {
    while (mData->GetNbOfRows() > 0) mData->RemoveRow(0);
}

short CPImportDialog::GetNbOfData() { return mData->GetNbOfRows(); }

void CPImportDialog::AddData(const unsigned char* text) { mData->InsertStringRow(text, mData->GetNbOfRows()); }

void CPImportDialog::RemoveData(short row) {
    if (row >= 1 && row <= mData->GetNbOfRows()) mData->RemoveRow(short(row - 1));
}

void CPImportDialog::GetData(short row, unsigned char* text) {
    text[0] = 0;
    if (row >= 1 && row <= mData->GetNbOfRows()) mData->GetStringRow(short(row - 1), text);
}

void CPImportDialog::Calibrate() {
    const short d = short(mData->GetNbOfRows() - mRubs->GetNbOfRows());
    for (short i = 0; i < d; ++i) {
        AddEmptyRow(*mRubs);
        AddEmptyRow(*mLinks);
    }
    for (short i = 0; i < -d; ++i) AddEmptyRow(*mData);
    // The links follow the fields row for row.
    while (mLinks->GetNbOfRows() < mRubs->GetNbOfRows()) AddEmptyRow(*mLinks);
    while (mData->GetNbOfRows() > 0 && mRubs->GetNbOfRows() > 0 && RowEmpty(*mData, mData->GetNbOfRows()) &&
           RowEmpty(*mRubs, mRubs->GetNbOfRows())) {
        mData->RemoveRow(short(mData->GetNbOfRows() - 1));
        mRubs->RemoveRow(short(mRubs->GetNbOfRows() - 1));
        if (mLinks->GetNbOfRows() > 0) mLinks->RemoveRow(short(mLinks->GetNbOfRows() - 1));
    }
}

void CPImportDialog::ForceFirstLineState(bool state) { ForceFirstLine(state); }

short CPImportDialog::GetNbOfRubriques() { return mLinks->GetNbOfRows(); }

bool CPImportDialog::AddRubrique(short column, const unsigned char* name, bool used) {
    if (column < 1) return true;
    // Every row at the column or after it holding the name comes up to the column,
    // its link row with it.
    for (short r = column; r <= mRubs->GetNbOfRows(); ++r) {
        unsigned char s[256];
        mRubs->GetStringRow(short(r - 1), s);
        if (!SameText(s, name) || r == column) continue;
        mRubs->RemoveRow(short(r - 1));
        mRubs->InsertStringRow(s, short(column - 1));
        if (r <= mLinks->GetNbOfRows() && column <= mLinks->GetNbOfRows()) {
            unsigned char link[256];
            mLinks->GetStringRow(short(r - 1), link);
            mLinks->RemoveRow(short(r - 1));
            mLinks->InsertStringRow(link, short(column - 1));
        }
    }
    if (column <= mLinks->GetNbOfRows())
        SetMarker(*mLinks, column, name[0] && used ? kCPLinkedByFormatIndex : 0);
    return true;
}

void CPImportDialog::RemoveRubrique(short column) {
    if (column >= 1 && column <= mRubs->GetNbOfRows()) mRubs->RemoveRow(short(column - 1));
}

void CPImportDialog::GetRubrique(short column, unsigned char* name, bool* used) {
    name[0] = 0;
    if (used) *used = false;
    if (column >= 1 && column <= mRubs->GetNbOfRows()) mRubs->GetStringRow(short(column - 1), name);
    if (used && column >= 1 && column <= mLinks->GetNbOfRows()) *used = !RowEmpty(*mLinks, column);
}

bool CPImportDialog::GetRubrique(const unsigned char* name, short* column, bool* used) {
    short row = 0;
    if (!FindExact(*mRubs, name, 1, &row)) return false;
    if (column) *column = row;
    if (used) *used = row <= mLinks->GetNbOfRows() && !RowEmpty(*mLinks, row);
    return true;
}

void CPImportDialog::ToggleLink(short row) {
    if (row < 1 || row > mLinks->GetNbOfRows()) return;
    if (!RowEmpty(*mLinks, row)) {
        SetMarker(*mLinks, row, 0);
    } else if (row <= mData->GetNbOfRows() && row <= mRubs->GetNbOfRows() && !RowEmpty(*mData, row) &&
               !RowEmpty(*mRubs, row)) {
        SetMarker(*mLinks, row, kCPLinkedByUserIndex);
    } else {
        CPBeep();
    }
    mLinks->RefreshCell(short(row - 1));
}

void CPImportDialog::DefaultImportProc(short line, CPFormattedStream& stream) {
    mData->StartLoading();
    ClearData();
    stream.SetMarker(0, kCPFromStart);
    if (stream.GoToRecord(line)) {
        for (;;) {
            unsigned char field[256] = {0};
            bool endOfRecord = false;
            const bool endOfData = stream.ReadField(field, &endOfRecord);
            AddData(field[0] ? field : static_cast<const unsigned char*>(EmptyColumnText()));
            if (endOfRecord || endOfData) break;
        }
    }
    mData->EndLoading();
}

void CPImportDialog::sDefaultImportProc(short line, void* stream) {
    if (!stream || !sCallBackThis) return;
    if (auto* d = dynamic_cast<CPImportDialog*>(sCallBackThis))
        d->DefaultImportProc(line, *static_cast<CPFormattedStream*>(stream));
}

bool CPImportDialog::Process(short lines, CPFormattedStream& stream) {
    CPDialog* previous = sCallBackThis;
    sCallBackThis = this;
    struct Restore {
        CPDialog* previous;
        ~Restore() { sCallBackThis = previous; }
    } restore{previous};
    return Process(lines, &stream, &CPImportDialog::sDefaultImportProc);
}

bool CPImportDialog::Process(short lines, void* data, void (*proc)(short, void*)) {
    if (!CPImExDialogsCanAsk()) return false;
    mLine = 1;
    ShowAt(sDialogPosition, false);
    SetFocusItem(kImportData);
    if (mData->GetNbOfRows() > 0) {
        mData->SelectOneRow(0);
        Align(*mData);
    }
    bool confirmed = false;
    for (;;) {
        SetButtonState(kImportFirst, mLine >= 2);
        SetButtonState(kImportPrevious, mLine >= 2);
        SetButtonState(kImportNext, mLine < lines);
        SetButtonState(kImportLast, mLine < lines);
        ShowFirstLineBox();
        const short item = WaitForAction();
        if (item == 1) {
            if (!IsValidDialog()) continue;
            confirmed = true;
            break;
        }
        if (item == kImportLoad) {
            if (!LoadFormat()) CPBeep();
            continue;
        }
        if (item == kImportSave) {
            SaveFormat();
            continue;
        }
        if (item >= kImportFirst && item <= kImportLast) {
            const short line = item == kImportFirst      ? short(1)
                               : item == kImportPrevious ? short(mLine - 1)
                               : item == kImportNext     ? short(mLine + 1)
                                                         : lines;
            if (line >= 1 && line <= lines) {
                mLine = line;
                if (proc) proc(line, data);
                Align(*mData);
            }
            continue;
        }
        const bool done = HandleDefaultAction(item);
        ReadFirstLineBox();
        if (done) break;
    }
    HideInto(sDialogPosition);
    return confirmed;
}

// ---------------------------------------------------------------------------------
// Export and print

CPImExChoiceDialog::CPImExChoiceDialog(short dialogId, const unsigned char* title, bool placeholder)
    : CPImExDialog(dialogId, title), mPlaceholder(placeholder) {
    mUsed = std::make_unique<CPImExList>(this, kChoiceUsed);
    mUnused = std::make_unique<CPImExList>(this, kChoiceUnused);
    mUsed->EnableCellsMove(true);
    mUnused->doubleClicked = [this](short row) { AddRubrique(short(row + 1)); };
    mUsed->doubleClicked = [this](short row) { RemoveRubrique(short(row + 1)); };
    if (mPlaceholder) mUnused->InsertStringRow(EmptyColumnText(), 0);
}

CPImExChoiceDialog::~CPImExChoiceDialog() = default;

bool CPImExChoiceDialog::IsPlaceholder(const unsigned char* text) const {
    return mPlaceholder && SameText(text, EmptyColumnText());
}

void CPImExChoiceDialog::AddRubrique(short row) {
    if (row < 1 || row > mUnused->GetNbOfRows()) return;
    unsigned char text[256];
    mUnused->GetStringRow(short(row - 1), text);
    mUsed->InsertStringRow(text, mUsed->GetNbOfRows());
    mUsed->SelectOneRow(short(mUsed->GetNbOfRows() - 1));
    mUsed->ShowSelection();
    if (!(mPlaceholder && row == 1)) mUnused->RemoveRow(short(row - 1));
    mUsed->Refresh();
    mUnused->Refresh();
}

void CPImExChoiceDialog::RemoveRubrique(short column) {
    if (column < 1 || column > mUsed->GetNbOfRows()) return;
    unsigned char text[256];
    mUsed->GetStringRow(short(column - 1), text);
    mUsed->RemoveRow(short(column - 1));
    if (!IsPlaceholder(text)) {
        mUnused->InsertStringRow(text, mUnused->GetNbOfRows());
        mUnused->SelectOneRow(short(mUnused->GetNbOfRows() - 1));
        mUnused->ShowSelection();
    }
    mUsed->Refresh();
    mUnused->Refresh();
}

void CPImExChoiceDialog::AddAll() {
    const short keep = mPlaceholder ? 2 : 1;
    while (mUnused->GetNbOfRows() >= keep) AddRubrique(keep);
}

void CPImExChoiceDialog::RemoveAll() {
    while (mUsed->GetNbOfRows() > 0) RemoveRubrique(1);
}

short CPImExChoiceDialog::GetNbOfRubriques() { return mUsed->GetNbOfRows(); }

bool CPImExChoiceDialog::AddRubrique(short, const unsigned char* name, bool used) {
    // A named column must be one of the fields offered, used or not.
    short row = 0;
    if (name[0] != 0 && !FindExact(*mUnused, name, mPlaceholder ? 2 : 1, &row)) return false;
    if (name[0] == 0 || !used) {
        // An empty or unused column: the placeholder, an empty column.
        mUsed->InsertStringRow(EmptyColumnText(), mUsed->GetNbOfRows());
        return true;
    }
    mUnused->RemoveRow(short(row - 1));
    mUsed->InsertStringRow(name, mUsed->GetNbOfRows());
    return true;
}

void CPImExChoiceDialog::GetRubrique(short column, unsigned char* name, bool* used) {
    name[0] = 0;
    if (used) *used = true;
    if (column < 1 || column > mUsed->GetNbOfRows()) return;
    mUsed->GetStringRow(short(column - 1), name);
    if (IsPlaceholder(name)) name[0] = 0;
}

bool CPImExChoiceDialog::GetRubrique(const unsigned char*, short*, bool*) { return false; }

void CPImExChoiceDialog::BeginListsChange() {
    for (CPImExList* list : {mUsed.get(), mUnused.get()}) {
        list->ClearSelection();
        list->StartLoading();
    }
}

void CPImExChoiceDialog::EndListsChange() {
    for (CPImExList* list : {mUsed.get(), mUnused.get()}) list->EndLoading();
}

bool CPImExChoiceDialog::RunChoice(Point& remembered, bool keepResourceTitle,
                                   const std::function<void(short)>& extra) {
    if (!CPImExDialogsCanAsk()) return false;
    ShowAt(remembered, keepResourceTitle);
    SetFocusItem(kChoiceUnused);
    if (mUnused->GetNbOfRows() > 0) mUnused->SelectOneRow(0);
    bool confirmed = false;
    short moved = 0;
    for (;;) {
        short row = 0;
        SetButtonState(kChoiceAdd, mUnused->GetFirstSelectedRow(&row));
        SetButtonState(kChoiceRemove, mUsed->GetFirstSelectedRow(&row));
        SetButtonState(kChoiceAddAll, mUnused->GetNbOfRows() >= (mPlaceholder ? 2 : 1));
        SetButtonState(kChoiceRemoveAll, mUsed->GetNbOfRows() >= 1);
        // A button pressed from the keyboard that has nothing more to move hands the
        // keyboard to the list that received the fields.
        if (moved && !GetButtonState(moved))
            SetFocusItem(moved == kChoiceAdd || moved == kChoiceAddAll ? kChoiceUsed : kChoiceUnused);
        moved = 0;
        ShowFirstLineBox();
        const short item = WaitForAction();
        if (item == 1) {
            if (!IsValidDialog()) continue;
            confirmed = true;
            break;
        }
        if (item >= kChoiceRemove && item <= kChoiceAddAll) moved = item;
        switch (item) {
        case kChoiceAdd:
            if (mUnused->GetFirstSelectedRow(&row)) AddRubrique(short(row + 1));
            continue;
        case kChoiceRemove:
            if (mUsed->GetFirstSelectedRow(&row)) RemoveRubrique(short(row + 1));
            continue;
        case kChoiceAddAll: AddAll(); continue;
        case kChoiceRemoveAll: RemoveAll(); continue;
        case kChoiceLoad: LoadFormat(); continue;
        case kChoiceSave: SaveFormat(); continue;
        case kChoiceExtra:
            if (extra) {
                extra(item);
                continue;
            }
            break;
        default: break;
        }
        const bool done = HandleDefaultAction(item);
        ReadFirstLineBox();
        if (done) break;
    }
    HideInto(remembered);
    return confirmed;
}

Point CPExportDialog::sDialogPosition{-1, -1};

CPExportDialog::CPExportDialog(const unsigned char* title)
    : CPImExChoiceDialog(kCPExportColumnsDialog, title, true) {
    mFirstLineItem = kChoiceExtra;
}

void CPExportDialog::ForceFirstLineState(bool state) { ForceFirstLine(state); }

bool CPExportDialog::Process() { return RunChoice(sDialogPosition, false, nullptr); }

Point CPImExPrintDialog::sDialogPosition{-1, -1};

CPImExPrintDialog::CPImExPrintDialog(CPPrintFormat& format)
    : CPImExChoiceDialog(kCPPrintColumnsDialog, nullptr, false), mFormat(format) {}

bool CPImExPrintDialog::Process() {
    return RunChoice(sDialogPosition, true, [this](short) { mFormat.PageSetup(); });
}

// ---------------------------------------------------------------------------------
// CPImExDlgStructure

CPImExDlgStructure::CPImExDlgStructure(CPImExDialog* dialog) : CPImExStructure(nullptr, {}, true), mDialog(dialog) {
    if (!mDialog) return;
    mExportColumnNames = mDialog->ExportColumnNames();
    const short count = std::max<short>(mDialog->GetNbOfRubriques(), 0);
    mChosen.resize(size_t(count));
    for (short c = 1; c <= count; ++c) {
        Str255 name = {};
        bool used = false;
        mDialog->GetRubrique(c, name, &used);
        Chosen& chosen = mChosen[size_t(c - 1)];
        chosen.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        chosen.used = used;
    }
}

int16_t CPImExDlgStructure::GetNbOfRubriques() const { return int16_t(mChosen.size()); }

bool CPImExDlgStructure::ExportColumnNames() const { return mExportColumnNames; }

unsigned char* CPImExDlgStructure::GetRubrique(int16_t column, unsigned char* name, bool& used) const {
    name[0] = 0;
    used = false;
    if (column < 1 || size_t(column) > mChosen.size()) {
        // Outside the columns the dialog answers as it does (a choice dialog calls them used).
        if (mDialog) mDialog->GetRubrique(column, name, &used);
        return name;
    }
    const Chosen& chosen = mChosen[size_t(column - 1)];
    name[0] = uint8_t(chosen.name.size());
    std::memcpy(name + 1, chosen.name.data(), chosen.name.size());
    used = chosen.used;
    return name;
}

int16_t CPImExDlgStructure::GetRubrique(const unsigned char* name) const {
    short column = 0;
    bool used = false;
    if (!mDialog || !name || !mDialog->GetRubrique(name, &column, &used)) return 0;
    return column;
}
