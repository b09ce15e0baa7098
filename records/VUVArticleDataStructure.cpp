#include "records/VUVArticleDataStructure.h"

#include "records/UserCompte.h"

#include <cstddef>

namespace {

constexpr int16_t kCategoriesTarget = 0, kTauxTarget = 1;

const VUVPropertyRow kArticleRows[] = {
    VUVNameRow(),
    VUVStoredRow(CPFourCC("ref "), kCPPStrProperty, offsetof(Article, reference), sizeof(ReferenceArticle)),
    VUVStoredRow(CPFourCC("code"), kCPPStrProperty, offsetof(Article, codeBarre), sizeof(CodeBarreArticle)),
    VUVStoredRow(CPFourCC("pu  "), kCPNumProperty, offsetof(Article, pu), 8),
    VUVStoredRow(CPFourCC("qdec"), kCPShortProperty, offsetof(Article, decimalesQte), 2),
    VUVStoredRow(CPFourCC("pa  "), kCPNumProperty, offsetof(Article, prixAchat), 8),
    VUVStoredRow(CPFourCC("ecoP"), kCPNumProperty, offsetof(Article, ecoParticipation), 8),
    VUVReferenceRow(CPFourCC("taux"), offsetof(Article, tva), kTauxTarget),
    VUVStoredRow(CPFourCC("cata"), kCPBoolProperty, offsetof(Article, catalogue), 1),
    VUVReferenceRow(CPFourCC("cate"), offsetof(Article, categorie), kCategoriesTarget),
    VUVStoredRow(CPFourCC("colr"), kCPShortProperty, offsetof(Article, colorID), 2),
};
static_assert(sizeof(kArticleRows) / sizeof(kArticleRows[0]) == 11);

} // namespace

VUVArticleDataStructure::VUVArticleDataStructure(CPResourceSet* articles, CPResourceSet* categories,
                                                 CPResourceSet* tvas)
    : VUVSharedDataStructure(kArticleRows, int16_t(sizeof(kArticleRows) / sizeof(kArticleRows[0])),
                             kVUVArticlePropertyNames, sizeof(Article), articles, {categories, tvas}) {}
