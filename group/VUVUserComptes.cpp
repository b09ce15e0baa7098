// The group's list of accounts: look-ups, aliases of the account files, module
// flags, the figures cached from each account and its tables brought into the group.
#include "app/VUVContainer.h"
#include "app/VUVDocumentCheck.h"
#include "core/CPCrypt.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFileAlias.h"
#include "core/CPFiles.h"
#include "core/CPModelObject.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserTitresSet.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteBanqueInfos.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kCompteFileType = CPFourCC("CPT3");

// The flag of the record that answers for the module; null for the modules that
// answer the same for every account (see ModuleConstant).
Boolean* ModuleFlag(UserCompte& record, ModuleGlobal module) {
    switch (module) {
    case 3:
        return &record.solde;
    case 4:
        return &record.tresor;
    case 5:
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 23:
    case 24:
        return &record.bilan;
    case 6:
        return &record.filters;
    case 7:
        return &record.titres;
    case 8:
        return &record.budget;
    case 9:
        return &record.echeancier;
    case 11:
        return &record.save;
    case 12:
    case 13:
    case 25:
        return &record.pro;
    default:
        return nullptr;
    }
}

// Modules 1, 2, 10, 18 to 20 take every account; 22 and above 25 none.
bool ModuleConstant(ModuleGlobal module) {
    return module == 1 || module == 2 || module == 10 || (module >= 18 && module <= 20);
}

} // namespace

Boolean* VUVUserModuleFlag(UserCompte& record, ModuleGlobal module) {
    return ModuleFlag(record, module);
}

short VUVUserPreferences::GetNbOfComptes() {
    VUVUserComptesSet* set = GetComptes();
    return set ? set->GetResourcesCount() : short(0);
}

short VUVUserPreferences::GetNbOfComptes(ModuleGlobal module) {
    short count = 0;
    for (short position = 1, n = GetNbOfComptes(); position <= n; ++position)
        if (ModuleIsChecked(position, module)) ++count;
    return count;
}

bool VUVUserPreferences::GetNthCompte(short n, short* id) {
    if (n < 1 || n > GetNbOfComptes()) return false;
    *id = GetComptes()->GetNthResource(n, true);
    return true;
}

bool VUVUserPreferences::GetNthCompte(short n, ModuleGlobal module, short* position) {
    if (n < 1) return false;
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        if (ModuleIsChecked(p, module) && --n == 0) {
            *position = p;
            return true;
        }
    }
    return false;
}

std::vector<short> VUVUserPreferences::GetComptesPositions(ModuleGlobal module) {
    std::vector<short> positions;
    for (short position = 1, count = GetNbOfComptes(); position <= count; ++position)
        if (ModuleIsChecked(position, module)) positions.push_back(position);
    return positions;
}

bool VUVUserPreferences::GetCompteIndex(short id, short* position) {
    VUVUserComptesSet* set = GetComptes();
    if (!set || !set->ResourceExists(id)) return false;
    *position = set->GetResourceIndex(id);
    return *position != 0;
}

namespace {

std::string MacRomanPath(const std::string& utf8) {
    std::string mac;
    return PlatformUTF8ToMacRoman(utf8, mac) ? mac : utf8;
}

// The account's file is taken beside the group, which has moved, while its old place
// still holds a file: the user is told which one the group works on.
void TellMovedCompte(const unsigned char* name, const FSSpec& taken, const std::string& passedOver) {
    CPString text(kVUVOpenStrings, kVUVOpenMovedCompteIndex);
    CPStrInsertVar(text, 1, name);
    CPStrInsertVar(text, 2, CPString(MacRomanPath(PlatformSpecPath(taken)).c_str()));
    CPStrInsertVar(text, 3, CPString(MacRomanPath(passedOver).c_str()));
    PlatformUI().Warning(CPTextMessage(kVUVOpenStrings, kVUVOpenMovedCompteIndex, text));
}

} // namespace

