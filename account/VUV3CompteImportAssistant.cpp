#include "account/VUV3CompteImportAssistant.h"

#include "account/VUV3Compte.h"
#include "account/VUVCompteListServices.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"

namespace {
enum : short { kImportDone = 33 };
} // namespace

bool VUV3CompteImportOtherFile(VUV3Compte& compte, bool keepBalance) {
    VUVCompteListServices* list = VUVGetCompteListServices(compte);
    if (!list) return false;
    FSSpec own, chosen;
    compte.GetFileSpec(own);
    const uint32_t type = kVUV3CompteType;
    if (!CPStandardChooseFile(CPString(kVUV3CompteAssistantStrings, kVUV3CompteAssistantImportTitleIndex), &own,
                              &type, 1, false, nullptr, &chosen))
        return false;
    MontantSet before, report, after;
    compte.GetTotauxValues(&before);
    compte.GetReportValues(&report);
    // Nothing imported: nothing to balance, and no word of an import that did not happen.
    if (!list->ImportVUV3CompteFile(chosen)) return false;
    compte.GetTotauxValues(&after);
    if (keepBalance) compte.SetReportValues(report + before - after);
    FSSpec link;
    if (compte.GetReportLink(&link)) compte.SetReportLink(false, link);
    CPMessageDialog(kVUV3CompteAssistantStrings, kImportDone);
    return true;
}

bool DisplayVUV3CompteUpdateAssistant(VUV3Compte& compte) {
    const auto assistant = gDocumentHooks.compte.compteAssistant;
    return assistant && assistant(compte, true);
}

bool DisplayVUV3CompteImportAssistant(VUV3Compte& compte) {
    const auto assistant = gDocumentHooks.compte.compteAssistant;
    return assistant && assistant(compte, false);
}
