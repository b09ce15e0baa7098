#include "ui/CPResourceSetPane.h"

#include "core/CPDataStructure.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPImExStructure.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"
#include "platform/System.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPImExDialogs.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>

namespace {

constexpr short kListFont = 3, kListSize = 9, kListRowHeight = 12;
constexpr signed char kExtendedSelection = 0;
constexpr short kSubRecordIndent = 10;

// Texts of the pane.
constexpr short kErrorStrings = 258, kPromptStrings = 269;
enum : short {
    kCannotDeleteIndex = 6,
    kPrintErrorIndex = 13,
    kTooTallIndex = 15,
    kUnevenFieldsIndex = 16,
    kNoRecordIndex = 17,
    kImportPromptIndex = 5,
    kDeletePromptIndex = 16,
    kExportPromptIndex = 17,
};

// Printed pages: the margins, the header, and the lines of a record.
constexpr short kPrintMargin = 25, kHeaderBaseline = 15, kFooterFromBottom = 28;
constexpr short kTitleBaseline = 25, kTitleHeight = 30, kLineBaseline = 14, kLineHeight = 18;
constexpr short kSubRecordPrintIndent = 30, kPrintFont = 3, kPrintSize = 12;
constexpr unsigned char kBold = 1, kUnderline = 4;

// The export dialog's title (list 286).
enum : short { kExchangeStrings = 286, kExportTitleIndex = 1 };
constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kTextCreator = CPFourCC("ttxt");

bool SameLineCount(CPFormattedStream& stream, int32_t records, int32_t fields) {
    stream.SetMarker(0, kCPFromStart);
    for (int32_t r = 1; r <= records; ++r) {
        bool endOfData = false;
        if (stream.GetNbOfFields(true, &endOfData) != fields) return false;
        if (!stream.GoToNextRecord()) break;
    }
    return true;
}

// The record of line row + 1 of the set (sub-records counted in a two-level set), and
// whether it is a sub-record; 0 past the lines.
short RecordOfRow(CPResourceSet* set, short row, bool* sub) {
    if (sub) *sub = false;
    const bool twoLevels = set && set->HasSubResources();
    if (!set || row < 0 || row >= set->GetResourcesCount(twoLevels)) return 0;
    bool child = false;
    const short id = set->GetNthResource(short(row + 1), twoLevels, &child);
    if (sub) *sub = child;
    return id;
}

void ReportPrintError(const CPException& e) {
    if (e.GetError() != 0) CPErrorDialog(e.GetError(), kErrorStrings, kPrintErrorIndex);
    else CPAlertDialog(kErrorStrings, kPrintErrorIndex);
}

}  // namespace

// ---------------------------------------------------------------------------------
// The list

CPResourceSetPaneList::CPResourceSetPaneList(CPDialog* dialog, CPResourceSetPane* pane, CPResourceSet* set,
                                             short item, bool movable)
    : CPDialogTextListItem(dialog, item, kListFont, kListSize), mPane(pane), mSet(set) {
    SetCellHeight(kListRowHeight);
    SetSelectionMode(kExtendedSelection);
    EnableCellsMove(movable);
    Reload();
    if (mSet) mSet->AddListener(this, true);
}

CPResourceSetPaneList::~CPResourceSetPaneList() {
    if (mSet) mSet->RemoveListener(this);
}

void CPResourceSetPaneList::Reload() {
    StartLoading();
    const short lines = mSet ? mSet->GetResourcesCount(mSet->HasSubResources()) : short(0);
    const short rows = GetNbOfRows();
    if (rows > lines) {
        for (short r = rows; r > lines; --r) RemoveRow(short(r - 1));
    } else if (rows < lines) {
        AddRows(short(lines - rows));
    }
    EndLoading();
}

short CPResourceSetPaneList::RowRecord(short row, bool* sub) { return RecordOfRow(mSet, row, sub); }

short CPResourceSetPaneList::NextSelectedRecord(short& row) {
    if (row < 0) row = 0;
    for (bool more = IsSelected(row) || GetNextSelectedRow(&row); more; more = GetNextSelectedRow(&row)) {
        bool sub = false;
        if (const short id = RowRecord(row, &sub); id != 0 && !sub) return id;
    }
    return 0;
}