bool VUVUserPreferences::ReadAliasFile(const UserCompte& record, short id, FSSpec* file, bool interactive) {
    VUVUserComptesSet* set = GetComptes();
    Str255 name;
    set->GetResourceName(id, name);
    CPString prompt{short(kCPResourceSetPromptStrings), short(kVUVFindComptePromptIndex)};
    CPStrInsertVar(prompt, 1, name);
    FSSpec groupFile;
    GetAliasRelativeFileSpec(&groupFile);
    std::string passedOver;
    if (!CPResolveAliasResource(GetAliasHandler(), record.alias, interactive, prompt, &kCompteFileType, 1,
                                &groupFile, file, &passedOver))
        return false;
    // Told once: the alias then follows the file taken, or, where nothing is written,
    // the group remembers having told it.
    if (!passedOver.empty() && mToldMovedComptes.emplace(id, passedOver).second)
        TellMovedCompte(name, *file, passedOver);
    // The record follows its file's name, unless another record already bears it.
    if (!CPEqualString(name, file->name, true) && !set->ResourceExists(file->name))
        set->SetResourceName(id, file->name);
    return true;
}

bool VUVUserPreferences::GetNthCompte(short position, FSSpec* file, bool interactive) {
    short id = 0;
    UserCompte record;
    if (!GetNthCompte(position, &id) || !GetComptes()->ReadResource(id, &record)) return false;
    return ReadAliasFile(record, id, file, interactive);
}

bool VUVUserPreferences::AliasMayBeOneOf(const UserCompte& record,
                                         const std::vector<VUVUserCompteServices*>& accounts) {
    if (accounts.empty()) return false;
    FSSpec groupFile;
    GetAliasRelativeFileSpec(&groupFile);
    const std::vector<FSSpec>* places = nullptr;
    if (!mAliasPlaces.Places(GetAliasHandler(), record.alias, &groupFile, &places)) return false;
    for (const FSSpec& place : *places)
        for (VUVUserCompteServices* account : accounts)
            if (account->IsTheSameCompte(place)) return true;
    return false;
}

bool VUVUserPreferences::OpenCompteOf(short id, const UserCompte& record, VUVUserCompteServices** account,
                                      bool interactive) {
    if (!gContainer) return false;
    std::vector<VUVUserCompteServices*> open;
    for (short n = 1, count = gContainer->GetNbOfComptes(); n <= count; ++n) {
        VUVUserCompteServices* compte = gContainer->GetNthCompte(n);
        if (compte && !compte->IsBeingClosed()) open.push_back(compte);
    }
    // Only an open account answers: asking nothing, an entry whose alias cannot lead to
    // one of them is not resolved. The question is asked afresh each time, so the answer
    // follows an account closed or a file moved.
    if (!interactive && !AliasMayBeOneOf(record, open)) return false;
    FSSpec file;
    if (!ReadAliasFile(record, id, &file, interactive)) return false;
    for (VUVUserCompteServices* compte : open) {
        if (compte->IsTheSameCompte(file)) {
            *account = compte;
            return true;
        }
    }
    return false;
}

bool VUVUserPreferences::GetNthCompte(short position, VUVUserCompteServices** account, bool interactive) {
    short id = 0;
    UserCompte record;
    return GetNthCompte(position, &id) && GetComptes()->ReadResource(id, &record) &&
           OpenCompteOf(id, record, account, interactive);
}

bool VUVUserPreferences::GetNthCompte(short index, CPModelObject*& compte, bool flag) {
    VUVUserCompteServices* account = nullptr;
    if (!GetNthCompte(index, &account, flag)) return false;
    CPModelObject* node = dynamic_cast<CPModelObject*>(account);
    if (!node) return false;
    compte = node;
    return true;
}

bool VUVUserPreferences::GetNthCompte(short index, FSSpec& file, bool flag) {
    return GetNthCompte(index, &file, flag);
}

