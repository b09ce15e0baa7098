#include "group/VUVUserPrefsCopyMaker.h"
#include "group/VUVUserCopyAlerts.h"

#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserSets.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/VUVChangeRecords.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
enum : short {
    kVUVUserCopyFailedList = 351,
    kVUVUserCopyMissingIndex = 32,
    kVUVUserCopyNotCopiedIndex = 33,
    kVUVUserCopyProgressList = 269,
    kVUVUserCopyProgressIndex = 20,
    kVUVUserSaveAsPromptList = 353,
    kVUVUserSaveAsPromptIndex = 74,
};
} // namespace

bool CompareItems(const UserCopyDataItem& a, const UserCopyDataItem& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.key < b.key;
}

VUVUserPrefsCopyMaker::VUVUserPrefsCopyMaker(VUVUserPreferences& source, CPProgress* dialog)
    : VUVCopyMaker(dialog), mSource(source) {}

void VUVUserPrefsCopyMaker::Copy(VUVUserPreferences& target, uint32_t devise, uint32_t) {
    mTarget = &target;
    mDevise = devise;
    CopySteps();
}

double VUVUserPrefsCopyMaker::ConvertToDevise(double amount) {
    const uint32_t reference = mSource.DeviseIdToCode(1);
    if (mDevise == 0 || mDevise == reference) return amount;
    return mTarget->DeviseToMontant(reference, amount);
}

// ---- settings

void VUVUserPrefsCopyMaker::CopyDisplaySettings() {
    // Each setter sends the group's own message.
    VUVUserPreferences& to = *mTarget;
    to.SetDecimals(mSource.GetDecimals());
    to.SetTitresQtyDecimals(mSource.GetTitresQtyDecimals());
    to.SetResultsDecimals(mSource.GetResultsDecimals());
    to.SetThousands(mSource.GetThousands());
    to.SetColumnsSep(mSource.GetColumnsSep());
    to.SetLinesSep(mSource.GetLinesSep());
    to.SetLinesListing(mSource.GetLinesListing());
}

void VUVUserPrefsCopyMaker::CopyInfos() {
    CopyDisplaySettings();
    VUVUserAddress address;
    mSource.GetUserAddress(&address);
    mTarget->SetUserAddress(address);
    Str255 password = {};
    if (!mSource.GetPassword(password)) password[0] = 0;
    mTarget->SetPassword(password);
    std::memset(password, 0, sizeof password);
}

namespace {
template <class T> void CopyPref(VUVUserPreferences& from, VUVUserPreferences& to) {
    T prefs;
    from.GetPrefs(&prefs);
    to.SetPrefs(prefs);
}
} // namespace

void VUVUserPrefsCopyMaker::CopyPrefs() {
    CopyDisplaySettings();
    VUVUserPreferences& from = mSource;
    VUVUserPreferences& to = *mTarget;
    CopyPref<VUVEuroConverterPrefs>(from, to);
    CopyPref<VUVUserSendSoldesPrefs>(from, to);
    CopyPref<VUVUserBackupPrefs>(from, to);
    CopyPref<VUVGraphViewPrefs>(from, to);
    CopyPref<VUVUserComptesPrefs>(from, to);
    CopyPref<VUVUserSoldesPrefs>(from, to);
    for (short kind = 0; kind <= 3; ++kind) {
        VUVCompteBilanPrefs prefs;
        from.GetPrefs(TypeOfBilan(kind), &prefs);
        to.SetPrefs(TypeOfBilan(kind), prefs);
    }
    CopyPref<VUVCompteBilanCroisePrefs>(from, to);
    CopyPref<VUVCompteAffectationsPrefs>(from, to);
    CopyPref<VUVCompteFiltresPrefs>(from, to);
    CopyPref<VUVCompteTresorPrefs>(from, to);
    CopyPref<VUVCompteTitresPrefs>(from, to);
    CopyPref<VUVUserBudgetPrefs>(from, to);
    CopyPref<VUVUserEcheancierPrefs>(from, to);
    CopyPref<VUVUserTiersPrefs>(from, to);
    CopyPref<VUVUserAffairesPrefs>(from, to);
    CopyPref<VUVUserCalculTVAPrefs>(from, to);
    CopyPref<VUVUserPlanPrefs>(from, to);
    CopyPref<VUVUserTdBPrefs>(from, to);
    CopyPref<VUVUserAchatsPrefs>(from, to);
    CopyPref<VUVUserFacturesPrefs>(from, to);
    CopyPref<VUVUserVentesParArticlesPrefs>(from, to);
    CopyPref<VUVUserVentesParClientsPrefs>(from, to);

    // The settings records kept only in the settings set.
    CPResourceSet* source = from.GetPreferences();
    CPResourceSet* target = to.GetPreferences();
    if (!source || !target) return;
    auto copyRange = [&](short first, short last) {
        for (short id = first; id <= last; ++id)
            if (source->ResourceExists(id)) source->CopyResource(id, *target);
    };
    copyRange(1046, 1058);
    copyRange(1087, 1087);
    copyRange(10000, 10000);
    copyRange(10006, 10022);
    copyRange(10040, 10040);
    copyRange(10023, 10029);
    copyRange(10037, 10038);
}

