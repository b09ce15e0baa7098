// The online shop's order download against a local site: orders into invoices (with their
// payment) and into sale operations with splits, the records every sale needs, the
// answers the site may give, each order booked once, and the address the key goes to.
#include "app/VUV3UserPreferences.h"
#include "business/VUVBusinessHooks.h"
#include "business/VUVUserFactures.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/Mode.h"
#include "records/UserCompte.h"
#include "script/CPWebAccess.h"
#include "sync/shop/VUVPimbrelOrders.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class T> T V(T v) {
    return v;
}

// An order as the site writes it; elements named in `drop` (dotted paths below the
// order) are left out, and `set` replaces texts.
struct OrderXML {
    std::string id = "41";
    std::string date = "2009-03-07T10:22:00";
    std::string payStatus = "paid";
    std::string paymentType = "paypal";
    std::string currency = "EUR";
    std::string part = "100", ship = "10", discount = "5", salestax = "0";
    std::string vatPart = "0", vatShip = "0", vatDiscount = "0";
    std::string lastname = "Martin", firstname = "Anne";
    bool shipto = false;
    struct Line {
        std::string quantity = "2", name = "Bol", reference = "BOL1";
        std::string part = "50", ship = "0", vatPart = "0", vatShip = "0", ratePart = "0", rateShip = "0";
        std::string drop; // an element this line alone leaves out
    };
    std::vector<Line> lines{Line()};
    std::vector<std::string> drop;

    bool Keep(const std::string& path) const {
        for (const std::string& d : drop)
            if (d == path) return false;
        return true;
    }
    std::string El(const std::string& path, const std::string& name, const std::string& inner) const {
        return Keep(path) ? "<" + name + ">" + inner + "</" + name + ">" : "";
    }
    std::string Text() const {
        std::string x = "<order>";
        x += El("id", "id", id) + El("date", "date", date) + El("status", "status", "ok") +
             El("payStatus", "payStatus", payStatus) + El("paymenttype", "paymenttype", paymentType) +
             El("taxtype", "taxtype", "ttc") + El("shipcalctype", "shipcalctype", "x") +
             El("currency", "currency", currency);
        x += El("amount", "amount",
                El("amount.part", "part", part) + El("amount.ship", "ship", ship) +
                    El("amount.discount", "discount", discount) + El("amount.salestax", "salestax", salestax));
        x += El("vat", "vat",
                El("vat.part", "part", vatPart) + El("vat.ship", "ship", vatShip) +
                    El("vat.discount", "discount", vatDiscount));
        const std::string address = "<lastname>" + lastname + "</lastname><firstname>" + firstname +
                                    "</firstname><address>1 rue Haute</address><city>Lyon</city><zip>69001</zip>"
                                    "<country>France</country>";
        x += El("billto", "billto", address);
        if (shipto) x += "<shipto><lastname>Durand</lastname><city>Nice</city></shipto>";
        std::string lx;
        for (const Line& l : lines) {
            const auto El = [&](const std::string& path, const std::string& name, const std::string& inner) {
                return l.drop == path ? std::string() : this->El(path, name, inner);
            };
            lx += "<line>" + El("lines.line.quantity", "quantity", l.quantity) +
                  El("lines.line.item", "item",
                     "<name>" + l.name + "</name><reference>" + l.reference + "</reference>") +
                  El("lines.line.amount", "amount", "<part>" + l.part + "</part><ship>" + l.ship + "</ship>") +
                  El("lines.line.vat", "vat", "<part>" + l.vatPart + "</part><ship>" + l.vatShip + "</ship>") +
                  El("lines.line.vatrate", "vatrate",
                     "<part>" + l.ratePart + "</part><ship>" + l.rateShip + "</ship>") +
                  "</line>";
        }
        x += El("lines", "lines", lx);
        return x + "</order>";
    }
};

std::string Answer(const std::vector<OrderXML>& orders, const std::string& status = "success") {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result><status>" + status + "</status><orders>";
    for (const OrderXML& o : orders) x += o.Text();
    return x + "</orders></result>";
}

