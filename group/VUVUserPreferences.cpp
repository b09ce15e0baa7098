#include "group/VUVUserPreferences.h"

#include "app/VUVContainer.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPHandle.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserSynchroHooks.h"
#include "group/VUVUserTitresSet.h"
#include "group/VUVUserTotaux.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstring>

VUVUserPreferences::VUVUserPreferences()
    : CPDefinedModelObject(nullptr, 0), CPFunctionsProvider(gGlobalPrefs, int16_t(0)),
      CPVariablesProvider(gGlobalPrefs, kVUVUserVariablesStrings, kVUVUserFirstVariable, kVUVUserLastVariable),
      mUserAddress(new VUVUserAddress()), mSettings(NewSettings()), mTitres(new VUVUserTitresSet(*this)) {
    if (gContainer) gContainer->AddListener(this, true);
}

VUVUserPreferences::~VUVUserPreferences() {
    if (gContainer) gContainer->CloseSmallNotes(GetSmallNoteHandler());
    BroadcastIsBeingClosed();
    if (gUserPrefs == this) gUserPrefs = nullptr;
    DeleteSettings(mSettings);
    delete mUserAddress;
}

void VUVUserPreferences::IUserPreferences(bool newFile, bool newGroup, bool, bool) {
    mNewGroup = newFile;
    if (newGroup) InitDevises();
    CheckResources();
    CheckComptes();
    // The totals engine follows the group from now on; a test may have given its own.
    if (!mTotaux) {
        auto totaux = std::make_unique<VUVUserTotaux>(*this);
        totaux->IUserTotaux();
        mTotaux = std::move(totaux);
    }
}

void VUVUserPreferences::ForgetStandardProviders(VUVGlobalPreferences* prefs) {
    if (CPFunctionsProvider::mNext == prefs) CPFunctionsProvider::SetNextProvider(nullptr);
    if (CPVariablesProvider::mNext == prefs) CPVariablesProvider::SetNextProvider(nullptr);
}

VUVUserTotaux* VUVUserPreferences::GetUserTotaux() const {
    return dynamic_cast<VUVUserTotaux*>(mTotaux.get());
}

void VUVUserPreferences::InitDevises() {
    VUVUserDevisesSet* set = GetDevises();
    if (!set) return;
    // The default reference currency; its code text may carry a trailing blank.
    Str255 code, name, symbol;
    DeviseCodeToName(DeviseNameToCode(CPString{short(kVUVDeviseRefCodeList), short(1)}), code);
    CPStrCopy(CPString{short(kVUVDeviseRefNameList), short(1)}, name, sizeof(Monnaie) - 1);
    CPStrCopy(CPString{short(kVUVDeviseRefSymbolList), short(1)}, symbol, sizeof(DevSymbol) - 1);

    const unsigned char kXEU[] = "\003XEU";
    if (set->ResourceExists(kXEU)) set->SetResourceName(set->GetResourceID(kXEU), code);

    Devise devise;
    if (set->ReadResource(1, &devise)) {
        if (devise.taux != 1.0 || devise.base != 1.0) {
            devise.taux = devise.base = 1.0;
            set->SetResource(1, devise);
        }
    } else {
        Devise reference;
        CPStrCopy(name, reference.monnaie, sizeof(Monnaie) - 1);
        CPStrCopy(symbol, reference.symbol, sizeof(DevSymbol) - 1);
        if (set->ResourceExists(code)) set->RemoveResource(set->GetResourceID(code));
        Str255 recordName;
        CPStrCopy(code, recordName);
        set->AddResource(1, recordName, reference, nullptr);
    }

    Str255 current;
    set->GetResourceName(1, current);
    if (!CPEqualString(current, code, true) && !set->ResourceExists(code)) {
        Devise other;
        other.taux = 6.55957;
        other.base = 1.0;
        CPStrCopy(name, other.monnaie, sizeof(Monnaie) - 1);
        CPStrCopy(symbol, other.symbol, sizeof(DevSymbol) - 1);
        Str255 recordName;
        CPStrCopy(code, recordName);
        set->AddResource(set->GetUniqueID(), recordName, other, nullptr);
    }
}

