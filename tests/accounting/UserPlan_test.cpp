// The chart of accounts: its rows and cells over a group of two open accounts, the
// copy, clear and delete commands on a selection, the automatic numbering of third
// parties, and the chart's exchange with an accounting program read back into an
// empty group.
#include "accounting/VUVUserPlan.h"
#include "core/CPString.h"

#include "accounting/CPComptaImport.h"
#include "accounting/VUVPlanComptableAssistants.h"
#include "core/CPStream.h"
#include "mainwindow/VUVTableView.h"
#include "records/UserCompte.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <deque>
#include <map>
#include <memory>

using namespace detail_filters_test;

namespace {

// The text of a Pascal string, read from Mac Roman.
std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

struct Plan : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserPlan* plan = nullptr;
    VUVTableView* view = nullptr;

    Plan() {
        CPWindowPos pos{Rect{40, 40, 640, 1040}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Plan").b, 0, &pos);
        window->Show();
        SetNumber(group->GetTiers(), "Client A", "411CLA");
        SetNumber<Categorie>(group->GetCategories(), "Loyer", "613000");
    }
    ~Plan() override { Close(); }

    template <class T = UserTiers> static void SetNumber(CPResourceSet* set, const char* name, const char* number) {
        short id = 0;
        T r;
        ASSERT_TRUE(set->ReadResource(Pascal(name).b, &id, &r, sizeof r)) << name;
        CPStrCopy(Pascal(number).b, r.noCompte);
        set->SetResource(id, &r, sizeof r);
    }
    static std::string Number(CPResourceSet* set, const char* name) {
        UserTiers t;
        short id = 0;
        if (!set->ReadResource(Pascal(name).b, &id, &t, sizeof t)) return "<none>";
        return Text(t.noCompte);
    }

    VUVUserPlan& Open() {
        Close();
        plan = new VUVUserPlan(*group, true);
        plan->IUserPlan(window.get());
        view = new VUVTableView(*plan, plan->GetTable(), *group->GetTablePrefs(), kVUVPlanModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), plan->GetTopLeft(),
                                plan->GetColumnsHeader(), plan->GetRowsHeader(), window.get(), nullptr, 2, 0, 0, 1000,
                                560, 0);
        view->ITableView();
        plan->SetTableView(view);
        return *plan;
    }
    void Close() {
        if (!plan) return;
        plan->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete plan;
        plan = nullptr;
        view = nullptr;
    }
    short Row(const char* name, bool header = false) {
        for (short r = 1; r <= plan->GetNbOfPlanItems(); ++r) {
            VUVPlanItem item;
            plan->GetPlanItem(r, &item);
            if (item.header == header && Text(item.name) == name) return r;
        }
        return 0;
    }
    struct Cell {
        std::string text;
        bool red = false, italic = false;
    };
    Cell At(short row, short column) {
        Str255 text = {};
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        plan->GetPlanTable().GetStringData(row, column, 1, text, &colour, &style, &justif);
        return {Text(text), colour.red == 0xFFFF && colour.green == 0, (style & 2) != 0};
    }
    short Column(MemoryCompte& compte) {
        // The chart's accounts are the group's in list order.
        return short(1 + Position(compte));
    }
};

TEST_F(Plan, RowsBySectionThenNameAndCellsByDocument) {
    Open();
    // Ten section titles, each before its rows.
    const char* sections[] = {"Comptes bancaires", "Clients", "Fournisseurs", "Salariés", "Associés",
                              "Autres tiers", "Taux de TVA", "Catégories de dépenses", "Catégories de recettes",
                              "Autres catégories"};
    short previous = 0;
    for (const char* s : sections) {
        const short r = Row(s, true);
        EXPECT_GT(r, previous) << s;
        previous = r;
    }
    EXPECT_GT(Row("Client A"), Row("Clients", true));
    EXPECT_LT(Row("Client A"), Row("Fournisseurs", true));
    EXPECT_GT(Row("Salarie D"), Row("Salariés", true));
    EXPECT_GT(Row("Loyer"), Row("Catégories de dépenses", true));
    EXPECT_GT(Row("Epargne"), Row("Autres catégories", true));
    EXPECT_EQ(plan->GetColumnsHeader().GetNbOfDataHeaders(), 3);

    const short e = Column(*euros);
    EXPECT_EQ(At(Row("Client A"), 1).text, "411CLA");
    // The account's own record has no number yet.
    EXPECT_EQ(At(Row("Client A"), e).text, "(aucun)");
    // The account's supplier is a client there: red.
    EXPECT_TRUE(At(Row("Fournisseur B"), e).red);
    EXPECT_FALSE(At(Row("Client A"), e).red);
    // A section title shows nothing, but the banks' row shows each account's number.
    EXPECT_EQ(At(Row("Clients", true), 1).text, "");
    VUVExportComptableInfos own(false);
    euros->GetPrefs(own);
    ASSERT_GT(own.compteBanque.numero[0], 0);
    EXPECT_EQ(At(Row("Comptes bancaires", true), e).text, Text(own.compteBanque.numero));
}