struct ShopDownload : ::testing::Test {
    TempFolder dir;
    PlatformScriptedInteraction ui;
    FakeContainer container;
    std::unique_ptr<VUV3UserPreferences> group;
    VUVUserPreferencesServices* previous = nullptr;
    std::unique_ptr<MemoryCompte> banque, paypal;
    short banqueId = 0, paypalId = 0;
    std::string body;
    int status = 200;
    LocalHttpServer server{[this](const std::string&) { return LocalHttpServer::Answer{status, body, ""}; }};
    VUVUserSiteMarchandPrefs prefs;

    ShopDownload() {
        PlatformSetTestClock(3900000000u);
        PlatformSetUI(&ui);
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Groupe"));
        group->IUserPreferences(true, true, false, false);
        previous = gUserPrefs;
        gUserPrefs = group.get();
        banque = Account("Banque", &banqueId);
        paypal = Account("PayPal", &paypalId);
        prefs.pimbrel = 1;
        CPStrCopy(Pascal(server.Base()), prefs.pimbrelWebSite);
        std::string key;
        PlatformUTF8ToMacRoman("clé secrète&x=1", key);
        CPStrCopy(Pascal(key), prefs.pimbrelKey);
        prefs.pimbrelComptePaypal = paypalId;
        prefs.pimbrelCompteOgone = banqueId;
    }
    ~ShopDownload() override {
        paypal.reset();
        banque.reset();
        gUserPrefs = previous;
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }

    std::unique_ptr<MemoryCompte> Account(const char* name, short* id) {
        dir.Write(name, "x");
        group->AddCompte(dir.Spec(name));
        group->GetNthCompte(group->GetNbOfComptes(), id);
        auto compte = std::make_unique<MemoryCompte>(name, dir.path.c_str());
        compte->Open();
        return compte;
    }

    bool Run(VUVUserFactures* factures = nullptr, bool test = false) {
        ui.requests.clear();
        return VUVProDownloadPimbrelData(*group, &prefs, factures, test);
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                out.push_back(PlatformMacRomanToUTF8(r.message.text));
        return out;
    }
    std::vector<Facture> Factures() {
        std::vector<Facture> out;
        FactureHeader h;
        int32_t key = 0;
        for (bool more = group->GetFirstFacture(&h, &key); more; more = group->GetNextFacture(&h, &key)) {
            Facture f;
            group->GetFacture(key, &f);
            out.push_back(f);
        }
        return out;
    }
    struct Booked {
        Operation op;
        std::vector<SousOperation> splits;
    };
    static std::vector<Booked> Operations(MemoryCompte& compte) {
        std::vector<Booked> out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            Booked b{op, {}};
            SousOperation s;
            int32_t sid = 0;
            for (bool m = compte.GetFirstSousOperation(op, &s, &sid); m; m = compte.GetNextSousOperation(op, &s, &sid))
                b.splits.push_back(s);
            out.push_back(b);
        }
        return out;
    }
    static std::string Name(CPResourceSet* set, short id) {
        Str255 name = {0};
        if (id && set->ResourceExists(id)) set->GetResourceName(id, name);
        return Text(name);
    }
    short Count(CPResourceSet* set) { return set->GetResourcesCount(); }
};

// ---- invoices and operations

