// The group's reports by VAT allocation, third party and category: which parts of the
// operations and splits become lines and at which date, the order of the groups, the
// pages (every outer group starts one) and the totals printed, and a report whose
// account closes between its pagination and its pages.
#include "account/VUVDocumentHooks.h"
#include "accounting/VUVUserAccountingReports.h"

#include "accounting/VUVDossierComptable.h"
#include "accounting/VUVUserReportAssistants.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserReportMakers.h"
#include "platform/Clock.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

enum : short { kAchats = 60, kVentes = 70, kVirement = 80 };
enum : short { kDupont = 4, kAlpha = 5, kOrphelin = 6 };
enum : short { kNormal = 1, kEncaissement = 2, kPaiement = 3, kDeductible = 4, kImmo = 5 };

uint32_t Date(int day, int month, int year) { return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year)); }

void SetText(unsigned char* dst, const char* text) { CPStrCopy(Pascal(text), dst); }

struct Split {
    const char* libelle;
    double montant;
    double tva;
    short taux;
    short categorie = 0;
    short tiers = 0;
};

struct Reports : ::testing::Test {
    Reports() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        auto tiers = [&](short id, uint8_t type, const char* no, const char* name) {
            UserTiers t;
            t.type = type;
            SetText(t.noCompte, no);
            group->GetTiers()->AddResource(id, Pascal(name).b, &t, sizeof t, nullptr);
        };
        tiers(1, 2, "401DUP", "Dupont");
        tiers(2, 1, "411A", "Alpha");
        auto categorie = [&](short id, uint8_t type, const char* no, const char* name) {
            Categorie c;
            c.type = type;
            SetText(c.noCompte, no);
            group->GetCategories()->AddResource(id, Pascal(name).b, &c, sizeof c, nullptr);
        };
        categorie(1, 1, "607", "Achats");
        categorie(2, 2, "706", "Ventes");
        categorie(3, 3, "58", "Virement");
        group->SetCategorieFamily(Pascal("Achats"), Pascal("Charges"), true);
    }

    MemoryCompte& AddCompte(const std::string& name) {
        folder.Write(name, "c");
        group->AddCompte(folder.Spec(name));
        auto compte = std::make_unique<MemoryCompte>(name.c_str(), folder.path.c_str());
        compte->Open();
        comptes.push_back(std::move(compte));
        MemoryCompte* c = comptes.back().get();
        auto taux = [&](short id, const char* name, uint8_t affectation, uint8_t typeOfTVA, bool immo) {
            TauxTVA t;
            t.taux = 20;
            t.affectation = affectation;
            t.typeOfTVA = typeOfTVA;
            t.immobilisation = immo;
            c->GetTVAs()->AddResource(id, Pascal(name), t, nullptr);
        };
        taux(kNormal, "Normal", 1, 1, false);
        taux(kEncaissement, "Encaissement", 1, 2, false);
        taux(kPaiement, "Paiement", 7, 1, false);
        taux(kDeductible, "Deductible", 4, 1, false);
        taux(kImmo, "Immo", 4, 1, true);
        auto categorie = [&](short id, uint8_t type, const char* name) {
            Categorie cat;
            cat.type = type;
            c->GetCategories()->AddResource(id, Pascal(name), cat, nullptr);
        };
        categorie(kAchats, 1, "Achats");
        categorie(kVentes, 2, "Ventes");
        categorie(kVirement, 3, "Virement");
        auto tiers = [&](short id, uint8_t type, const char* name) {
            UserTiers t;
            t.type = type;
            c->GetTiers()->AddResource(id, Pascal(name), t, nullptr);
        };
        tiers(kDupont, 2, "Dupont");
        tiers(kAlpha, 1, "Alpha");
        tiers(kOrphelin, 1, "Inconnu du groupe");
        return *c;
    }

    struct Op {
        const char* libelle;
        double montant;
        double tva;
        short taux;
        uint32_t date;
        uint32_t datePointe = 0; // reconciled when set
        short categorie = 0;
        short tiers = 0;
        std::vector<Split> splits = {};
    };
    static void Add(MemoryCompte& compte, const Op& o) {
        Operation op;
        SetText(op.libelle, o.libelle);
        op.date = o.date;
        op.datePointe = o.datePointe;
        op.status = o.datePointe ? kOpPointe : kOpEngage;
        op.montant = o.montant;
        op.montantTva = o.tva;
        op.tva = o.taux;
        op.categorie = o.categorie;
        op.tiers = o.tiers;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        for (const Split& s : o.splits) {
            compte.GetOperation(id, &op);
            SousOperation line(op);
            SetText(line.libelle, s.libelle);
            line.montant = s.montant;
            line.montantTva = s.tva;
            line.tva = s.taux;
            line.categorie = s.categorie;
            line.tiers = s.tiers;
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
        }
    }

    template <class Report> static std::map<std::string, VUVAccountingReportItem> Items(Report& report) {
        CPPrintFormat format;
        report.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
        std::map<std::string, VUVAccountingReportItem> items;
        for (const VUVAccountingReportItem& item : report.GetItems()) items[item.libelle] = item;
        return items;
    }

    template <class Report> static std::vector<std::string> Labels(Report& report) {
        CPPrintFormat format;
        report.Paginate(format.GetDrawingRect(), nullptr, nullptr, nullptr);
        std::vector<std::string> labels;
        for (const VUVAccountingReportItem& item : report.GetItems()) labels.push_back(item.libelle);
        return labels;
    }

    static KMBTVAReportInfos TVASettings() {
        KMBTVAReportInfos s;
        s.debut = Date(1, 1, 2024);
        s.fin = Date(31, 12, 2024);
        s.whichComptes = 0;
        s.sortByDateTva = 1;
        return s;
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::vector<std::unique_ptr<MemoryCompte>> comptes;
};

