// The group's XML export, read back by xmllint.
#include "account/VUVCompte.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLNames.h"
#include "core/CPXMLWriter.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVArticleDataStructure.h"
#include "tests/group/OpeningContainer.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

short AddNamed(CPResourceSet* set, const char* name) {
    std::vector<char> data(set->GetDefaultBufferSize());
    const short id = set->GetUniqueID();
    set->AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
    return id;
}

struct UserXML : ::testing::Test {
    PlatformScriptedInteraction ui;
    TempFolder folder;
    OpeningContainer container;
    std::unique_ptr<InvoiceGroup> group;

    UserXML() {
        PlatformSetUI(&ui);
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
    }
    ~UserXML() override {
        group.reset();
        PlatformSetUI(nullptr);
    }
    void AddCompte(const char* name) {
        folder.Write(name, "c");
        ASSERT_GT(group->AddCompte(folder.Spec(name)), 0);
    }
    // Writes the export into a file as the file-level export does, and answers its path.
    std::string Export() {
        CPHandleStream stream;
        {
            CPXMLWriterDocument doc(stream, Pascal("vuv"));
            doc.WriteHeader();
            group->ExportXML(doc);
            doc.WriteFooter();
        }
        const std::string path = folder.Path("groupe.xml");
        std::ofstream(path, std::ios::binary).write(*static_cast<char**>(stream), stream.GetLength());
        return path;
    }
    std::string XPath(const std::string& path, const std::string& expr) {
        std::string out = RunCommand("xmllint --nonet --xpath '" + expr + "' '" + path + "' 2>/dev/null");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

TEST_F(UserXML, APopulatedGroupIsWellFormedXMLInTheDocumentsOrder) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";

    group->SetPassword(Pascal("secret"));
    VUVUserComptesPrefs comptesPrefs;
    comptesPrefs.devise = VUVUserPreferences::DeviseNameToCode(Pascal("EUR"));
    comptesPrefs.sortOrder = 3;
    group->SetPrefs(comptesPrefs);
    VUVUserAddress address;
    CPStrCopy(Pascal("Durand & Fils <SARL>"), address.company);
    CPStrCopy(Pascal("Lyon"), address.town);
    CPStrCopy(Pascal("contact@durand.fr"), address.email);
    group->SetUserAddress(address);
    AddNamed(group->GetCategories(), "Loyer");
    AddNamed(group->GetCategories(), "Salaire \"net\"");
    AddNamed(group->GetAffectations(), "Chantier");
    AddNamed(group->GetModes(), "Carte");
    AddNamed(group->GetDico(), "Boulangerie");
    AddNamed(group->GetFiltersSets(), "Mensuel");
    AddNamed(group->GetImmobilisations(), "Presse");
    Facture facture;
    group->Add(facture); // invoices are not part of this export

    AddCompte("Courant");
    AddCompte("Epargne");
    AddCompte("Perdu");
    std::remove(folder.Path("Perdu").c_str());
    // Courant is open with one operation; Epargne is closed.
    VUVUserCompteServices* courant = nullptr;
    ASSERT_TRUE(container.OpenCompte(folder.Spec("Courant"), &courant, false, false));
    Operation op;
    CPStrCopy(Pascal("Loyer de mai"), op.libelle);
    int32_t opId = 0;
    dynamic_cast<VUVCompte&>(*courant).AddOperation(op, &opId, false);

    const std::string path = Export();
    EXPECT_EQ(RunCommand("xmllint --nonet --noout '" + path + "' 2>&1"), "");

    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/NOM)"), "Groupe");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/MOTDEPASSE)"), "1");
    EXPECT_EQ(XPath(path, "count(//*[text()=\"secret\"])"), "0");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/COMPTES_DEVISE)"), "EUR ");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/COMPTES_SORTBY)"), "3");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/ADRESSE_SOCIETE)"), "Durand & Fils <SARL>");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/ADRESSE_EMAIL)"), "contact@durand.fr");
    // The values, then the twelve sets, in the document's order.
    EXPECT_EQ(XPath(path, "count(/vuv/GROUPE/*)"), "27");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[1])"), "NOM");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[15])"), "ADRESSE_EMAIL");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[16])"), "DEVI");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[17])"), "CATE");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[25])"), "FLTR");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[26])"), "IMMO");
    EXPECT_EQ(XPath(path, "name(/vuv/GROUPE/*[27])"), "ARTI");
    EXPECT_EQ(XPath(path, "count(/vuv/GROUPE/DEVI/*)"), "0"); // no currency: an empty set
    EXPECT_EQ(XPath(path, "count(/vuv/GROUPE/CATE/resource)"), "2");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/CATE/resource[2]/name)"), "Salaire \"net\"");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/AFFE/resource/name)"), "Chantier");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/MODE/resource/name)"), "Carte");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/TIER/resource/name)"), "Boulangerie");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/FLTS/resource/name)"), "Mensuel");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/IMMO/resource/name)"), "Presse");
    EXPECT_NE(XPath(path, "count(/vuv/GROUPE/CATE/resource[1]/data/*)"), "0");
    EXPECT_EQ(XPath(path, "count(//FACTURE)"), "0");

    // The missing account is left out without a message; the closed one was opened
    // for the export and stays open.
    EXPECT_EQ(XPath(path, "count(/vuv/COMPTES/COMPTE)"), "2");
    EXPECT_EQ(XPath(path, "string(/vuv/COMPTES/COMPTE[1]/NAME)"), "Courant");
    EXPECT_EQ(XPath(path, "string(/vuv/COMPTES/COMPTE[2]/NAME)"), "Epargne");
    short firstId = 0;
    ASSERT_TRUE(group->GetNthCompte(1, &firstId));
    EXPECT_EQ(XPath(path, "string(/vuv/COMPTES/COMPTE[1]/ID)"), std::to_string(firstId));
    EXPECT_NE(XPath(path, "count(/vuv/COMPTES/COMPTE[1]/data/*)"), "0");
    EXPECT_EQ(XPath(path, "string(/vuv/COMPTES/COMPTE[1]/COMPTE/OPERATIONS/OPERATION/data/libl)"),
              "Loyer de mai");
    EXPECT_EQ(XPath(path, "string(/vuv/COMPTES/COMPTE[2]/COMPTE/NOM)"), "Epargne");
    EXPECT_EQ(container.OpenNames(), (std::vector<std::string>{"Courant", "Epargne"}));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty());
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Warning).empty());
}

