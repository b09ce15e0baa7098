// Records of a data viewer as tab-separated text: copy and paste, export and import,
// over the account's own tables, and the import of damaged or odd text.
#include "ui/CPDataViewerProviders.h"

#include "core/CPClipboard.h"
#include "core/CPCoreHooks.h"
#include "core/CPDataStructure.h"
#include "core/CPDesktopClipboard.h"
#include "core/CPFileStream.h"
#include "core/CPImExStructure.h"
#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/wm/PlatformPasteboard.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kText = CPFourCC("TEXT");

// Every cell of every line, as the viewer reads them.
std::vector<std::string> Rows(CPDataViewerResourceProvider& provider) {
    std::vector<std::string> rows;
    const int16_t properties = provider.GetDataStructure()->GetNbOfProperties();
    for (unsigned long i = 1; i <= provider.GetNbOfLines(); ++i) {
        std::string row;
        for (short p = 1; p <= properties; ++p) {
            Str255 text = {};
            provider.GetNthLine(i, p, text);
            row += Text(text) + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

CPArray_T<unsigned long> AllLines(CPDataViewerDataProvider& provider) {
    CPArray_T<unsigned long> lines;
    for (unsigned long i = 1; i <= provider.GetNbOfLines(); ++i)
        lines.AddItem(i);
    return lines;
}

std::string Bytes(CPStream& stream) {
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SetMarker(0, kCPFromStart);
    int32_t n = int32_t(bytes.size());
    stream.ReadData(bytes.data(), &n);
    return bytes;
}

// One of the account's tables, its description, and how a record of it is filled.
struct TableCase {
    const char* name;
    std::function<CPResourceSet*(MemoryCompte&)> set;
    std::function<std::unique_ptr<CPDataStructure>(MemoryCompte&)> description;
};

std::vector<TableCase> Tables() {
    return {
        {"categories", [](MemoryCompte& c) -> CPResourceSet* { return c.GetCategories(); },
         [](MemoryCompte& c) { return std::make_unique<VUVCategorieDataStructure>(c.GetCategories()); }},
        {"payment modes", [](MemoryCompte& c) -> CPResourceSet* { return c.GetModes(); },
         [](MemoryCompte& c) { return std::make_unique<VUVModeDataStructure>(c.GetModes(), c.GetChequiers()); }},
        {"third parties", [](MemoryCompte& c) -> CPResourceSet* { return c.GetTiers(); },
         [](MemoryCompte& c) { return std::make_unique<VUVTiersDataStructure>(c.GetTiers()); }},
    };
}

// Values of every kind, one record after another, each property given the text of
// its type; a property that will not take it keeps its default.
void Fill(CPResourceSet& set, const CPDataStructure& description, int records) {
    for (int r = 1; r <= records; ++r) {
        std::vector<char> data(std::max<uint32_t>(set.GetDefaultBufferSize(), 1));
        short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        Str255 name = {};
        // Mac Roman inside: \x83 and \x8E are the accented E and e.
        CPStrCopy(Pascal(r == 2 ? "\x83t\x8E " + std::to_string(r) : "Fiche " + std::to_string(r)), name);
        set.AddResource(id, name, data.data(), set.GetDefaultSize(), nullptr);
        for (int16_t p = 2; p <= description.GetNbOfProperties(); ++p) {
            uint32_t code = 0, type = 0;
            int32_t offset = 0, size = 0;
            description.GetPropertyInfos(p, code, type, offset, size);
            std::string text;
            if (type == kCPPStrProperty) text = "T" + std::to_string(r * 10 + p);
            else if (type == kCPNumProperty) text = std::to_string(r) + ",5";
            else if (type == kCPBoolProperty) text = r % 2 ? Text(CPString(kCPBooleanStrings, kCPTrueIndex)) : "";
            else if (type == kCPDateProperty) text = "1" + std::to_string(r) + "/03/2021";
            else text = std::to_string(r % 3 + 1);
            CPString value(text.c_str());
            try {
                description.SetProperty(&id, p, value);
            } catch (...) {
            }
        }
    }
}

struct Exchange : ::testing::Test {
    Exchange() {
        from.Open();
        into.Open();
    }
    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte from{"Courant", "/comptes"};
    MemoryCompte into{"Epargne", "/autres"};
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
};

TEST_F(Exchange, CopyThenPasteIntoAnEmptyTableGivesTheSameRecords) {
    // Through the desktop's clipboard: UTF-8 with LF out there, Mac Roman and CR here.
    CPDesktopClipboard desktop(PlatformPasteboard::Named("dataviewer-exchange"));
    gCoreHooks.clipboard = &desktop;
    for (const TableCase& table : Tables()) {
        SCOPED_TRACE(table.name);
        auto fromDescription = table.description(from);
        auto intoDescription = table.description(into);
        CPDataViewerResourceProvider source(*table.set(from), *fromDescription);
        CPDataViewerResourceProvider target(*table.set(into), *intoDescription);
        Fill(*table.set(from), *fromDescription, 3);
        ASSERT_EQ(source.GetNbOfLines(), 3u);
        ASSERT_EQ(target.GetNbOfLines(), 0u);

        auto lines = AllLines(source);
        source.CopyData(lines);
        const auto shared = PlatformPasteboard::Named("dataviewer-exchange").String();
        ASSERT_TRUE(shared.has_value());
        EXPECT_NE(shared->find("Été 2"), std::string::npos);
        EXPECT_EQ(shared->find('\r'), std::string::npos);
        // Three lines, no names line.
        EXPECT_EQ(std::count(shared->begin(), shared->end(), '\n'), 3);
        EXPECT_EQ(shared->rfind("Fiche 1", 0), 0u);

        target.PasteData();
        EXPECT_EQ(Rows(target), Rows(source));
        EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty());
    }
    gCoreHooks.clipboard = nullptr;
}

TEST_F(Exchange, ExportThenImportIntoANewTableGivesTheSameRecords) {
    TempFolder folder;
    for (const TableCase& table : Tables()) {
        SCOPED_TRACE(table.name);
        auto fromDescription = table.description(from);
        auto intoDescription = table.description(into);
        CPDataViewerResourceProvider source(*table.set(from), *fromDescription);
        CPDataViewerResourceProvider target(*table.set(into), *intoDescription);
        Fill(*table.set(from), *fromDescription, 4);

        FSSpec file = folder.Spec((std::string(table.name) + ".txt").c_str());
        std::ofstream(folder.Path((std::string(table.name) + ".txt").c_str())) << "ancien contenu";
        auto lines = AllLines(source);
        source.ExportData(lines, file);
        CPFileStream stream(file);
        EXPECT_EQ(stream.GetFileType(), kText);
        EXPECT_EQ(stream.GetFileCreator(), kCPTextCreator);
        stream.Open(kCPReadAccess);
        const std::string written = Bytes(stream);
        stream.Close();
        // The names line first, then one line per record, CR alone.
        EXPECT_EQ(written.find('\n'), std::string::npos);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 5);
        Str255 firstName = {};
        fromDescription->GetPropertyName(1, firstName);
        EXPECT_EQ(written.rfind(Text(firstName) + "\t", 0), 0u);

        target.ImportData(file);
        EXPECT_EQ(Rows(target), Rows(source));
        // Importing it again overwrites the same records once the user agrees.
        ui.yesNoAnswers.push_back(true);
        target.ImportData(file);
        EXPECT_EQ(Rows(target), Rows(source));
        EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
        ui.requests.clear();
    }
}

// A small table: a name and a number, sorted by name.
struct Posts : ::testing::Test {
    MemoryResourceStorage store;
    CPSortedResourceSet set{store, CPFourCC("POST"), 2};
    VUVPosteDataStructure description{&set};
    CPDataViewerResourceProvider provider{set, description};
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};

    void Paste(const std::string& text) {
        CPPutToScrap(kText, text.data(), uint32_t(text.size()));
        provider.PasteData();
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> alerts;
        for (const auto& r : ui.Of(PlatformRequestKind::Alert))
            alerts.push_back(std::to_string(r.message.listId) + "/" + std::to_string(r.message.index));
        return alerts;
    }
};

