// A whole group as XMD over real group and account files: written, imported into a
// new group and written again; imported accounts beside files that are already
// there; what an import leaves of the open group; a failed import is told.
#include "account/VUVCompte.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "tests/app/ContainerTestSupport.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

void SetText(unsigned char* field, size_t size, const std::string& text) {
    CPStrCopy(Pascal(text), field, short(size - 1));
}

void SetNote(VUVUserPreferences& g, uint32_t kind, uint32_t key1, uint32_t key2, const std::string& text) {
    CPText note;
    note.text = CPNewHandle(text.data(), text.size());
    VUVSmallNoteInfos infos;
    g.SetNote(kind, key1, key2, note, infos);
}

class GroupXMD : public ContainerFixture {
protected:
    VUVUserPreferences& Group() {
        VUVUserPreferences* g = VUVGetUserPreferences();
        EXPECT_NE(g, nullptr);
        return *g;
    }

    // An account file beside the group, listed in it, with operations, a split and notes.
    void AddCompte(const std::string& name, bool keepOpen) {
        VUVUserCompteServices* account = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec(name), &account));
        ASSERT_GT(Group().AddCompte(dir.Spec(name)), 0);
        auto* compte = dynamic_cast<VUVCompte*>(account);
        ASSERT_NE(compte, nullptr);
        for (const double montant : {-42.5, 1250.0}) {
            Operation op;
            op.montant = montant;
            op.date = kClock - 86400 * 3;
            SetText(op.libelle, sizeof op.libelle, name + " " + std::to_string(int(montant)));
            int32_t id = 0;
            compte->AddOperation(op, &id, false);
            if (montant < 0) {
                compte->GetOperation(id, &op);
                SousOperation line(op);
                line.montant = -30.0;
                int32_t lineId = 0;
                compte->AddSousOperation(id, line, &lineId);
                CPText note;
                const std::string text = "Ticket\rn° 12";
                note.text = CPNewHandle(text.data(), text.size());
                VUVSmallNoteInfos infos;
                compte->SetNote(CPFourCC("repo"), id, 0, note, infos);
            }
        }
        if (!keepOpen) delete compte;
    }

    // Currencies, a category, an address and settings, a budget post with a
    // month's note, two invoices with lines and a note, and two accounts (one of
    // them closed while the group is written).
    void Fill() {
        VUVUserPreferences& g = Group();
        Devise usd;
        usd.taux = 0.8;
        CPResourceSet* devises = g.GetDevises();
        devises->AddResource(devises->GetUniqueID(), Pascal("USD"), &usd, sizeof usd, nullptr);
        Categorie loyer;
        loyer.objectif = 900.0;
        g.GetCategories()->AddResource(20, Pascal("Loyer"), &loyer, sizeof loyer, nullptr);
        // An accounting family holding the category.
        UserCatFamily charges;
        std::memcpy(charges.noCompte, "\003613", 4);
        charges.colorID = 2;
        g.GetCatFamilies()->AddResource(4, Pascal("Charges"), &charges, sizeof charges, nullptr);
        g.SetCategorieFamily(Pascal("Loyer"), Pascal("Charges"), true);

        VUVUserAddress address;
        SetText(address.company, sizeof address.company, "Atelier Martin");
        SetText(address.town, sizeof address.town, "Nantes");
        SetText(address.siren, sizeof address.siren, "123456789");
        g.SetUserAddress(address);
        VUVUserFacturesPrefs factures;
        g.GetPrefs(&factures);
        factures.nextNoFacture = 17;
        SetText(factures.formatNoFacture, sizeof factures.formatNoFacture, "F^A-^N");
        g.SetPrefs(factures);
        VUVUserComptesPrefs comptes;
        comptes.devise = CPFourCC("EUR ");
        comptes.sortOrder = 2;
        g.SetPrefs(comptes);

        auto* postes = dynamic_cast<VUVUserPostesSet*>(g.GetPostes());
        ASSERT_NE(postes, nullptr);
        Poste poste;
        poste.colorID = 3;
        CPArray_T<BudgetItem> months;
        for (int16_t m = 1; m <= 2; ++m) {
            BudgetItem item(CPMonth(m), CPYear(2027));
            item.montant = 100.0 * m;
            months.AddItem(item);
        }
        short position = 0;
        postes->AddResource(7, Pascal("Logement"), poste, months, &position);
        SetNote(g, kVUVBudgetNote, 7, 2027 * 128 + 2, std::string(450, 'b') + "\r\tfin");

        for (const char* client : {"Durand", "Lefèvre"}) {
            Facture f(&g);
            SetText(f.header.libelle, sizeof f.header.libelle, std::string("Travaux ") + client);
            SetText(f.facturation.nom, sizeof f.facturation.nom, client);
            f.header.date = kClock - 86400;
            for (int n = 1; n <= 2; ++n) {
                LigneFacture ligne;
                SetText(ligne.libelle, sizeof ligne.libelle, "Ligne " + std::to_string(n));
                ligne.quantity = n;
                ligne.pu = 12.25;
                f.lignes.AddItem(ligne);
            }
            int32_t key = 0;
            g.AddFacture(f, &key, false);
            SetNote(g, kVUVFactureNote, uint32_t(key), 0, std::string("Payé par chèque\rà ") + client);
        }
        Article article;
        SetText(article.reference, sizeof article.reference, "CONS-J");
        article.pu = 650;
        article.categorie = 20;
        g.GetArticles()->AddResource(5, Pascal("Conseil"), &article, sizeof article, nullptr);
        AddCompte("Courant", true);
        AddCompte("Livret", false);

        // A VAT rate and a VAT return of the group.
        TauxTVA taux;
        g.GetTVAs()->AddResource(3, Pascal("TVA Normale"), &taux, sizeof taux, nullptr);
        DeclarationTVA declaration;
        declaration.annee = 2027;
        declaration.periode = 5;
        declaration.baseN = 1000;
        declaration.tvaN = 196;
        declaration.tvaAReverser = 196;
        g.GetDeclarationsTVA()->AddResource(4, Pascal("Mai 2027"), &declaration, sizeof declaration, nullptr);

        // Two fixed assets, one of them sold.
        Immobilisation machine;
        machine.dateAchat = kClock - 86400 * 400;
        machine.montantAchat = 12000.5;
        machine.type = 2;
        machine.duree = 84;
        machine.pourcentagePro = 80;
        machine.colorID = 3;
        machine.calcul360 = 1;
        g.GetImmobilisations()->AddResource(2, Pascal("Tour à bois"), &machine, sizeof machine, nullptr);
        Immobilisation voiture;
        voiture.dateAchat = kClock - 86400 * 900;
        voiture.montantAchat = 18000;
        voiture.type = 1;
        voiture.sortie = 1;
        voiture.dateSortie = kClock - 86400 * 10;
        voiture.montantCession = 7500.25;
        g.GetImmobilisations()->AddResource(3, Pascal("Voiture"), &voiture, sizeof voiture, nullptr);
    }

    std::string Export(const std::string& path) {
        ui.saveFileAnswers.push_back(dir.Spec(path));
        EXPECT_TRUE(Group().ExportXMD(true, false));
        return dir.Read(path);
    }
};