// Which parts the VAT report lists, at which date, with VAT due on payment and then on
// invoicing.
TEST_F(Reports, VATLinesByTheirRule) {
    MemoryCompte& c = AddCompte("Courant");
    Add(c, {"fin", 120, 20, kNormal, Date(31, 12, 2024)});
    Add(c, {"lendemain", 120, 20, kNormal, Date(1, 1, 2025)});
    Add(c, {"non pointee", 240, 40, kEncaissement, Date(10, 2, 2024)});
    Add(c, {"pointee", 360, 60, kEncaissement, Date(20, 2, 2024), Date(15, 3, 2024)});
    Add(c, {"paiement", -500, 0, kPaiement, Date(5, 5, 2024)});
    // Its own rate pays VAT; its splits carry their own rates and the whole amount.
    Add(c, {"ventilee", -180, -30, kPaiement, Date(6, 6, 2024), 0, 0, 0,
             {{"a", -120, -20, kDeductible}, {"b", -60, -10, kImmo}}});
    // An own part of zero VAT and amount, with one split.
    Add(c, {"nulle", -60, -10, kNormal, Date(7, 7, 2024), 0, 0, 0, {{"seule", -60, -10, kDeductible}}});

    KMBTVAReport report(*group, TVASettings(), *std::make_unique<CPPrintFormat>());
    report.SetTVASurDebits(false);
    auto items = Items(report);
    struct Case {
        const char* label;
        bool listed;
        uint32_t date;
        bool datePointe;
    };
    const Case cases[] = {
        {"fin", true, Date(31, 12, 2024), false},
        {"lendemain", false, 0, false},
        {"non pointee", false, 0, false},
        {"pointee", true, Date(15, 3, 2024), true},
        {"paiement", false, 0, false},
        {"ventilee", false, 0, false},
        {"ventilee/a", true, Date(6, 6, 2024), false},
        {"ventilee/b", true, Date(6, 6, 2024), false},
        {"nulle", false, 0, false},
        {"nulle/seule", true, Date(7, 7, 2024), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        ASSERT_EQ(items.count(k.label) == 1, k.listed);
        if (!k.listed) continue;
        EXPECT_EQ(items[k.label].date, k.date);
        EXPECT_EQ(items[k.label].datePointe, k.datePointe);
    }
    EXPECT_DOUBLE_EQ(items["ventilee/a"].net, -100);
    EXPECT_DOUBLE_EQ(items["ventilee/a"].tva_, -20);
    EXPECT_TRUE(items["ventilee/b"].immobilisation);

    // VAT due on invoicing: the unreconciled operation at its own date.
    report.SetTVASurDebits(true);
    items = Items(report);
    ASSERT_EQ(items.count("non pointee"), 1u);
    EXPECT_EQ(items["non pointee"].date, Date(10, 2, 2024));
    EXPECT_FALSE(items["non pointee"].datePointe);
    EXPECT_EQ(items["pointee"].date, Date(20, 2, 2024));

    // Sales first (allocation 1), then deductible VAT, its fixed-asset part last.
    const std::vector<std::string> order = Labels(report);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], "non pointee");
    EXPECT_EQ(order[3], "ventilee/a");
    EXPECT_EQ(order[4], "nulle/seule");
    EXPECT_EQ(order[5], "ventilee/b");
}