TEST_F(ShopDownload, AnOrderBecomesAnInvoiceWithItsArticleShippingAndDiscountLines) {
    OrderXML o;
    o.shipto = true;
    body = Answer({o});
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Alerts());
    const auto factures = Factures();
    ASSERT_EQ(factures.size(), 1u);
    const Facture& f = factures[0];
    EXPECT_EQ(Text(f.header.numero), "U000041");
    EXPECT_EQ(Text(f.header.libelle), "Facture Pimbrel - Martin Anne");
    EXPECT_EQ(V(f.header.date), CPGetDate(7, 3, 2009));
    EXPECT_EQ(V(f.header.echeance), CPGetDate(7, 3, 2009));
    EXPECT_EQ(V(f.header.mois), 3);
    EXPECT_EQ(V(f.header.etat), 3);
    EXPECT_EQ(V(f.header.modalite), 14);
    EXPECT_DOUBLE_EQ(V(f.header.solde), 105);
    EXPECT_DOUBLE_EQ(V(f.header.total_ttc), 105);
    EXPECT_EQ(V(f.header.compte), 0);
    EXPECT_TRUE(V(f.header.hasLivraison));
    EXPECT_EQ(Text(f.livraison.nom), "Durand");
    EXPECT_EQ(Text(f.facturation.ville), "Lyon");
    EXPECT_EQ(Name(group->GetTiers(), f.header.client), "Clients Pimbrel");
    EXPECT_EQ(Name(group->GetModes(), f.header.mode), "Paypal");
    ASSERT_EQ(f.lignes.GetNumItems(), 3u);
    struct Want {
        const char* libelle;
        const char* article;
        const char* reference;
        double quantity, pu;
    } want[] = {{"Bol", "Ventes", "Pimbrel", 2, 50},
                {"Frais de port", "Frais de port", "PORT", 1, 10},
                {"Remise", "Remise", "REM", 1, -5}};
    for (uint32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        LigneFacture l;
        f.lignes.GetArrayItem(n, l);
        EXPECT_EQ(Text(l.libelle), want[n - 1].libelle);
        EXPECT_EQ(Name(group->GetArticles(), l.article), want[n - 1].article);
        EXPECT_EQ(Text(l.reference), want[n - 1].reference);
        EXPECT_DOUBLE_EQ(V(l.quantity), want[n - 1].quantity);
        EXPECT_DOUBLE_EQ(V(l.pu), want[n - 1].pu);
    }
    // No invoice list: no payment.
    EXPECT_TRUE(Operations(*paypal).empty());
    EXPECT_EQ(V(prefs.pimbrelIndex), 42);
}

TEST_F(ShopDownload, AnOrderBecomesASaleOperationWithSplitsInTheAccountOfItsPaymentType) {
    prefs.pimbrelFactures = 0;
    OrderXML o;
    OrderXML cb;
    cb.id = "42";
    cb.paymentType = "cb";
    cb.payStatus = "pending";
    body = Answer({o, cb});
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Alerts());
    const auto viaPaypal = Operations(*paypal);
    ASSERT_EQ(viaPaypal.size(), 1u);
    const Booked& b = viaPaypal[0];
    EXPECT_DOUBLE_EQ(V(b.op.montant), 105);
    EXPECT_EQ(Text(b.op.libelle), "Vente Pimbrel - Martin Anne");
    EXPECT_EQ(Text(b.op.noPiece), "U000041");
    EXPECT_EQ(V(b.op.status), kOpEngage);
    EXPECT_EQ(V(b.op.date), CPGetDate(7, 3, 2009));
    EXPECT_EQ(Name(paypal->GetCategories(), b.op.categorie), "Ventes");
    EXPECT_EQ(Name(paypal->GetTiers(), b.op.tiers), "Clients Pimbrel");
    EXPECT_EQ(Name(paypal->GetModes(), b.op.mode), "Paypal");
    ASSERT_EQ(b.splits.size(), 3u);
    EXPECT_EQ(Text(b.splits[0].libelle), "Frais de port");
    EXPECT_DOUBLE_EQ(V(b.splits[0].montant), 10);
    EXPECT_EQ(Name(paypal->GetCategories(), b.splits[0].categorie), "Frais de port");
    EXPECT_EQ(Text(b.splits[1].libelle), "Remise");
    EXPECT_DOUBLE_EQ(V(b.splits[1].montant), -5);
    EXPECT_EQ(Name(paypal->GetCategories(), b.splits[1].categorie), "Remise");
    EXPECT_EQ(Text(b.splits[2].libelle), "Bol");
    EXPECT_DOUBLE_EQ(V(b.splits[2].montant), 100);
    EXPECT_EQ(Name(paypal->GetCategories(), b.splits[2].categorie), "Ventes");

    // Another payment type: the other account, planned while unpaid, its default mode.
    const auto viaBanque = Operations(*banque);
    ASSERT_EQ(viaBanque.size(), 1u);
    EXPECT_EQ(V(viaBanque[0].op.status), kOpPrevu);
    EXPECT_EQ(Name(banque->GetModes(), viaBanque[0].op.mode), Name(banque->GetModes(), Operation(banque.get(), false).mode));
    EXPECT_EQ(V(prefs.pimbrelIndex), 43);
}