TEST_F(GroupXMD, AGroupWrittenImportedIntoANewGroupAndWrittenAgainGivesTheSameBytes) {
    std::filesystem::create_directories(dir.Path("a"));
    std::filesystem::create_directories(dir.Path("b"));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("a/Famille"), true));
    Fill();
    const std::string first = Export("a/Famille.xmd");
    for (const char* part :
         {"<COMPTES_DEVISE>EUR </COMPTES_DEVISE>", "<ADRESSE_SIREN>123456789<", "<GDBP>",
          "<FACTURES>\r\t\t\t<COUNT>2<", "<NAME>Livret</NAME>", "<SOUSOPS>", "Payé par chèque<CR>à Durand"})
        EXPECT_NE(first.find(part), std::string::npos) << part;

    // The budget note in pieces of 200 characters, escapes in place.
    EXPECT_NE(first.find("<TEXT>" + std::string(200, 'b') + "</TEXT>\r"), std::string::npos);
    EXPECT_NE(first.find("<TEXT>" + std::string(50, 'b') + "<CR><TAB>fin</TEXT>"), std::string::npos);

    // For older readers the newer tags and, without the flag, the accounts stay out.
    CPHandleStream older;
    Group().ExportXMD(older, 1, kCPMacPlatform, false, true);
    const std::string olderText(*static_cast<char**>(older), size_t(older.GetLength()));
    for (const char* tag : {"<ADRESSE_SIREN>", "<ADRESSE_ETABLISSEMENT>", "<ADRESSE_CODEAPE>",
                            "<ENVOISOLDES_IPHONE_KEY>", "<ENVOISOLDES_IPHONE_AUTO>", "<COMPTES>"})
        EXPECT_EQ(olderText.find(tag), std::string::npos) << tag;
    EXPECT_NE(olderText.find("<ADRESSE_EMAIL>"), std::string::npos);

    ASSERT_TRUE(app->DoImportXMDFile(dir.Spec("a/Famille.xmd"), dir.Spec("b/Famille")));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty());
    EXPECT_TRUE(std::filesystem::exists(dir.Path("b/Famille/Courant")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("b/Famille/Livret")));
    const std::string again = Export("b/again.xmd");
    EXPECT_EQ(again, first);
    // The articles come back with their fields and their category by name.
    EXPECT_NE(first.find("<ARTI>"), std::string::npos);
    CPResourceSet* articles = Group().GetArticles();
    ASSERT_TRUE(articles->ResourceExists(Pascal("Conseil")));
    Article article;
    ASSERT_TRUE(articles->ReadResource(articles->GetResourceID(Pascal("Conseil")), &article, sizeof article));
    EXPECT_DOUBLE_EQ(article.pu, 650);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(article.reference + 1), article.reference[0]), "CONS-J");
    EXPECT_EQ(article.categorie, Group().GetCategories()->GetResourceID(Pascal("Loyer")));

    // The family came back with its account number, its colour and its category.
    CPResourceSet* families = Group().GetCatFamilies();
    ASSERT_TRUE(families->ResourceExists(Pascal("Charges")));
    UserCatFamily family;
    families->GetResource(families->GetResourceID(Pascal("Charges")), &family, sizeof family);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(family.noCompte + 1), family.noCompte[0]), "613");
    EXPECT_EQ(family.colorID, 2);
    short holder = 0;
    ASSERT_TRUE(Group().GetCategorieFamily(Pascal("Loyer"), holder));
    EXPECT_EQ(holder, families->GetResourceID(Pascal("Charges")));
    EXPECT_NE(first.find("<FCAT>"), std::string::npos);

    // The VAT return came back with its period and figures.
    CPResourceSet* returns = Group().GetDeclarationsTVA();
    ASSERT_EQ(returns->GetResourcesCount(), 1);
    DeclarationTVA declaration;
    returns->GetResource(returns->GetNthResource(1, true), &declaration, sizeof declaration);
    EXPECT_EQ(declaration.annee, 2027);
    EXPECT_EQ(declaration.periode, 5);
    EXPECT_EQ(double(declaration.tvaN), 196.0);
    EXPECT_EQ(Group().GetTVAs()->GetResourceID(Pascal("TVA Normale")), 3);

    // The fixed assets came back field by field.
    EXPECT_NE(first.find("<IMMO>"), std::string::npos);
    CPResourceSet* assets = Group().GetImmobilisations();
    ASSERT_EQ(assets->GetResourcesCount(), 2);
    Immobilisation machine, voiture;
    ASSERT_TRUE(assets->ReadResource(assets->GetResourceID(Pascal("Tour à bois")), &machine, sizeof machine));
    ASSERT_TRUE(assets->ReadResource(assets->GetResourceID(Pascal("Voiture")), &voiture, sizeof voiture));
    // Dates travel as days.
    const auto day = [](uint32_t date) { return date - date % 86400; };
    EXPECT_EQ(machine.dateAchat, day(kClock - 86400 * 400));
    EXPECT_DOUBLE_EQ(double(machine.montantAchat), 12000.5);
    EXPECT_EQ(machine.type, 2);
    EXPECT_EQ(int(machine.duree), 84); // a packed field: compared as a copy
    EXPECT_DOUBLE_EQ(double(machine.pourcentagePro), 80);
    EXPECT_EQ(machine.sortie, 0);
    EXPECT_EQ(machine.colorID, 3);
    EXPECT_EQ(machine.calcul360, 1);
    EXPECT_EQ(voiture.sortie, 1);
    EXPECT_EQ(voiture.dateSortie, day(kClock - 86400 * 10));
    EXPECT_DOUBLE_EQ(double(voiture.montantCession), 7500.25);

    // The notes came back through the group's own note store.
    CPText note;
    VUVSmallNoteInfos infos;
    ASSERT_TRUE(Group().GetNote(kVUVBudgetNote, 7, 2027 * 128 + 2, note, infos));
    EXPECT_EQ(std::string(*note.text, CPGetHandleSize(note.text)), std::string(450, 'b') + "\r\tfin");
}