// Third parties: by kind, the operations without a known third party last; with the
// reconciliation date an unreconciled operation counts at its own date.
TEST_F(Reports, TiersGroupsAndTheLastBlockWithoutThirdParty) {
    MemoryCompte& c = AddCompte("Courant");
    Add(c, {"sans tiers", 50, 0, 0, Date(1, 3, 2024)});
    Add(c, {"inconnu", 70, 0, 0, Date(2, 3, 2024), 0, 0, kOrphelin});
    Add(c, {"dupont", -80, 0, 0, Date(3, 3, 2024), 0, 0, kDupont});
    Add(c, {"alpha", 90, 15, kNormal, Date(4, 3, 2024), Date(10, 1, 2025), 0, kAlpha});
    Add(c, {"apres", 10, 0, 0, Date(1, 1, 2025), 0, 0, kAlpha});

    VUVTiersReportInfos s;
    s.debut = Date(1, 1, 2024);
    s.fin = Date(31, 12, 2024);
    CPPrintFormat format;
    VUVTiersReport report(*group, s, format);
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"alpha", "dupont", "sans tiers", "inconnu"}));
    auto items = Items(report);
    EXPECT_EQ(items["alpha"].tiersType, 1);
    EXPECT_EQ(items["dupont"].tiersType, 2);
    EXPECT_EQ(items["inconnu"].groupID, 0);
    EXPECT_DOUBLE_EQ(items["alpha"].net, 75);

    // By reconciliation date: "alpha" moves out, "apres" (unreconciled, 2025) stays out.
    VUVSetTiersDatePointage(s, true);
    report.SetSettings(s);
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"dupont", "sans tiers", "inconnu"}));
}

// Categories: only expense and income; the family-less ones after the families.
TEST_F(Reports, CategoriesWithoutFamilyLast) {
    MemoryCompte& c = AddCompte("Courant");
    Add(c, {"vente", 100, 0, 0, Date(1, 4, 2024), 0, kVentes});
    Add(c, {"achat", -40, 0, 0, Date(2, 4, 2024), 0, kAchats});
    Add(c, {"virement", -30, 0, 0, Date(3, 4, 2024), 0, kVirement});
    Add(c, {"aucune", -20, 0, 0, Date(4, 4, 2024)});
    Add(c, {"mixte", -90, 0, 0, Date(5, 4, 2024), 0, 0, 0,
             {{"v", -30, 0, 0, kVentes}, {"a", -60, 0, 0, kAchats}}});

    VUVCategoriesReportInfos s;
    s.debut = Date(1, 1, 2024);
    s.fin = Date(31, 12, 2024);
    CPPrintFormat format;
    VUVCategoriesReport report(*group, s, format);
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"achat", "mixte/a", "vente", "mixte/v"}));
    auto items = Items(report);
    EXPECT_NE(items["achat"].family, 0);
    EXPECT_EQ(items["vente"].family, 0);
}

// A period that ends before it starts has no line and no page.
TEST_F(Reports, ReversedPeriodIsEmpty) {
    MemoryCompte& c = AddCompte("Courant");
    Add(c, {"fin", 120, 20, kNormal, Date(3, 3, 2024)});
    KMBTVAReportInfos s = TVASettings();
    std::swap(s.debut, s.fin);
    CPPrintFormat format;
    KMBTVAReport report(*group, s, format);
    short down = -1;
    report.Paginate(format.GetDrawingRect(), nullptr, &down, nullptr);
    EXPECT_EQ(down, 0);
}