bool VUVUserPreferences::GetCompteIndex(const FSSpec& file, short* position) {
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        FSSpec found;
        if (GetNthCompte(p, &found, false) && CPEqualFileSpec(found, file)) {
            *position = p;
            return true;
        }
    }
    return false;
}

bool VUVUserPreferences::GetCompteIndex(VUVUserCompteServices& account, short* position) {
    const std::vector<VUVUserCompteServices*> accounts{&account};
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        short id = 0;
        UserCompte record;
        FSSpec found;
        // Only an alias that can lead to the account's file is resolved.
        if (GetNthCompte(p, &id) && GetComptes()->ReadResource(id, &record) &&
            AliasMayBeOneOf(record, accounts) && ReadAliasFile(record, id, &found, false) &&
            account.IsTheSameCompte(found)) {
            *position = p;
            return true;
        }
    }
    return false;
}

bool VUVUserPreferences::GetCompteID(VUVUserCompteServices& account, short* id) {
    short position = 0;
    return GetCompteIndex(account, &position) && GetNthCompte(position, id);
}

bool VUVUserPreferences::GetCompte(const FSSpec& file, VUVUserCompteServices** account, bool) {
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* open = nullptr;
        if (GetNthCompte(p, &open, false) && open->IsTheSameCompte(file)) {
            *account = open;
            return true;
        }
    }
    return false;
}

VUVUserCompteServices* VUVUserPreferences::OpenCompte(const FSSpec& file, bool flag1, bool flag2) {
    VUVUserCompteServices* account = nullptr;
    if (!gContainer || !gContainer->OpenCompte(file, &account, flag1, flag2)) return nullptr;
    return account;
}

// An open account is brought to the front; a closed one is opened from its file, found
// once (the user may be asked to locate it). The alias then follows the account's file.
VUVUserCompteServices* VUVUserPreferences::OpenCompte(short position, bool flag1, bool flag2) {
    short id = 0;
    UserCompte record;
    FSSpec file;
    if (!GetNthCompte(position, &id) || !GetComptes()->ReadResource(id, &record) ||
        !ReadAliasFile(record, id, &file, true))
        return nullptr;
    VUVUserCompteServices* account = nullptr;
    for (short n = 1, count = gContainer ? gContainer->GetNbOfComptes() : 0; n <= count && !account; ++n) {
        VUVUserCompteServices* open = gContainer->GetNthCompte(n);
        if (open && !open->IsBeingClosed() && open->IsTheSameCompte(file)) account = open;
    }
    if (account) {
        gContainer->BringCompteToFront(*account);
    } else {
        account = OpenCompte(file, flag1, flag2);
    }
    if (account && CPAliasResourceIsPresent(GetAliasHandler(), record.alias)) {
        FSSpec current, groupFile;
        account->GetCompteIdentifier(current);
        GetAliasRelativeFileSpec(&groupFile);
        CPUpdateAliasResource(GetAliasHandler(), record.alias, &groupFile, current);
    }
    return account;
}

bool VUVUserPreferences::AllComptesOpen(ModuleGlobal module) {
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* open = nullptr;
        if (ModuleIsChecked(p, module) && !GetNthCompte(p, &open, false)) return false;
    }
    return true;
}

void VUVUserPreferences::OpenAllComptes(ModuleGlobal module) {
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* open = nullptr;
        if (ModuleIsChecked(p, module) && !GetNthCompte(p, &open, false)) OpenCompte(p, false, false);
    }
}

bool VUVUserPreferences::GetCompteInfos(short position, UserCompte* record) {
    short id = 0;
    return GetNthCompte(position, &id) && GetComptes()->ReadResource(id, record);
}

bool VUVUserPreferences::SetCompteInfos(short position, const UserCompte& record) {
    short id = 0;
    if (!GetNthCompte(position, &id)) return false;
    GetComptes()->SetResource(id, record);
    return true;
}

