// Text lines of operations and split lines in a chosen list of columns: the text
// export, and the form in which a transfer travels to a closed account.
#include "account/VUVCompte.h"
#include "accounting/CPImExStructure.h"
#include "core/CPFieldStream.h"
#include "core/CPString.h"
#include "core/CPXMLWriter.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVOpDataStructure.h"
#include "ui/CPDialogs.h"

namespace {

constexpr int16_t kSplitCountProperty = 23;
constexpr short kInvitesStrings = 353, kExportProgressIndex = 26;

enum class MissingColumn { Name, Empty };

// One line of a record: a field per column, in order, whatever the column's in-use
// flag. Answers whether a column holds the split count.
bool WriteLine(const CPDataStructure& table, const void* record, const CPImExStructure& columns,
               CPFormattedStream& stream, MissingColumn missing) {
    bool splitCount = false;
    const int16_t count = columns.GetNbOfRubriques();
    for (int16_t c = 1; c <= count; ++c) {
        Str255 name = {};
        bool used = false;
        columns.GetRubrique(c, name, used);
        CPString field;
        int16_t index = 0;
        if (name[0] != 0) {
            if (table.FindPropertyIndex(name, index)) {
                table.GetProperty(record, index, field);
                splitCount = splitCount || index == kSplitCountProperty;
            } else if (missing == MissingColumn::Name) {
                field = name;
            }
        }
        stream.WriteField(field, c == count);
    }
    return splitCount;
}

} // namespace

bool VUVCompte::WriteOperation(const Operation& op, const CPImExStructure& columns,
                               CPFormattedStream& stream) {
    VUVOpDataStructure table(this);
    return WriteLine(table, &op, columns, stream, MissingColumn::Name);
}

void VUVCompte::WriteSousOperation(const SousOperation& sousOp, const CPImExStructure& columns,
                                   CPFormattedStream& stream) {
    VUVSousOpDataStructure table(this);
    WriteLine(table, &sousOp, columns, stream, MissingColumn::Empty);
}

void VUVCompte::WriteOpComplement(const Operation& op, const CPImExStructure& columns,
                                  CPFormattedStream& stream) {
    VUVOpCompDataStructure table(this);
    WriteLine(table, &op, columns, stream, MissingColumn::Empty);
}

void VUVCompte::ExportAsText(const CPImExStructure& columns, CPFormattedStream& stream) {
    const int16_t count = columns.GetNbOfRubriques();
    if (columns.ExportColumnNames()) {
        for (int16_t c = 1; c <= count; ++c) {
            Str255 name = {};
            bool used = false;
            columns.GetRubrique(c, name, used);
            stream.WriteField(name, c == count);
        }
    }
    CPDialDialog dial(CPString(kInvitesStrings, kExportProgressIndex), 0, 0);
    const int32_t total = GetNbOfOperations();
    int32_t written = 0;
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id)) {
        if (WriteOperation(op, columns, stream)) {
            SousOperation line;
            int32_t lineId = 0;
            for (bool next = GetFirstSousOperation(op, &line, &lineId); next;
                 next = GetNextSousOperation(op, &line, &lineId))
                WriteSousOperation(line, columns, stream);
        }
        ++written;
        if (total > 0) dial.SetValue(short(written * 100 / total));
    }
    dial.SetValue(100);
}

// ---- XML form, inside the group's XML export

void VUVCompte::ExportXML(CPXMLWriterNode& parent) {
    CPXMLWriterNode compte(&parent, CPString("COMPTE"), false, false);
    compte.WriteHeader();
    {
        CPXMLWriterNode operations(&compte, CPString("OPERATIONS"), false, false);
        operations.WriteHeader();
        VUVOpDataStructure opTable(this);
        VUVSousOpDataStructure lineTable(this);
        Operation op;
        int32_t id = 0;
        for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id)) {
            CPXMLWriterNode node(&operations, CPString("OPERATION"), false, false);
            node.WriteHeader();
            CPXMLWriterAddData(node, &op, opTable, true);
            CPXMLWriterNode lines(&node, CPString("SOUSOPS"), false, false);
            lines.WriteHeader();
            SousOperation line;
            int32_t lineId = 0;
            for (bool next = GetFirstSousOperation(op, &line, &lineId); next;
                 next = GetNextSousOperation(op, &line, &lineId)) {
                CPXMLWriterNode lineNode(&lines, CPString("SOUSOP"), false, false);
                lineNode.WriteHeader();
                CPXMLWriterAddData(lineNode, &line, lineTable, true);
            }
        }
    }
    Str255 name;
    GetName(name);
    VUVUserPreferences* group = VUVGetUserPreferences();
    const short decimals = group ? group->GetDecimals() : 2;
    MontantSet report;
    GetReportValues(&report);
    CPXMLWriterValue(&compte, CPString("NOM"), name, false, false).WriteXML();
    CPXMLWriterValue(&compte, CPString("TYPE"), int32_t(GetType()), false, false).WriteXML();
    CPXMLWriterValue(&compte, CPString("DEVISE"), CPDataTypeString(GetCompteDevise()), false, false)
        .WriteXML();
    CPXMLWriterValue(&compte, CPString("REPORT_PREVU"), double(report.prevu), decimals, false, false)
        .WriteXML();
    CPXMLWriterValue(&compte, CPString("REPORT_ENGAGE"), double(report.engage), decimals, false, false)
        .WriteXML();
    CPXMLWriterValue(&compte, CPString("REPORT_POINTE"), double(report.pointe), decimals, false, false)
        .WriteXML();
}