// Entries without a name cannot be matched with an account's: they go.
void VUVUserPreferences::CheckResources() {
    for (CPResourceSet* set : {GetCategories(), GetAffectations(), GetModes(), GetTVAs(), GetTiers(), GetAffaires()})
        VUVUserPreferences::CheckResources(0, set);
}

void VUVUserPreferences::BroadcastIsBeingClosed() {
    if (mClosing) return;
    DeleteAllDependants();
    BroadcastUser(kVUVUserClosing, this);
    mClosing = true;
}

void VUVUserPreferences::BringToFront() {
    BroadcastUser(kVUVUserToFront, this);
}

void VUVUserPreferences::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVContainerMessage && data) {
        auto* account = static_cast<VUVUserCompteServices*>(data);
        if (code == kVUVContainerCompteOpened) CompteOpened(*account);
        else if (code == kVUVContainerCompteClosing) CompteBeingClosed(*account);
        return;
    }
    if (broadcastClass != CPFourCC("CPTE") || code >= 24 || !gContainer) return;
    const bool tables = code == 14 || code == 15 || code == 16 || code == 21 || code == 22 || code == 23;
    const bool infos = code == 2 || code == 3 || code == 17 || code == 18;
    if (!tables && !infos) return;
    for (short n = 1, count = gContainer->GetNbOfComptes(); n <= count; ++n) {
        VUVUserCompteServices* account = gContainer->GetNthCompte(n);
        if (!account || &account->GetCompteBroadcaster() != sender) continue;
        short position = 0;
        if (!GetCompteIndex(*account, &position)) return;
        if (tables) CheckCompte(*account);
        else SaveCompteInfos(*account, position);
        return;
    }
}


// A budget cell's note lives in the small-note sets under the id its post's extra
// records for that month (key: year * 128 + month).
namespace {

void RemoveNoteRecords(VUVUserPreferences& group, short noteId) {
    for (CPResourceSet* set : {group.GetSmallNotesText(), group.GetSmallNotesStyle(), group.GetSmallNotesInfos()})
        if (set && set->ResourceExists(noteId)) set->RemoveResource(noteId);
}

} // namespace

bool VUVUserPreferences::GetBudgetNote(short post, uint32_t key, CPText& text, VUVSmallNoteInfos& infos) {
    text.Clear();
    PosteExtraItem extra;
    if (!GetBudgetExtra(post, CPMonth(key % 128), CPYear(key / 128), &extra) || extra.note == 0 ||
        !GetSmallNotesText()->ResourceExists(extra.note))
        return false;
    GetSmallNotesText()->ReadResource(extra.note, text.text);
    if (GetSmallNotesStyle()->ResourceExists(extra.note)) GetSmallNotesStyle()->ReadResource(extra.note, text.style);
    if (GetSmallNotesInfos()->ResourceExists(extra.note))
        GetSmallNotesInfos()->ReadResource(extra.note, &infos, sizeof infos);
    return true;
}

void VUVUserPreferences::SetBudgetNote(short post, uint32_t key, CPText& text, VUVSmallNoteInfos& infos) {
    CPResourceSet* postes = GetPostes();
    if (!postes || post == 0 || !postes->ResourceExists(post)) throw CPException(kParamErr);
    const CPMonth month = CPMonth(key % 128);
    const CPYear year = CPYear(key / 128);
    PosteExtraItem item{month, year};
    GetBudgetExtra(post, month, year, &item);
    const short before = item.note;
    if (CPGetHandleSize(text.text) != 0) {
        if (item.note == 0) item.note = GetSmallNotesText()->GetUniqueID();
        Str255 name;
        postes->GetResourceName(post, name);
        GetSmallNotesText()->WriteResource(item.note, name, text.text);
        if (CPGetHandleSize(text.style) != 0) GetSmallNotesStyle()->WriteResource(item.note, name, text.style);
        GetSmallNotesInfos()->WriteResource(item.note, name, &infos, sizeof infos);
    } else if (item.note != 0) {
        RemoveNoteRecords(*this, item.note);
        item.note = 0;
    }
    if (item.note != before) SetBudgetExtra(post, month, year, item);
}

