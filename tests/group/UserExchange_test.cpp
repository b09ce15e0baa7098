// The group's exchange files at file level and the XMD section of an invoice.
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPHandle.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMDStream.h"
#include "group/VUVUserPreferences.h"
#include "platform/UserInteraction.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stand-ins for the invoice tables the group's invoices bring: the label of the
// header or of the line, and one more empty property.
template <class Record> class LabelTable : public CPDataStructure {
public:
    LabelTable() : CPDataStructure(2) {}
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        return CPStrCopy(CPString(index == 1 ? "Libelle" : "Autre"), name);
    }
    using CPDataStructure::GetProperty;
    void GetProperty(const void* record, int16_t index, CPString& text) const override {
        text = CPString("");
        if (index == 1) text = static_cast<const Record*>(record)->libelle;
    }
};

class ExchangeGroup : public MemoryUserPreferences {
public:
    using MemoryUserPreferences::MemoryUserPreferences;
    std::unique_ptr<CPDataStructure> NewFactureDataStructure() override {
        return std::make_unique<FactureTable>();
    }
    std::unique_ptr<CPDataStructure> NewLigneFactureDataStructure() override {
        return std::make_unique<LabelTable<LigneFacture>>();
    }
    bool GetNote(uint32_t kind, uint32_t key, uint32_t, CPText& text, VUVSmallNoteInfos&) override {
        if (kind != kVUVFactureNote || key != 7 || note.empty()) return false;
        text.text = CPNewHandle(note.data(), note.size());
        return true;
    }
    std::string note;

private:
    struct FactureTable : CPDataStructure {
        FactureTable() : CPDataStructure(1) {}
        unsigned char* GetPropertyName(int16_t, unsigned char* name) const override {
            return CPStrCopy(CPString("Libelle"), name);
        }
        using CPDataStructure::GetProperty;
        void GetProperty(const void* record, int16_t, CPString& text) const override {
            text = static_cast<const Facture*>(record)->header.libelle;
        }
    };
};

std::string Section(ExchangeGroup& group, const Facture& facture, int32_t key) {
    CPHandleStream stream;
    group.ExportXMD(stream, 2, kCPMacPlatform, key, facture);
    return std::string(*static_cast<char**>(stream), size_t(stream.GetLength()));
}

struct UserExchange : ::testing::Test {
    UserExchange() { PlatformSetUI(&ui); }
    ~UserExchange() override { PlatformSetUI(nullptr); }
    PlatformScriptedInteraction ui;
    TempFolder folder;
    ExchangeGroup group{folder.Spec("Groupe")};
};

TEST_F(UserExchange, AnInvoiceSectionHoldsItsDataLinesAndNotePieces) {
    Facture facture(&group);
    CPStrCopy(Pascal("Travaux"), facture.header.libelle);
    for (const char* label : {"Pose", "Fournitures"}) {
        LigneFacture line;
        CPStrCopy(Pascal(label), line.libelle);
        facture.lignes.AddItem(line);
    }
    group.note = std::string(199, 'n') + "\r" + std::string(250, 'm');
    const std::string pieces = std::string(199, 'n') + "<CR>";
    EXPECT_EQ(Section(group, facture, 7),
              "\t\t<FACTURE>\r\t\t\t<DATA>\r\t\t\t\t<Libelle>Travaux</Libelle>\r\t\t\t</DATA>\r"
              "\t\t\t<LIGNES>\r\t\t\t\t<COUNT>2</COUNT>\r"
              "\t\t\t\t<LIGNE>\r\t\t\t\t\t<DATA>\r\t\t\t\t\t\t<Libelle>Pose</Libelle>\r\t\t\t\t\t\t<Autre></"
              "Autre>\r"
              "\t\t\t\t\t</DATA>\r\t\t\t\t</LIGNE>\r"
              "\t\t\t\t<LIGNE>\r\t\t\t\t\t<DATA>\r\t\t\t\t\t\t<Libelle>Fournitures</"
              "Libelle>\r\t\t\t\t\t\t<Autre></Autre>\r"
              "\t\t\t\t\t</DATA>\r\t\t\t\t</LIGNE>\r"
              "\t\t\t</LIGNES>\r"
              "\t\t\t<NOTE>\r\t\t\t\t<COUNT>3</COUNT>\r\t\t\t\t<TEXT>" +
                  pieces + "</TEXT>\r\t\t\t\t<TEXT>" + std::string(200, 'm') + "</TEXT>\r\t\t\t\t<TEXT>" +
                  std::string(50, 'm') + "</TEXT>\r\t\t\t</NOTE>\r\t\t</FACTURE>\r");

    // Without lines or note the lists are there, empty.
    const std::string bare = Section(group, Facture(&group), 8);
    EXPECT_NE(bare.find("\t\t\t<LIGNES>\r\t\t\t\t<COUNT>0</COUNT>\r\t\t\t</LIGNES>\r"), std::string::npos);
    EXPECT_NE(bare.find("\t\t\t<NOTE>\r\t\t\t\t<COUNT>0</COUNT>\r\t\t\t</NOTE>\r"), std::string::npos);
}