void CPResourceSetPaneList::GetStringRow(short row, unsigned char* text) {
    text[0] = 0;
    bool sub = false;
    const short id = RowRecord(row, &sub);
    if (id == 0) return;
    CPResourceSet* owner = sub ? mSet->GetSubResources() : mSet;
    if (owner) owner->GetResourceName(id, text);
}

void CPResourceSetPaneList::SetStyle(short row) {
    CPDialogTextListItem::SetStyle(row);
    if (!mEnv || !mSet) return;
    bool sub = false;
    const short id = RowRecord(row, &sub);
    // Two levels: records bold, their sub-records plain.
    if (mSet->HasSubResources()) mEnv->SetTextFace(sub ? 0 : kBold);
    PlatformRGBColor colour;
    if (id != 0 && !sub && mEnv->CanUseColors() && mSet->GetResourceColor(id, colour)) mEnv->SetForeColor(colour);
}

void CPResourceSetPaneList::DrawLine(short row, Rect* r, bool selected) {
    bool sub = false;
    RowRecord(row, &sub);
    if (!sub) return CPDialogTextListItem::DrawLine(row, r, selected);
    // A sub-record stands right of its record; selected, the indent is highlighted too.
    if (selected) HiliteLine(row, r);
    Rect indented = *r;
    indented.left = short(indented.left + kSubRecordIndent);
    CPDialogTextListItem::DrawLine(row, &indented, selected);
}

bool CPResourceSetPaneList::DoubleClick(short row) {
    mPane->ListDoubleClick(*this, row);
    return false;
}

void CPResourceSetPaneList::StartMovingCells() {
    CPDialogTextListItem::StartMovingCells();
    mSet->StartMovingResources();
}

void CPResourceSetPaneList::EndMovingCells() {
    mSet->EndMovingResources();
    CPDialogTextListItem::EndMovingCells();
}

void CPResourceSetPaneList::MoveCellsTo(short target) {
    // Sub-records move with their record.
    if (mSet->HasSubResources()) {
        const short rows = GetNbOfRows();
        for (short r = 0; r < rows; ++r) {
            bool sub = false;
            if (!IsSelected(r) || (RowRecord(r, &sub), sub)) continue;
            for (short c = short(r + 1); c < rows; ++c) {
                bool child = false;
                RowRecord(c, &child);
                if (!child) break;
                SelectRow(c, true);
            }
        }
    }
    CPDialogTextListItem::MoveCellsTo(target);
}

void CPResourceSetPaneList::MoveCell(short from, short to) { mSet->MoveResourceTo(short(from + 1), short(to + 1)); }

void CPResourceSetPaneList::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kCPResourceSetMessage) return;
    try {
        switch (code) {
        case kCPStartLoading: StartLoading(); break;
        case kCPEndLoading:
            Reload();
            break;
        case kCPResourceAdded: {
            if (mSet->HasSubResources()) {
                Reload();
                break;
            }
            const short row = short(mSet->GetResourceIndex(*static_cast<short*>(data)) - 1);
            if (row < 0 || row > GetNbOfRows()) break;
            InsertSelectedRow(row);
            break;
        }
        case kCPResourceChanged:
        case kCPResourceRenamed:
        case kCPResourcesSorted: Refresh(); break;
        case kCPResourceRemoved: {
            const short row = short(*static_cast<short*>(data) - 1);
            // Two levels: the record's sub-records went with it.
            if (mSet->HasSubResources()) Reload();
            else if (row >= 0 && row < GetNbOfRows()) RemoveRow(row);
            Refresh();
            break;
        }
        case kCPResourcesReplaced: Reload(); break;
        case kCPStartMoving: CPDialogTextListItem::StartMovingCells(); break;
        case kCPEndMoving: CPDialogTextListItem::EndMovingCells(); break;
        default: break;
        }
    } catch (const CPException&) {
        PlatformBeep();
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        PlatformBeep();
    } catch (short) {
        PlatformBeep();
    }
}

// ---------------------------------------------------------------------------------
// The pane

CPResourceSetPane::CPResourceSetPane(CPPrefsDialog* dialog, CPDataStructure* structure, short nameList,
                                     short nameIndex, short iconId, short commentList, short commentIndex,
                                     CPResourceSet* set)
    : CPPrefsPane(dialog, nameList, nameIndex, kCPResourceSetPaneId, iconId, commentList, commentIndex),
      mSet(set), mStructure(structure) {}