bool VUVUserPreferences::GetNote(uint32_t kind, uint32_t key1, uint32_t key2, CPText& text, VUVSmallNoteInfos& infos) {
    if (kind == kVUVFactureNote) return GetFactureNote(int32_t(key1), text, infos);
    if (kind == kVUVBudgetNote) return GetBudgetNote(short(key1), key2, text, infos);
    text.Clear();
    return false;
}
void VUVUserPreferences::SetNote(uint32_t kind, uint32_t key1, uint32_t key2, CPText& text, VUVSmallNoteInfos& infos) {
    if (kind == kVUVFactureNote) return SetFactureNote(int32_t(key1), text, infos);
    if (kind == kVUVBudgetNote) return SetBudgetNote(short(key1), key2, text, infos);
}
void VUVUserPreferences::ClearNote(uint32_t kind, uint32_t key1, uint32_t key2) {
    if (kind == kVUVFactureNote) return ClearFactureNote(int32_t(key1));
    if (kind == kVUVBudgetNote) {
        CPText empty;
        VUVSmallNoteInfos infos;
        SetBudgetNote(short(key1), key2, empty, infos);
    }
}

VUVModule* VUVUserPreferences::GetUserBilan(TypeOfBilan kind) const {
    return kind <= 3 ? mModuleSlots[size_t(kVUVUserBilanModule + kind)] : nullptr;
}
VUVModule* VUVUserPreferences::GetUserTiers(TypeOfTiers kind) const {
    return kind <= 5 ? mModuleSlots[size_t(kVUVUserTiersModule + kind)] : nullptr;
}

void VUVUserPreferences::AddModule(VUVModule* module) {
    if (std::find(mModules.begin(), mModules.end(), module) == mModules.end()) mModules.push_back(module);
}
void VUVUserPreferences::RemoveModule(VUVModule* module) {
    mModules.erase(std::remove(mModules.begin(), mModules.end(), module), mModules.end());
}
bool VUVUserPreferences::GetModuleIndex(VUVModule* module, unsigned long* index) {
    auto it = std::find(mModules.begin(), mModules.end(), module);
    if (it == mModules.end()) return false;
    if (index) *index = (unsigned long)(it - mModules.begin()) + 1;
    return true;
}

// A group without a password opens for anybody; otherwise the exact password.
bool VUVUserPreferences::TestPassword(const unsigned char* password) {
    Str255 stored = {};
    const bool has = GetPassword(stored);
    const bool ok = !has || CPEqualString(stored, password, true);
    std::memset(stored, 0, sizeof stored);
    return ok;
}
namespace {

// A password prompt of list 378 naming the group; false when cancelled.
bool AskGroupPassword(short index, const unsigned char* groupName, unsigned char* typed) {
    Str255 prompt;
    CPStrCopy(CPString{short(kVUVUserPasswordStrings), index}, prompt);
    CPStrInsertVar(prompt, 1, groupName);
    PlatformMessage message{kVUVUserPasswordStrings, index,
                            std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0])};
    std::string answer;
    const bool ok = PlatformUI().AskPassword(message, answer);
    if (ok) CPStrCopy(CPString(answer.c_str()), typed);
    std::fill(answer.begin(), answer.end(), '\0');
    return ok;
}

} // namespace

bool VUVUserPreferences::TestPassword() {
    Str255 stored = {};
    if (!GetPassword(stored)) return true;
    bool ok = mLastPassword[0] != 0 && CPEqualString(stored, mLastPassword, false);
    Str255 name = {}, typed = {};
    GetName(name);
    for (short attempt = 1; !ok && attempt <= 2; ++attempt) {
        if (!AskGroupPassword(attempt, name, typed)) break;
        if (CPEqualString(stored, typed, false)) {
            SetLastPassword(typed);
            ok = true;
        } else if (attempt == 2) {
            CPAlertDialog(kVUVUserPasswordStrings, 3);
        }
    }
    std::memset(stored, 0, sizeof stored);
    std::memset(typed, 0, sizeof typed);
    return ok;
}

void VUVUserPreferences::GetLastPassword(unsigned char* password) const {
    CPStrCopy(mLastPassword, password);
}
void VUVUserPreferences::SetLastPassword(const unsigned char* password) {
    CPStrCopy(password, mLastPassword);
}

// ---- password

bool VUVUserPreferences::GetPassword(unsigned char* password) {
    CPUncryptString(mProUserPrefs.passWord, kCPCryptV1, password);
    return password[0] != 0;
}