TEST_F(ShopDownload, EachOrderIsBookedOnceAndTheStartPositionNeverMovesBack) {
    for (bool invoices : {true, false}) {
        SCOPED_TRACE(invoices);
        prefs.pimbrelFactures = invoices;
        prefs.pimbrelIndex = 0;
        OrderXML a, b;
        a.id = "41";
        b.id = "40";
        body = Answer({a, b});
        ASSERT_TRUE(Run());
        EXPECT_EQ(V(prefs.pimbrelIndex), 42);
        // The site lists them again (a start position it ignores): nothing twice.
        prefs.pimbrelIndex = 0;
        ASSERT_TRUE(Run());
        EXPECT_EQ(V(prefs.pimbrelIndex), 42);
    }
    EXPECT_EQ(Factures().size(), 2u);
    EXPECT_EQ(Operations(*paypal).size(), 2u);
}

TEST_F(ShopDownload, PaymentsThroughTheInvoiceList) {
    VUVUserFactures factures(*group, false);
    OrderXML paid, unpaid;
    unpaid.id = "50";
    unpaid.payStatus = "pending";
    unpaid.paymentType = "ogone";
    body = Answer({paid, unpaid});
    group->SetPrefs(prefs);
    bool enabled = true, checked = false;
    // Without the download installed the command is off and books nothing.
    gBusinessHooks.shopDownload = nullptr;
    ASSERT_TRUE(factures.GetCommandState(kVUVFacturesPimbrelCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(factures.DoUserPimbrel());
    EXPECT_TRUE(Factures().empty());
    VUVInstallShopDownload();
    // Through the list's own command, with the group's settings, stored back after.
    ASSERT_TRUE(factures.GetCommandState(kVUVFacturesPimbrelCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(factures.DoCommand(kVUVFacturesPimbrelCommand));
    EXPECT_TRUE(Alerts().empty()) << ::testing::PrintToString(Alerts());
    VUVUserSiteMarchandPrefs stored;
    group->GetPrefs(&stored);
    EXPECT_EQ(V(stored.pimbrelIndex), 51);
    const auto all = Factures();
    ASSERT_EQ(all.size(), 2u);
    const auto viaPaypal = Operations(*paypal), viaBanque = Operations(*banque);
    ASSERT_EQ(viaPaypal.size(), 1u);
    ASSERT_EQ(viaBanque.size(), 1u);
    EXPECT_EQ(V(all[0].header.compte), paypalId);
    EXPECT_EQ(V(all[0].header.operation), int32_t(V(viaPaypal[0].op.header.dataID)));
    EXPECT_TRUE(V(all[0].header.soldee));
    EXPECT_DOUBLE_EQ(V(all[0].header.solde), 0);
    EXPECT_EQ(V(viaPaypal[0].op.status), kOpEngage);
    EXPECT_DOUBLE_EQ(V(viaPaypal[0].op.montant), 105);
    EXPECT_EQ(V(all[1].header.compte), banqueId);
    EXPECT_FALSE(V(all[1].header.soldee));
    EXPECT_EQ(V(all[1].header.modalite), 2);
    EXPECT_EQ(V(viaBanque[0].op.status), kOpPrevu);
}

// Orders in the foreign currency of the program's list: booked at the group's rate,
// the dollar amounts kept beside, in operations only.
TEST_F(ShopDownload, DollarOrdersAreConvertedAtTheGroupsRate) {
    Devise dollar;
    dollar.taux = 0.8;
    group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD").b, &dollar, sizeof dollar,
                                     nullptr);
    const double rate = group->DeviseToMontant(CPFourCC("USD "), 100) / 100;
    ASSERT_NE(rate, 1.0);
    prefs.pimbrelFactures = 0;
    OrderXML o;
    o.currency = "usd";
    body = Answer({o});
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Alerts());
    const auto booked = Operations(*paypal);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(V(booked[0].op.deviseOrigine), CPFourCC("USD "));
    EXPECT_DOUBLE_EQ(V(booked[0].op.montantOrigine), 105);
    EXPECT_NEAR(V(booked[0].op.montant), 105 * rate, 0.01);
    ASSERT_EQ(booked[0].splits.size(), 3u);
    EXPECT_DOUBLE_EQ(V(booked[0].splits[0].montantOrigine), 10);
    EXPECT_NEAR(V(booked[0].splits[0].montant), 10 * rate, 0.01);
}

// A line's rate is one of the shop's two or none; its VAT amount stays either way.
TEST_F(ShopDownload, LineRatesAreTheNormalTheReducedOrNone) {
    prefs.pimbrelFactures = 0;
    OrderXML o;
    o.ship = o.discount = "0";
    o.lines.clear();
    for (const char* rate : {"0.196", "0.055", "0.2"}) {
        OrderXML::Line l;
        l.name = rate;
        l.quantity = "2";
        l.vatPart = "1.5";
        l.ratePart = rate;
        o.lines.push_back(l);
    }
    body = Answer({o});
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Alerts());
    const auto booked = Operations(*paypal);
    ASSERT_EQ(booked.size(), 1u);
    const auto& splits = booked[0].splits;
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_NE(V(splits[0].tva), 0);
    EXPECT_NE(V(splits[1].tva), 0);
    EXPECT_NE(V(splits[0].tva), V(splits[1].tva));
    EXPECT_EQ(V(splits[2].tva), 0);
    for (const auto& split : splits) EXPECT_DOUBLE_EQ(V(split.montantTva), 3);
}

// A payment account the group no longer has: the invoice is stored, unlinked, and the
// list says why.
TEST_F(ShopDownload, APaymentAccountGoneLeavesTheInvoiceUnlinked) {
    VUVUserFactures factures(*group, false);
    prefs.pimbrelComptePaypal = 999;
    body = Answer({OrderXML()});
    EXPECT_TRUE(Run(&factures));
    ASSERT_EQ(Factures().size(), 1u);
    EXPECT_EQ(V(Factures()[0].header.compte), 0);
    EXPECT_EQ(V(Factures()[0].header.operation), 0);
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.listId, 606);
    EXPECT_EQ(ui.requests[0].message.index, 17);
}