TEST_F(Posts, EachLineIsTakenOrRefusedWhole) {
    const std::string longField(300, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
        std::vector<std::string> alerts;
    };
    const std::vector<Case> cases = {
        {"CR", "Alpha\t1\rBeta\t2\r", {"Alpha|1|", "Beta|2|"}, {}},
        {"LF", "Alpha\t1\nBeta\t2\n", {"Alpha|1|", "Beta|2|"}, {}},
        {"CR LF", "Alpha\t1\r\nBeta\t2\r\n", {"Alpha|1|", "Beta|2|"}, {}},
        {"no final end, empty lines", "\r\nAlpha\t1\r\r\nBeta\t2", {"Alpha|1|", "Beta|2|"}, {}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF\xC3\x89t\xC3\xA9\t3\r", {"\x83t\x8E|3|"}, {}},
        {"names line", "Nom\tCouleur\rAlpha\t1\r", {"Alpha|1|"}, {}},
        {"a field more in the middle", "Alpha\t1\rBeta\t2\t9\rGamma\t3\r", {"Alpha|1|", "Gamma|3|"}, {"258/18"}},
        {"a field less in the middle", "Alpha\t1\rBeta\rGamma\t3\r", {"Alpha|1|", "Gamma|3|"}, {"258/18"}},
        {"a field over 255 characters", "Alpha\t1\r" + longField + "\t2\r", {"Alpha|1|"}, {"258/18"}},
        {"no name", "Alpha\t1\r\t2\rGamma\t3\r", {"Alpha|1|", "Gamma|3|"}, {"258/18"}},
        {"a NUL byte", std::string("Alpha\t1\rBe\0ta\t2\rGamma\t3\r", 23), {"Alpha|1|", "Gamma|3|"}, {"258/18"}},
        // The first line decides the shape: another count goes to the column choice,
        // which checks that every line but the last has the same count.
        {"a field more on every line", "Alpha\t1\t0\rBeta\t2\t0\r", {}, {}},
        {"a field less on the last line only", "Alpha\t1\t0\rBeta\t2\r", {}, {}},
        {"a field more on the first line", "Alpha\t1\t0\rBeta\t2\rGamma\t3\r", {}, {"258/16"}},
        {"one field only", "Alpha\rBeta\r", {}, {}},
        {"nothing", "", {}, {"258/17"}},
        {"only line ends", "\r\n\r\n", {}, {"258/17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (set.GetResourcesCount() > 0)
            set.RemoveResource(set.GetNthResource(1, true), 1);
        ui.requests.clear();
        Paste(c.text);
        EXPECT_EQ(Rows(provider), c.rows);
        EXPECT_EQ(Alerts(), c.alerts);
    }
}

TEST_F(Posts, ANamesLineIsOneWhoseEveryFieldNamesAProperty) {
    // "Teinte" names nothing: the line is a record like the others.
    Paste("Nom\tCouleur\rAlpha\t1\r");
    Paste("Couleur\tTeinte\rBeta\t2\r");
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"Alpha|1|", "Beta|2|", "Couleur|0|"}));
}

