// The group's exchange files at file level and the XMD section of an invoice.
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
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

TEST_F(UserExchange, WithoutInvoiceTablesTheSectionIsRefused) {
    MemoryUserPreferences plain(folder.Spec("Autre"));
    CPHandleStream stream;
    EXPECT_EQ(ThrownCode([&] { plain.ExportXMD(stream, 1, kCPMacPlatform, 1, Facture(&plain)); }), kUnimpErr);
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

TEST_F(UserExchange, AnExportWhoseBodyIsMissingLeavesNoFile) {
    ui.saveFileAnswers.push_back(folder.Spec("Groupe.xmd"));
    EXPECT_EQ(ThrownCode([&] { group.ExportXMD(false, false); }), kUnimpErr);
    EXPECT_FALSE(folder.Has("Groupe.xmd"));
    EXPECT_FALSE(group.ExportXMD(false, false)); // cancelled
}

} // namespace