// ---- the records every sale needs

TEST_F(ShopDownload, RatesAreMadeForAGroupWithoutAndChosenByTheirRatio) {
    CPResourceSet* tvas = group->GetTVAs();
    while (tvas->GetResourcesCount() > 0) tvas->RemoveResource(tvas->GetNthResource(1, true));
    prefs.pimbrelFactures = 0;
    struct Case {
        const char* part;
        const char* vat;
        const char* rate;
    } cases[] = {{"119.6", "19.6", "V19,6"}, {"105.5", "5.5", "V5,5"}, {"110", "10", "V5,5"}};
    std::vector<OrderXML> orders;
    int id = 60;
    for (const Case& c : cases) {
        OrderXML o;
        o.id = std::to_string(id++);
        o.part = c.part;
        o.vatPart = c.vat;
        o.ship = o.discount = "0";
        orders.push_back(o);
    }
    body = Answer(orders);
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Alerts());
    EXPECT_TRUE(tvas->ResourceExists(Pascal("V19,6")));
    EXPECT_TRUE(tvas->ResourceExists(Pascal("V5,5")));
    TauxTVA normal, reduced;
    tvas->ReadResource(tvas->GetResourceID(Pascal("V19,6")), &normal, sizeof normal);
    tvas->ReadResource(tvas->GetResourceID(Pascal("V5,5")), &reduced, sizeof reduced);
    EXPECT_DOUBLE_EQ(V(normal.taux), 19.6);
    EXPECT_EQ(V(normal.typeOfTaux), 1);
    EXPECT_DOUBLE_EQ(V(reduced.taux), 5.5);
    EXPECT_EQ(V(reduced.typeOfTaux), 2);
    const auto booked = Operations(*paypal);
    ASSERT_EQ(booked.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].part);
        EXPECT_EQ(Name(paypal->GetTVAs(), booked[i].op.tva), cases[i].rate);
    }
}

