// The analysis totalizers of the group tables: the same incremental totals an
// account's analyses keep, over every open account of the group at once, in the
// group's reference currency. VUVUserOperationTotalizer_T follows the group's accounts
// as they open, close and change, and reloads when a currency changes;
// VUVUserModuleOperationTotalizer_T counts only the accounts ticked for one kind of
// group module, and follows the ticks.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVDeviseCoeff.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordFilters.h"
#include "group/VUVUserSets.h"
#include "records/Operation.h"
#include "records/VUVCompteMessages.h"
#include "records/VUVOperationTotalizer.h"

#include <unordered_set>

// The message of a full reload (list 269).
enum : short { kVUVUserTotalizerStrings = 269, kVUVUserTotalizerLoadIndex = 11 };

template <class T> class VUVUserOperationTotalizer_T : public T {
public:
    // Listens to the group and to its currencies; loads nothing.
    explicit VUVUserOperationTotalizer_T(VUVUserPreferences& group) : mGroup(group) {
        mGroup.AddListener(this, true);
        if (CPResourceSet* devises = mGroup.GetDevises()) devises->AddListener(this, true);
    }

    VUVUserPreferences& GetGroup() const { return mGroup; }

    using T::IsConcerned;
    // Whether the account at that place of the group's list counts; every one here.
    virtual bool IsConcerned(short position) { return position > 0; }
    // Whether a tick for that module kind changes what counts; every kind here.
    virtual bool IsConcerned(ModuleGlobal) { return true; }

    // The account's totals in (or out), quietly when bulk, else with one 'TOTO' 20.
    virtual void AddCompte(VUVUserCompteServices& compte, bool bulk) {
        SetCompteDevise(compte);
        mCounted.insert(&compte);
        T::AddCompte(compte, bulk);
    }
    virtual void RemoveCompte(VUVUserCompteServices& compte, bool bulk) {
        SetCompteDevise(compte);
        mCounted.erase(&compte);
        T::RemoveCompte(compte, bulk);
    }

    // The group's news of its accounts: counted ones come in and go out at once.
    void CompteOpened(VUVUserCompteServices& compte) {
        if (!IsConcerned(static_cast<VUVCompteServices&>(compte)) || mCounted.count(&compte) != 0) return;
        AddCompte(compte, false);
        Listen(compte);
    }
    void CompteClosed(VUVUserCompteServices& compte) {
        if (mCounted.count(&compte) == 0) return;
        StopListening(compte);
        RemoveCompte(compte, false);
    }
    // A tick of the group's list: position from 1, the module kind, its new state.
    virtual void CompteChecked(short position, ModuleGlobal module, bool checked) {
        VUVUserCompteServices* compte = nullptr;
        if (!IsConcerned(module) || !mGroup.GetNthCompte(position, &compte, false) || !compte) return;
        const bool counted = mCounted.count(compte) != 0;
        if (checked && !counted) {
            AddCompte(*compte, false);
            Listen(*compte);
        } else if (!checked && counted) {
            StopListening(*compte);
            RemoveCompte(*compte, false);
        }
    }
    bool IsCounted(const VUVUserCompteServices& compte) const { return mCounted.count(&compte) != 0; }

    void Reset() override {
        mCounted.clear();
        T::Reset();
    }

    // Every counted open account, then 'TOTO' 2.
    void Preload() override {
        mCounted.clear();
        {
            CPProgressDial dial(kVUVUserTotalizerStrings, kVUVUserTotalizerLoadIndex, 0, 3);
            const short count = mGroup.GetNbOfComptes();
            for (short i = 1; i <= count; ++i) {
                VUVUserCompteServices* compte = nullptr;
                if (mGroup.GetNthCompte(i, &compte, false) && compte && !compte->IsBeingClosed()) {
                    if (IsConcerned(i)) {
                        AddCompte(*compte, true);
                        Listen(*compte);
                    } else {
                        StopListening(*compte);
                    }
                }
                dial.SetValue(short(100 * i / count));
            }
        }
        T::Preload();
    }

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&mGroup)) {
            if (code == kVUVUserCompteOpened && data)
                CompteOpened(*static_cast<VUVUserCompteServices*>(data));
            else if (code == kVUVUserCompteClosing && data)
                CompteClosed(*static_cast<VUVUserCompteServices*>(data));
            else if (code == kVUVUserModuleChecked && data) {
                const auto* check = static_cast<const VUVUserModuleCheck*>(data);
                CompteChecked(check->position, check->module, check->value != 0);
            }
        } else if (broadcastClass == kCPResourceSetMessage && sender &&
                   sender == static_cast<CPBroadcaster*>(mGroup.GetDevises())) {
            if (code == kCPResourceChanged || code == kCPResourceRenamed || code == kCPResourceRemoved)
                this->Reload();
        } else if (broadcastClass == kVUVCompteMessage) {
            auto* compte = dynamic_cast<VUVCompte*>(sender);
            if (compte && code == kVUVCompteDeviseChanged) {
                this->Reload();
            } else if (compte && mCounted.count(compte) != 0) {
                SetCompteDevise(*compte);
                if (this->ApplyCompteChange(*compte, code, data)) return;
            }
        }
        T::ListenTo(sender, broadcastClass, code, data);
    }

    // The record operations see the amounts in the reference currency, on copies.
    void AddOperation(VUVCompteServices& compte, Operation& op, bool bulk) override {
        Operation copy = op;
        ConvertOperation(copy);
        T::AddOperation(compte, copy, bulk);
    }
    void RemoveOperation(VUVCompteServices& compte, Operation& op, bool bulk) override {
        Operation copy = op;
        ConvertOperation(copy);
        T::RemoveOperation(compte, copy, bulk);
    }
    void ModifyOperation(VUVCompteServices& compte, Operation& oldOp, Operation& newOp) override {
        Operation oldCopy = oldOp, newCopy = newOp;
        ConvertOperation(oldCopy);
        ConvertOperation(newCopy);
        // The base moves the operation's split lines as the account holds them now:
        // those are converted on their way through, the operations are not again.
        const bool was = mOpConverted;
        mOpConverted = true;
        try {
            T::ModifyOperation(compte, oldCopy, newCopy);
        } catch (...) {
            mOpConverted = was;
            throw;
        }
        mOpConverted = was;
    }
    void AddSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& line, bool bulk) override {
        Operation copy = op;
        SousOperation lineCopy = line;
        ConvertOperation(copy);
        ConvertSousOperation(lineCopy);
        T::AddSousOperation(compte, copy, lineCopy, bulk);
    }
    void RemoveSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& line, bool bulk) override {
        Operation copy = op;
        SousOperation lineCopy = line;
        ConvertOperation(copy);
        ConvertSousOperation(lineCopy);
        T::RemoveSousOperation(compte, copy, lineCopy, bulk);
    }
    void ModifySousOperation(VUVCompteServices& compte, Operation& op, SousOperation& oldLine,
                             SousOperation& newLine) override {
        Operation copy = op;
        SousOperation oldCopy = oldLine, newCopy = newLine;
        ConvertOperation(copy);
        ConvertSousOperation(oldCopy);
        ConvertSousOperation(newCopy);
        const bool was = mOpConverted, wasLine = mLineConverted;
        mOpConverted = mLineConverted = true;
        try {
            T::ModifySousOperation(compte, copy, oldCopy, newCopy);
        } catch (...) {
            mOpConverted = was;
            mLineConverted = wasLine;
            throw;
        }
        mOpConverted = was;
        mLineConverted = wasLine;
    }