TEST_F(Posts, ExistingRecordsAreReplacedOnlyWhenTheUserAgreesOnce) {
    Paste("Alpha\t1\rBeta\t2\r");
    ui.yesNoAnswers.push_back(false);
    Paste("Alpha\t5\rBeta\t6\rGamma\t7\r");
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"Alpha|1|", "Beta|2|", "Gamma|7|"}));
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo)[0].message.index, kCPReplaceExistingIndex);
    ui.yesNoAnswers.push_back(true);
    Paste("Alpha\t5\rBeta\t6\r");
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"Alpha|5|", "Beta|6|", "Gamma|7|"}));
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 2u);
}

TEST_F(Posts, CopyWritesTheChosenLinesWithoutANamesLine) {
    Paste("Alpha\t1\rBeta\t2\rGamma\t3\r");
    CPArray_T<unsigned long> chosen;
    chosen.AddItem(3);
    chosen.AddItem(1);
    provider.CopyData(chosen);
    std::string text;
    ASSERT_TRUE(CPGetClipboard().Get(kText, text));
    EXPECT_EQ(text, "Gamma\t3\rAlpha\t1\r");
    // With the names line, for a file.
    CPHandleStream stream;
    provider.ExportToStream(chosen, kText, stream, true);
    EXPECT_EQ(Bytes(stream), "Nom\tCouleur\rGamma\t3\rAlpha\t1\r");
    // Other types are not this provider's.
    CPHandleStream other;
    provider.ExportToStream(chosen, CPFourCC("PICT"), other, false);
    EXPECT_EQ(other.GetLength(), 0);
}

TEST_F(Posts, WithoutTheColumnChoiceNothingIsCopiedOrExported) {
    Paste("Alpha\t1\r");
    CPPutToScrap(kText, "avant", 5);
    PlatformSetModifierKeys(0x0800);
    auto lines = AllLines(provider);
    provider.CopyData(lines);
    PlatformSetModifierKeys(0);
    std::string text;
    ASSERT_TRUE(CPGetClipboard().Get(kText, text));
    EXPECT_EQ(text, "avant");
    provider.ExportData(lines);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::SaveFile).empty());
}

TEST_F(Posts, AnUntypedTextFileIsImportedAndACancelledChoiceImportsNothing) {
    TempFolder folder;
    std::ofstream(folder.Path("postes.txt"), std::ios::binary) << "Alpha\t1\r\nBeta\t2\r\n";
    ui.chooseFileAnswers.push_back(folder.Spec("postes.txt"));
    provider.ImportData();
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"Alpha|1|", "Beta|2|"}));
    ASSERT_EQ(ui.Of(PlatformRequestKind::ChooseFile).size(), 1u);
    ui.chooseFileAnswers.push_back(std::nullopt);
    provider.ImportData();
    EXPECT_EQ(provider.GetNbOfLines(), 2u);
}

} // namespace
