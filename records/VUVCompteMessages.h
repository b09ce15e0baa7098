// What an account broadcasts of its changes (class 'CPTE', kVUVCompteMessage): the codes
// and the data of the operation and split broadcasts, for the engines that follow an
// account without knowing the document.
#pragma once

#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/VUVCompteReferenceSets.h"

#include <cstdint>

// Broadcast codes of class 'CPTE' (kVUVCompteMessage); 14 to 16 and 21 are sent by the
// account's tables.
enum : uint32_t {
    kVUVCompteDeviseChanged = 1,
    kVUVCompteBanqueChanged = 2,
    kVUVCompteAddressChanged = 3,
    kVUVCompteDefaultValuesChanged = 4,
    kVUVCompteOperationAdded = 5,
    kVUVCompteOperationModified = 6,
    kVUVCompteOperationDeleted = 7,
    kVUVCompteSousOperationAdded = 8,
    kVUVCompteSousOperationModified = 9,
    kVUVCompteSousOperationDeleted = 10,
    kVUVCompteReportChanged = 11,
    kVUVCompteRemiseChanged = 12,
    kVUVComptePlusValuesChanged = 13,
    kVUVCompteTypeChanged = 17,
    kVUVCompteTitresChanged = 18,
    kVUVCompteLoadStart = 19,
    kVUVCompteLoadEnd = 20,
    kVUVCompteTiersAdded = 22,
    kVUVCompteAffaireAdded = 23,
    kVUVCompteEcheancierChanged = 24,
    kVUVCompteLockDateChanged = 25,
    kVUVCompteHistoriqueStart = 26,
    kVUVCompteHistoriqueEnd = 27,
};

// Data of the operation and split broadcasts; valid only during the call.
struct VUVCompteOperationMessage { // 5 and 7
    int32_t id;
    Operation* operation;
};
struct VUVCompteModifyOperationMessage { // 6
    int32_t id;
    Operation* oldOperation;
    Operation* newOperation;
};
struct VUVCompteSousOperationMessage { // 8 and 10
    int32_t operationId;
    Operation* operation;
    int32_t sousOperationId;
    SousOperation* sousOperation;
};
struct VUVCompteModifySousOperationMessage { // 9
    int32_t operationId;
    Operation* operation;
    int32_t sousOperationId;
    SousOperation* oldSousOperation;
    SousOperation* newSousOperation;
};
struct VUVCompteMontantSetMessage { // 11 and 13
    MontantSet oldValues;
    MontantSet* newValues;
};

// The account's alerts and refusals (list 351), shared with the engines that follow it.
enum : short { kVUVCompteAlertStrings = 351 };