class ReportPages : public Reports {
protected:
    ReportPages() { PlatformSetTestClock(Date(2, 8, 2027)); }
    ~ReportPages() override { PlatformSetTestClock(std::nullopt); }

    std::string Preview(CPPrintable& printable, const std::string& name) {
        CPPrintFormat format;
        CPPrintPreview preview(supervisor, printable, format, Pascal("Aper\x8Du"));
        preview.MakePreview();
        folder.Write(name, std::string(preview.PdfData().begin(), preview.PdfData().end()));
        return folder.Path(name);
    }

    // A book of many lines over the year, of every VAT allocation the reports group.
    void Book(MemoryCompte& c, int count) {
        std::mt19937 rng(11);
        const short rates[] = {kNormal, kDeductible, kImmo};
        const short tiers[] = {kDupont, kAlpha, 0};
        const short categories[] = {kAchats, kVentes};
        for (int i = 0; i < count; ++i) {
            const double ttc = double(int(rng() % 100000) + 100) / 100;
            const double tva = std::round(ttc * 100 / 6) / 100;
            const short rate = rates[i % 3];
            const double sign = rate == kNormal ? 1 : -1;
            // Drawn one after the other (in a call's arguments their order is the compiler's),
            // month first: the goldens were made so.
            const int month = 1 + int(rng() % 12);
            const int day = 1 + int(rng() % 28);
            Add(c, {"ligne", sign * ttc, sign * tva, rate, Date(day, month, 2024),
                    0, categories[i % 2], tiers[i % 3]});
        }
    }

    CPPlateformWindowOwnerSupervisor supervisor;
};

// What the pages print: the grand totals are the sums of the lines, every outer group
// begins a page, and a second preview prints the same.
TEST_F(ReportPages, TotalsAndPages) {
    MemoryCompte& c = AddCompte("Courant");
    Book(c, 300);
    CPPrintFormat format;
    KMBTVAReport tva(*group, TVASettings(), format);
    VUVTiersReportInfos ts;
    ts.debut = Date(1, 1, 2024);
    ts.fin = Date(31, 12, 2024);
    VUVTiersReport tiers(*group, ts, format);
    VUVCategoriesReportInfos cs;
    cs.debut = ts.debut;
    cs.fin = ts.fin;
    VUVCategoriesReport categories(*group, cs, format);
    struct Printed {
        const char* name;
        VUVAccountingReport* report;
        std::vector<const char*> groupTitles; // the first words of each outer group's page
    };
    for (const Printed& p : {Printed{"tva", &tva, {"Ventes - TVA", "TVA déductible", "TVA déductible sur"}},
                             Printed{"tiers", &tiers, {"Clients", "Fournisseurs", "Sans tiers"}},
                             Printed{"categories", &categories, {"Charges", "Sans famille"}}}) {
        SCOPED_TRACE(p.name);
        const std::string first = Preview(*p.report, std::string(p.name) + "-1.pdf");
        const std::string second = Preview(*p.report, std::string(p.name) + "-2.pdf");
        const int pages = PdfPageCount(first);
        ASSERT_EQ(pages, p.report->GetNbOfPages());
        EXPECT_EQ(RunCommand("pdftotext '" + first + "' -"), RunCommand("pdftotext '" + second + "' -"));
        // The independent sums, at two decimals.
        double net = 0, vat = 0;
        for (const VUVAccountingReportItem& item : p.report->GetItems()) {
            net += item.net;
            vat += item.tva_;
        }
        auto text = [](double v) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100);
            std::string s = buffer;
            // The French decimal comma; thousands separators are taken out of the page.
            s[s.find('.')] = ',';
            return s;
        };
        std::string last = PdfText(first, pages);
        std::erase(last, ' ');
        EXPECT_NE(last.find("Totalgénéral"), std::string::npos) << last;
        EXPECT_NE(last.find(text(net)), std::string::npos) << text(net) << "\n" << last;
        EXPECT_NE(last.find(text(vat)), std::string::npos) << text(vat) << "\n" << last;
        // Each outer group's first page begins with its title.
        int page = 1;
        for (const char* title : p.groupTitles) {
            bool found = false;
            for (; page <= pages && !found; ++page) {
                const std::string t = PdfText(first, page);
                const size_t at = t.find(title);
                found = at != std::string::npos && t.find("Total", 0) > at;
            }
            EXPECT_TRUE(found) << title;
        }
        auto shown = PdfPage(first, 1, 50, folder.Path(std::string(p.name) + "-page"));
        ASSERT_TRUE(shown);
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(*shown,
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accounting/report-" +
                                            p.name + "-page-1.png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accounting/report-" +
                                            p.name + "-",
                                        {}, message))
            << message;
    }
}