TEST_F(Plan, ExportFlagsShowItalicAndMissingRecordsADash) {
    short id = 0;
    Categorie c;
    ASSERT_TRUE(euros->GetCategories()->ReadResource(Pascal("Ventes").b, &id, &c, sizeof c));
    c.dontExportTiers = 1;
    euros->GetCategories()->SetResource(id, &c, sizeof c);
    UserTiers t;
    t.type = 1;
    GroupFixture::GroupRecord(group->GetTiers(), 60, "Client Neuf", t);
    Open();
    const Cell ventes = At(Row("Ventes"), Column(*euros));
    EXPECT_TRUE(ventes.italic);
    // Its flags differ from the group's category too.
    EXPECT_TRUE(ventes.red);
    EXPECT_FALSE(At(Row("Ventes"), 1).italic);
    EXPECT_EQ(At(Row("Client Neuf"), Column(*euros)).text, "—");
}

TEST_F(Plan, CopyToEveryDocumentSkipsOrCreatesMissingRecords) {
    UserTiers t;
    t.type = 1;
    GroupFixture::GroupRecord(group->GetTiers(), 60, "Client Neuf", t);
    SetNumber(group->GetTiers(), "Client Neuf", "411NEUF");
    Open();
    view->GetSelection()->SelectRow(Row("Client A"), 0);
    ASSERT_TRUE(plan->DoCommand(kVUVPlanCopyCommand));
    EXPECT_EQ(Number(euros->GetTiers(), "Client A"), "411CLA");
    EXPECT_EQ(Number(dollars->GetTiers(), "Client A"), "411CLA");

    view->GetSelection()->SelectRow(Row("Client Neuf"), 0);
    plan->DoCommand(kVUVPlanCopyCommand);
    EXPECT_EQ(Number(euros->GetTiers(), "Client Neuf"), "<none>");
    plan->DoCommand(kVUVPlanCopyCreateCommand);
    EXPECT_EQ(Number(euros->GetTiers(), "Client Neuf"), "411NEUF");
    UserTiers created;
    short id = 0;
    ASSERT_TRUE(dollars->GetTiers()->ReadResource(Pascal("Client Neuf").b, &id, &created, sizeof created));
    EXPECT_EQ(created.type, 1);
    // The rows were rebuilt once the records changed.
    EXPECT_EQ(At(Row("Client Neuf"), Column(*dollars)).text, "411NEUF");
}

TEST_F(Plan, ClearAndDeleteOnALine) {
    Open();
    view->GetSelection()->SelectRow(Row("Client A"), 0);
    plan->DoCommand(kVUVPlanCopyCommand);
    plan->DoCommand(kVUVPlanClearCommand);
    for (CPResourceSet* set : {group->GetTiers(), static_cast<CPResourceSet*>(euros->GetTiers()),
                               static_cast<CPResourceSet*>(dollars->GetTiers())})
        EXPECT_EQ(Number(set, "Client A"), "");
    // Unused everywhere: deleting the line removes the record from every document.
    view->GetSelection()->SelectRow(Row("Client A"), 0);
    plan->DoCommand(kVUVPlanDeleteCommand);
    EXPECT_FALSE(group->GetTiers()->ResourceExists(Pascal("Client A").b));
    EXPECT_FALSE(euros->GetTiers()->ResourceExists(Pascal("Client A").b));
    EXPECT_EQ(Row("Client A"), 0);
    // A section title cannot be cleared.
    view->GetSelection()->SelectRow(Row("Clients", true), 0);
    plan->DoCommand(kVUVPlanClearCommand);
}