// ---- record sets

void VUVUserPrefsCopyMaker::CopyResources() {
    VUVUserPreferences& from = mSource;
    VUVUserPreferences& to = *mTarget;
    VUVCopySets(
        {
            {from.GetColors(), to.GetColors(), true},
            {from.GetComptes(), to.GetComptes(), true},
            {from.GetComptesEvents(), to.GetComptesEvents(), false},
            {from.GetDevises(), to.GetDevises(), true},
            {from.GetCategories(), to.GetCategories(), true},
            {from.GetAffectations(), to.GetAffectations(), true},
            {from.GetModes(), to.GetModes(), true},
            {from.GetPostes(), to.GetPostes(), true},
            {from.GetPostesExtra(), to.GetPostesExtra(), false},
            {from.GetFilters(), to.GetFilters(), true},
            {from.GetFiltersSets(), to.GetFiltersSets(), true},
            {from.GetOpSelections(), to.GetOpSelections(), true},
            {from.GetUserColumns(), to.GetUserColumns(), true},
            {from.GetListColumns(), to.GetListColumns(), true},
            {from.GetTVAs(), to.GetTVAs(), true},
            {from.GetDeclarationsTVA(), to.GetDeclarationsTVA(), true},
            {from.GetTiers(), to.GetTiers(), true},
            {from.GetAffaires(), to.GetAffaires(), true},
            {from.GetArticles(), to.GetArticles(), true},
            {from.GetCatFamilies(), to.GetCatFamilies(), true},
            {from.GetExternLinks(), to.GetExternLinks(), false},
            {from.GetFacSelections(), to.GetFacSelections(), true},
            {from.GetFacturesColumns(), to.GetFacturesColumns(), true},
            {from.GetTablePrefs(), to.GetTablePrefs(), false},
            {from.GetWindowPos(), to.GetWindowPos(), false},
            {from.GetDialogPos(), to.GetDialogPos(), false},
            {from.GetPageSetup(), to.GetPageSetup(), false},
        },
        from.GetResourcesIndexes(), to.GetResourcesIndexes());

    if (mDevise != 0) ChangeDevise();
}