// The account of the lines goes between the pagination and the pages: the pages print
// what the lines kept.
TEST_F(ReportPages, AccountClosedBeforeThePages) {
    MemoryCompte& c = AddCompte("Courant");
    Add(c, {"garde", 120, 20, kNormal, Date(3, 3, 2024)});
    CPPrintFormat format;
    KMBTVAReport report(*group, TVASettings(), format);
    struct Closing : CPPrintable {
        KMBTVAReport& report;
        std::function<void()> after;
        Closing(KMBTVAReport& r, std::function<void()> f) : report(r), after(std::move(f)) {}
        void Paginate(Rect r, short* across, short* down, bool* first) override {
            report.Paginate(r, across, down, first);
            if (after) std::exchange(after, nullptr)();
        }
        void PrintContents(CPPrintDoc& d, CPPrintPage& p, CPGraphicEnv* e, Rect r) override {
            report.PrintContents(d, p, e, r);
        }
    } closing(report, [this] { comptes.clear(); });
    const std::string pdf = Preview(closing, "closed.pdf");
    EXPECT_NE(PdfText(pdf, 1).find("garde"), std::string::npos);
}

// The group's commands of the reports, and its makers of each report for given
// settings; without makers the group makes and previews nothing.
TEST_F(Reports, TheGroupsCommandsAndMakersAreInstalled) {
    for (uint32_t command : {2185u, 2186u, 2187u, 2188u}) gDocumentHooks.userModules[command] = nullptr;
    gDocumentHooks.userReports = {};
    CPPrintFormat format;
    EXPECT_EQ(group->MakeTVAReport(TVASettings(), format), nullptr);
    EXPECT_FALSE(group->DoUserTVAReport(TVASettings()));

    VUVInstallReportCommands();
    for (uint32_t command : {2185u, 2186u, 2187u, 2188u}) EXPECT_NE(VUVGetUserModuleOpener(command), nullptr);
    EXPECT_NE(gDocumentHooks.userReports.previewTVA, nullptr);
    const std::unique_ptr<CPPrintable> tva(group->MakeTVAReport(TVASettings(), format));
    EXPECT_NE(dynamic_cast<KMBTVAReport*>(tva.get()), nullptr);
    const std::unique_ptr<CPPrintable> tiers(group->MakeTiersReport(VUVTiersReportInfos(), format));
    EXPECT_NE(dynamic_cast<VUVTiersReport*>(tiers.get()), nullptr);
    const std::unique_ptr<CPPrintable> categories(group->MakeCategoriesReport(VUVCategoriesReportInfos(), format));
    EXPECT_NE(dynamic_cast<VUVCategoriesReport*>(categories.get()), nullptr);
    const std::unique_ptr<CPPrintable> fees(group->MakeHonorairesReport(VUVHonorairesReportInfos(), format));
    EXPECT_NE(dynamic_cast<VUVHonorairesReport*>(fees.get()), nullptr);
    const std::unique_ptr<CPPrintable> dossier(group->MakeDossierComptable(VUVDossierComptableInfos(), format));
    EXPECT_NE(dynamic_cast<VUVDossierComptable*>(dossier.get()), nullptr);
}

} // namespace

