#include "tests/support/MemoryUserPreferences.h"

#include "core/CPCrypt.h"
#include "core/CPString.h"
#include "records/Categorie.h"
#include "records/Mode.h"

namespace {

// Sort-index ids of the hierarchic sets in the index set.
enum : short { kPostesIndexId = 300, kFamiliesIndexId = 301 };

} // namespace

MemoryUserPreferences::MemoryUserPreferences(const FSSpec& file, MemoryResourceStorage* store)
    : mFile(file),
      mOwnStore(store ? nullptr : new MemoryResourceStorage(CPMacPowerPCEncoding())),
      mStore(store ? store : mOwnStore.get()),
      mPrevious(gUserPrefs) {
    CPResourceStorage& s = *mStore;
    const uint32_t variable = kCPVariableResourceSize;
    mIndexes = Make<CPResourceSet>(s, CPFourCC("HIER"), variable);
    mPreferences = Make<VUVUserPreferencesSet>(s);
    mColors = Make<VUVUserColorsSet>(mProUserPrefs);
    mComptes = Make<VUVUserComptesSet>(s);
    mComptesEvents = Make<VUVUserComptesEventsSet>(s);
    mDevises = Make<VUVUserDevisesSet>(s);
    mCategories = Make<VUVEncodedResourceSet_T<Categorie>>(s, CPFourCC("CATE"));
    mAffectations = Make<VUVEncodedResourceSet_T<Affectation>>(s, CPFourCC("AFFE"));
    mModes = Make<VUVEncodedResourceSet_T<Mode>>(s, CPFourCC("MODE"));
    mPostes = Make<CPHierarchicResourceSet>(s, CPFourCC("PBDG"), *mIndexes, kPostesIndexId, variable);
    mPostes->SetSubResources(mCategories);
    mPostesExtra = Make<CPResourceSet>(s, CPFourCC("PBEX"), variable);
    mFilters = Make<CPResourceSet>(s, CPFourCC("FILT"), variable);
    mFiltersSets = Make<CPResourceSet>(s, CPFourCC("FLTS"), variable);
    mDico = Make<CPResourceSet>(s, CPFourCC("DICO"), variable);
    mOpSelections = Make<CPResourceSet>(s, CPFourCC("OSEL"), variable);
    mUserColumns = Make<CPResourceSet>(s, CPFourCC("UCOL"), variable);
    mListColumns = Make<CPResourceSet>(s, CPFourCC("LCOL"), variable);
    mModuleDisplayPrefs = Make<VUVModuleDisplayPrefsSet>(s);
    mTablePrefs = Make<VUVTablePrefsSet>(s);
    mWindowPos = Make<VUVWindowPosSet>(s);
    mDialogPos = Make<VUVDialogPosSet>(s);
    mPageSetup = Make<VUVPageSetupSet>(s);
    mSmallNotesText = Make<VUVSmallNotesTextSet>(s);
    mSmallNotesStyle = Make<VUVSmallNotesStyleSet>(s);
    mSmallNotesInfos = Make<VUVSmallNotesInfosSet>(s);
    mTVAs = Make<VUVEncodedResourceSet_T<TauxTVA>>(s, CPFourCC("TVA "));
    mDeclarationsTVA = Make<CPResourceSet>(s, CPFourCC("DTVA"), variable);
    mTiers = Make<VUVEncodedResourceSet_T<UserTiers>>(s, CPFourCC("CLFO"));
    mAffaires = Make<VUVEncodedResourceSet_T<UserAffaire>>(s, CPFourCC("AFFA"));
    mArticles = Make<VUVEncodedResourceSet_T<Article>>(s, CPFourCC("ARTI"));
    mImmobilisations = Make<CPResourceSet>(s, CPFourCC("IMMO"), variable);
    mCatFamilies = Make<CPHierarchicResourceSet>(s, CPFourCC("FAMI"), *mIndexes, kFamiliesIndexId, variable);
    mCatFamilies->SetSubResources(mCategories);
    mFacSelections = Make<CPResourceSet>(s, CPFourCC("FSEL"), variable);
    mFacturesColumns = Make<CPResourceSet>(s, CPFourCC("FCOL"), variable);
    mExternLinks = Make<CPResourceSet>(s, CPFourCC("EXLK"), variable);
    mExternIDs = Make<CPResourceSet>(s, CPFourCC("EXID"), variable);
    gUserPrefs = this;
}

MemoryUserPreferences::~MemoryUserPreferences() {
    BroadcastIsBeingClosed();
    while (!mSets.empty()) mSets.pop_back();
    if (gUserPrefs == this) gUserPrefs = mPrevious;
}

unsigned char* MemoryUserPreferences::GetName(unsigned char* name) {
    return CPStrCopy(mFile.name, name);
}

bool MemoryUserPreferences::GetPassword(unsigned char* password) {
    CPUncryptString(mProUserPrefs.passWord, mProUserPrefs.crypt, password);
    return password[0] != 0;
}

void MemoryUserPreferences::SetPassword(const unsigned char* password) {
    mProUserPrefs.crypt = kCPCryptV1;
    CPCryptString(password, kCPCryptV1, mProUserPrefs.passWord);
}
