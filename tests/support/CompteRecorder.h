// Listens to an account (or any broadcaster) and records what it hears: the class and
// code of each message and, for the operation and split messages of 'CPTE', copies of
// what they carried.
#pragma once

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"

#include "core/CPException.h"

#include <algorithm>
#include <functional>
#include <vector>

class CompteRecorder : public CPListener {
public:
    struct Heard {
        uint32_t broadcastClass = 0;
        uint32_t code = 0;
        int32_t id = 0;    // operation id
        int32_t subId = 0; // split id
        Operation op;      // the operation (5, 7, 8 to 10) or the new one (6)
        Operation oldOp;   // 6
        SousOperation sousOp;    // 8, 10, or the new one (9)
        SousOperation oldSousOp; // 9
    };

    explicit CompteRecorder(CPBroadcaster& broadcaster) { broadcaster.AddListener(this, true); }

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        Heard h;
        h.broadcastClass = broadcastClass;
        h.code = code;
        if (broadcastClass == kVUVCompteMessage) {
            switch (code) {
                case kVUVCompteOperationAdded:
                case kVUVCompteOperationDeleted: {
                    auto* m = static_cast<VUVCompteOperationMessage*>(data);
                    h.id = m->id;
                    h.op = *m->operation;
                    break;
                }
                case kVUVCompteOperationModified: {
                    auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
                    h.id = m->id;
                    h.oldOp = *m->oldOperation;
                    h.op = *m->newOperation;
                    break;
                }
                case kVUVCompteSousOperationAdded:
                case kVUVCompteSousOperationDeleted: {
                    auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
                    h.id = m->operationId;
                    h.op = *m->operation;
                    h.subId = m->sousOperationId;
                    h.sousOp = *m->sousOperation;
                    break;
                }
                case kVUVCompteSousOperationModified: {
                    auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
                    h.id = m->operationId;
                    h.op = *m->operation;
                    h.subId = m->sousOperationId;
                    h.oldSousOp = *m->oldSousOperation;
                    h.sousOp = *m->newSousOperation;
                    break;
                }
                default:
                    break;
            }
        }
        heard.push_back(h);
        if (onHeard) onHeard(sender, h);
    }

    // The codes heard, in order, of one class.
    std::vector<uint32_t> Codes(uint32_t broadcastClass = kVUVCompteMessage) const {
        std::vector<uint32_t> codes;
        for (const Heard& h : heard)
            if (h.broadcastClass == broadcastClass) codes.push_back(h.code);
        return codes;
    }

    std::vector<Heard> heard;
    // Called after each message is recorded, while the broadcast runs.
    std::function<void(CPBroadcaster*, const Heard&)> onHeard;
};

// A container that keeps the list of open accounts and opens, creates and copies no
// files: each of those answers false or throws.
class TestContainer : public VUVContainer {
public:
    TestContainer() { gContainer = this; }
    ~TestContainer() override {
        if (gContainer == this) gContainer = nullptr;
    }

    bool OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool, bool) override {
        return GetCompte(file, account);
    }
    short GetNbOfComptes() override { return short(comptes.size()); }
    VUVUserCompteServices* GetNthCompte(short n) override {
        return n >= 1 && size_t(n) <= comptes.size() ? comptes[size_t(n - 1)] : nullptr;
    }
    bool GetCompte(const FSSpec& file, VUVUserCompteServices** account) override {
        for (VUVUserCompteServices* c : comptes)
            if (c->IsTheSameCompte(file)) {
                *account = c;
                return true;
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
    void CloseAllComptes() override { throw CPException(kParamErr); }
    bool CreateCompte(const FSSpec&) override { return false; }
    void DeleteCompteFile(const FSSpec&) override { throw CPException(kParamErr); }
    void SwapCompteFiles(const FSSpec&, const FSSpec&) override { throw CPException(kParamErr); }
    void CopyCompteFile(const FSSpec&, const FSSpec&) override { throw CPException(kParamErr); }
    void ChangeUserPreferences(const FSSpec&, bool) override { throw CPException(kParamErr); }
    bool NewSmallNote(void*, uint32_t, uint32_t, uint32_t, short, const unsigned char*, Handle, const void*,
                      void**) override {
        return false;
    }
    void KillSmallNote(void*, uint32_t, uint32_t, uint32_t) override {}
    void CloseSmallNotes(void*) override {}
    bool GetModelsFolder(short, FSSpec*) override { return false; }
    bool ChooseModelFile(short, FSSpec*) override { return false; }
    bool GetTitreUpdateScriptURL(unsigned char*) override { return false; }
    bool GetTitreInfosScriptURL(unsigned char*) override { return false; }
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t, bool*, bool*) override { return false; }
    bool DoCommand(uint32_t) override { return false; }

    std::vector<VUVUserCompteServices*> comptes; // not owned
};
