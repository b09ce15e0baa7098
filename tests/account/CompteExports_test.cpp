// Text lines of operations and the account's XML form (read back by xmllint).
#include "account/VUVCompte.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLWriter.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "records/VUVOpDataStructure.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct CompteExports : ::testing::Test {
    CompteExports() {
        compte.Open();
        Add("Courses", -30, {"Pain", "Lait"});
        Add("Salaire", 2000, {});
    }
    void Add(const char* label, double montant, std::vector<const char*> lines) {
        Operation op;
        CPStrCopy(Pascal(label), op.libelle);
        op.montant = montant;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        for (const char* l : lines) {
            compte.GetOperation(id, &op);
            SousOperation line(op);
            CPStrCopy(Pascal(l), line.libelle);
            line.montant = montant / 2;
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
        }
    }
    // The records of a tab-separated text, each as its fields.
    static std::vector<std::vector<std::string>> Records(CPHandleStream& stream) {
        std::vector<std::vector<std::string>> records;
        CPTabCrStream fields(stream);
        const int32_t count = fields.GetNbOfRecords(false);
        for (int32_t r = 1; r <= count && fields.GoToRecord(r); ++r) {
            std::vector<std::string> record;
            bool end = false;
            while (!end) {
                Str255 text = {};
                const bool endOfData = fields.ReadField(text, &end);
                record.push_back(Text(text));
                if (endOfData) break;
            }
            records.push_back(record);
        }
        return records;
    }

    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
};

TEST_F(CompteExports, SplitLinesFollowTheirOperationOnlyWithTheSplitCountColumn) {
    const VUVOpDataStructure table(&compte);
    Str255 label, count;
    table.GetPropertyName(3, label);
    table.GetPropertyName(23, count);
    {
        CPHandleStream stream;
        CPTabCrStream fields(stream);
        compte.ExportAsText(CPImExStructure(&table, {3, 0, 23}, true), fields);
        const auto records = Records(stream);
        ASSERT_EQ(records.size(), 5u);
        EXPECT_EQ(records[0], (std::vector<std::string>{Text(label), "", Text(count)}));
        EXPECT_EQ(records[1], (std::vector<std::string>{"Courses", "", "2"}));
        EXPECT_EQ(records[2][0], "Pain");
        EXPECT_EQ(records[2][1], "");
        EXPECT_EQ(records[3][0], "Lait");
        EXPECT_EQ(records[4], (std::vector<std::string>{"Salaire", "", "0"}));
    }
    {
        CPHandleStream stream;
        CPTabCrStream fields(stream);
        compte.ExportAsText(CPImExStructure(&table, {3, 15}, false), fields);
        const auto records = Records(stream);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0][0], "Courses");
        EXPECT_EQ(records[1][0], "Salaire");
    }
}

TEST_F(CompteExports, TheXMLFormIsReadByXmllint) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    compte.SetReportValues(MontantSet(1.5, -650.5, 12));
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, Pascal("GROUPE"));
        doc.WriteHeader();
        compte.ExportXML(doc);
        doc.WriteFooter();
    }
    TempFolder folder;
    {
        std::ofstream file(folder.Path("compte.xml"), std::ios::binary);
        file.write(*static_cast<char**>(stream), stream.GetLength());
    }
    const std::string path = folder.Path("compte.xml");
    EXPECT_EQ(RunCommand("xmllint --nonet --noout '" + path + "' 2>&1"), "");
    auto xpath = [&](const std::string& expr) {
        std::string out = RunCommand("xmllint --nonet --xpath '" + expr + "' '" + path + "' 2>/dev/null");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    EXPECT_EQ(xpath("count(/GROUPE/COMPTE/OPERATIONS/OPERATION)"), "2");
    EXPECT_EQ(xpath("count(/GROUPE/COMPTE/OPERATIONS/OPERATION[1]/SOUSOPS/SOUSOP)"), "2");
    EXPECT_EQ(xpath("string(/GROUPE/COMPTE/OPERATIONS/OPERATION[1]/data/libl)"), "Courses");
    EXPECT_EQ(xpath("string(/GROUPE/COMPTE/OPERATIONS/OPERATION[1]/SOUSOPS/SOUSOP[2]/data/libl)"), "Lait");
    EXPECT_EQ(xpath("count(/GROUPE/COMPTE/OPERATIONS/OPERATION[1]/data/*)"), "23");
    EXPECT_EQ(xpath("name(/GROUPE/COMPTE/*[1])"), "OPERATIONS");
    EXPECT_EQ(xpath("name(/GROUPE/COMPTE/*[2])"), "NOM");
    EXPECT_EQ(xpath("string(/GROUPE/COMPTE/NOM)"), "Compte courant");
    // The group's decimals (two unless set otherwise), in the French form.
    EXPECT_EQ(xpath("string(/GROUPE/COMPTE/REPORT_ENGAGE)"), "-650,50");
}

// A TAB or line end inside a label is written as a space: an outside reader of the
// whole-file export finds every line with the columns of its title line, and the
// label where its column is.
TEST_F(CompteExports, ALabelWithATabOrLineEndKeepsTheColumnsOfAWholeFileExport) {
    Add("Loyer\tjuin", -700, {});
    Add("Eau\rgaz\nfioul", -80, {});
    TempFolder folder;
    FSSpec file;
    ASSERT_EQ(PlatformPathToSpec(folder.Path("export.txt"), &file), 0);
    compte.ExportAsText(file);
    const std::string script =
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='mac_roman'),delimiter='\\t'))\n"
        "title=rows[0]\n"
        "label=title.index(sys.argv[2])\n"
        "print(len(rows)-1,all(len(r)==len(title) for r in rows),'|'.join(r[label] for r in rows[1:]))\n";
    const std::string scriptPath = folder.Path("check.py");
    std::ofstream(scriptPath) << script;
    Str255 labelTitle = {};
    const VUVOpDataStructure table(&compte);
    table.GetPropertyName(3, labelTitle);
    const std::string out = RunCommand(PythonCommand() + "'" + scriptPath + "' '" + folder.Path("export.txt") + "' '" +
                                       PlatformMacRomanToUTF8(Text(labelTitle)) + "' 2>&1");
    EXPECT_EQ(out, "6 True Courses|Pain|Lait|Salaire|Loyer juin|Eau gaz fioul\n");
}

} // namespace
