// The group's VAT rates list carries renames and deletions into the accounts by
// name; the returns list keeps its records to the group.
#include "groupreports/VUVUserTVAListes.h"
#include "mainwindow/VUVModule.h"
#include "tests/groupreports/TVAFixture.h"

#include <gtest/gtest.h>

namespace tva_test {
namespace {

using TVAListesTest = TVAFixture;

TEST_F(TVAListesTest, RenamesMergeAndDeletionsSpareRatesInUse) {
    VUVUserTauxTVAListe liste(VUVModuleSupervisor(), *group);
    const int32_t sale = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    CPResourceSet* own = euros->GetTVAs();

    // A new name the account has not: its rate is renamed.
    liste.RenameInCompte(51, Pascal("tva normale").b, Pascal("tva standard").b, *euros);
    EXPECT_EQ(own->GetResourceID(Pascal("tva standard").b), kNormale);
    // A name the account has: the two rates merge into the existing one.
    liste.RenameInCompte(51, Pascal("tva standard").b, Pascal("tva sur debits").b, *euros);
    Operation op;
    euros->GetOperation(sale, &op);
    EXPECT_EQ(op.tva, kDebits);
    // A name the account does not know changes nothing.
    liste.RenameInCompte(51, Pascal("inconnue").b, Pascal("autre").b, *euros);
    EXPECT_FALSE(own->ResourceExists(Pascal("autre").b));

    // A rate in use stays; one not used goes.
    liste.DeleteFromCompte(Pascal("tva sur debits").b, *euros);
    EXPECT_TRUE(own->ResourceExists(kDebits));
    liste.DeleteFromCompte(Pascal("exports").b, *euros);
    EXPECT_FALSE(own->ResourceExists(kExport));

    unsigned char name[256] = {0};
    liste.GetDataRefAsString(52, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "TVA Reduite");
    liste.GetDataRefAsString(99, name);
    EXPECT_EQ(name[0], 0);
}

TEST_F(TVAListesTest, TheReturnsListShowsNameYearAndPeriod) {
    DeclarationTVA d;
    d.annee = 2026;
    d.periode = 4;
    AddDeclaration(d, "Avril 2026");
    VUVUserDeclarationsTVAListe liste(VUVModuleSupervisor(), *group);
    VUVUserTVAListeProvider* provider = dynamic_cast<VUVUserTVAListeProvider*>(liste.GetDataProvider());
    ASSERT_NE(provider, nullptr);
    bool always = false, visible = false;
    short width = 0, minWidth = 0, maxWidth = 0, after = 0;
    uint16_t style = 0;
    unsigned char title[256] = {0};
    for (short id = 1; id <= 4; ++id) {
        ASSERT_TRUE(provider->GetHeader(id, &always, &visible, &width, &minWidth, &maxWidth, title, &style, &after));
        EXPECT_EQ(visible, id <= 3) << id;
    }
    unsigned char text[256] = {0};
    provider->GetNthLine(1, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Avril 2026");
    provider->GetNthLine(1, 3, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "4");
}

} // namespace
} // namespace tva_test
