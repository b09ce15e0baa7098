// A stand-in account as the group and the container see it: its file, currency,
// figures, tables and broadcaster are what the test sets; it is also a scripting
// node, as the account document is. And a stand-in container that keeps a list of
// open accounts and broadcasts 'CONT' 4 and 5 as the real one does.
#pragma once

#include "app/VUVContainer.h"
#include "core/CPArray.h"
#include "core/CPFiles.h"
#include "core/CPModelObject.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "records/VUVCompteBanqueInfos.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

class FakeGroupCompte : public VUVUserCompteServices, public CPCustomModelObject {
public:
    explicit FakeGroupCompte(const FSSpec& file) : CPCustomModelObject(nullptr, CPFourCC("cpte")), file(file) {}

    // ---- what the group reads
    bool IsLoaded() override { return loaded; }
    bool IsBeingClosed() override { return closing; }
    unsigned char* GetName(unsigned char* name) override { return CPStrCopy(file.name, name); }
    uint32_t GetCompteDevise() override { return devise; }
    void GetSumsValues(MontantSet* values) override { *values = sums; }
    void GetPlusValues(MontantSet* values) override { *values = plusValues; }
    CPDate GetHistoriqueDate() override { return historique; }
    CPDate GetLockDate() override { return lockDate; }
    bool GetPassword(unsigned char* out) override {
        CPStrCopy(password, out);
        return password[0] != 0;
    }
    VUVTypeOfCompte GetType() override { return type; }
    void GetUserAddress(VUVUserAddress* out) override { *out = address; }
    void GetBanqueInfos(VUVCompteBanqueInfos* out) override { *out = banque; }
    Montant GetSoldeInternet() override { return soldeInternet; }
    Montant GetEncours() override { return encours; }
    void GetEcheancierEvents(CPArray_T<VUVUserEcheancierItem>& out) override {
        out.Clear();
        for (const VUVUserEcheancierItem& item : events) out.AddItem(item);
    }

    // ---- the account's services the group uses
    CPBroadcaster& GetCompteBroadcaster() override { return broadcaster; }
    void GetCompteIdentifier(FSSpec& out) override { out = file; }
    bool IsTheSameCompte(const FSSpec& other) override { return CPEqualFileSpec(file, other); }
    CPResourceSet* GetCategories() override { return categories; }
    CPResourceSet* GetAffectations() override { return affectations; }
    CPResourceSet* GetModes() override { return modes; }
    CPResourceSet* GetTVAs() override { return tvas; }
    CPResourceSet* GetTiers() override { return tiers; }
    CPResourceSet* GetAffaires() override { return affaires; }
    CPResourceSet* GetTitres() override { return titres; }
    bool CategorieIsUsed(short id, unsigned char* text) override { return Used(id, text); }
    bool AffectationIsUsed(short id, unsigned char* text) override { return Used(id, text); }
    bool ModeIsUsed(short id, unsigned char* text) override { return Used(id, text); }
    bool TauxTVAIsUsed(short id, unsigned char* text) override { return Used(id, text); }
    void CategorieToBeDeleted(short id) override { dropped.push_back(id); }
    void AffectationToBeDeleted(short id) override { dropped.push_back(id); }
    void ModeToBeDeleted(short id) override { dropped.push_back(id); }
    void TauxTVAToBeDeleted(short id) override { dropped.push_back(id); }
    void GetReportValues(MontantSet& values) override { values = reports; }

    // ---- the rest of the account is not used by the group
    void GetDefaultValues(VUVCompteDefaultValues*) override {}
    CPResourceSet& GetPlacementEmprunts() override { return *categories; }
    bool TitreIsUsed(short, unsigned char*) override { return false; }
    bool ChequierIsUsed(short, unsigned char*) override { return false; }
    bool TargetIsUsed(short, unsigned char*) override { return false; }
    void TitreToBeDeleted(short) override {}
    void ChequierToBeDeleted(short) override {}
    void TargetToBeDeleted(short) override {}
    void SetReportValues(const MontantSet& values) override { reports = values; }
    bool GetOpAutoSousOpsArray(short, CPArray&) override { return false; }
    void SetOpAutoSousOpsArray(short, const unsigned char*, const CPArray&) override {}
    bool GetOpPredSousOpsArray(short, CPArray&) override { return false; }
    void SetOpPredSousOpsArray(short, const unsigned char*, const CPArray&) override {}
    bool GetFirstOperation(Operation&, int32_t&) override { return false; }
    bool GetNextOperation(Operation&, int32_t&) override { return false; }
    void ModifyOperation(int32_t, const Operation&) override {}
    CPResourceSet* GetResourcesIndexes() override { return nullptr; }

