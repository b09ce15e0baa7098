// The account's record lists: every member's columns, order, sort and print; the codes
// its cells show as words; the destinations' file column; the details a line opens; a
// damaged column set.
#include "account/VUVDocumentHooks.h"
#include "mainwindow/VUVCompteListes.h"

#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailWindows.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVPrint.h"
#include "records/Mode.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteResourceSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPListHeader.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// The details opened, by the name of their filter.
std::vector<std::string> gOpened;

bool RecordOpened(VUVCompte&, VUVDetailFilter* filter, ListTotauxViewMode mode, VUVWindowPosSet*,
                  VUVPageSetupSet*, bool owns) {
    Str255 name = {};
    filter->GetFilterName(name);
    gOpened.push_back(Text(name) + (filter->GetShowSolde() ? " solde" : "") + " mode " + std::to_string(mode));
    if (owns) delete filter;
    return true;
}

class CompteListes : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // The tables the window floors filled in at start-up, given back for the tests after.
        installedDetails = gDocumentHooks.detail;
        installedSelection = gRecordHooks.selectionModule;
        // Saved selections are stored converted by the program's selection module.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        group = std::make_unique<MemoryUserPreferences>();
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        gOpened.clear();
    }
    void TearDown() override {
        if (liste) compte->RemoveLifeDependant(liste);
        delete liste;
        liste = nullptr;
        gDocumentHooks.detail = installedDetails;
        gRecordHooks.selectionModule = installedSelection;
        compte.reset();
        group.reset();
        HeadlessFixture::TearDown();
    }
    // Three records named so that the set's order is not the names' order.
    void Fill(CPResourceSet& set) {
        for (const char* name : {"Moyen", "Zebre", "Alpha"}) {
            // A saved selection is stored converted: it goes in whole, through its type.
            if (auto* selections = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(&set)) {
                VUVSelectionMask mask;
                selections->GetDefaultResource(0, &mask);
                CPString pascal{Pascal(name)};
                selections->AddResource(set.GetUniqueID(), pascal, mask, nullptr);
                continue;
            }
            std::vector<unsigned char> record(set.GetDefaultBufferSize());
            if (!record.empty()) set.GetDefaultResource(0, record.data());
            set.AddResource(set.GetUniqueID(), Pascal(name), record.data(), uint32_t(record.size()), nullptr);
        }
    }
    VUVCompteListe& Open(VUVCompteListeKind kind) {
        liste = VUVOpenCompteListe(supervisor, *compte, kind);
        return *liste;
    }
    std::string Cell(unsigned long line, short column) {
        Str255 text = {};
        liste->BeforeGettingLine(line);
        liste->GetLineString(line, column, text);
        return Text(text);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (unsigned long line = 1; line <= liste->GetNbOfShownLines(); ++line) names.push_back(Cell(line, 1));
        return names;
    }

    Supervisor supervisor;
    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<MemoryCompte> compte;
    VUVCompteListe* liste = nullptr;
    VUVDetailWindows installedDetails;
    VUVSelectionModule* installedSelection = nullptr;
};

// Every member: its columns start as the list says, titled; each shown column sorts; the
// lines count the records; the list prints with its column titles.
TEST_F(CompteListes, EveryListShowsSortsCountsAndPrintsItsRecords) {
    for (const VUVCompteListeDef& def : VUVCompteListeDefs()) {
        SCOPED_TRACE(def.title);
        CPResourceSet& set = *def.set(*compte);
        Fill(set);
        VUVCompteListe& list = Open(def.kind);
        EXPECT_EQ(list.GetNbOfShownLines(), 3u);

        std::vector<short> shown;
        for (const CPListHeaderItem& column : list.GetListHeader()->GetColumns())
            if (column.visible) {
                shown.push_back(column.columnId);
                EXPECT_GT(column.title[0], 0) << column.columnId;
            }
        std::vector<short> expected;
        for (const VUVCompteListeColumn& column : def.columns)
            if (column.shown) expected.push_back(column.id);
        if (def.kind != VUVCompteListeKind::kDestinations) expected.push_back(kCPCustomOrderHeaderID);
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);

        for (short column : shown)
            for (bool ascending : {true, false}) {
                list.SetSortColumn((unsigned short)column, ascending, 0, true);
                EXPECT_EQ(list.GetNbOfShownLines(), 3u) << column;
            }
        list.SetSortColumn(1, true, 0, true);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Moyen", "Zebre"}));
        list.SetSortColumn(1, false, 0, true);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Zebre", "Moyen", "Alpha"}));

        struct Module : CPLifeControler {} module;
        CPPrintFormat format;
        auto* preview = new VUVPrintPreview(supervisor, module, &list, format, CPString("Liste"),
                                            *compte->GetWindowPos());
        preview->IPrintPreview(nullptr, nullptr, true);
        TempFolder folder;
        folder.Write("liste.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
        EXPECT_EQ(PdfPageCount(folder.Path("liste.pdf")), 1);
        const std::string text = PdfText(folder.Path("liste.pdf"), 1);
        Str255 title = {};
        for (const CPListHeaderItem& column : list.GetListHeader()->GetColumns())
            if (column.visible && column.columnId == 1) std::memcpy(title, column.title, column.title[0] + 1u);
        EXPECT_NE(text.find(Text(title)), std::string::npos) << text;
        EXPECT_NE(text.find("Zebre"), std::string::npos) << text;
        module.DeleteAllDependants();

        compte->RemoveLifeDependant(liste);
        delete liste;
        liste = nullptr;
    }
}