TEST_F(ShopDownload, TheRateScanFollowsTheIndexOrder) {
    for (bool reducedFirst : {true, false}) {
        SCOPED_TRACE(reducedFirst);
        CPResourceSet* tvas = group->GetTVAs();
        while (tvas->GetResourcesCount() > 0) tvas->RemoveResource(tvas->GetNthResource(1, true));
        TauxTVA normal, reduced;
        normal.taux = reduced.taux = 10;
        normal.typeOfTaux = 1;
        reduced.typeOfTaux = 2;
        // The set's index keeps the order records were added in.
        const auto add = [&](short id, const char* name, const TauxTVA& t) {
            tvas->AddResource(id, Pascal(name), &t, sizeof t, nullptr);
        };
        if (reducedFirst) add(1, "Reduit", reduced);
        add(2, "Normal", normal);
        if (!reducedFirst) add(1, "Reduit", reduced);
        ASSERT_EQ(tvas->GetNthResource(1, true), reducedFirst ? 1 : 2);
        body = Answer({});
        ASSERT_TRUE(Run());
        EXPECT_FALSE(tvas->ResourceExists(Pascal("V19,6")));
        EXPECT_EQ(tvas->ResourceExists(Pascal("V5,5")), !reducedFirst);
    }
}

TEST_F(ShopDownload, TestModeTouchesNothing) {
    const short tiers = Count(group->GetTiers()), categories = Count(group->GetCategories()),
                modes = Count(group->GetModes());
    body = Answer({OrderXML()});
    prefs.pimbrelIndex = 7;
    EXPECT_TRUE(Run(nullptr, true));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(V(prefs.pimbrelIndex), 7);
    EXPECT_EQ(Count(group->GetTiers()), tiers);
    EXPECT_EQ(Count(group->GetCategories()), categories);
    EXPECT_EQ(Count(group->GetModes()), modes);
    EXPECT_TRUE(Factures().empty());
    // Off: nothing asked, nothing said.
    prefs.pimbrel = 0;
    const size_t asked = server.Targets().size();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(server.Targets().size(), asked);
}

// ---- what the site answers

TEST_F(ShopDownload, AnswersOtherThanSuccess) {
    struct Case {
        std::string body;
        bool result;
        std::string alert;
    } cases[] = {
        {"<result><status>error</status><message>Clé inconnue</message></result>", false, "Clé inconnue"},
        {"<result><status>error</status></result>", false, "Le site Pimbrel a signalé une erreur."},
        {"<result><status>busy</status></result>", false, "Le site Pimbrel a signalé une erreur."},
        {"<result><message>x</message></result>", false, "Erreur de données lues (pas de balise <result.status>)."},
        {"<other/>", false, "Erreur de données lues (pas de balise <result>)."},
        {"not xml at all", false, "Erreur de données lues (pas de balise <result>)."},
        {"", false, "Erreur de données lues (pas de balise <result>)."},
        // An outside entity reads as nothing, and an empty message gives the standard text.
        {"<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><result><status>error</status>"
         "<message>&e;</message></result>",
         false, "Le site Pimbrel a signalé une erreur."},
        {"<result><status>Success</status></result>", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        body = c.body;
        EXPECT_EQ(Run(), c.result);
        const auto alerts = Alerts();
        if (c.result) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            if (!c.alert.empty()) {
                EXPECT_EQ(alerts[0], c.alert);
            }
        }
    }
    EXPECT_TRUE(Factures().empty());
}