    FSSpec file;
    bool loaded = true;
    bool closing = false;
    uint32_t devise = 0;
    MontantSet reports, sums, plusValues;
    CPDate historique = 0, lockDate = 0;
    unsigned char password[256] = {};
    VUVTypeOfCompte type = 1;
    VUVUserAddress address;
    VUVCompteBanqueInfos banque;
    Montant soldeInternet = 0, encours = 0;
    std::vector<VUVUserEcheancierItem> events;
    CPBroadcaster broadcaster;
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* tvas = nullptr;
    CPResourceSet* tiers = nullptr;
    CPResourceSet* affaires = nullptr;
    CPResourceSet* titres = nullptr;
    std::set<short> used;      // ids the account's data use, whatever the table
    std::vector<short> dropped; // ids handed to ...ToBeDeleted

private:
    bool Used(short id, unsigned char* text) {
        GetName(text);
        return used.count(id) != 0;
    }
};

class FakeContainer : public VUVContainer {
public:
    FakeContainer() : mPrevious(gContainer) { gContainer = this; }
    ~FakeContainer() override { gContainer = mPrevious; }

    // Opening broadcasts 'CONT' 4, as the container does once the account is loaded.
    void Open(FakeGroupCompte& account) { CompteOpened(account); }
    void Close(FakeGroupCompte& account) {
        account.closing = true;
        CompteBeingClosed(account);
    }

    // A file that is not open opens as the test's opener says (by default it does not).
    bool OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool, bool) override {
        opened.push_back(file);
        if (GetCompte(file, account)) return true;
        VUVUserCompteServices* made = opener ? opener(file) : nullptr;
        if (!made) return false;
        CompteOpened(*made);
        *account = made;
        return true;
    }
    short GetNbOfComptes() override { return short(comptes.size()); }
    VUVUserCompteServices* GetNthCompte(short n) override {
        return n >= 1 && n <= short(comptes.size()) ? comptes[size_t(n - 1)] : nullptr;
    }
    bool GetCompte(const FSSpec& file, VUVUserCompteServices** account) override {
        for (VUVUserCompteServices* open : comptes) {
            if (open->IsTheSameCompte(file)) {
                *account = open;
                return true;
            }
        }
        return false;
    }
    void CompteOpened(VUVUserCompteServices& account) override {
        if (std::find(comptes.begin(), comptes.end(), &account) == comptes.end()) comptes.push_back(&account);
        BroadcastMessage(kVUVContainerMessage, kVUVContainerCompteOpened, &account);
    }
    void CompteBeingClosed(VUVUserCompteServices& account) override {
        auto it = std::find(comptes.begin(), comptes.end(), &account);
        if (it == comptes.end()) return;
        comptes.erase(it);
        BroadcastMessage(kVUVContainerMessage, kVUVContainerCompteClosing, &account);
    }
    void BringCompteToFront(VUVUserCompteServices& account) override {
        BroadcastMessage(kVUVContainerMessage, kVUVContainerCompteToFront, &account);
    }
    void CloseAllComptes() override {}
    bool CreateCompte(const FSSpec&) override { return false; }
    bool DeleteCompteFile(const FSSpec&) override { return false; }
    bool SwapCompteFiles(const FSSpec&, const FSSpec&) override { return false; }
    bool CopyCompteFile(const FSSpec&, const FSSpec&) override { return false; }
    void ChangeUserPreferences(const FSSpec&, bool) override {}
    bool NewSmallNote(VUVSmallNoteHandler*, uint32_t, uint32_t, uint32_t, short, const unsigned char*, Handle,
                      const VUVSmallNoteInfos*, int32_t*) override {
        return false;
    }
    void KillSmallNote(VUVSmallNoteHandler*, uint32_t, uint32_t, uint32_t) override {}
    void CloseSmallNotes(VUVSmallNoteHandler*) override {}
    bool GetModelsFolder(short, FSSpec*) override { return false; }
    bool ChooseModelFile(short, FSSpec*) override { return false; }
    bool GetTitreUpdateScriptURL(unsigned char*) override { return false; }
    bool GetTitreInfosScriptURL(unsigned char*) override { return false; }
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t, bool*, bool*) override { return false; }
    bool DoCommand(uint32_t) override { return false; }

    std::vector<VUVUserCompteServices*> comptes;
    std::vector<FSSpec> opened;
    std::function<VUVUserCompteServices*(const FSSpec&)> opener;

private:
    VUVContainer* mPrevious;
};