TEST_F(GroupXMD, ImportedAccountsNeverReplaceAFileOfTheGroupsFolder) {
    std::filesystem::create_directories(dir.Path("a"));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("a/Famille"), true));
    AddCompte("Courant", false);
    const std::string document = Export("a/Famille.xmd");

    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    dir.Write("Courant", "à garder");
    // A name with path separators stays one file of the folder.
    std::string renamed = document;
    const std::string from = "<NAME>Courant</NAME>";
    renamed.replace(renamed.find(from), from.size(), "<NAME>../Epargne:2</NAME>");
    dir.Write("renamed.xmd", renamed);

    ASSERT_TRUE(Group().ImportXMD(dir.Spec("a/Famille.xmd")));
    ASSERT_TRUE(Group().ImportXMD(dir.Spec("renamed.xmd")));
    EXPECT_EQ(dir.Read("Courant"), "à garder");
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Courant 2")));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("-.-Epargne-2")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Epargne:2")));
    ASSERT_EQ(Group().GetNbOfComptes(), 2);
    Str255 name = {};
    for (short position = 1; position <= 2; ++position) {
        FSSpec file;
        ASSERT_TRUE(Group().GetNthCompte(position, &file, false));
        EXPECT_EQ(PlatformSpecPath(file), dir.Path(position == 1 ? "Courant 2" : "-.-Epargne-2"));
        short id = 0;
        ASSERT_TRUE(Group().GetNthCompte(position, &id));
        Group().GetComptes()->GetResourceName(id, name);
        EXPECT_EQ(Text(name), position == 1 ? "Courant 2" : "-.-Epargne-2");
    }
    // Again: the account of that name keeps it, and its file.
    ASSERT_TRUE(Group().ImportXMD(dir.Spec("a/Famille.xmd")));
    ASSERT_EQ(Group().GetNbOfComptes(), 3);
    short third = 0;
    ASSERT_TRUE(Group().GetNthCompte(3, &third));
    Group().GetComptes()->GetResourceName(third, name);
    EXPECT_EQ(Text(name), "Courant 3");
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Courant 3")));
    // Each imported account holds its operations.
    VUVUserCompteServices* account = Group().OpenCompte(short(1), false, false);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(dynamic_cast<VUVCompte*>(account)->GetNbOfOperations(), 2);
}