protected:
    // The account's currency, for the conversions of the step under way.
    void SetCompteDevise(VUVUserCompteServices& compte) {
        mCompteDevise = compte.GetCompteDevise();
        mCompteDeviseID = mCompteDevise ? mGroup.DeviseCodeToId(mCompteDevise) : short(0);
        // Read once for all the account's lines.
        mDeviseCoeff = Converts() ? mGroup.GetDeviseCoeff(mCompteDevise) : 1.0;
        mDecimals = mGroup.GetDecimals();
    }
    bool Converts() const { return mCompteDevise != 0 && mCompteDeviseID != 1; }
    double Convert(double amount) const {
        return amount == 0.0 ? amount : VUVApplyDeviseCoeff(amount, mDeviseCoeff, mDecimals);
    }
    void ConvertOperation(Operation& op) {
        if (mOpConverted || !Converts()) return;
        op.montant = Convert(op.montant);
        op.montantTva = Convert(op.montantTva);
        op.montantSousOp = Convert(op.montantSousOp);
        op.montantTvaSousOp = Convert(op.montantTvaSousOp);
    }
    void ConvertSousOperation(SousOperation& line) {
        if (mLineConverted || !Converts()) return;
        line.montant = Convert(line.montant);
        line.montantTva = Convert(line.montantTva);
    }
    void Listen(VUVUserCompteServices& compte) {
        if (auto* document = dynamic_cast<VUVCompte*>(&compte); document && !document->IsListening(this))
            document->AddListener(this, true);
    }
    void StopListening(VUVUserCompteServices& compte) {
        if (auto* document = dynamic_cast<VUVCompte*>(&compte)) document->RemoveListener(this);
    }

    VUVUserPreferences& mGroup;