CPResourceSetPane::CPResourceSetPane(CPPrefsDialog* dialog, CPDataStructure* structure, short prefId,
                                     const unsigned char* name, short iconId, const unsigned char* comment,
                                     CPResourceSet* set)
    : CPPrefsPane(dialog, prefId, name, kCPResourceSetPaneId, iconId, comment), mSet(set), mStructure(structure) {}

bool CPResourceSetPane::GetButtonState(short action) const {
    if (action < kCPRSPaneAdd || action > kCPRSPaneSort || action == kCPRSPaneSeparator) return false;
    return mButtonStates[action < kCPRSPaneSeparator ? action - kCPRSPaneAdd : action - kCPRSPaneImport + 4];
}

short CPResourceSetPane::Process(short firstItem, void* request) {
    if (!mDialog || !mSet) return kCPPrefsCancel;
    CPResourceSetPaneList list(mDialog, this, mSet, short(firstItem + kCPRSPaneList), mSet->CanMoveResource());
    CPDialogItem separator(mDialog, short(firstItem + kCPRSPaneSeparator));
    mDialog->SetFocusItem(short(firstItem + kCPRSPaneList));

    // What the caller asked for first: a record opened, or one added.
    if (auto* asked = static_cast<const CPResourceSetPaneRequest*>(request)) {
        try {
            if (asked->kind == 1 && mSet->ResourceExists(asked->id)) {
                list.SelectOneRow(short(mSet->GetResourceIndex(asked->id, mSet->HasSubResources()) - 1));
                list.ShowSelection();
                short row = -1;
                if (list.GetFirstSelectedRow(&row)) ModifyResource(row);
            } else if (asked->kind == 0) {
                AddResource(asked->name, asked->data);
            }
        } catch (const CPException&) {
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (const std::exception&) {
        } catch (short) {
        }
    }

    static constexpr short kActions[] = {kCPRSPaneAdd,    kCPRSPaneModify, kCPRSPaneDuplicate, kCPRSPaneDelete,
                                         kCPRSPaneImport, kCPRSPaneExport, kCPRSPanePrint,     kCPRSPaneSort};
    for (;;) {
        short row = -1;
        const bool selected = list.GetFirstSelectedRow(&row);
        short next = row;
        const bool several = selected && list.GetNextSelectedRow(&next);
        UpdateButtons(list, selected, selected ? row : short(-1), several);
        for (short action : kActions)
            mDialog->SetButtonState(short(firstItem + action), GetButtonState(action));
        const short hit = mDialog->WaitForAction();
        if (hit == kCPPrefsDefaults) {
            SetDefaultSettings();
            list.Refresh();
            continue;
        }
        const short action = short(hit - firstItem);
        if (hit > firstItem && std::find(std::begin(kActions), std::end(kActions), action) != std::end(kActions)) {
            // A button turned off a moment ago is not taken at its word.
            if (GetButtonState(action)) DoAction(action, list, selected, selected ? row : short(-1), several);
            continue;
        }
        if (mDialog->HandleDefaultAction(hit)) return hit;
    }
}

void CPResourceSetPane::UpdateButtons(CPResourceSetPaneList& list, bool hasSelection, short row, bool several) {
    bool sub = false;
    if (hasSelection) list.RowRecord(row, &sub);
    const int16_t fields = mStructure ? mStructure->GetNbOfProperties() : int16_t(0);
    const bool canAdd = mSet->CanAddResource(), canChange = mSet->CanChangeResource();
    mButtonStates[0] = canAdd;
    mButtonStates[1] = hasSelection && !several && canChange;
    mButtonStates[2] = hasSelection && !sub && !several && canAdd;
    mButtonStates[3] = hasSelection && !sub && mSet->CanRemoveResource();
    mButtonStates[4] = fields > 0 && (canAdd || canChange);
    mButtonStates[5] = mButtonStates[6] = fields > 0 && hasSelection && !sub;
    mButtonStates[7] = mSet->CanSortResources();
}

void CPResourceSetPane::DoAction(short action, CPResourceSetPaneList& list, bool hasSelection, short row,
                                 bool) {
    CPPrefsBeepOnFailure([&] {
        switch (action) {
        case kCPRSPaneAdd: AddResource(); break;
        case kCPRSPaneModify:
            if (hasSelection) ModifyResource(row);
            break;
        case kCPRSPaneDuplicate:
            if (hasSelection) DuplicateResource(row);
            break;
        case kCPRSPaneDelete: {
            if (!hasSelection || !CPConfirmDialog(kPromptStrings, kDeletePromptIndex)) break;
            list.StartLoading();
            // Each deletion moves the rows below up by one: the next selected row is
            // looked for from where the deleted one was.
            struct Resume {
                CPResourceSetPaneList& list;
                ~Resume() { list.EndLoading(); }
            } resume{list};
            short r = -1;
            bool more = list.GetFirstSelectedRow(&r);
            while (more) {
                if (DeleteResource(r)) --r;
                more = list.GetNextSelectedRow(&r);
            }
            break;
        }
        case kCPRSPaneImport: ImportResources(); break;
        case kCPRSPaneExport:
            if (hasSelection) ExportResources(list, row);
            break;
        case kCPRSPanePrint:
            if (hasSelection) PrintResources(list, row);
            break;
        case kCPRSPaneSort: SortResources(); break;
        default: break;
        }
    });
}

void CPResourceSetPane::ListDoubleClick(CPResourceSetPaneList& list, short row) {
    short first = -1;
    const bool selected = list.GetFirstSelectedRow(&first);
    short next = first;
    const bool several = selected && list.GetNextSelectedRow(&next);
    UpdateButtons(list, selected, selected ? first : short(-1), several);
    if (GetButtonState(kCPRSPaneModify)) DoAction(kCPRSPaneModify, list, selected, row, several);
}

bool CPResourceSetPane::EditResource(unsigned char* name, void* data, uint32_t size) {
    return mSet->EditResource(name, data, size);
}

void CPResourceSetPane::AddResource() {
    Str255 name = {};
    mSet->GetNewResourceName(name);
    short id = 0;
    mSet->AddNewResource(&id, name, nullptr);
}

void CPResourceSetPane::AddResource(const unsigned char* name, const void* data) {
    const uint32_t size = mSet->GetDefaultSize();
    std::vector<char> buffer(std::max<uint32_t>(size, 1), 0);
    if (data && size > 0) std::memcpy(buffer.data(), data, size);
    Str255 edited = {};
    if (name) CPStrCopy(name, edited);
    if (!EditResource(edited, buffer.data(), size)) return;
    mSet->MakeUniqueName(edited);
    mSet->AddResource(mSet->GetUniqueID(), edited, buffer.data(), size, nullptr);
}

void CPResourceSetPane::ModifyResource(short row) {
    bool sub = false;
    const short id = RecordOfRow(mSet, row, &sub);
    if (id == 0) return;
    Str255 name = {};
    if (sub) {
        CPResourceSet* children = mSet->HasSubResources() ? mSet->GetSubResources() : nullptr;
        if (!children || !children->ResourceExists(id)) return;
        children->GetResourceName(id, name);
        children->ModifyResource(id, name, nullptr);
        return;
    }
    mSet->GetResourceName(id, name);
    mSet->ModifyResource(id, name, nullptr);
}

void CPResourceSetPane::DuplicateResource(short row) {
    bool sub = false;
    const short id = RecordOfRow(mSet, row, &sub);
    if (id == 0 || sub) return;
    Str255 name = {};
    mSet->GetResourceName(id, name);
    short created = 0;
    mSet->DuplicateResource(id, name, true, &created, nullptr);
}

bool CPResourceSetPane::DeleteResource(short row) {
    bool sub = false;
    const short id = RecordOfRow(mSet, row, &sub);
    if (id == 0 || sub) return false;
    if (!mSet->CanRemoveResource(id)) {
        Str255 name = {};
        mSet->GetResourceName(id, name);
        CPString message(kErrorStrings, kCannotDeleteIndex);
        CPStrInsertVar(message, 1, name);
        CPAlertDialog(message);
        return false;
    }
    mSet->RemoveResource(id, short(row + 1));
    return true;
}

void CPResourceSetPane::SortResources() {
    if (mSet->CanSortResources()) mSet->SortResources();
}

void CPResourceSetPane::ImportResources() {
    if (!mStructure) return;
    Str255 setName = {};
    mSet->GetResourceSetName(setName);
    CPString prompt(kPromptStrings, kImportPromptIndex);
    CPStrInsertVar(prompt, 1, setName);
    FSSpec file;
    const uint32_t types[] = {kTextType};
    if (!CPStandardOpenFile(prompt, nullptr, types, 1, true, nullptr, &file)) return;

    CPFileStream input(file);
    input.Open(kCPReadAccess);
    // Lines end by CR, LF or CR LF alike.
    CPTabCrStream fields(input);
    const int32_t records = fields.GetNbOfRecords(false);
    fields.SetMarker(0, kCPFromStart);
    if (records <= 0 || input.GetLength() == 0) return CPAlertDialog(kErrorStrings, kNoRecordIndex);
    bool endOfData = false;
    const int32_t count = fields.GetNbOfFields(true, &endOfData);
    Str255 first = {};
    bool endOfRecord = false;
    fields.ReadField(first, &endOfRecord);
    const bool empty = count == 1 && first[0] == 0;
    // A file whose lines are not all alike is refused before anything is read.
    if (count < 1 || empty || !SameLineCount(fields, records, count))
        return CPAlertDialog(kErrorStrings, kUnevenFieldsIndex);
    // The user links the file's columns to the fields.
    CPImportDialog dialog;
    CPPrepareImportDialog(dialog, fields, *mStructure);
    if (!dialog.Process(short(std::min<int32_t>(records, INT16_MAX)), fields)) return;
    mSet->ImportResources(fields, *mStructure, CPImExDlgStructure(&dialog), true, true);
}

void CPResourceSetPane::WriteExport(const FSSpec& file, const std::vector<short>& ids, const CPImExStructure& layout) {
    CPHandleStream bytes;
    CPTabCrStream fields(bytes, true);
    CPArray_T<short> chosen;
    for (short id : ids) chosen.AddItem(id);
    mSet->ExportResources(fields, chosen, *mStructure, layout);
    const int32_t length = bytes.GetLength();
    Handle h = bytes;
    const std::string_view text(h && length > 0 ? *h : "", size_t(std::max<int32_t>(length, 0)));
    CPWriteTextFile(file, text);
}

void CPResourceSetPane::ExportResources(CPResourceSetPaneList& list, short row) {
    if (!mStructure) return;
    CPExportDialog dialog(CPString(kExchangeStrings, kExportTitleIndex));
    CPOfferEveryProperty(dialog, *mStructure);
    if (!dialog.Process()) return;
    Str255 setName = {};
    mSet->GetResourceSetName(setName);
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(kPromptStrings, kExportPromptIndex), setName, nullptr, kTextCreator, &file,
                            &replacing))
        return;
    // The selected records from the row on, those the set still holds.
    std::vector<short> ids;
    for (short r = row, id = 0; (id = list.NextSelectedRecord(r)) != 0; ++r)
        if (mSet->ResourceExists(id)) ids.push_back(id);
    WriteExport(file, ids, CPImExDlgStructure(&dialog));
}