short VUVUserPreferences::AddCompte(const FSSpec& file) {
    VUVUserComptesSet* set = GetComptes();
    FSSpec groupFile;
    GetAliasRelativeFileSpec(&groupFile);
    UserCompte record;
    if (!set) return 0;
    try {
        if (!CPMakeAliasResource(&groupFile, file, GetAliasHandler(), &record.alias)) return 0;
    } catch (const CPException& error) {
        // A file that is not there gets no alias; a failing store is the caller's.
        if (error.GetError() == kFnfErr || error.GetError() == kDirNFErr) return 0;
        throw;
    }
    Str255 name;
    CPStrCopy(file.name, name);
    short position = 0;
    const short id = set->GetUniqueID();
    try {
        set->AddResource(id, name, record, &position);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        CPDeleteAliasResource(GetAliasHandler(), record.alias);
        throw;
    }
    FSSpec data = file;
    BroadcastUser(kVUVUserCompteAdded, &data);
    return position ? position : set->GetResourceIndex(id);
}

void VUVUserPreferences::SetNthCompte(short position, const FSSpec& file) {
    short id = 0;
    UserCompte record;
    if (!GetNthCompte(position, &id) || !GetComptes()->ReadResource(id, &record)) return;
    FSSpec groupFile;
    GetAliasRelativeFileSpec(&groupFile);
    if (record.alias != 0) {
        CPUpdateAliasResource(GetAliasHandler(), record.alias, &groupFile, file);
        return;
    }
    if (CPMakeAliasResource(&groupFile, file, GetAliasHandler(), &record.alias))
        GetComptes()->SetResource(id, record);
}

std::vector<int32_t> VUVUserPreferences::GetComptesFactures(short id) {
    std::vector<int32_t> keys;
    FactureHeader header;
    int32_t key = 0;
    for (bool more = GetFirstFacture(&header, &key); more; more = GetNextFacture(&header, &key))
        if (header.compte == id) keys.push_back(key);
    return keys;
}

void VUVUserPreferences::RemoveCompte(short position, bool detachInvoices) {
    short id = 0;
    if (!GetNthCompte(position, &id)) return;
    // The invoices are gathered before any is written, so that rewriting one cannot
    // move the walk.
    if (detachInvoices) {
        for (int32_t key : GetComptesFactures(id)) {
            Facture facture;
            GetFacture(key, &facture);
            facture.header.compte = 0;
            facture.header.operation = 0;
            ModifyFacture(key, facture);
        }
    }
    VUVUserComptesSet* set = GetComptes();
    UserCompte record;
    set->GetResource(id, &record);
    set->RemoveResource(id);
    if (record.alias != 0) CPDeleteAliasResource(GetAliasHandler(), record.alias);
    BroadcastUser(kVUVUserCompteRemoved, &id);
}

bool VUVUserPreferences::CanDeleteCompte(short id) {
    return GetComptesFactures(id).empty();
}

bool VUVUserPreferences::ChooseNewCompte(FSSpec* file) {
    CPString prompt{short(kVUVUserPromptStrings), short(kVUVChooseCompteIndex)};
    return CPStandardOpenFile(prompt, nullptr, &kCompteFileType, 1, false, nullptr, file);
}

bool VUVUserPreferences::ModuleIsChecked(short position, ModuleGlobal module) {
    UserCompte record;
    if (!GetCompteInfos(position, &record)) return false;
    if (module == kModuleAll)
        return record.solde && record.tresor && record.bilan && record.filters && record.budget &&
               record.titres && record.pro;
    if (ModuleConstant(module)) return true;
    const Boolean* flag = ModuleFlag(record, module);
    return flag && *flag;
}

bool VUVUserPreferences::ModuleIsChecked(VUVUserCompteServices& account, ModuleGlobal module) {
    short position = 0;
    return GetCompteIndex(account, &position) && ModuleIsChecked(position, module);
}