void VUVUserPreferences::ScramblePassword(const unsigned char* password) {
    const unsigned char empty[1] = {0};
    CPCryptString(password ? password : empty, kCPCryptV1, mProUserPrefs.passWord);
}

// ---- posts and families of categories

bool VUVUserPreferences::GetCategorieParent(CPResourceSet* parents, const unsigned char* categorieName, short& id) {
    CPResourceSet* categories = GetCategories();
    if (!parents || !categories || !categories->ResourceExists(categorieName)) return false;
    return parents->GetSupResourceID(categories->GetResourceID(categorieName), id);
}

template <class Record>
void VUVUserPreferences::SetCategorieParent(CPResourceSet* parents, const unsigned char* categorieName,
                                            const unsigned char* parentName, bool create, const Record& record) {
    CPResourceSet* categories = GetCategories();
    if (!parents || !categories || !categories->ResourceExists(categorieName)) return;
    const short categorie = categories->GetResourceID(categorieName);
    short target = 0;
    if (parentName && parentName[0] != 0) {
        if (parents->ResourceExists(parentName)) {
            target = parents->GetResourceID(parentName);
        } else if (create) {
            Str255 name;
            CPStrCopy(parentName, name);
            target = parents->GetUniqueID();
            parents->AddResource(target, name, &record, sizeof record, nullptr);
        }
    }
    parents->SetSupResourceID(categorie, target);
}

bool VUVUserPreferences::GetCategoriePoste(const unsigned char* categorieName, short& posteID) {
    return GetCategorieParent(GetPostes(), categorieName, posteID);
}
// A new post: an empty record followed by no budget values.
void VUVUserPreferences::SetCategoriePoste(const unsigned char* categorieName, const unsigned char* posteName,
                                           bool flag) {
    SetCategorieParent(GetPostes(), categorieName, posteName, flag, Poste());
}
bool VUVUserPreferences::GetCategorieFamily(const unsigned char* categorieName, short& familyID) {
    return GetCategorieParent(GetCatFamilies(), categorieName, familyID);
}
void VUVUserPreferences::SetCategorieFamily(const unsigned char* categorieName, const unsigned char* familyName,
                                            bool flag) {
    SetCategorieParent(GetCatFamilies(), categorieName, familyName, flag, UserCatFamily());
}

// ---- what invoice templates read of the group

namespace {

template <class T> bool ReadRecord(CPResourceSet* set, CPResID id, T& record) {
    return set && id != 0 && set->ReadResource(id, &record, sizeof record);
}

bool ReadName(CPResourceSet* set, CPResID id, unsigned char* name) {
    if (!set || id == 0 || !set->ResourceExists(id)) return false;
    set->GetResourceName(id, name);
    return true;
}

} // namespace

bool VUVUserPreferences::GetArticle(CPResID id, Article& article) const {
    return ReadRecord(Self().GetArticles(), id, article);
}
bool VUVUserPreferences::GetTauxTVA(CPResID id, TauxTVA& taux) const {
    return ReadRecord(Self().GetTVAs(), id, taux);
}
bool VUVUserPreferences::GetTiers(CPResID id, UserTiers& tiers, unsigned char* name) const {
    CPResourceSet* set = Self().GetTiers();
    if (!ReadRecord(set, id, tiers)) return false;
    if (name) set->GetResourceName(id, name);
    return true;
}
bool VUVUserPreferences::GetModeName(CPResID id, unsigned char* name) const {
    return ReadName(Self().GetModes(), id, name);
}
bool VUVUserPreferences::GetAffaireName(CPResID id, unsigned char* name) const {
    return ReadName(Self().GetAffaires(), id, name);
}
bool VUVUserPreferences::GetAffectationName(CPResID id, unsigned char* name) const {
    return ReadName(Self().GetAffectations(), id, name);
}

VUVStackUserPrefsLoad::VUVStackUserPrefsLoad(VUVUserPreferences& group) : mGroup(group) {
    mGroup.BroadcastMessage(kVUVUserMessage, kVUVUserStartLoad, nullptr);
}
VUVStackUserPrefsLoad::~VUVStackUserPrefsLoad() {
    mGroup.BroadcastMessage(kVUVUserMessage, kVUVUserEndLoad, nullptr);
}
