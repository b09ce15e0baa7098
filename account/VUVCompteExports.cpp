// Text lines of operations and split lines in a chosen list of columns (the text
// export, and the form in which a transfer travels to a closed account), the XML form,
// the SQL definitions of the account's tables and the model folder.
#include "account/VUVCompte.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPImExStructure.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPXMLWriter.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVSharedDataStructures.h"

#include <numeric>

namespace {

constexpr int16_t kSplitCountProperty = 23;
constexpr short kInvitesStrings = 353, kExportProgressIndex = 26;

// A column list of every property of a table, in property order.
CPImExStructure AllColumns(const CPDataStructure& table, bool withTitles) {
    std::vector<int16_t> columns(size_t(std::max<int16_t>(table.GetNbOfProperties(), 0)));
    std::iota(columns.begin(), columns.end(), int16_t(1));
    return CPImExStructure(&table, std::move(columns), withTitles);
}

} // namespace

bool VUVCompte::WriteOperation(const Operation& op, const CPImExStructure& columns,
                               CPFormattedStream& stream) {
    VUVOpDataStructure table(this);
    return CPWriteColumns(table, &op, columns, stream, kSplitCountProperty, true);
}

void VUVCompte::WriteSousOperation(const SousOperation& sousOp, const CPImExStructure& columns,
                                   CPFormattedStream& stream) {
    VUVSousOpDataStructure table(this);
    CPWriteColumns(table, &sousOp, columns, stream, kSplitCountProperty, false);
}

void VUVCompte::WriteOpComplement(const Operation& op, const CPImExStructure& columns,
                                  CPFormattedStream& stream) {
    VUVOpCompDataStructure table(this);
    CPWriteColumns(table, &op, columns, stream, kSplitCountProperty, false);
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
    CPProgressDial dial(CPString(kInvitesStrings, kExportProgressIndex), 0, 0);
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

// ---- whole-file text export

void VUVCompte::ExportAsText(const FSSpec& file) {
    VUVOpDataStructure table(this);
    const CPImExStructure columns = AllColumns(table, true);
    // The whole text first, then written beside the file and renamed over it.
    CPHandleStream stream;
    CPTabCrStream fields(stream, true);
    ExportAsText(columns, fields);
    const Handle h = stream;
    CPWriteTextFile(file, h ? std::string_view(*h, PlatformGetHandleSize(h)) : std::string_view());
}

// ---- SQL definitions of the account's tables

bool VUVCompte::ExportSQL(bool withOptions) {
    Str255 name, fileName;
    GetName(name);
    CPStrCopy(name, fileName);
    CPStrConcat(fileName, CPString(".txt"));
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(), fileName, nullptr, CPFourCC("ttxt"), &file, &replacing)) return false;
    // The whole text first, then written beside the file and renamed over it: a
    // failure on the way leaves the file the user had.
    CPHandleStream stream;
    if (!ExportSQL(stream, withOptions)) return false;
    const Handle h = stream;
    CPWriteTextFile(file, h ? std::string_view(*h, PlatformGetHandleSize(h)) : std::string_view());
    return true;
}

bool VUVCompte::ExportSQL(CPStream& stream, bool /*withOptions*/) {
    CPTextStream text(stream);
    auto table = [&](const char* name, const CPDataStructure& description) {
        description.CreateSQLTable(CPString(name), text, true, true, 0);
    };
    table("dictionnaire", VUVDicoDataStructure(GetDico()));
    table("categories", VUVCategorieDataStructure(GetCategories()));
    table("affectations", VUVAffectationDataStructure(GetAffectations()));
    table("destinations", VUVDestinationDataStructure(GetTargets()));
    table("chequiers", VUVChequierDataStructure(GetChequiers()));
    table("modes", VUVModeDataStructure(GetModes(), GetChequiers()));
    table("ventilations_predefinies",
          VUVSousOpPredDataStructure(GetSousOpPredefinies(), GetCategories(), GetAffectations(), GetTVAs(),
                                     GetTiers(), GetAffaires()));
    table("op_automatiques",
          VUVOpAutoDataStructure(GetOpAutomatiques(), GetOpAutoSousOps(), GetSousOpPredefinies(),
                                 GetCategories(), GetAffectations(), GetModes(), GetTargets(), GetTVAs(),
                                 GetTiers(), GetAffaires()));
    table("op_predefinies",
          VUVOpPredDataStructure(GetOpPredefinies(), GetOpPredSousOps(), GetSousOpPredefinies(),
                                 GetCategories(), GetAffectations(), GetModes(), GetTargets(), GetTVAs(),
                                 GetTiers(), GetAffaires()));
    table("titres", VUVTitreDataStructure(GetTitres(), false));
    table("libelles", VUVLibelleTelDataStructure(GetLibelles(), GetCategories(), GetAffectations(),
                                                 GetModes(), GetTVAs(), GetTiers(), GetAffaires()));
    table("feuilles_de_filtres", VUVFilterSetDataStructure(GetFiltersSets()));
    table("filtres", VUVFilterDataStructure(GetFilters(), GetCategories(), GetAffectations(), GetModes(),
                                            GetTVAs(), GetTiers(), GetAffaires(), GetFiltersSets()));
    table("selections", VUVSelectionDataStructure(GetSelections(), GetCategories(), GetAffectations(),
                                                  GetModes(), GetTVAs(), GetTiers(), GetAffaires()));
    table("simulations", VUVSimulationDataStructure(GetSimulations()));
    table("taux_tva", VUVTauxTVADataStructure(GetTVAs()));
    table("tiers", VUVTiersDataStructure(GetTiers()));
    table("affaires", VUVAffaireDataStructure(GetAffaires()));
    return true;
}

// ---- model folder

// The file takes the set's own name inside the folder.
void ExportCompteResource(const FSSpec& folder, CPResourceSet* set, const CPDataStructure& table) {
    Str255 setName;
    set->GetResourceSetName(setName);
    FSSpec named;
    CPGetSubFile(folder, setName, &named);
    CPFileStream stream(named);
    if (!stream.Exists()) stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), false);
    stream.Open(kCPWriteAccess);
    stream.SetLength(0); // nothing of an older file may trail the new lines
    stream.SetMarker(0, kCPFromStart);
    // Titles first: the model files are read back by column name.
    const CPImExStructure columns = AllColumns(table, true);
    CPTabCrStream fields(stream, true);
    set->ExportResources(fields, table, columns);
    stream.Close();
}

void DoCompteExportModel(VUVCompte& compte, const FSSpec& folder) {
    FSSpec made;
    CPMakeDirectory(folder, &made);
    ExportCompteResource(made, compte.GetCategories(), VUVCategorieDataStructure(compte.GetCategories()));
    ExportCompteResource(made, compte.GetChequiers(), VUVChequierDataStructure(compte.GetChequiers()));
    ExportCompteResource(made, compte.GetModes(),
                         VUVModeDataStructure(compte.GetModes(), compte.GetChequiers()));
    ExportCompteResource(made, compte.GetTVAs(), VUVTauxTVADataStructure(compte.GetTVAs()));
}