TEST_F(ShopDownload, TransferFailuresGiveTheDownloadMessage) {
    const std::string message = "Impossible de télécharger les dernières ventes du site Pimbrel.";
    VUVSetPimbrelTimeout(2);
    LocalHttpServer::Answer answers[3];
    answers[0].status = 500;
    answers[0].body = Answer({OrderXML()});
    answers[1].drop = true;
    answers[2].never = true;
    for (const auto& a : answers) {
        LocalHttpServer site{[&](const std::string&) { return a; }};
        CPStrCopy(Pascal(site.Base()), prefs.pimbrelWebSite);
        EXPECT_FALSE(Run());
        EXPECT_EQ(Alerts(), std::vector<std::string>{message});
    }
    VUVSetPimbrelTimeout(60);
    // A site address that no request can be made of.
    CPStrCopy(Pascal("https://exa mple.fr"), prefs.pimbrelWebSite);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Alerts(), std::vector<std::string>{message});
    EXPECT_TRUE(Factures().empty());
}

// Orders of about 30 KB each (a long element the reading passes over).
std::vector<OrderXML> BulkyOrders(int count, int firstId) {
    std::vector<OrderXML> orders(size_t(count), OrderXML{});
    for (int n = 0; n < count; ++n) {
        orders[size_t(n)].id = std::to_string(firstId + n);
        orders[size_t(n)].lines[0].name = "Bol<!--" + std::string(30000, 'x') + "-->";
    }
    return orders;
}

TEST_F(ShopDownload, AnAnswerOfAnyLengthIsReadAndEachOrderBookedAsItComes) {
    // Past 8 MB in all: read whole, every order booked.
    body = Answer(BulkyOrders(300, 1000));
    ASSERT_GT(body.size(), size_t(8) << 20);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Factures().size(), 300u);
    EXPECT_EQ(V(prefs.pimbrelIndex), 1300);

    struct Case {
        const char* what;
        std::string body;
        int32_t firstId;
        size_t booked;
        std::string alert;
    };
    std::vector<OrderXML> huge = BulkyOrders(3, 2000);
    huge[1].lines[0].name = std::string(1100000, 'x');
    const std::string three = Answer(BulkyOrders(3, 3000));
    const Case cases[] = {
        {"one order past 1 MB stops the reading at it", Answer(huge), 2000, 1,
         "Erreur de données lues (une commande de plus de 1 Mo)."},
        {"an answer cut in its third order", three.substr(0, three.rfind("<order>") + 100), 3000, 2,
         "Erreur de données lues (réponse illisible après les dernières commandes lues)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Factures().size();
        body = c.body;
        EXPECT_FALSE(Run());
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(Factures().size() - before, c.booked);
        // The next download starts after what was booked.
        EXPECT_EQ(V(prefs.pimbrelIndex), c.firstId + int32_t(c.booked));
    }
}

TEST_F(ShopDownload, AMissingElementStopsAtItsOrderWithItsMessage) {
    const char* paths[] = {"id", "date", "status", "payStatus", "paymenttype", "taxtype", "shipcalctype", "currency",
                           "amount", "amount.part", "amount.ship", "amount.discount", "amount.salestax", "vat",
                           "vat.part", "vat.ship", "vat.discount", "billto", "lines", "lines.line.item",
                           "lines.line.amount", "lines.line.vat", "lines.line.vatrate"};
    for (bool invoices : {true, false}) {
        prefs.pimbrelFactures = invoices;
        for (const char* path : paths) {
            SCOPED_TRACE(std::string(path) + (invoices ? " invoices" : " operations"));
            OrderXML good, bad;
            good.id = "70";
            bad.id = "71";
            // A line's element is missing from the second line only: the first is read
            // before the stop, and nothing of the order may stay.
            bad.lines.push_back(OrderXML::Line());
            if (std::string(path).rfind("lines.line.", 0) == 0)
                bad.lines[1].drop = path;
            else
                bad.drop = {path};
            body = Answer({good, bad});
            prefs.pimbrelIndex = 0;
            EXPECT_FALSE(Run());
            EXPECT_EQ(Alerts(), std::vector<std::string>{"Erreur de données lues (pas de balise <result.orders.order." +
                                                         std::string(path) + ">)."});
            EXPECT_EQ(V(prefs.pimbrelIndex), 71);
        }
    }
    // The good order is booked once over all the runs, nothing of the bad one.
    for (const Facture& f : Factures()) EXPECT_EQ(Text(f.header.numero), "U000070");
    for (const auto& b : Operations(*paypal)) EXPECT_EQ(Text(b.op.noPiece), "U000070");
    EXPECT_EQ(Factures().size(), 1u);
    EXPECT_EQ(Operations(*paypal).size(), 1u);
}