bool VUVUserPreferences::CheckModule(short position, ModuleGlobal module, bool value) {
    UserCompte record;
    if (!GetCompteInfos(position, &record)) return false;
    Boolean* flag = ModuleFlag(record, module);
    if (!flag || (*flag != 0) == value) return false;
    *flag = value;
    SetCompteInfos(position, record);
    VUVUserModuleCheck data{position, module, uint8_t(value)};
    BroadcastUser(kVUVUserModuleChecked, &data);
    return true;
}

bool VUVUserPreferences::CheckModule(VUVUserCompteServices& account, ModuleGlobal module, bool value) {
    short position = 0;
    return GetCompteIndex(account, &position) && CheckModule(position, module, value);
}

void VUVUserPreferences::CompteOpened(VUVUserCompteServices& account) {
    short position = 0;
    if (!GetCompteIndex(account, &position)) return;
    CheckCompte(account);
    BroadcastUser(kVUVUserCompteOpened, &account);
    account.GetCompteBroadcaster().AddListener(this, true);
}

void VUVUserPreferences::CompteBeingClosed(VUVUserCompteServices& account) {
    short position = 0;
    if (!GetCompteIndex(account, &position)) return;
    SaveCompteInfos(account, position);
    if (mTitres) mTitres->CompteBeingClosed(account);
    account.GetCompteBroadcaster().RemoveListener(this);
    BroadcastUser(kVUVUserCompteClosing, &account);
}

void VUVUserPreferences::CheckComptes() {
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* open = nullptr;
        if (GetNthCompte(p, &open, false)) CheckCompte(*open);
    }
}

void VUVUserPreferences::CopyNewEntries(CPResourceSet* from, CPResourceSet* to) {
    if (!from || !to) return;
    // The allocation windows and the VAT rate details take an account's entry spelt
    // with other case or accents for the group's: a copy under that spelling would be
    // a row of its own. The group's names are read once, folded.
    const bool loose = to == GetAffectations() || to == GetTVAs();
    std::unordered_set<std::string> held;
    if (loose)
        for (short n = 1, count = to->GetResourcesCount(); n <= count; ++n) {
            Str255 name;
            to->GetResourceName(to->GetNthResource(n, true), name);
            held.insert(PlatformLooseKey(name));
        }
    std::vector<short> unnamed;
    for (short n = 1, count = from->GetResourcesCount(); n <= count; ++n) {
        const short id = from->GetNthResource(n, true);
        Str255 name;
        from->GetResourceName(id, name);
        // An entry without a name cannot be matched with the group's; it goes.
        if (name[0] == 0) {
            unnamed.push_back(id);
            continue;
        }
        if (loose ? held.count(PlatformLooseKey(name)) != 0 : to->ResourceExists(name)) continue;
        if (IsHeldBack(to, name)) continue;
        Handle data = nullptr;
        if (!from->ReadResource(id, data)) continue;
        const size_t size = PlatformGetHandleSize(data);
        try {
            to->AddResource(to->GetUniqueID(), name, *data, uint32_t(size), nullptr);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            PlatformDisposeHandle(data);
            throw;
        }
        PlatformDisposeHandle(data);
        if (loose) held.insert(PlatformLooseKey(name));
    }
    for (short id : unnamed)
        from->RemoveResource(id);
}

namespace {
std::string NameKey(const unsigned char* name) {
    return std::string(reinterpret_cast<const char*>(name) + 1, name[0]);
}
}  // namespace

// Names compare byte for byte, as the record store finds them.
bool VUVUserPreferences::IsHeldBack(CPResourceSet* set, const unsigned char* name) const {
    for (const auto& [heldSet, names] : mHeldBack)
        if (heldSet == set && names.count(NameKey(name))) return true;
    return false;
}