void VUVUserPrefsCopyMaker::ChangeDevise() {
    VUVUserDevisesSet* devises = mTarget->GetDevises();
    if (!devises) throw CPException(kParamErr);
    const short n = mSource.DeviseCodeToId(mDevise);
    Devise reference;
    if (n == 0 || !devises->ReadResource(n, &reference)) throw CPException(kParamErr);
    if (reference.taux == 0.0 || reference.base == 0.0) throw CPException(kParamErr);

    // Every rate becomes relative to the new reference (whose own values are read once).
    const short count = devises->GetResourcesCount();
    for (short i = 1; i <= count && i > 0; ++i) {
        const short id = devises->GetNthResource(i, true);
        Devise d;
        if (id == 0 || !devises->ReadResource(id, &d)) continue;
        if (id == n) {
            d.taux = d.base = 1.0;
        } else if (d.base == reference.base) {
            d.taux = d.taux / reference.taux;
            d.base = 1.0;
        } else if (d.base > reference.base) {
            d.taux = d.taux / reference.taux;
            d.base = d.base / reference.base;
        } else {
            d.taux = (d.taux / reference.taux) * (reference.base / d.base);
            d.base = 1.0;
        }
        devises->SetResource(id, &d, sizeof d);
    }
    // The new reference takes id 1.
    if (n != 1) {
        Devise first, other;
        devises->GetResource(1, &first, sizeof first);
        devises->GetResource(n, &other, sizeof other);
        Str255 firstName = {}, otherName = {};
        devises->GetResourceName(1, firstName);
        devises->GetResourceName(n, otherName);
        devises->SetResourceName(n, CPString(kVUVUserDevisesStrings, kVUVUserSwapDeviseNameIndex));
        devises->SetResource(1, &other, sizeof other);
        devises->SetResourceName(1, otherName);
        devises->SetResource(n, &first, sizeof first);
        devises->SetResourceName(n, firstName);
    }

    auto objectif = [this](auto& record) {
        record.objectif = ConvertToDevise(record.objectif);
        return true;
    };
    VUVChangeEachRecord<Categorie>(mTarget->GetCategories(), objectif);
    VUVChangeEachRecord<Affectation>(mTarget->GetAffectations(), objectif);
    VUVChangeEachRecord<UserTiers>(mTarget->GetTiers(), objectif);
    VUVChangeEachRecord<UserAffaire>(mTarget->GetAffaires(), objectif);
    if (auto* postes = dynamic_cast<VUVUserPostesSet*>(mTarget->GetPostes()))
        postes->ChangeEachAmount([this](double amount) { return ConvertToDevise(amount); });
    VUVChangeEachRecord<DeclarationTVA>(mTarget->GetDeclarationsTVA(), [this](DeclarationTVA& d) {
        for (Montant* m :
             {&d.ventes, &d.acquiCEE, &d.livraisonCEE, &d.exportHorsCEE, &d.baseN, &d.tvaN, &d.baseR, &d.tvaR,
              &d.tvaAcquiCEE, &d.tvaDedImmo, &d.tvaDed, &d.tvaCredit, &d.tvaDue, &d.tvaAReverser,
              &d.tvaDemandeRemboursement, &d.tvaReversee, &d.tvaRemboursee})
            *m = ConvertToDevise(*m);
        return true;
    });
    VUVChangeEachRecord<Article>(mTarget->GetArticles(), [this](Article& a) {
        a.pu = ConvertToDevise(a.pu);
        return true;
    });
}

// ---- invoices

bool VUVUserPrefsCopyMaker::GetFirstFacture(FactureHeader* header, int32_t* key) {
    return mSource.GetFirstFacture(header, key);
}
bool VUVUserPrefsCopyMaker::GetNextFacture(FactureHeader* header, int32_t* key) {
    return mSource.GetNextFacture(header, key);
}
void VUVUserPrefsCopyMaker::GetFacture(int32_t key, Facture* facture) {
    mSource.GetFacture(key, facture);
}
// Each invoice keeps its number, so that the operations' links to it still hold.
void VUVUserPrefsCopyMaker::AddFacture(Facture& facture, int32_t* key) {
    mTarget->AddFacture(facture, key, true);
}
void VUVUserPrefsCopyMaker::AddDataFacture(uint32_t date, int32_t key) {
    mItems.push_back({date, key});
}

void VUVUserPrefsCopyMaker::MakeDataArray() {
    mItems.clear();
    FactureHeader header;
    int32_t key = 0;
    for (bool more = GetFirstFacture(&header, &key); more; more = GetNextFacture(&header, &key)) {
        Facture facture;
        GetFacture(key, &facture);
        AddDataFacture(GetDate(facture), key);
    }
}

void VUVUserPrefsCopyMaker::CopyDataArray() {
    std::stable_sort(mItems.begin(), mItems.end(),
                     [](const UserCopyDataItem& a, const UserCopyDataItem& b) { return CompareItems(a, b); });
    for (const UserCopyDataItem& item : mItems) {
        Facture facture;
        GetFacture(item.key, &facture);
        int32_t key = 0;
        AddFacture(facture, &key);
    }
}

// ---- the group's entry points

void VUVUserPreferences::CopyToUserPrefs(VUVUserPreferences& target, CPProgress* dialog, uint32_t devise,
                                         uint32_t third) {
    VUVUserPrefsCopyMaker maker(*this, dialog);
    maker.Copy(target, devise, third);
}

void VUVUserPreferences::CopyToFile(const FSSpec&, CPProgress*, uint32_t, uint32_t) {
    // Only a group kept in a file can make a new file of its kind.
    throw CPException(kParamErr);
}

