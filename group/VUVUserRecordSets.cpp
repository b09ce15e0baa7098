#include "group/VUVUserRecordSets.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Collation.h"
#include "records/UserCompte.h"
#include "records/VUVCompteSetHelpers.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"

#include <cstring>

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

template <class T> bool VUVUserSharedSet_T<T>::GetResourceColor(short id, PlatformRGBColor& colour) {
    T record;
    this->GetDefaultResource(id, &record);
    if (this->ResourceExists(id)) this->GetResource(id, &record);
    if (record.colorID <= 0) return false;
    // An id past the table fills nothing, yet the record counts as coloured.
    mGroup.GetColor(record.colorID, colour, nullptr);
    return true;
}
template <class T> unsigned char* VUVUserSharedSet_T<T>::GetResourceSetName(unsigned char* name) {
    return CPStrCopy(CPString{short(359), mNameIndex}, name);
}
template <class T> unsigned char* VUVUserSharedSet_T<T>::GetNewResourceName(unsigned char* name) {
    return CPStrCopy(CPString{short(359), short(mNameIndex + 1)}, name);
}
template class VUVUserSharedSet_T<Categorie>;
template class VUVUserSharedSet_T<Affectation>;
template class VUVUserSharedSet_T<Mode>;

VUVUserModesSet::VUVUserModesSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes)
    : VUVUserSharedSet_T<Mode>(group, storage, CPFourCC("MODE"), indexes, kVUVUserModesIndexId,
                               &VUVUserPreferences::ModeIsUsed, &VUVUserPreferences::ModeToBeDeleted,
                               kVUVModesSetNameIndex) {}

bool VUVUserModesSet::EditResource(unsigned char* name, Mode*) {
    return CPAskDialog(kVUVCompteSetStrings, kVUVModesSetNameIndex, name);
}

bool VUVUserDicoSet::EditResource(unsigned char* name, void*, uint32_t) {
    return CPAskDialog(kVUVCompteSetStrings, kVUVDicoNamePromptIndex, name);
}

unsigned char* VUVUserColumnsSet::GetResourceSetName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteSetStrings,
                          GetType() == CPFourCC("LCOL") ? kVUVListColumnsSetsNameIndex : kVUVColumnsSetsNameIndex, name);
}

bool VUVUserColumnsSet::EditResource(unsigned char* name, void*, uint32_t) {
    return CPAskDialog(kVUVCompteSetStrings, kVUVListColumnsRenamePromptIndex, name);
}

VUVUserCategoriesSet::VUVUserCategoriesSet(VUVUserPreferences& group, CPResourceStorage& storage,
                                           CPResourceSet& indexes)
    : VUVUserSharedSet_T<Categorie>(group, storage, CPFourCC("CATE"), indexes, kVUVUserCategoriesIndexId,
                                    &VUVUserPreferences::CategorieIsUsed,
                                    &VUVUserPreferences::CategorieToBeDeleted, 2) {}

unsigned char* VUVUserKindCategoriesSet::GetResourceSetName(unsigned char* name) {
    return CPStrCopy(CPString{short(354), mNameIndex}, name);
}
unsigned char* VUVUserKindCategoriesSet::GetNewResourceName(unsigned char* name) {
    return CPStrCopy(CPString{short(354), short(mNameIndex + 1)}, name);
}

namespace {

// Whether text begins with prefix: as many leading characters as prefix has.
bool BeginsWith(const unsigned char* text, const unsigned char* prefix) {
    if (text[0] < prefix[0]) return false;
    Str255 head;
    head[0] = prefix[0];
    std::memcpy(head + 1, text + 1, prefix[0]);
    return CPEqualString(head, prefix, false);
}

} // namespace

VUVArticlesSubResourceSet::VUVArticlesSubResourceSet(CPResourceSet_T<Article>& articles, bool catalogueOnly,
                                                     bool byReference, bool bothTexts, const unsigned char* filter)
    : CPSubResourceSet_T<Article>(articles), mCatalogueOnly(catalogueOnly), mByReference(byReference),
      mBothTexts(bothTexts) {
    if (filter) CPStrCopy(filter, mFilter);
}

void VUVArticlesSubResourceSet::SetFilter(const unsigned char* filter) {
    mFilter[0] = 0;
    if (filter) CPStrCopy(filter, mFilter);
    BuildArray();
}

bool VUVArticlesSubResourceSet::IsConcerned(const unsigned char* name, Article& article) {
    if (mCatalogueOnly && !article.catalogue) return false;
    if (mFilter[0] == 0) return true;
    if (!mByReference) return BeginsWith(name, mFilter);
    Str255 reference, codeBarre;
    CPStrCopy(article.reference, reference, sizeof article.reference - 1);
    CPStrCopy(article.codeBarre, codeBarre, sizeof article.codeBarre - 1);
    return BeginsWith(reference, mFilter) || BeginsWith(codeBarre, mFilter);
}

