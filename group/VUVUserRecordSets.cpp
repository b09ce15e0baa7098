#include "group/VUVUserRecordSets.h"

#include "platform/Collation.h"
#include "records/Mode.h"
#include "records/UserCompte.h"

namespace {

int CategorieRank(uint8_t type) {
    switch (type) {
    case 2: return 1; // income
    case 1: return 2; // expense
    case 3: return 3; // savings
    case 0: return 4; // none
    default: return 0;
    }
}

} // namespace

VUVUserCategoriesSet::VUVUserCategoriesSet(CPResourceStorage& storage, CPResourceSet& indexes)
    : VUVEncodedSortableSet_T<Categorie>(storage, CPFourCC("CATE"), indexes, kVUVUserCategoriesIndexId) {}

int32_t VUVUserCategoriesSet::CompareResources(const unsigned char* name1, const Categorie& record1,
                                               const unsigned char* name2, const Categorie& record2) {
    const int rank = CategorieRank(record1.type) - CategorieRank(record2.type);
    if (rank != 0) return rank;
    return PlatformCompareText(name1, name2);
}

VUVUserRecordSets::VUVUserRecordSets(CPResourceStorage& s, VUVProUserPrefs& prefs) {
    const uint32_t variable = kCPVariableResourceSize;
    indexes = Make<VUVUserResIndexesSet>(s);
    CPResourceSet& idx = *indexes;
    preferences = Make<VUVUserPreferencesSet>(s);
    comptes = Make<VUVUserComptesSet>(s);
    comptesEvents = Make<VUVUserComptesEventsSet>(s);
    devises = Make<VUVUserDevisesSet>(s);
    modes = Make<VUVEncodedSortableSet_T<Mode>>(s, CPFourCC("MODE"), idx, kVUVUserModesIndexId);
    categories = Make<VUVUserCategoriesSet>(s, idx);
    affectations =
        Make<VUVEncodedSortableSet_T<Affectation>>(s, CPFourCC("AFFE"), idx, kVUVUserAffectationsIndexId);
    postes = Make<CPHierarchicResourceSet>(s, CPFourCC("PBDG"), idx, kVUVUserPostesIndexId, variable);
    postes->SetSubResources(categories);
    postesExtra = Make<CPResourceSet>(s, CPFourCC("PBDX"), variable);
    filters = Make<CPResourceSet>(s, CPFourCC("FLTR"), variable);
    filtersSets = Make<CPHierarchicResourceSet>(s, CPFourCC("FLTS"), idx, kVUVUserFiltersSetsIndexId, variable);
    filtersSets->SetSubResources(filters);
    dico = Make<CPSortableResourceSet>(s, CPFourCC("TIER"), idx, kVUVUserDicoIndexId, variable);
    opSelections = Make<CPSortableResourceSet>(s, CPFourCC("SEL "), idx, kVUVUserSelectionsIndexId, variable);
    facSelections = Make<CPSortableResourceSet>(s, CPFourCC("FSEL"), idx, kVUVUserSelectionsIndexId, variable);
    userColumns = Make<CPSortedResourceSet>(s, CPFourCC("UCOL"), variable);
    listColumns = Make<CPSortedResourceSet>(s, CPFourCC("LCOL"), variable);
    facturesColumns = Make<CPSortedResourceSet>(s, CPFourCC("FCOL"), variable);
    moduleDisplayPrefs = Make<VUVModuleDisplayPrefsSet>(s);
    externLinks = Make<CPResourceSet>(s, CPFourCC("EXTL"), variable);
    externIDs = Make<CPResourceSet>(s, CPFourCC("EXID"), variable);
    tablePrefs = Make<VUVTablePrefsSet>(s);
    windowPos = Make<VUVWindowPosSet>(s);
    dialogPos = Make<VUVDialogPosSet>(s);
    pageSetup = Make<VUVPageSetupSet>(s);
    smallNotesText = Make<VUVSmallNotesTextSet>(s);
    smallNotesStyle = Make<VUVSmallNotesStyleSet>(s);
    smallNotesInfos = Make<VUVSmallNotesInfosSet>(s);
    tvas = Make<VUVEncodedSortableSet_T<TauxTVA>>(s, CPFourCC("TVA "), idx, kVUVUserTVAsIndexId);
    declarationsTVA =
        Make<CPSortableResourceSet>(s, CPFourCC("DTVA"), idx, kVUVUserDeclarationsTVAIndexId, variable);
    tiers = Make<VUVEncodedSortableSet_T<UserTiers>>(s, CPFourCC("CLFO"), idx, kVUVUserTiersIndexId);
    affaires = Make<VUVEncodedSortableSet_T<UserAffaire>>(s, CPFourCC("AFFA"), idx, kVUVUserAffairesIndexId);
    articles = Make<VUVEncodedSortableSet_T<Article>>(s, CPFourCC("ARTI"), idx, kVUVUserArticlesIndexId);
    immobilisations =
        Make<CPSortableResourceSet>(s, CPFourCC("IMMO"), idx, kVUVUserImmobilisationsIndexId, variable);
    catFamilies = Make<CPHierarchicResourceSet>(s, CPFourCC("FCAT"), idx, kVUVUserFamiliesIndexId, variable);
    catFamilies->SetSubResources(categories);
    colors = Make<VUVUserColorsSet>(prefs);
}

void VUVUserRecordSets::Delete(CPResourceSet* set) {
    for (auto it = mSets.begin(); it != mSets.end(); ++it) {
        if (it->get() != set) continue;
        mSets.erase(it);
        return;
    }
}

void VUVUserRecordSets::DeleteSmallNotes() {
    Delete(smallNotesText);
    Delete(smallNotesStyle);
    Delete(smallNotesInfos);
    smallNotesText = nullptr;
    smallNotesStyle = nullptr;
    smallNotesInfos = nullptr;
}

VUVUserRecordSets::~VUVUserRecordSets() {
    DeleteSmallNotes();
    while (!mSets.empty()) mSets.pop_back();
}