// A group with its own invoice tables and no notes.
struct PlainGroup : MemoryUserPreferences {
    using MemoryUserPreferences::MemoryUserPreferences;
    bool GetNote(uint32_t, uint32_t, uint32_t, CPText&, VUVSmallNoteInfos&) override { return false; }
};

// An invoice with two lines through the group's own tables.
Facture SampleFacture(VUVUserPreferences& group) {
    Facture facture(&group);
    CPStrCopy(Pascal("F2026-0007"), facture.header.numero);
    CPStrCopy(Pascal("Travaux"), facture.header.libelle);
    facture.header.total_ttc = 1234.5;
    facture.header.soldee = 1;
    CPStrCopy(Pascal("Dupont"), facture.facturation.nom);
    CPStrCopy(Pascal("Livrer le matin"), facture.extra.commentaire2);
    for (const char* label : {"Pose", "Fournitures"}) {
        LigneFacture line;
        CPStrCopy(Pascal(label), line.libelle);
        line.quantity = 3;
        line.pu = 12.25;
        facture.lignes.AddItem(line);
    }
    return facture;
}

int16_t PropertyIndex(const CPDataStructure& table, uint32_t code) {
    int16_t index = 0;
    EXPECT_TRUE(table.FindProperty(code, index));
    return index;
}

TEST_F(UserExchange, AnInvoiceSectionOfTheGroupsTablesReadsBack) {
    PlainGroup plain(folder.Spec("Autre"));
    const Facture facture = SampleFacture(plain);
    CPHandleStream stream;
    plain.ExportXMD(stream, 1, kCPMacPlatform, 1, facture);
    stream.SetMarker(0, kCPFromStart);

    const auto headerTable = plain.NewFactureDataStructure();
    const auto lineTable = plain.NewLigneFactureDataStructure();
    ASSERT_EQ(headerTable->GetNbOfProperties(), 59);
    ASSERT_EQ(lineTable->GetNbOfProperties(), 59);

    Str255 tag = {}, value = {};
    bool isSection = false, closing = false, end = false;
    ASSERT_TRUE(CPXMD_ImportLine(stream, kCPMacPlatform, tag, &isSection, &closing, value, &end));
    EXPECT_EQ(Text(tag), "FACTURE");
    Facture back(&plain);
    ASSERT_TRUE(CPXMD_ImportData(stream, &back, *headerTable, kCPMacPlatform, &end));
    EXPECT_EQ(Text(back.header.numero), "F2026-0007");
    EXPECT_EQ(Text(back.header.libelle), "Travaux");
    EXPECT_EQ(double(back.header.total_ttc), 1234.5);
    EXPECT_EQ(int(back.header.soldee), 1);
    EXPECT_EQ(Text(back.facturation.nom), "Dupont");
    EXPECT_EQ(Text(back.extra.commentaire2), "Livrer le matin");
    // The number of lines made room for them.
    ASSERT_EQ(back.lignes.GetNumItems(), 2u);

    ASSERT_TRUE(CPXMD_ImportLine(stream, kCPMacPlatform, tag, &isSection, &closing, value, &end));
    EXPECT_EQ(Text(tag), "LIGNES");
    int32_t count = 0;
    ASSERT_TRUE(CPXMD_ImportList(stream, kCPMacPlatform, &count, &end));
    ASSERT_EQ(count, 2);
    for (uint32_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(CPXMD_ImportLine(stream, kCPMacPlatform, tag, &isSection, &closing, value, &end));
        LigneFacture line;
        ASSERT_TRUE(CPXMD_ImportData(stream, &line, *lineTable, kCPMacPlatform, &end));
        ASSERT_TRUE(CPXMD_ImportLine(stream, kCPMacPlatform, tag, &isSection, &closing, value, &end));
        LigneFacture sent;
        facture.lignes.GetArrayItem(n, sent);
        EXPECT_EQ(Text(line.libelle), Text(sent.libelle));
        EXPECT_EQ(double(line.quantity), 3);
        EXPECT_EQ(double(line.pu), 12.25);
    }
}