unsigned char* VUVArticlesSubResourceSet::GetResourceName(short id, unsigned char* name) {
    Article article;
    GetResource(id, &article);
    Str255 own = {}, reference = {};
    CPSubResourceSet_T<Article>::GetResourceName(id, own);
    CPStrCopy(article.reference, reference, sizeof article.reference - 1);
    CPStrCopy(mByReference ? reference : own, name);
    if (mBothTexts) {
        CPStrConcat(name, CPString(" ["));
        CPStrConcat(name, mByReference ? own : reference);
        CPStrConcat(name, CPString("]"));
    }
    return name;
}

unsigned char* VUVUserMonnaiesSet::GetResourceName(short id, unsigned char* name) {
    Devise devise;
    GetResource(id, &devise);
    return CPStrCopy(devise.monnaie, name);
}

namespace {

void CheckTrees(VUVUserPreferences& group) {
    for (CPResourceSet* tree : {group.GetPostes(), group.GetCatFamilies()})
        if (tree) tree->CheckIndex();
}

} // namespace

void VUVUserCategoriesSet::AddResource(short id, unsigned char* name, const Categorie& record, short* position) {
    VUVUserSharedSet_T<Categorie>::AddResource(id, name, record, position);
    if (mLoading == 0) CheckTrees(mGroup);
}

void VUVUserCategoriesSet::RemoveResource(short id, short position) {
    VUVUserSharedSet_T<Categorie>::RemoveResource(id, position);
    if (mLoading == 0) CheckTrees(mGroup);
}

void VUVUserCategoriesSet::StartLoading() {
    ++mLoading;
    VUVUserSharedSet_T<Categorie>::StartLoading();
}

void VUVUserCategoriesSet::EndLoading() {
    if (mLoading > 0 && --mLoading == 0) CheckTrees(mGroup);
    VUVUserSharedSet_T<Categorie>::EndLoading();
}

int32_t VUVUserCategoriesSet::CompareResources(const unsigned char* name1, const Categorie& record1,
                                               const unsigned char* name2, const Categorie& record2) {
    const int rank = CategorieRank(record1.type) - CategorieRank(record2.type);
    if (rank != 0) return rank;
    return PlatformCompareText(name1, name2);
}

bool VUVUserCategoriesSet::EditResource(unsigned char* name, Categorie* record) {
    CPResourceSet* postes = mGroup.GetPostes();
    CPResourceSet* families = mGroup.GetCatFamilies();
    // Only a category already in the set has a place in the two trees.
    const bool exists = ResourceExists(name);
    const short id = exists ? GetResourceID(name) : short(0);
    short posteId = 0, familyId = 0;
    if (exists && (!postes || !postes->GetSupResourceID(id, posteId))) posteId = 0;
    if (exists && (!families || !families->GetSupResourceID(id, familyId))) familyId = 0;
    const short oldPoste = posteId, oldFamily = familyId;
    if (!VUVEditEntry(&VUVEntryEditors::categorie, name, *record, exists && postes, postes, &posteId,
                      exists && families, families, &familyId, false, mGroup.GetDecimals(),
                      mGroup.GetThousands(), *mGroup.GetEnumerationPos()))
        return false;
    if (!exists) return true;
    if (postes && posteId != oldPoste) postes->SetSupResourceID(id, posteId);
    if (families && familyId != oldFamily) families->SetSupResourceID(id, familyId);
    return true;
}

VUVUserAffectationsSet::VUVUserAffectationsSet(VUVUserPreferences& group, CPResourceStorage& storage,
                                               CPResourceSet& indexes)
    : VUVUserSharedSet_T<Affectation>(group, storage, CPFourCC("AFFE"), indexes, kVUVUserAffectationsIndexId,
                                      &VUVUserPreferences::AffectationIsUsed,
                                      &VUVUserPreferences::AffectationToBeDeleted, 60) {}

bool VUVUserAffectationsSet::EditResource(unsigned char* name, Affectation* record) {
    return VUVEditEntry(&VUVEntryEditors::affectation, name, *record, mGroup.GetDecimals(),
                        mGroup.GetThousands(), *mGroup.GetEnumerationPos());
}

VUVUserImmobilisationsSet::VUVUserImmobilisationsSet(VUVUserPreferences& group, CPResourceStorage& storage,
                                                     CPResourceSet& indexes)
    : VUVEncodedSortableSet_T<Immobilisation>(storage, CPFourCC("IMMO"), indexes, kVUVUserImmobilisationsIndexId),
      mGroup(group) {}

unsigned char* VUVUserImmobilisationsSet::GetNewResourceName(unsigned char* name) {
    return CPStrCopy(CPString{short(657), short(19)}, name);
}