namespace {

// "2026-12-13 name", cut to the length of a file name.
std::string SaveAsName(VUVUserPreferences& group) {
    PlatformDateTime now;
    PlatformSecondsToDate(PlatformNow(), now);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d ", int(now.year), int(now.month), int(now.day));
    Str255 name = {};
    group.GetName(name);
    std::string result = prefix + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    if (result.size() > 255) result.resize(255);
    return result;
}

void Check(int16_t error) {
    if (error != 0) throw CPException(error);
}

// The chosen place becomes a folder holding no file; sub-folders of a reused
// folder stay.
void MakeSaveAsFolder(const FSSpec& chosen, bool replacing) {
    PlatformItemInfo info;
    const bool exists = PlatformGetItemInfo(chosen, &info) == 0;
    if (exists && info.isFolder) {
        if (!replacing) throw CPException(short(kDupFNErr));
        std::vector<FSSpec> files;
        FSSpec item;
        bool folder = false;
        for (int n = 1; PlatformGetNthFolderItem(chosen, n, &item, &folder) == 0; ++n)
            if (!folder) files.push_back(item);
        for (const FSSpec& file : files)
            Check(PlatformDelete(file));
        return;
    }
    if (exists) {
        if (!replacing) throw CPException(short(kDupFNErr));
        Check(PlatformDelete(chosen));
    }
    Check(PlatformDirCreate(chosen));
}

} // namespace

bool VUVUserPreferences::DoUserSaveAs() {
    // One progress dialog runs from 0 to 100 for each copy in turn.
    FSSpec mine;
    GetFileSpec(&mine);
    const PlatformMessage message = CPListMessage(kVUVUserSaveAsPromptList, kVUVUserSaveAsPromptIndex);
    FSSpec chosen;
    bool replacing = false;
    if (!PlatformUI().SaveFile(message, SaveAsName(*this), &mine, chosen, replacing)) return false;

    if (gContainer) gContainer->CloseAllComptes();
    bool copied = true;
    RunLongWork([&] {
        MakeSaveAsFolder(chosen, replacing);
        const std::string folder = PlatformSpecPath(chosen);
        CPString title(kVUVUserCopyProgressList, kVUVUserCopyProgressIndex);
        CPProgressDial dialog(title, 0, 0);
        Str255 name = {};
        GetName(name);
        FSSpec groupFile;
        PlatformMakeSpec(folder, name, &groupFile);
        CopyToFile(groupFile, &dialog, 0, 0);
        for (const short position : GetComptesPositions(kModuleSave)) {
            FSSpec file;
            if (!GetNthCompte(position, &file, false)) {
                Str255 text = {}, compteName = {};
                short id = 0;
                if (GetNthCompte(position, &id) && GetComptes())
                    GetComptes()->GetResourceName(id, compteName);
                CPStrCopy(CPString(kVUVUserCopyFailedList, kVUVUserCopyMissingIndex), text);
                CPStrInsertVar(text, 1, compteName);
                PlatformUI().Alert(
                    PlatformMessage{kVUVUserCopyFailedList, kVUVUserCopyMissingIndex,
                                    std::string(reinterpret_cast<const char*>(text + 1), text[0])});
                continue;
            }
            FSSpec copy;
            PlatformMakeSpec(folder, file.name, &copy);
            VUVUserCompteServices* open = nullptr;
            if (GetCompte(file, &open, false) && open) {
                open->CopyToFile(copy, &dialog, 0, open->GetHistoriqueDate());
            } else if (!gContainer || !gContainer->CopyCompteFile(file, copy)) {
                VUVAlertCompteNotCopied(file.name);
                copied = false;
            }
        }
    });
    return copied;
}

void VUVAlertCompteNotCopied(const unsigned char* name) {
    Str255 text = {};
    CPStrCopy(CPString(kVUVUserCopyFailedList, kVUVUserCopyNotCopiedIndex), text);
    CPStrInsertVar(text, 1, name);
    PlatformUI().Alert(PlatformMessage{kVUVUserCopyFailedList, kVUVUserCopyNotCopiedIndex,
                                       std::string(reinterpret_cast<const char*>(text + 1), text[0])});
}

void VUVUserPreferences::RunLongWork(const std::function<void()>& work) {
    BroadcastUser(kVUVUserStartLongWork, nullptr);
    try {
        work();
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        BroadcastUser(kVUVUserEndLongWork, nullptr);
        throw;
    }
    BroadcastUser(kVUVUserEndLongWork, nullptr);
}

void VUVUserCompteServices::CopyToFile(const FSSpec&, CPProgress*, uint32_t, uint32_t) {
    throw CPException(kParamErr);
}