private:
    uint32_t mCompteDevise = 0;
    short mCompteDeviseID = 0;
    double mDeviseCoeff = 1.0;
    short mDecimals = 2;
    bool mOpConverted = false;
    bool mLineConverted = false;
    // The accounts whose totals are in.
    std::unordered_set<const VUVCompteServices*> mCounted;
};

template <class T> class VUVUserModuleOperationTotalizer_T : public VUVUserOperationTotalizer_T<T> {
public:
    using VUVUserOperationTotalizer_T<T>::VUVUserOperationTotalizer_T;
    using VUVUserOperationTotalizer_T<T>::IsConcerned;

    // Ticked for the totalizer's kind of module.
    bool IsConcerned(VUVCompteServices& compte) override {
        auto* account = dynamic_cast<VUVUserCompteServices*>(&compte);
        return account && this->mGroup.ModuleIsChecked(*account, mModule);
    }
    bool IsConcerned(short position) override { return this->mGroup.ModuleIsChecked(position, mModule); }
    // Every kind that ticks the same flag of the list as the totalizer's own.
    bool IsConcerned(ModuleGlobal module) override {
        if (module == mModule) return true;
        UserCompte probe;
        const Boolean* flag = VUVUserModuleFlag(probe, module);
        return flag && flag == VUVUserModuleFlag(probe, mModule);
    }

    ModuleGlobal GetModule() const { return mModule; }

protected:
    ModuleGlobal mModule = kModuleAll;
};

// Totals by group allocation (or deal) and month over the accounts ticked for the
// balances; an account's allocation is the group's one of the same name, 0 without one.
class VUVUserAffectationsTotaux : public VUVUserModuleOperationTotalizer_T<VUVOperationResTimeTotalizer> {
public:
    // Complete when it returns: loaded once, with or without VAT.
    explicit VUVUserAffectationsTotaux(VUVUserPreferences& group, bool ttc = true,
                                       const VUVUserSharedField& field = kVUVUserAffectationField);

    short GetResourceID(VUVCompteServices& compte, Operation& op) override;
    short GetResourceID(VUVCompteServices& compte, Operation& op, SousOperation& line) override;

    void AddCompte(VUVUserCompteServices& compte, bool bulk) override;
    void RemoveCompte(VUVUserCompteServices& compte, bool bulk) override;

private:
    short GroupID(VUVCompteServices& compte, short id);

    const VUVUserSharedField& mField;
    CPResourceSet* mAffectations;
    // The account's ids by name, kept during one walk of an account.
    bool mCacheIDs = false;
    std::unordered_map<short, short> mIDs;
};