bool VUVUserImmobilisationsSet::EditResource(unsigned char* name, Immobilisation* record) {
    return VUVEditEntry(&VUVEntryEditors::immobilisation, name, *record, mGroup.GetDecimals(), mGroup.GetThousands());
}

VUVUserTauxTVASet::VUVUserTauxTVASet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes)
    : VUVEncodedSortableSet_T<TauxTVA>(storage, CPFourCC("TVA "), indexes, kVUVUserTVAsIndexId), mGroup(group) {}

unsigned char* VUVUserTauxTVASet::GetResourceSetName(unsigned char* name) {
    return VUVCopySetText(kVUVTVATableStrings, kVUVTVASetNameIndex, name);
}

unsigned char* VUVUserTauxTVASet::GetNewResourceName(unsigned char* name) {
    return VUVCopySetText(kVUVTVATableStrings, kVUVTVANewNameIndex, name);
}

bool VUVUserTauxTVASet::EditResource(unsigned char* name, TauxTVA* record) {
    return VUVEditEntry(&VUVEntryEditors::tauxTVA, name, *record, false, mGroup.GetDecimals(), mGroup.GetThousands(),
                        *mGroup.GetEnumerationPos());
}

VUVUserRecordSets::VUVUserRecordSets(VUVUserPreferences& group, CPResourceStorage& s, VUVProUserPrefs& prefs) {
    const uint32_t variable = kCPVariableResourceSize;
    indexes = Make<VUVUserResIndexesSet>(s);
    CPResourceSet& idx = *indexes;
    preferences = Make<VUVUserPreferencesSet>(s);
    comptes = Make<VUVUserComptesSet>(s, idx, kVUVUserComptesIndexId, &group);
    comptesEvents = Make<VUVUserComptesEventsSet>(s, comptes);
    devises = Make<VUVUserDevisesSet>(s, idx, kVUVUserDevisesIndexId);
    modes = Make<VUVUserModesSet>(group, s, idx);
    categories = Make<VUVUserCategoriesSet>(group, s, idx);
    affectations = Make<VUVUserAffectationsSet>(group, s, idx);
    postes = Make<VUVUserPostesSet>(group, s, idx, kVUVUserPostesIndexId);
    postes->SetSubResources(categories);
    postesExtra = Make<VUVUserPostesExtraSet>(s, *postes);
    filters = Make<VUVUserFiltersSet>(s, CPFourCC("FLTR"), false, short(38));
    filtersSets = Make<VUVUserFiltersSetsSet>(s, idx, kVUVUserFiltersSetsIndexId);
    filtersSets->SetSubResources(filters);
    dico = Make<VUVUserDicoSet>(s, idx, kVUVUserDicoIndexId);
    opSelections = Make<VUVUserOpSelectionsSet>(s, CPFourCC("SEL "), true, short(36), idx, kVUVUserSelectionsIndexId);
    facSelections = Make<CPSortableResourceSet>(s, CPFourCC("FSEL"), idx, kVUVUserFacturesSelIndexId, variable);
    userColumns = Make<VUVUserColumnsSet>(s, CPFourCC("UCOL"));
    listColumns = Make<VUVUserListColumnsSet>(s, CPFourCC("LCOL"));
    facturesColumns = Make<CPSortedResourceSet>(s, CPFourCC("FCOL"), variable);
    moduleDisplayPrefs = Make<VUVModuleDisplayPrefsSet>(s);
    externLinks = Make<VUVUserExternLinksSet>(s);
    externIDs = Make<CPResourceSet>(s, CPFourCC("EXID"), variable);
    tablePrefs = Make<VUVTablePrefsSet>(s);
    windowPos = Make<VUVWindowPosSet>(s);
    dialogPos = Make<VUVDialogPosSet>(s);
    pageSetup = Make<VUVPageSetupSet>(s);
    smallNotesText = Make<VUVSmallNotesTextSet>(s);
    smallNotesStyle = Make<VUVSmallNotesStyleSet>(s);
    smallNotesInfos = Make<VUVSmallNotesInfosSet>(s);
    tvas = Make<VUVUserTauxTVASet>(group, s, idx);
    declarationsTVA =
        Make<VUVEncodedSortableSet_T<DeclarationTVA>>(s, CPFourCC("DTVA"), idx, kVUVUserDeclarationsTVAIndexId);
    tiers = Make<VUVEncodedSortableSet_T<UserTiers>>(s, CPFourCC("CLFO"), idx, kVUVUserTiersIndexId);
    affaires = Make<VUVEncodedSortableSet_T<UserAffaire>>(s, CPFourCC("AFFA"), idx, kVUVUserAffairesIndexId);
    articles = Make<VUVEncodedSortableSet_T<Article>>(s, CPFourCC("ARTI"), idx, kVUVUserArticlesIndexId);
    immobilisations = Make<VUVUserImmobilisationsSet>(group, s, idx);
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
