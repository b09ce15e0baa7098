// The articles list: its columns, renaming and merging articles across the documents,
// and a line opened into the invoice list.
#include "groupreports/VUVUserListeArticles.h"
#include "tests/groupreports/SalesFixture.h"

using namespace sales_test;

namespace {

struct ListeArticles : DetailFilterFixture {
    std::unique_ptr<VUVUserFactures> factures;
    VUVUserListeArticles* liste = nullptr;
    int32_t invoice = 0, quote = 0, other = 0;

    ListeArticles() {
        factures = std::make_unique<VUVUserFactures>(*group, true);
        factures->IUserFactures();
        Facture f = MakeFacture(3, Day(5, 4), 21, 100);
        AddLigne(f, 41, 2, 50);
        invoice = group->Add(f);
        f = MakeFacture(1, Day(6, 4), 21, 80);
        AddLigne(f, 42, 1, 30);
        AddLigne(f, 41, 1, 50);
        quote = group->Add(f);
        f = MakeFacture(3, Day(7, 4), 21, 30);
        AddLigne(f, 42, 1, 30);
        other = group->Add(f);
        liste = new VUVUserListeArticles(*group);
    }
    ~ListeArticles() override {
        delete liste;
        factures.reset();
    }
    std::vector<short> ArticlesOfLines() {
        std::vector<short> out;
        for (const Facture& f : group->factures)
            for (uint32_t n = 1; n <= f.lignes.GetNumItems(); ++n) {
                LigneFacture ligne;
                f.lignes.GetArrayItem(n, ligne);
                out.push_back(ligne.article);
            }
        return out;
    }
};

TEST_F(ListeArticles, ColumnsAreTheArticlesProperties) {
    VUVUserArticlesProvider& p = liste->GetArticlesProvider();
    const bool shown[] = {true, true, true, true, false, true, true, true, true, true, false};
    for (short id = 1; id <= 11; ++id) {
        bool always = false, visible = false;
        short width = 0, minWidth = 0, maxWidth = 0, after = 0;
        unsigned char title[256] = {0};
        uint16_t style = 0;
        ASSERT_TRUE(p.GetHeader(id, &always, &visible, &width, &minWidth, &maxWidth, title, &style, &after)) << id;
        EXPECT_EQ(visible, shown[id - 1]) << id;
    }
    unsigned char text[256] = {0};
    p.GetNthLine(1, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Article 41");
}

TEST_F(ListeArticles, RenamingOntoAnotherArticleMergesThemAcrossDocuments) {
    VUVUserArticlesProvider& p = liste->GetArticlesProvider();
    // Cancelled, then a new name, then the name of the other article confirmed.
    ui.textAnswers = {std::nullopt, std::string("Article 1"), std::string("Article 42")};
    ui.yesNoAnswers = {true};
    EXPECT_FALSE(p.RenameData(1, nullptr));
    EXPECT_TRUE(group->GetArticles()->ResourceExists(41));
    EXPECT_TRUE(p.RenameData(1, nullptr));
    EXPECT_TRUE(group->GetArticles()->ResourceExists(Pascal("Article 1").b));
    EXPECT_TRUE(p.RenameData(1, nullptr));
    EXPECT_FALSE(group->GetArticles()->ResourceExists(41));
    EXPECT_EQ(group->GetArticles()->GetResourcesCount(), 1);
    EXPECT_EQ(ArticlesOfLines(), (std::vector<short>{42, 42, 42, 42}));
}

TEST_F(ListeArticles, RenamingToItsOwnNameAsksAndChangesNothing) {
    VUVUserArticlesProvider& p = liste->GetArticlesProvider();
    ui.textAnswers = {std::string("Article 41"), std::string("Article 42")};
    ui.yesNoAnswers = {true, false};
    EXPECT_TRUE(p.RenameData(1, nullptr));
    EXPECT_EQ(group->GetArticles()->GetResourcesCount(), 2);
    // A merge the user declines.
    EXPECT_FALSE(p.RenameData(1, nullptr));
    EXPECT_EQ(ArticlesOfLines(), (std::vector<short>{41, 42, 41, 42}));
}

TEST_F(ListeArticles, OpeningALineListsEveryDocumentNamingTheArticle) {
    liste->DoOpenDetail(1);
    VUVFacturesRequest expected;
    expected.article = 41;
    EXPECT_TRUE(factures->GetRequest() == expected);
    EXPECT_EQ(factures->GetKeys(), (std::vector<int32_t>{invoice, quote}));
    // An article no document names: an empty list.
    Article article;
    group->GetArticles()->AddResource(43, Pascal("Article 43").b, &article, sizeof article, nullptr);
    liste->DoOpenDetail(3);
    EXPECT_TRUE(factures->GetKeys().empty());
}

} // namespace
