#include "account/VUV3RepairAssistant.h"

#include "account/VUV3CompteRepair.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPString.h"

namespace {

enum : short {
    kResourcesSalvaged = 16,
    kResourcesCopied = 17,
    kNewFileFailed = 63,
    kDataSalvagedWithLosses = 84,
    kResourcesSalvagedWithLosses = 85,
};

CPString Item(short index) { return CPString(kVUV3RepairStrings, index); }

void CopyMessage(unsigned char* to, const unsigned char* from) { CPStrCopy(from, to); }

} // namespace

void VUV3MakeRepairedFile(const FSSpec& file, const VUV3RepairChoices& choices, VUV3RepairOutcome& outcome) {
    unsigned char* resourcesMessage = outcome.resourcesMessage;
    unsigned char* dataMessage = outcome.dataMessage;
    resourcesMessage[0] = dataMessage[0] = 0;
    if (!VUV3MakeRepairFile(file, outcome.newFile)) {
        outcome.newFile = FSSpec{};
        CopyMessage(resourcesMessage, Item(kNewFileFailed));
        CopyMessage(dataMessage, Item(kNewFileFailed));
        return;
    }
    const FSSpec& made = outcome.newFile;
    bool damaged = false;
    if (!choices.repairResources) {
        if (VUV3CopyCompteResources(file, made, resourcesMessage)) CopyMessage(resourcesMessage, Item(kResourcesCopied));
    } else {
        // The walk reports the first fault it stepped over; what was saved is in the file.
        const bool sound = VUV3RepairCompteResources(file, true, made, damaged, resourcesMessage);
        if (sound && !damaged)
            CopyMessage(resourcesMessage, Item(kResourcesSalvaged));
        else if (resourcesMessage[0] == 0)
            CopyMessage(resourcesMessage, Item(kResourcesSalvagedWithLosses));
    }
    damaged = false;
    if (!choices.repairData) {
        if (VUV3CopyCompteData(file, made, dataMessage)) CopyMessage(dataMessage, Item(kVUV3RepairDataCopiedIndex));
    } else if (VUV3RepairCompteData(file, true, made, damaged, dataMessage)) {
        CopyMessage(dataMessage, Item(damaged ? short(kDataSalvagedWithLosses) : short(kVUV3RepairDataSalvagedIndex)));
    }
}

bool DisplayVUV3RepairAssistant(VUV3Container& container, const FSSpec& file) {
    const auto assistant = gDocumentHooks.compte.repairAssistant;
    return assistant && assistant(container, file);
}