TEST_F(UserExchange, TheNumberOfLinesReplacesTheLinesAndRefusesNonsense) {
    PlainGroup plain(folder.Spec("Autre"));
    Facture facture = SampleFacture(plain);
    const auto table = plain.NewFactureDataStructure();
    const int16_t nlig = PropertyIndex(*table, CPFourCC("nlig"));
    CPString text;
    table->GetProperty(&facture, nlig, text);
    EXPECT_EQ(Text(text), "2");

    text = CPString("3");
    table->SetProperty(&facture, nlig, text);
    ASSERT_EQ(facture.lignes.GetNumItems(), 3u);
    LigneFacture first;
    facture.lignes.GetArrayItem(1, first);
    EXPECT_EQ(first.libelle[0], 0); // default lines, the old ones gone

    for (const int32_t bad : {-1, 1000000}) {
        EXPECT_NE(ThrownCode([&] { table->SetProperty(&facture, nlig, &bad); }), 0);
        EXPECT_EQ(facture.lignes.GetNumItems(), 3u);
    }
}

TEST_F(UserExchange, AnInvoiceAsTextHasAFieldPerColumn) {
    PlainGroup plain(folder.Spec("Autre"));
    const Facture facture = SampleFacture(plain);
    const auto header = plain.NewFactureDataStructure();
    const LabelTable<LigneFacture> other; // its second column names no invoice property

    CPHandleStream out;
    {
        CPTabCrStream fields(out);
        const int16_t numero = PropertyIndex(*header, CPFourCC("nfac"));
        const int16_t nom = PropertyIndex(*header, CPFourCC("fnom"));
        EXPECT_FALSE(plain.WriteFacture(facture, CPImExStructure(header.get(), {numero, 0, nom}, false), fields));
        EXPECT_FALSE(plain.WriteFacture(facture, CPImExStructure(&other, {2, 0}, false), fields));
        const int16_t nlig = PropertyIndex(*header, CPFourCC("nlig"));
        EXPECT_TRUE(plain.WriteFacture(facture, CPImExStructure(header.get(), {numero, nlig}, false), fields));

        const auto lines = plain.NewLigneFactureDataStructure();
        const int16_t label = PropertyIndex(*lines, CPFourCC("llib"));
        const int16_t pu = PropertyIndex(*lines, CPFourCC("lpu "));
        LigneFacture line;
        facture.lignes.GetArrayItem(2, line);
        // A header column in a line layout is written empty.
        plain.WriteLigneFacture(line, CPImExStructure(header.get(), {label, numero}, false), fields);
        plain.WriteLigneFacture(line, CPImExStructure(lines.get(), {label, pu}, false), fields);
    }
    const std::string text(*static_cast<char**>(out), size_t(out.GetLength()));
    EXPECT_EQ(text, "F2026-0007\t\tDupont\r\n\t\r\nF2026-0007\t2\r\nFournitures\t\r\nFournitures\t12,25\r\n");
}

TEST_F(UserExchange, OnlyGroupFilesOfVersionTwoAreRead) {
    for (const char* version : {"3", "1"}) {
        const std::string file =
            std::string("<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CONTENT_TYPE>GROUPE"
                        "</CONTENT_TYPE>\r\t\t<CONTENT_VERS>") +
            version + "</CONTENT_VERS>\r\t</HEADER>\r\t<GROUPE>\r\t</GROUPE>\r</XMD>\r";
        folder.Write("g.xmd", file);
        EXPECT_FALSE(group.ImportXMD(folder.Spec("g.xmd")));
    }
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].message.listId, 426);
    EXPECT_EQ(alerts[0].message.index, 68);
    // A file that is no XMD at all is refused without a word.
    folder.Write("n.xmd", "rien");
    EXPECT_FALSE(group.ImportXMD(folder.Spec("n.xmd")));
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 2u);
}

TEST_F(UserExchange, AnExportWhoseBodyFailsLeavesNoFile) {
    struct FailingBody : ExchangeGroup {
        using ExchangeGroup::ExchangeGroup;
        using ExchangeGroup::ExportXMD;
        void ExportXMD(CPStream&, int16_t, CPPlatform, bool, bool) override { throw CPException(kIoErr); }
    } failing{folder.Spec("Echec")};
    ui.saveFileAnswers.push_back(folder.Spec("Echec.xmd"));
    EXPECT_EQ(ThrownCode([&] { failing.ExportXMD(false, false); }), kIoErr);
    EXPECT_FALSE(folder.Has("Echec.xmd"));
    EXPECT_FALSE(failing.ExportXMD(false, false)); // cancelled
}