namespace {

// The fees statement: reconciled payments in the period to suppliers flagged as fee
// earners; two small blocks share a page, one that does not fit moves whole, one taller
// than a page goes on under its repeated header.
struct Fees : ReportPages {
    Fees() {
        auto tiers = [&](short id, uint8_t type, bool honoraires, const char* name, const char* societe) {
            UserTiers t;
            t.type = type;
            t.honoraires = honoraires;
            SetText(t.noCompte, "401");
            SetText(t.facturation.societe, societe);
            group->GetTiers()->AddResource(id, Pascal(name).b, &t, sizeof t, nullptr);
        };
        tiers(10, 2, true, "Avocat", "Cabinet Lebrun");
        tiers(11, 2, true, "Notaire", "");
        tiers(12, 2, false, "Plombier", "");
        tiers(13, 1, true, "Client", "");
    }
    MemoryCompte& Compte() {
        MemoryCompte& c = AddCompte("Courant");
        const char* names[] = {"Avocat", "Notaire", "Plombier", "Client", "Absent"};
        for (short i = 0; i < 5; ++i) {
            UserTiers t;
            t.type = 2;
            c.GetTiers()->AddResource(short(20 + i), Pascal(names[i]), t, nullptr);
        }
        return c;
    }
    static VUVHonorairesReportInfos Settings() {
        VUVHonorairesReportInfos s;
        s.debut = Date(1, 1, 2024);
        s.fin = Date(31, 12, 2024);
        return s;
    }
};

TEST_F(Fees, SelectionAndBlocks) {
    MemoryCompte& c = Compte();
    const uint32_t in = Date(5, 5, 2024);
    Add(c, {"avocat", -300, 0, 0, in, in, 0, 20});
    Add(c, {"recette", 300, 0, 0, in, in, 0, 20});
    Add(c, {"non pointe", -300, 0, 0, in, 0, 0, 20});
    Add(c, {"plombier", -100, 0, 0, in, in, 0, 22});
    Add(c, {"client", -100, 0, 0, in, in, 0, 23});
    Add(c, {"absent", -100, 0, 0, in, in, 0, 24});
    Add(c, {"pointe en 2024", -50, 0, 0, Date(20, 12, 2023), Date(3, 1, 2024), 0, 21});
    Add(c, {"pointe en 2025", -50, 0, 0, Date(20, 12, 2024), Date(3, 1, 2025), 0, 21});
    Add(c, {"ventilee", -500, 0, 0, in, in, 0, 22, {{"acte", -200, 0, 0, 0, 21}, {"conseil", -100, 0, 0, 0, 20}}});
    CPPrintFormat format;
    VUVHonorairesReport report(*group, Settings(), format);
    // The own part of "ventilee" (-200) goes to the plumber, who is no fee earner.
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"avocat", "ventilee/conseil", "pointe en 2024", "ventilee/acte"}));
    const std::string pdf = Preview(report, "fees.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const std::string page = PdfText(pdf, 1);
    EXPECT_NE(page.find("Cabinet Lebrun (401)"), std::string::npos) << page;
    EXPECT_NE(page.find("Notaire (401)"), std::string::npos) << page;
    EXPECT_NE(page.find("-400,00"), std::string::npos) << page;
    EXPECT_NE(page.find("-250,00"), std::string::npos) << page;
}

TEST_F(Fees, BlocksThatDoNotFitMoveOrGoOn) {
    MemoryCompte& c = Compte();
    const uint32_t in = Date(5, 5, 2024);
    // A page's body holds about forty-five lines of fees.
    for (int i = 0; i < 30; ++i) Add(c, {"avocat", -10, 0, 0, in, in, 0, 20});
    for (int i = 0; i < 30; ++i) Add(c, {"notaire", -10, 0, 0, in, in, 0, 21});
    CPPrintFormat format;
    VUVHonorairesReport report(*group, Settings(), format);
    std::string pdf = Preview(report, "moved.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 2);
    EXPECT_EQ(PdfText(pdf, 1).find("Notaire"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("Notaire"), std::string::npos);
    // A block of 130 lines: on three pages, headed on each.
    for (int i = 0; i < 100; ++i) Add(c, {"notaire", -10, 0, 0, in, in, 0, 21});
    pdf = Preview(report, "long.pdf");
    const int pages = PdfPageCount(pdf);
    ASSERT_EQ(pages, report.GetNbOfPages());
    ASSERT_GE(pages, 4);
    for (int p = 2; p <= pages; ++p) EXPECT_NE(PdfText(pdf, p).find("Notaire"), std::string::npos) << p;
    std::string last = PdfText(pdf, pages);
    std::erase(last, ' ');
    EXPECT_NE(last.find("-1300,00"), std::string::npos) << last;
}

} // namespace
