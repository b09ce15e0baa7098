// The register's operations as tab-separated text: the selected ones to the clipboard,
// every one shown to a file, in the columns of the operation table the user chooses;
// and the other exports of the account that the register's export command offers.
#include "account/VUVCompte.h"
#include "account/VUVCompteActions.h"
#include "core/CPCharset.h"
#include "core/CPClipboard.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFiles.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "records/VUVOpDataStructure.h"
#include "register/VUVCompteList.h"
#include "ui/CPDialDialog.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPImExDialogs.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>

namespace {

enum : uint32_t { kCmdCopy = 13, kCmdExport = 501 };
enum : uint16_t { kShiftKey = 0x0200, kOptionKey = 0x0800 };
enum : short {
    kInvitesStrings = 353,
    kOlderFormQuestion = 24,
    kExportSavePrompt = 25,
    kExportTitle = 26,
    kCopyStrings = 375,
    kCopyTitle = 44,
    kCopyButton = 45,
};

// Every property of the operation table, in table order.
CPImExStructure AllColumns(const CPDataStructure& table, bool titles) {
    std::vector<int16_t> columns(size_t(std::max<int16_t>(table.GetNbOfProperties(), 0)));
    std::iota(columns.begin(), columns.end(), int16_t(1));
    return CPImExStructure(&table, std::move(columns), titles);
}

// One operation and, when the columns hold the split count, its split lines; answers
// how many lines were written.
uint32_t WriteOperationLines(VUVCompte& compte, const Operation& op, const CPImExStructure& columns,
                             CPFormattedStream& stream) {
    uint32_t written = 1;
    // No column still ends the operation's line: an empty line stands for it.
    if (columns.GetNbOfRubriques() <= 0) {
        const unsigned char empty[1] = {0};
        stream.WriteField(empty, true);
        return written;
    }
    if (!compte.WriteOperation(op, columns, stream)) return written;
    SousOperation sousOp;
    int32_t id = 0;
    for (bool more = compte.GetFirstSousOperation(op, &sousOp, &id); more;
         more = compte.GetNextSousOperation(op, &sousOp, &id)) {
        compte.WriteSousOperation(sousOp, columns, stream);
        ++written;
    }
    return written;
}

std::string Contents(CPHandleStream& stream) {
    const Handle h = stream;
    return h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
}

} // namespace

bool VUVCompteList::GetCopyPrintCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kCmdCopy:
        *enabled = mLineSelection && !mLineSelection->GetSelectedLines().empty();
        *checked = false;
        return true;
    case kCmdExport:
        *enabled = true;
        *checked = false;
        return true;
    default: return false;
    }
}