// The articles go out with every property under its own name, the category and VAT rate
// by name; each value read back through the article's table gives the record again.
TEST_F(UserXML, ArticlesGoOutWithTheirPropertiesAndComeBackAsTheyWere) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const short services = AddNamed(group->GetCategories(), "Services");
    TauxTVA normal;
    normal.taux = 20;
    const short tva = group->GetTVAs()->GetUniqueID();
    group->GetTVAs()->AddResource(tva, Pascal("TVA 20"), &normal, sizeof normal, nullptr);
    Article conseil;
    CPStrCopy(Pascal("CONS-01"), conseil.reference);
    CPStrCopy(Pascal("3760001"), conseil.codeBarre);
    conseil.pu = 85.5;
    conseil.decimalesQte = 2;
    conseil.prixAchat = 40.25;
    conseil.ecoParticipation = 0.5;
    conseil.tva = tva;
    conseil.categorie = services;
    conseil.catalogue = 0;
    conseil.colorID = 3;
    const short id = group->GetArticles()->GetUniqueID();
    group->GetArticles()->AddResource(id, Pascal("Conseil <jour>"), &conseil, sizeof conseil, nullptr);

    const std::string path = Export();
    ASSERT_EQ(RunCommand("xmllint --nonet --noout '" + path + "' 2>&1"), "");
    ASSERT_EQ(XPath(path, "count(/vuv/GROUPE/ARTI/resource)"), "1");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/ARTI/resource/name)"), "Conseil <jour>");

    // Read back into a new article through the table, whose records are the set's ids.
    const short copy = group->GetArticles()->GetUniqueID();
    Article blank;
    group->GetArticles()->AddResource(copy, Pascal("Copie"), &blank, sizeof blank, nullptr);
    VUVArticleDataStructure table(group->GetArticles(), group->GetCategories(), group->GetTVAs());
    int checked = 0;
    for (int16_t index = 1; index <= table.GetNbOfProperties(); ++index) {
        uint32_t code = 0, type = 0;
        int32_t offset = 0, size = 0;
        table.GetPropertyInfos(index, code, type, offset, size);
        if (code == kCPNameProperty) continue; // held by the set
        // Spaces in a code are escaped in the element's name ("pu  ": "pu_x0020__x0020_").
        const std::string tag = CPXMLEncodeName({char(code >> 24), char(code >> 16), char(code >> 8), char(code)});
        SCOPED_TRACE(tag);
        const std::string written = XPath(path, "string(/vuv/GROUPE/ARTI/resource/data/" + tag + ")");
        CPString expected;
        table.GetProperty(&id, index, expected);
        EXPECT_EQ(written, Text(static_cast<const unsigned char*>(expected)));
        CPString text(written.c_str());
        short target = copy;
        table.SetProperty(&target, index, text);
        ++checked;
    }
    EXPECT_EQ(checked, 10);
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/ARTI/resource/data/cate)"), "Services");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/ARTI/resource/data/taux)"), "TVA 20");
    Article back;
    ASSERT_TRUE(group->GetArticles()->ReadResource(copy, &back, sizeof back));
    EXPECT_EQ(std::memcmp(&back, &conseil, sizeof back), 0);
}

TEST_F(UserXML, TheFileFormWritesAnXMLFileWithNoPasswordAndAnUnsetCurrency) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    ui.saveFileAnswers = {folder.Spec("Groupe.xml")};
    ASSERT_TRUE(group->ExportXML());
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(folder.Spec("Groupe.xml"), &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("XML "));
    const std::string path = folder.Path("Groupe.xml");
    EXPECT_EQ(RunCommand("xmllint --nonet --noout '" + path + "' 2>&1"), "");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/MOTDEPASSE)"), "0");
    EXPECT_EQ(XPath(path, "string(/vuv/GROUPE/COMPTES_DEVISE)"), "");
    EXPECT_EQ(XPath(path, "count(/vuv/COMPTES/*)"), "0");
}

} // namespace