// An invoice block as another program may write it: the header's number of lines
// (none when nlig < 0), the line entries, the note pieces; cut short before the
// closing "NOTE" when cut is set.
std::string Block(const CPDataStructure& header, const CPDataStructure& lines, int nlig, int entries,
                  const std::vector<std::string>& pieces, bool cut) {
    Str255 nligTag, labelTag, lineTag;
    header.GetPropertyName(PropertyIndex(header, CPFourCC("nlig")), nligTag);
    header.GetPropertyName(PropertyIndex(header, CPFourCC("libe")), labelTag);
    lines.GetPropertyName(PropertyIndex(lines, CPFourCC("llib")), lineTag);
    auto value = [](const unsigned char* tag, const std::string& text) {
        return "<" + Text(tag) + ">" + text + "</" + Text(tag) + ">\r";
    };
    std::string s = "\t<FACTURE>\r\t\t<DATA>\r" + value(labelTag, "Travaux");
    if (nlig >= 0) s += value(nligTag, std::to_string(nlig));
    s += "</DATA>\r<LIGNES>\r<COUNT>" + std::to_string(entries) + "</COUNT>\r";
    for (int n = 1; n <= entries; ++n)
        s += "<LIGNE>\r<DATA>\r" + value(lineTag, "Ligne " + std::to_string(n)) + "</DATA>\r</LIGNE>\r";
    s += "</LIGNES>\r<NOTE>\r<COUNT>" + std::to_string(pieces.size()) + "</COUNT>\r";
    for (const std::string& piece : pieces)
        s += "<TEXT>" + piece + "</TEXT>\r";
    if (!cut) s += "</NOTE>\r\t</FACTURE>\r";
    return s;
}

TEST_F(UserExchange, AnInvoiceBlockReadsIntoTheInvoiceAndTheCallersNote) {
    PlainGroup plain(folder.Spec("Autre"));
    const auto header = plain.NewFactureDataStructure();
    const auto lines = plain.NewLigneFactureDataStructure();
    struct Case {
        const char* what;
        int nlig, entries;
        std::vector<std::string> pieces;
        bool cut, ok;
        uint32_t lines;
        bool hasNote;
        std::string note;
    };
    const Case cases[] = {
        {"more entries than lines", 2, 3, {}, false, true, 2, false, "avant:"},
        {"no number of lines", -1, 2, {}, false, true, 0, false, "avant:"},
        {"note pieces joined", 1, 1, {"a<CR>b", "c"}, false, true, 1, true, "avant:a\rbc"},
        {"cut before the closing NOTE", 1, 1, {"a"}, true, false, 1, true, "avant:a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Block(*header, *lines, c.nlig, c.entries, c.pieces, c.cut);
        CPHandleStream stream;
        stream.WriteData(text.data(), int32_t(text.size()));
        stream.SetMarker(0, kCPFromStart);
        Facture facture(&plain);
        bool hasNote = false;
        CPText note;
        note.text = CPNewHandle("avant:", 6);
        EXPECT_EQ(plain.ImportXMD(stream, kCPMacPlatform, &facture, &hasNote, note), c.ok);
        EXPECT_EQ(Text(facture.header.libelle), "Travaux");
        ASSERT_EQ(facture.lignes.GetNumItems(), c.lines);
        for (uint32_t n = 1; n <= c.lines; ++n) {
            LigneFacture line;
            facture.lignes.GetArrayItem(n, line);
            EXPECT_EQ(Text(line.libelle), "Ligne " + std::to_string(n));
        }
        EXPECT_EQ(hasNote, c.hasNote);
        EXPECT_EQ(std::string(*note.text, CPGetHandleSize(note.text)), c.note);
    }
    // A line out of order ends the block.
    std::string broken = Block(*header, *lines, 1, 1, {}, false);
    broken.erase(broken.find("</LIGNE>"), 9);
    CPHandleStream stream;
    stream.WriteData(broken.data(), int32_t(broken.size()));
    stream.SetMarker(0, kCPFromStart);
    Facture facture(&plain);
    bool hasNote = false;
    CPText note;
    EXPECT_FALSE(plain.ImportXMD(stream, kCPMacPlatform, &facture, &hasNote, note));
}

} // namespace