struct Numbering : GroupFixture {
    short next = 100;
    // Only the cases' own third parties.
    Numbering() {
        for (short id = 21; id <= 24; ++id) group->GetTiers()->RemoveResource(id);
    }
    void Tiers(uint8_t kind, const char* number) {
        UserTiers t;
        t.type = kind;
        CPStrCopy(Pascal(number).b, t.noCompte, 14);
        GroupRecord(group->GetTiers(), next, "T" + std::to_string(next), t);
        ++next;
    }
    std::map<std::string, std::string> Numbers(uint8_t kind) {
        std::map<std::string, std::string> out;
        CPResourceSet* set = group->GetTiers();
        for (short n = 1; n <= set->GetResourcesCount(); ++n) {
            const short id = set->GetNthResource(n, true);
            if (id < 100) continue;
            UserTiers t;
            set->GetResource(id, &t, sizeof t);
            Str255 name;
            set->GetResourceName(id, name);
            if (t.type == kind) out[Text(name)] = Text(t.noCompte);
        }
        return out;
    }
};

TEST_F(Numbering, PrefixAndLengthFromTheNumberedOnes) {
    struct Case {
        const char* label;
        uint8_t kind;
        std::vector<const char*> numbers; // "" for a third party to number
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"gaps filled", 1, {"411001", "411002", "411005", "", ""}, {"411001", "411002", "411005", "411003", "411004"}},
        {"prefix of the last numbered", 1, {"CL012", "CL013", ""}, {"CL012", "CL013", "CL001"}},
        {"no numbered supplier", 2, {"", ""}, {"401001", "401002"}},
        {"short numbers get no zeros", 1, {"CLI7", "", ""}, {"CLI7", "CLI1", "CLI2"}},
        {"length capped at 14", 3, {"42100000000000000001", ""}, {"42100000000000", "42100000000001"}},
        {"kind 4 is left alone", 4, {""}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (short id = 100; id < next; ++id) group->GetTiers()->RemoveResource(id);
        next = 100;
        for (const char* n : c.numbers) Tiers(c.kind, n);
        VUVPlanNumerotationAuto(*group->GetTiers());
        std::vector<std::string> got;
        for (const auto& [name, number] : Numbers(c.kind)) got.push_back(number);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Plan, ChartExportedThenImportedIntoAnEmptyGroupRecreatesTheRecords) {
    SetNumber<UserTiers>(group->GetTiers(), "Fournisseur B", "401FB");
    SetNumber<Categorie>(group->GetCategories(), "Ventes", "706000");
    TauxTVA taux;
    CPStrCopy(Pascal("445710").b, taux.noCompte);
    group->GetTVAs()->AddResource(70, Pascal("TVA 20/ventes").b, &taux, sizeof taux, nullptr);
    const std::vector<CPComptaCompte> chart = VUVPlanComptableBuild(*group);
    // Third parties, VAT rates, the two open accounts' banks, then categories.
    ASSERT_GE(chart.size(), 4u + 1u + 2u + 3u);
    // Third parties first, categories last, each by its name.
    auto find = [&](const char* name) {
        for (size_t i = 0; i < chart.size(); ++i)
            if (Text(chart[i].intitule) == name) return i;
        return chart.size();
    };
    EXPECT_EQ(Text(chart[find("Client A")].numero), "411CLA");
    EXPECT_LT(find("Salarie D"), find("TVA 20/ventes"));
    EXPECT_LT(find("TVA 20/ventes"), find("Euros"));
    EXPECT_LT(find("Dollars"), find("Loyer"));
    EXPECT_EQ(Text(chart[find("Ventes")].numero), "706000");

    for (CPPlanComptableFormat layout : {1, 3, 4}) {
        SCOPED_TRACE(int(layout));
        CPHandleStream file;
        for (const CPComptaCompte& c : chart) CPComptaExportPlanWriteCompte(c, layout, file, nullptr);
        file.SetMarker(0, kCPFromStart);
        std::vector<CPComptaCompte> read;
        CPString message;
        ASSERT_TRUE(CPComptaImportPlan(layout, file, nullptr, read, message));

        // The same group emptied of the records the chart makes.
        VUVUserPreferences& empty = *group;
        for (CPResourceSet* set : {empty.GetTiers(), empty.GetCategories(), empty.GetTVAs()})
            while (set->GetResourcesCount() > 0) set->RemoveResource(set->GetNthResource(1, true));
        VUVImportComptableInfos infos;
        infos.createTva = 1;
        VUVPlanComptableApply(empty, read, infos);

        UserTiers t;
        short id = 0;
        ASSERT_TRUE(empty.GetTiers()->ReadResource(Pascal("Client A").b, &id, &t, sizeof t));
        EXPECT_EQ(t.type, 1);
        ASSERT_TRUE(empty.GetTiers()->ReadResource(Pascal("Fournisseur B").b, &id, &t, sizeof t));
        EXPECT_EQ(t.type, 2);
        Categorie c;
        ASSERT_TRUE(empty.GetCategories()->ReadResource(Pascal("Loyer").b, &id, &c, sizeof c));
        EXPECT_EQ(c.type, 1);
        ASSERT_TRUE(empty.GetCategories()->ReadResource(Pascal("Ventes").b, &id, &c, sizeof c));
        EXPECT_EQ(c.type, 2);
        // The slash of a label becomes a hyphen.
        EXPECT_TRUE(empty.GetTVAs()->ResourceExists(Pascal("TVA 20-ventes").b));
        // Unnumbered records and the banks are of no class: nothing made for them.
        EXPECT_FALSE(empty.GetTiers()->ResourceExists(Pascal("Associe C").b));
        EXPECT_EQ(empty.GetCategories()->GetResourcesCount(), 2);

        // Read twice: the numbers found are not made again.
        VUVPlanComptableApply(empty, read, infos);
        EXPECT_EQ(empty.GetCategories()->GetResourcesCount(), 2);
    }
}

TEST_F(Plan, ImportUpdatesExistingOnlyWhenAskedAndLeavesVATAlone) {
    std::vector<CPComptaCompte> chart = {
        CPComptaCompte(Pascal("613000").b, Pascal("Loyers/charges").b),
        CPComptaCompte(Pascal("445660").b, Pascal("TVA").b),
        CPComptaCompte(Pascal("411").b, Pascal("Bare").b),
        CPComptaCompte(Pascal("512000").b, Pascal("Banque").b),
        CPComptaCompte(Pascal("411EMPTY").b, Pascal("").b),
    };
    const short tiers = group->GetTiers()->GetResourcesCount();
    const short taux = group->GetTVAs()->GetResourcesCount();
    VUVImportComptableInfos infos;
    std::vector<CPComptaCompte> copy = chart;
    VUVPlanComptableApply(*group, copy, infos);
    EXPECT_TRUE(group->GetCategories()->ResourceExists(Pascal("Loyer").b));
    EXPECT_EQ(group->GetTVAs()->GetResourcesCount(), taux);
    // The bare prefix and the bank are ignored; the empty label still makes a client.
    EXPECT_EQ(group->GetTiers()->GetResourcesCount(), tiers + 1);

    infos.importExistingComptes = 1;
    copy = chart;
    VUVPlanComptableApply(*group, copy, infos);
    EXPECT_FALSE(group->GetCategories()->ResourceExists(Pascal("Loyer").b));
    EXPECT_TRUE(group->GetCategories()->ResourceExists(Pascal("Loyers-charges").b));
}

TEST_F(Plan, OpeningACellEditsTheRecordInItsOwnEditor) {
    UserTiers t;
    t.type = 1;
    GroupFixture::GroupRecord(group->GetTiers(), 60, "Client Neuf", t);
    SetNumber(group->GetTiers(), "Client Neuf", "411NEUF");
    TauxTVA taux;
    CPStrCopy(Pascal("445711").b, taux.noCompte);
    GroupFixture::GroupRecord(group->GetTVAs(), 61, "TVA vingt", taux);
    std::deque<PlatformEvent> keys;
    backend->SetInputSource([&](uint32_t) {
        if (keys.empty()) return false;
        PlatformEventPump::Shared().Post(keys.front());
        keys.pop_front();
        return true;
    });
    const auto key = [&](char32_t ch) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.ch = ch;
        keys.push_back(e);
    };
    Open();
    const short euro = short(Column(*euros) - 1);
    // Cancelled, the account's missing third party is not made.
    key(27);
    plan->EditCell(Row("Client Neuf"), euro);
    EXPECT_EQ(Number(euros->GetTiers(), "Client Neuf"), "<none>");
    // Confirmed, it is added under the row's name with the row's number and kind.
    key(U'\r');
    plan->EditCell(Row("Client Neuf"), euro);
    UserTiers made;
    short id = 0;
    ASSERT_TRUE(euros->GetTiers()->ReadResource(Pascal("Client Neuf").b, &id, &made, sizeof made));
    EXPECT_EQ(Text(made.noCompte), "411NEUF");
    EXPECT_EQ(made.type, 1);
    EXPECT_TRUE(keys.empty());

    // The group's VAT rate in its own editor: the rate typed, the number kept.
    key(U'\t');
    key(U'2');
    key(U'0');
    key(U'\r');
    plan->EditCell(Row("TVA vingt"), 0);
    TauxTVA edited;
    group->GetTVAs()->GetResource(61, &edited, sizeof edited);
    EXPECT_DOUBLE_EQ(double(edited.taux), 20.0);
    EXPECT_EQ(Text(edited.noCompte), "445711");
    EXPECT_TRUE(keys.empty());
}

} // namespace