std::string Document(const std::string& body) {
    return "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CONTENT_TYPE>GROUPE"
           "</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t</HEADER>\r\t<GROUPE>\r" +
           body + "\t</GROUPE>\r</XMD>\r";
}

bool HasCurrency(VUVUserPreferences& g, const char* name) {
    return g.GetDevises()->ResourceExists(Pascal(name));
}

void AddCurrency(VUVUserPreferences& g, const char* name) {
    Devise franc;
    franc.taux = 6.55957;
    g.GetDevises()->AddResource(g.GetDevises()->GetUniqueID(), Pascal(name), &franc, sizeof franc, nullptr);
}

TEST_F(GroupXMD, OnlyANewGroupGivesUpItsCompanionCurrencyAndEmptyLinesAndSecuritiesArePassedOver) {
    dir.Write("g.xmd", Document("\t\t<ADRESSE_SOCIETE>Atelier</ADRESSE_SOCIETE>\r\r\t\t\r"
                                "\t\t<TITR>\r\t\t\t<COUNT>1</COUNT>\r\t\t\t<RESOURCE>\r\t\t\t\t<ID>1</ID>\r"
                                "\t\t\t\t<DATA>\r\t\t\t\t\t<Nom>Action</Nom>\r\t\t\t\t</DATA>\r"
                                "\t\t\t</RESOURCE>\r\t\t</TITR>\r"
                                "\t\t<ADRESSE_VILLE>Brest</ADRESSE_VILLE>\r"));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Neuf"), true));
    AddCurrency(Group(), "FRF");
    ASSERT_TRUE(Group().ImportXMD(dir.Spec("g.xmd")));
    EXPECT_FALSE(HasCurrency(Group(), "FRF"));
    VUVUserAddress address;
    Group().GetUserAddress(&address);
    EXPECT_EQ(Text(address.company), "Atelier");
    EXPECT_EQ(Text(address.town), "Brest") << "read past the empty lines and the securities";

    // A group opened from its file keeps its currencies: its accounts may use them.
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Ancien"), true));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Neuf"), true));
    AddCurrency(Group(), "FRF");
    ASSERT_TRUE(Group().ImportXMD(dir.Spec("g.xmd")));
    EXPECT_TRUE(HasCurrency(Group(), "FRF"));
}

