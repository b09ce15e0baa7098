// Listens to an account (or any broadcaster) and records what it hears: the class and
// code of each message and, for the operation and split messages of 'CPTE', copies of
// what they carried. Tests of the account use the stand-in container FakeContainer.
#pragma once

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "tests/support/FakeGroupCompte.h"

#include <functional>
#include <vector>

class CompteRecorder : public CPListener {
public:
    struct Heard {
        uint32_t broadcastClass = 0;
        uint32_t code = 0;
        int32_t id = 0;          // operation id
        int32_t subId = 0;       // split id
        Operation op;            // the operation (5, 7, 8 to 10) or the new one (6)
        Operation oldOp;         // 6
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