void VUVUserPreferences::HoldBackEntries(CPResourceSet* set, const std::vector<CPString>& names) {
    std::set<std::string> keys;
    for (const CPString& name : names) keys.insert(NameKey(name));
    mHeldBack.emplace_back(set, std::move(keys));
}

void VUVUserPreferences::ReleaseEntries() {
    if (!mHeldBack.empty()) mHeldBack.pop_back();
}

VUVStackHeldBackEntries::VUVStackHeldBackEntries(VUVUserPreferences& group, CPResourceSet* set,
                                                 const std::vector<CPString>& names)
    : mGroup(group) {
    mGroup.HoldBackEntries(set, names);
}

VUVStackHeldBackEntries::~VUVStackHeldBackEntries() {
    mGroup.ReleaseEntries();
}

void VUVUserPreferences::CheckCompte(VUVUserCompteServices& account) {
    CheckDevise(account);
    CopyNewEntries(account.GetCategories(), GetCategories());
    CopyNewEntries(account.GetAffectations(), GetAffectations());
    CopyNewEntries(account.GetModes(), GetModes());
    CopyNewEntries(account.GetTVAs(), GetTVAs());
    CopyNewEntries(account.GetTiers(), GetTiers());
    CopyNewEntries(account.GetAffaires(), GetAffaires());
}

void VUVUserPreferences::SaveCompteInfos(VUVUserCompteServices& account, short position) {
    if (!account.IsLoaded()) return;
    try {
        short id = 0;
        UserCompte record;
        if (!GetNthCompte(position, &id) || !GetComptes()->ReadResource(id, &record)) return;
        account.GetReportValues(record.reports);
        account.GetSumsValues(&record.sums);
        account.GetPlusValues(&record.plusValues);
        record.historique = account.GetHistoriqueDate();
        record.soldeInternet = account.GetSoldeInternet();
        record.devise = DeviseCodeToId(account.GetCompteDevise());
        Str255 password = {};
        record.hasPassword = account.GetPassword(password);
        if (!record.hasPassword) password[0] = 0;
        record.crypt = 1;
        CPCryptString(password, 1, record.password);
        std::memset(password, 0, sizeof password);
        record.type = account.GetType();
        VUVUserAddress address;
        account.GetUserAddress(&address);
        Str255 owner;
        CPStrCopy(address.firstName, owner);
        if (address.lastName[0] != 0) {
            CPStrConcat(owner, (const unsigned char*)"\001 ");
            CPStrConcat(owner, address.lastName);
        }
        CPStrCopy(owner, record.ownerName, 32);
        VUVCompteBanqueInfos banque;
        account.GetBanqueInfos(&banque);
        CPStrCopy(banque.banque, record.bankName, sizeof(record.bankName) - 1);
        VUVUserComptesEventsSet* events = GetComptesEvents();
        // The schedule's events and the outstanding amount come from one walk of the
        // account's operations.
        bool encoursKnown = false;
        Montant encours = 0;
        if (events) {
            Str255 name;
            account.GetName(name);
            if (record.echeancier) {
                CPArray_T<VUVUserEcheancierItem> items;
                encours = account.GetEcheancierEventsAndEncours(items);
                encoursKnown = true;
                VUVUserEcheancierHeader header;
                header.version = 1;
                header.date = CPGetDate();
                events->WriteResource(id, name, header, items);
            } else if (events->ResourceExists(id)) {
                events->RemoveResource(id);
            }
        }
        record.encours = encoursKnown ? encours : account.GetEncours();
        record.lockDate = account.GetLockDate();
        GetComptes()->SetResource(id, record);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A refresh that fails leaves the cached figures as they were. Nobody waits on
        // this cache (the next refresh writes it again): the failure goes to the log.
        Str255 name = {};
        try {
            account.GetName(name);
        } catch (...) {
            name[0] = 0; // the line goes without the name
        }
        PlatformLog("group cache: the figures of account \"" +
                    PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0])) +
                    "\" were not refreshed");
    }
}