// A document that cannot be read whole, bad inside or cut short, leaves no new group
// made in part: the failure is told, the new folder goes and the open group comes back.
TEST_F(GroupXMD, AFailedImportIntoANewGroupIsToldAndLeavesNothing) {
    std::filesystem::create_directories(dir.Path("a"));
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("a/Famille"), true));
    Fill();
    const std::string whole = Export("a/Famille.xmd");
    const size_t accounts = whole.find("<NAME>Livret</NAME>");
    ASSERT_NE(accounts, std::string::npos);
    dir.Write("cut.xmd", whole.substr(0, accounts + 40));
    dir.Write("bad.xmd", Document("\t\t<GDBP>\r\t\t\t<COUNT>1</COUNT>\r\t\t\t<POSTE>\r\t\t\t\t<ID>x</ID>\r"));
    for (const char* name : {"cut.xmd", "bad.xmd"}) {
        SCOPED_TRACE(name);
        ui.requests.clear();
        EXPECT_FALSE(app->DoImportXMDFile(dir.Spec(name), dir.Spec("Neuf")));
        const auto told = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(PlatformMacRomanToUTF8(told[0].message.text), std::string("Le fichier ") + name +
                                             " n’a pas pu être lu jusqu’au bout : le dossier Neuf n’a pas été gardé.");
        EXPECT_FALSE(std::filesystem::exists(dir.Path("Neuf")));
        EXPECT_EQ(OpenGroupName(), "Famille");
        EXPECT_EQ(Group().GetNbOfComptes(), 2);
    }
    // A new group that cannot even be made leaves no folder either.
    app->failMake.insert("Neuf");
    EXPECT_FALSE(app->DoImportXMDFile(dir.Spec("a/Famille.xmd"), dir.Spec("Neuf")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Neuf")));
    EXPECT_EQ(OpenGroupName(), "Famille");
}

TEST_F(GroupXMD, AnAccountFileForAnImportNeedsNoGroupAndNeverTakesAPlace) {
    VUVUserCompteServices* account = nullptr;
    ASSERT_TRUE(app->CreateCompteFile(dir.Spec("Neuf"), &account));
    ASSERT_NE(account, nullptr);
    delete dynamic_cast<VUVCompte*>(account);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Neuf")));

    dir.Write("Pris", "à garder");
    EXPECT_FALSE(app->CreateCompteFile(dir.Spec("Pris"), &account));
    EXPECT_EQ(account, nullptr);
    EXPECT_EQ(dir.Read("Pris"), "à garder");
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u); // the error is told
}

} // namespace