TEST_F(ShopDownload, ValuesThatCannotBeTakenStopTheDownloadAtTheirOrder) {
    struct Case {
        const char* id;
        const char* date;
    } cases[] = {{"12a", "2009-03-07"}, {"123456789012", "2009-03-07"}, {"", "2009-03-07"},
                 {"80", "07/03/2009"},  {"80", "2009-13-07"},           {"80", "2009-02-30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.date);
        OrderXML o;
        o.id = c.id;
        o.date = c.date;
        body = Answer({o});
        prefs.pimbrelIndex = 5;
        EXPECT_FALSE(Run());
        EXPECT_EQ(Alerts().size(), 1u);
        EXPECT_EQ(V(prefs.pimbrelIndex), 5);
    }
    EXPECT_TRUE(Factures().empty());
}

TEST_F(ShopDownload, TheKeyIsEncodedAndGoesOnlyOverTLSToAnotherComputer) {
    body = Answer({});
    prefs.pimbrelIndex = 25;
    ASSERT_TRUE(Run());
    const auto targets = server.Targets();
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.back(), "/x/orders/list.xml?auth=cl%C3%A9%20secr%C3%A8te%26x%3D1&start=25");
    // With the key, more than the 255 characters an address may have.
    const std::string longSite = "https://" + std::string(230, 'b') + ".fr";
    struct Case {
        const char* site;
        bool formed;
    } cases[] = {{"http://boutique.example.fr", false}, {"https://boutique.example.fr", true},
                 {"ftp://boutique.example.fr", false},  {"http://127.0.0.1:8080/", true},
                 {"boutique.example.fr", false},        {longSite.c_str(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        CPStrCopy(Pascal(c.site), prefs.pimbrelWebSite);
        prefs.pimbrelIndex = 0;
        const std::string url = VUVPimbrelOrdersURL(prefs);
        EXPECT_EQ(!url.empty(), c.formed);
        if (c.formed) {
            EXPECT_EQ(url.find("&start="), std::string::npos);
        }
    }
}

// ---- the reader alone

TEST(ShopOrders, NumbersTextsAndAddresses) {
    EXPECT_DOUBLE_EQ(VUVPimbrelNumber(Pascal("12.50")), 12.5);
    EXPECT_DOUBLE_EQ(VUVPimbrelNumber(Pascal(" -3,25 ")), -3.25);
    for (const char* bad : {"", "abc", "1e400", "nan", "inf", "1.2.3"}) EXPECT_EQ(VUVPimbrelNumber(Pascal(bad)), 0) << bad;
    OrderXML o;
    o.lastname = std::string(40, 'N');
    o.lines[0].name = std::string(150, 'x');
    o.lines[0].reference = std::string(20, 'R');
    o.part = "10.005";
    const std::string xml = Answer({o});
    const VUVPimbrelAnswer a = VUVReadPimbrelAnswer(xml.data(), xml.size(), 2, true);
    ASSERT_EQ(a.orders.size(), 1u);
    EXPECT_EQ(a.orders[0].billto.nom[0], 31);
    EXPECT_EQ(a.orders[0].lines[0].name[0], 99);
    EXPECT_EQ(a.orders[0].lines[0].reference[0], 12);
    EXPECT_DOUBLE_EQ(a.orders[0].amountPart, 10.01);
    EXPECT_DOUBLE_EQ(a.orders[0].lines[0].quantity, 2);
}

} // namespace