bool VUVCompteList::DoCopyPrintCommand(uint32_t command) {
    switch (command) {
    case kCmdCopy: DoUserCopySelection(); return true;
    case kCmdExport: DoUserExport(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- copy

void VUVCompteList::SelectionToStream(const CPImExStructure& columns, CPFormattedStream& stream) {
    if (!mLineSelection) return;
    VUVCompte& compte = GetCompte();
    for (uint32_t line : mLineSelection->GetSelectedLines()) {
        ListDataItem item;
        Operation op;
        if (!GetListItem(line, &item) || item.type != kVUVListOperationItem) continue;
        if (!GetLineOperation(item.data.op.op, &op)) continue;
        WriteOperationLines(compte, op, columns, stream);
    }
}

void VUVCompteList::DoEventCopySelection(const CPImExStructure& columns) {
    CPHandleStream text;
    CPTabCrStream fields(text, true);
    fields.SetMarker(0, kCPFromStart);
    SelectionToStream(columns, fields);
    if (const int16_t err = CPPutToScrap(text)) throw CPException(err);
}

void VUVCompteList::DoUserCopySelection() {
    VUVOpDataStructure table(&GetCompte());
    if (!(CPGetKeyModifiers() & kOptionKey)) {
        DoEventCopySelection(AllColumns(table, false));
        return;
    }
    // The user chooses the columns; a cancelled choice leaves the clipboard alone.
    CPExportDialog dialog(CPString(kCopyStrings, kCopyTitle));
    CPOfferEveryProperty(dialog, table);
    dialog.ForceFirstLineState(false);
    dialog.SetValidButtonTitle(CPString(kCopyStrings, kCopyButton));
    if (!dialog.Process()) return;
    DoEventCopySelection(CPImExDlgStructure(&dialog));
}

// ---------------------------------------------------------------- export

void VUVCompteList::DoUserExport() {
    const uint16_t modifiers = CPGetKeyModifiers();
    if ((modifiers & kOptionKey) && (modifiers & kShiftKey)) {
        GetCompte().ExportSQL(true);
        return;
    }
    if (modifiers & kOptionKey) {
        const bool older = CPYesOrNotDialog(kInvitesStrings, kOlderFormQuestion);
        GetCompte().ExportXMD(older);
        return;
    }
    VUVOpDataStructure table(&GetCompte());
    CPExportDialog dialog(CPString(kInvitesStrings, kExportTitle));
    CPOfferEveryProperty(dialog, table);
    if (!dialog.Process()) return;
    FSSpec file;
    bool replacing = false;
    const unsigned char noName[1] = {0};
    if (!CPStandardSaveFile(CPString(kInvitesStrings, kExportSavePrompt), noName, nullptr, CPFourCC("ttxt"), &file,
                            &replacing))
        return;
    DoEventExportText(CPImExDlgStructure(&dialog), file);
}

void VUVCompteList::DoEventExportText(const CPImExStructure& columns, const FSSpec& file) {
    // The whole text first: a failure on the way leaves the file the user had.
    CPHandleStream text;
    CPTabCrStream fields(text, true);
    fields.SetMarker(0, kCPFromStart);
    DoEventExportText(columns, fields);
    // A text file the person opens elsewhere: UTF-8 with LF line ends, as the system's
    // text files are. Written beside the file, then renamed over it ('TEXT', 'ttxt').
    CPWriteTextFile(file, CPMacTextToSystemText(Contents(text)));
}

void VUVCompteList::DoEventExportText(const CPImExStructure& columns, CPFormattedStream& stream) {
    VUVCompte& compte = GetCompte();
    const int16_t count = columns.GetNbOfRubriques();
    if (columns.ExportColumnNames() && count > 0) {
        VUVOpDataStructure table(&compte);
        for (int16_t c = 1; c <= count; ++c) {
            Str255 name = {};
            bool used = false;
            columns.GetRubrique(c, name, used);
            int16_t index = 0;
            if (table.FindPropertyIndex(name, index)) table.GetPropertyName(index, name);
            stream.WriteField(name, c == count);
        }
    }
    CPDialDialog dial(kInvitesStrings, kExportTitle, 0, 0);
    const uint32_t lines = GetNumLines() + GetHiddenLines().GetNumItems();
    uint32_t written = 0;
    const auto write = [&](OpRefnum number) {
        Operation op;
        if (!GetLineOperation(number, &op)) return;
        written += WriteOperationLines(compte, op, columns, stream);
        if (lines > 0) dial.SetValue(short(std::min<uint64_t>(uint64_t(written) * 100 / lines, 100)));
    };
    // A collapsed group keeps its lines aside, after its header there: found by the
    // group's first operation.
    const CPArray_T<ListDataItem>& hidden = GetHiddenLines();
    std::unordered_map<OpRefnum, uint32_t> hiddenGroups;
    for (uint32_t h = 1; h <= hidden.GetNumItems(); ++h) {
        ListDataItem item;
        hidden.GetArrayItem(h, item);
        const OpRefnum first = item.data.group.op; // the item is packed: read by value
        if (item.type == kVUVListGroupItem) hiddenGroups.emplace(first, h);
    }
    for (uint32_t n = 1; n <= GetNumLines(); ++n) {
        ListDataItem item;
        GetListItem(n, &item);
        if (item.type == kVUVListOperationItem) {
            write(item.data.op.op);
        } else if (item.type == kVUVListGroupItem &&
                   (n == GetNumLines() || GetListItemType(n + 1) == kVUVListGroupItem)) {
            // A header with none of its lines below it: they wait aside.
            const OpRefnum first = item.data.group.op;
            const auto at = hiddenGroups.find(first);
            if (at == hiddenGroups.end()) continue;
            for (uint32_t h = at->second + 1; h <= hidden.GetNumItems(); ++h) {
                ListDataItem below;
                hidden.GetArrayItem(h, below);
                if (below.type == kVUVListGroupItem) break;
                if (below.type == kVUVListOperationItem) write(below.data.op.op);
            }
        }
    }
    dial.SetValue(100);
}

void VUVCompteList::DoEventExportText(const FSSpec& file) {
    VUVOpDataStructure table(&GetCompte());
    DoEventExportText(AllColumns(table, true), file);
}

void VUVCompteList::DoEventExportText(CPFormattedStream& stream) {
    VUVOpDataStructure table(&GetCompte());
    DoEventExportText(AllColumns(table, true), stream);
}

void VUVCompteList::SelectionToCompteAction(VUVCompteDataAction& action, bool operationsOnly) {
    if (!mLineSelection) return;
    for (uint32_t line : mLineSelection->GetSelectedLines()) {
        ListDataItem item;
        if (!GetListItem(line, &item)) continue;
        VUVCompteActionData data;
        if (item.type == kVUVListOperationItem) {
            data.type = kCompteDataOperation;
            data.operationId = int32_t(item.data.op.op);
        } else if (item.type == kVUVListSousOperationItem && !operationsOnly) {
            data.type = kCompteDataSousOperation;
            data.operationId = int32_t(item.data.sousOp.op);
            data.sousOpId = int32_t(item.data.sousOp.sousOp);
        } else {
            continue;
        }
        action.AddData(data);
    }
}