void CPResourceSetPane::PrintResources(CPResourceSetPaneList& list, short row) {
    if (!mStructure) return;
    CPPrintFormat format;
    CPImExPrintDialog dialog(format);
    CPOfferEveryProperty(dialog, *mStructure);
    if (!dialog.Process()) return;
    // The chosen columns, as properties of the record type.
    mPrintColumns.clear();
    for (short c = 1; c <= dialog.GetNbOfRubriques(); ++c) {
        Str255 name = {};
        bool used = false;
        dialog.GetRubrique(c, name, &used);
        int16_t index = 0;
        if (name[0] && mStructure->FindPropertyIndex(name, index)) mPrintColumns.push_back(index);
    }
    mPrintList = &list;
    mPrintRow = row;
    struct Done {
        CPResourceSetPane& pane;
        ~Done() {
            pane.mPrintList = nullptr;
            pane.mPrintRow = -1;
        }
    } done{*this};
    CPPrintHandler handler(*this, format);
    handler.PrintDocument(true);
}

short CPResourceSetPane::RecordHeight(short id) {
    short height = short(mPrintColumns.size() * kLineHeight + kTitleHeight - kLineHeight);
    if (mSet->HasSubResources()) {
        const short children = mSet->GetSubResourcesCount(id);
        if (children > 0) height = short(height + children * kLineHeight + kLineHeight);
    }
    return height;
}