// The codes that lists show as words, and the numbers they leave alone.
TEST_F(CompteListes, CodesShowAsWords) {
    PlatformRGBColor colour{};
    Str255 colourName = {};
    group->GetColor(3, &colour, colourName);
    struct Case {
        const char* what;
        VUVCompteListeKind kind;
        short column;
        std::function<void(CPResourceSet&, short)> set;
        std::string expected;
    };
    // A change to the typed record, read and written through the set's own conversions.
    const auto edit = []<class T>(void (*change)(T&)) {
        return [change](CPResourceSet& set, short id) {
            auto* typed = dynamic_cast<CPResourceSet_T<T>*>(&set);
            ASSERT_NE(typed, nullptr);
            T record;
            typed->GetResource(id, &record);
            change(record);
            typed->SetResource(id, record);
        };
    };
    const auto mode = [&](void (*change)(Mode&)) { return edit(change); };
    const auto autoOp = [&](void (*change)(OperationAuto&)) { return edit(change); };
    const auto label = [&](void (*change)(LibelleTelematique&)) { return edit(change); };
    const std::vector<Case> cases = {
        {"a mode's colour", VUVCompteListeKind::kModes, 16, mode([](Mode& m) { m.colorID = 3; }), Text(colourName)},
        {"a colour the group lacks", VUVCompteListeKind::kModes, 16, mode([](Mode& m) { m.colorID = 77; }), "77"},
        {"a flag not set", VUVCompteListeKind::kModes, 15, mode([](Mode&) {}), ""},
        {"a month code 0 of an operation", VUVCompteListeKind::kOpAutos, 25, autoOp([](OperationAuto& a) { a.mois = 0; }),
         "0"},
        {"the next month", VUVCompteListeKind::kOpAutos, 25, autoOp([](OperationAuto& a) { a.mois = -1; }),
         Text(CPString(375, 4))},
        {"March", VUVCompteListeKind::kOpAutos, 25, autoOp([](OperationAuto& a) { a.mois = 3; }), "mars"},
        {"a month code 0 of a bank label", VUVCompteListeKind::kLibelles, 4,
         label([](LibelleTelematique& l) { l.mois = 0; }), Text(CPString(375, 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        CPResourceSet& set = *VUVGetCompteListeDef(c.kind).set(*compte);
        std::vector<unsigned char> record(set.GetDefaultBufferSize());
        set.GetDefaultResource(0, record.data());
        const short id = set.GetUniqueID();
        set.AddResource(id, Pascal("Un"), record.data(), uint32_t(record.size()), nullptr);
        c.set(set, id);
        Open(c.kind);
        std::string cell = Cell(1, c.column);
        std::transform(cell.begin(), cell.end(), cell.begin(), [](char ch) { return char(std::tolower(ch)); });
        std::string expected = c.expected;
        std::transform(expected.begin(), expected.end(), expected.begin(), [](char ch) { return char(std::tolower(ch)); });
        EXPECT_EQ(cell, expected);
        compte->RemoveLifeDependant(liste);
        delete liste;
        liste = nullptr;
    }
}

// Destinations show their name and their account's file, "?" when it does not resolve,
// and have no order column.
TEST_F(CompteListes, ADestinationThatResolvesToNoFileShowsAQuestionMark) {
    Fill(*compte->GetTargets());
    VUVCompteListe& list = Open(VUVCompteListeKind::kDestinations);
    EXPECT_EQ(list.GetDataProvider()->GetNbOfHeaders(), 2);
    EXPECT_FALSE(list.GetDataProvider()->HasCustomSortColumn());
    EXPECT_EQ(Cell(1, 2), "?");
}

// Modes, cheque books and automatic operations open their operations with a running
// balance; the others open nothing.
TEST_F(CompteListes, ThreeListsOpenTheDetailOfTheirLine) {
    gDocumentHooks.detail = {&RecordOpened, nullptr};
    for (const VUVCompteListeDef& def : VUVCompteListeDefs()) {
        SCOPED_TRACE(def.title);
        Fill(*def.set(*compte));
        Open(def.kind).DoOpenDetail(1);
        compte->RemoveLifeDependant(liste);
        delete liste;
        liste = nullptr;
    }
    ASSERT_EQ(gOpened.size(), 3u);
    for (const std::string& opened : gOpened) EXPECT_NE(opened.find(" solde mode 1"), std::string::npos) << opened;
}

// A stored column set naming a column the list lacks and leaving out others opens with
// what it can: the known column as stored, the order column, nothing unknown.
TEST_F(CompteListes, AStoredColumnSetWithUnknownColumnsKeepsWhatItCan) {
    const VUVCompteListeDef& def = VUVGetCompteListeDef(VUVCompteListeKind::kChequiers);
    CPEncodableArray_T<CPListHeaderItem> items;
    CPListHeaderItem name;
    name.columnId = 1;
    name.width = name.wantedWidth = 321;
    name.visible = true;
    CPListHeaderItem unknown = name;
    unknown.columnId = 99;
    items.AddItem(name);
    items.AddItem(unknown);
    const unsigned char empty[1] = {0};
    compte->GetPreferences()->SaveArray(def.columnsID, empty, items);
    Fill(*compte->GetChequiers());
    VUVCompteListe& list = Open(VUVCompteListeKind::kChequiers);
    bool sawName = false;
    for (const CPListHeaderItem& column : list.GetListHeader()->GetColumns()) {
        EXPECT_NE(column.columnId, 99);
        if (column.columnId == 1) {
            sawName = true;
            EXPECT_EQ(column.width, 321);
        }
    }
    EXPECT_TRUE(sawName);
    EXPECT_EQ(Cell(1, 1), "Moyen");
}

} // namespace
