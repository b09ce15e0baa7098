// The group's exchange files: the XML export, the XMD export and import at file
// level, and the XMD section of one invoice, quote or delivery note.
#include "group/VUVUserPreferences.h"

#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPImExStructure.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CPXMDPieces.h"
#include "core/CPXMDStream.h"
#include "core/CPXMLWriter.h"
#include "platform/MemoryHandle.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVModuleDisplayPrefs.h"

#include <string>

namespace {

constexpr short kDevisesStrings = 426, kNotAGroupIndex = 68;
constexpr uint32_t kXMLFileType = CPFourCC("XML ");

// The file the user chooses for an export, named after the group plus the extension.
bool ChooseExportFile(VUVUserPreferences& group, const char* extension, FSSpec* file) {
    Str255 name = {};
    group.GetName(name);
    CPStrConcat(name, CPString(extension));
    bool replacing = false;
    return CPStandardSaveFile(CPString(""), name, nullptr, kCPXMDFileCreator, file, &replacing);
}

// Creates the file and writes it; a failure removes what was written.
template <class Write> void WriteNewFile(const FSSpec& file, uint32_t type, Write write) {
    CPFileStream stream(file);
    if (stream.Exists()) stream.Delete();
    stream.Create(kCPXMDFileCreator, type, true);
    stream.Open(kCPReadWriteAccess);
    try {
        write(stream);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        stream.Close();
        stream.Delete();
        throw;
    }
    stream.Close();
}

} // namespace

bool VUVUserPreferences::ExportXML() {
    FSSpec file;
    if (!ChooseExportFile(*this, ".xml", &file)) return false;
    WriteNewFile(file, kXMLFileType, [this](CPStream& stream) {
        CPXMLWriterDocument doc(stream, CPString("vuv"));
        doc.WriteHeader();
        Str255 version = {};
        CPGetApplicationVersion(version);
        CPXMLWriterValue(&doc, CPString("version"), version, false, false).WriteXML();
        ExportXML(doc);
        doc.WriteFooter();
    });
    return true;
}

bool VUVUserPreferences::ExportXMD(bool flag1, bool flag2) {
    FSSpec file;
    if (!ChooseExportFile(*this, ".xmd", &file)) return false;
    WriteNewFile(file, kCPXMDFileType, [&](CPStream& stream) {
        CPXMD_ExportHeader(stream, CPString("VUV3"), CPString("GROUPE"), CPString("2"), kCPMacPlatform);
        ExportXMD(stream, 1, kCPMacPlatform, flag1, flag2);
        CPXMD_ExportFooter(stream, kCPMacPlatform);
    });
    return true;
}

bool VUVUserPreferences::ImportXMD(const FSSpec& file, bool* told) {
    if (told) *told = false;
    return CPXMD_ImportFile(file, [&](CPStream& stream, CPPlatform platform, const unsigned char* content,
                                      const unsigned char* version) {
        if (!CPEqualString(content, CPString("GROUPE"), true) || !CPEqualString(version, CPString("2"), true)) {
            CPAlertDialog(kDevisesStrings, kNotAGroupIndex);
            if (told) *told = true;
            return false;
        }
        return ImportXMD(stream, platform);
    });
}

std::unique_ptr<CPDataStructure> VUVUserPreferences::NewFactureDataStructure() {
    return std::make_unique<VUVFactureDataStructure>(GetTiers(), GetAffaires(), GetModes(), GetTVAs());
}

std::unique_ptr<CPDataStructure> VUVUserPreferences::NewLigneFactureDataStructure() {
    return std::make_unique<VUVLigneFactureDataStructure>(GetTVAs());
}

namespace {} // namespace

bool VUVUserPreferences::WriteFacture(const Facture& facture, const CPImExStructure& columns,
                                      CPFormattedStream& stream) {
    const std::unique_ptr<CPDataStructure> table = NewFactureDataStructure();
    return CPWriteColumns(*table, &facture, columns, stream, kVUVFactureNbLignesProperty, false);
}

void VUVUserPreferences::WriteLigneFacture(const LigneFacture& ligne, const CPImExStructure& columns,
                                           CPFormattedStream& stream) {
    const std::unique_ptr<CPDataStructure> table = NewLigneFactureDataStructure();
    CPWriteColumns(*table, &ligne, columns, stream, 0, false);
}

void VUVUserPreferences::ExportXMD(CPStream& stream, int16_t level, CPPlatform platform, int32_t key,
                                   const FactureHeader&) {
    Facture facture(this);
    GetFacture(key, &facture);
    ExportXMD(stream, level, platform, key, facture);
}

void VUVUserPreferences::ExportXMD(CPStream& stream, int16_t level, CPPlatform platform, int32_t key,
                                   const Facture& facture) {
    const std::unique_ptr<CPDataStructure> header = NewFactureDataStructure();
    const std::unique_ptr<CPDataStructure> line = NewLigneFactureDataStructure();
    if (!header || !line) throw CPException(kUnimpErr);

    int16_t depth = level;
    const CPString section("FACTURE"), lignes("LIGNES"), ligne("LIGNE");
    CPXMD_ExportSection(stream, &depth, section, platform);
    CPXMD_ExportData(stream, &depth, &facture, *header, platform);
    const uint32_t count = facture.lignes.GetNumItems();
    CPXMD_ExportList(stream, &depth, lignes, int32_t(count), platform);
    for (uint32_t n = 1; n <= count; ++n) {
        LigneFacture item;
        facture.lignes.GetArrayItem(n, item);
        CPXMD_ExportSection(stream, &depth, ligne, platform);
        CPXMD_ExportData(stream, &depth, &item, *line, platform);
        CPXMD_ExportUnSection(stream, &depth, ligne, platform);
    }
    CPXMD_ExportUnList(stream, &depth, lignes, platform);

    std::string text;
    CPText note;
    VUVSmallNoteInfos infos;
    if (GetNote(kVUVFactureNote, uint32_t(key), 0, note, infos) && note.text)
        text.assign(*note.text, PlatformGetHandleSize(note.text));
    CPXMD_ExportPieces(stream, &depth, CPString("NOTE"), CPXMD_CutText(text.data(), text.size()), platform);
    CPXMD_ExportUnSection(stream, &depth, section, platform);
}