void CPResourceSetPane::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    if (across) *across = 1;
    if (acrossFirst) *acrossFirst = false;
    const short top = short(page.top + kPrintMargin), bottom = short(page.bottom - kPrintMargin);
    short pages = 1, y = top;
    bool warned = false;
    for (short r = 0, id = 0; mPrintList && (id = mPrintList->NextSelectedRecord(r)) != 0; ++r) {
        const short height = RecordHeight(id);
        if (y + height > bottom && y > top) {
            ++pages;
            y = top;
        }
        // A record taller than a page is printed alone on one, cut at its foot.
        if (y + height > bottom && !warned) {
            Str255 name = {};
            mSet->GetResourceName(id, name);
            CPString message(kErrorStrings, kTooTallIndex);
            CPStrInsertVar(message, 1, name);
            CPAlertDialog(message);
            warned = true;
        }
        y = short(std::min<int32_t>(y + height, bottom + 1));
    }
    if (down) *down = pages;
}

void CPResourceSetPane::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!mPrintList || !env || !mStructure) return;
    if (page.GetPageNbr() == 1) {
        short first = -1;
        mPrintRow = mPrintList->GetFirstSelectedRow(&first) ? first : short(-1);
    }
    if (mPrintRow < 0) return;

    // The header: the set's name centred, today's date on the right.
    Str255 text = {};
    mSet->GetResourceSetName(text);
    env->SetForeColor(kCPBlackColor);
    env->SetTextStyle(kPrintFont, kPrintSize, kBold | kUnderline, 1);
    env->DrawCenterString(r.left, r.right, short(r.top + kHeaderBaseline), text);
    env->SetTextStyle(kPrintFont, kPrintSize, 0, 1);
    CPDateToShortString(CPGetDate(), text);
    env->DrawRightString(r.right, short(r.top + kHeaderBaseline), text);

    const short top = short(r.top + kPrintMargin), bottom = short(r.bottom - kPrintMargin);
    short y = top;
    for (short row = mPrintRow, id = 0; (id = mPrintList->NextSelectedRecord(row)) != 0; ++row) {
        const short height = RecordHeight(id);
        // The record waits for the next page, unless it is alone on this one.
        if (y + height > bottom && y > top) {
            mPrintRow = row;
            return;
        }
        try {
            PlatformRGBColor colour;
            if (page.IsColorPage() && mSet->GetResourceColor(id, colour)) env->SetForeColor(colour);
            short v = y;
            for (size_t c = 0; c < mPrintColumns.size(); ++c) {
                Str255 label = {};
                mStructure->GetPropertyName(mPrintColumns[c], label);
                CPString value;
                mStructure->GetProperty(&id, mPrintColumns[c], value);
                if (c == 0) {
                    if (!label[0]) continue;
                    env->SetTextStyle(kPrintFont, kPrintSize, kBold, 1);
                    env->DrawLeftString(r.left, short(v + kTitleBaseline), value);
                    v = short(v + kTitleHeight);
                    continue;
                }
                CPString line(CPString(CPString(label), CPString(" : ")), value);
                env->SetTextStyle(kPrintFont, kPrintSize, 0, 1);
                env->DrawLeftString(r.left, short(v + kLineBaseline), line);
                v = short(v + kLineHeight);
            }
            CPResourceSet* children = mSet->HasSubResources() ? mSet->GetSubResources() : nullptr;
            const short count = children ? mSet->GetSubResourcesCount(id) : short(0);
            if (count > 0) {
                Str255 setName = {};
                children->GetResourceSetName(setName);
                CPString line(CPString(setName), CPString(" : "));
                env->SetTextStyle(kPrintFont, kPrintSize, 0, 1);
                env->DrawLeftString(r.left, short(v + kLineBaseline), line);
                v = short(v + kLineHeight);
                for (short n = 1; n <= count; ++n) {
                    Str255 name = {};
                    children->GetResourceName(mSet->GetNthSubResource(id, n), name);
                    env->DrawLeftString(short(r.left + kSubRecordPrintIndent), short(v + kLineBaseline), name);
                    v = short(v + kLineHeight);
                }
            }
        } catch (const CPException& e) {
            ReportPrintError(e);
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (const std::exception&) {
            CPAlertDialog(kErrorStrings, kPrintErrorIndex);
        } catch (short) {
            CPAlertDialog(kErrorStrings, kPrintErrorIndex);
        }
        env->SetForeColor(kCPBlackColor);
        y = short(y + height);
    }
    // The last page: its number under the records.
    mPrintRow = -1;
    CPString number(std::to_string(page.GetPageNbr()).c_str());
    env->SetTextStyle(kPrintFont, kPrintSize, 0, 1);
    env->DrawLeftString(short((r.left + r.right) / 2), short(r.bottom - kFooterFromBottom), number);
}
