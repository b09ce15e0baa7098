#include "displays/group/VUVMainWindowGroupeTiersDisplays.h"

#include "business/VUVUserTiersDetailFilters.h"
#include "displays/group/VUVMainWindowGroupeReportDisplays.h"
#include "mainwindow/VUVMainWindow.h"

namespace {

// The bars' rows, which show the bar's first segment.
enum : short { kClientsRow = 3030, kFournisseursRow = 3040, kEmployesRow = 3053, kAutresTiersRow = 3057 };

// Planned, committed and reconciled; every amount; net and VAT.
constexpr short kAllStatus = 7;
constexpr MontantType kAllAmounts = 2;
constexpr TvaFilter kNetAndTva = 2;

constexpr VUVRecordListPanes::Tips::More kEmail{"vtb_mail.tiff", "Envoyer un email", kVUVTiersEmailCommand};
constexpr VUVRecordListPanes::Tips::Titled kExtrait{"Extrait de compte", kVUVTiersExtraitCommand};

} // namespace

VUVRecordListPanes::Tips VUVGroupeTiersTips(TypeOfTiers kind) {
    VUVRecordListPanes::Tips tips{"Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers"};
    switch (kind) {
    case kTiersClient:
        tips = {"Ajouter un nouveau client", "Supprimer un client", "Modifier un client"};
        break;
    case kTiersFournisseur:
        tips = {"Ajouter un nouveau fournisseur", "Supprimer un fournisseur", "Modifier un fournisseur"};
        break;
    case kTiersSalarie:
        tips = {"Ajouter un nouvel employé", "Supprimer un employé", "Modifier un employé"};
        break;
    case kTiersAssocie:
        tips = {"Ajouter un nouvel associé", "Supprimer un associé", "Modifier un associé"};
        break;
    default:
        break;
    }
    // The partners and the other third parties take the lists' usual help.
    if (kind != kTiersAssocie && kind != kTiersAutre) {
        tips.more = kEmail;
        tips.helpItems = kVUVTiersHelpMenuItems;
    }
    if (kind == kTiersClient || kind == kTiersFournisseur) tips.titled = kExtrait;
    return tips;
}

VUVDetailFilter* VUVGroupeTiersFilter(VUVUserPreferences& group, TypeOfTiers kind, short tiers) {
    if (kind == kTiersAssocie) return new VUVUserCompteCourantDetailFilter(group, kVUVModuleTiers, tiers);
    return new VUVUserTiersTiersDetailFilter(group, kVUVModuleTiers, false, true, kAllStatus, kAllAmounts, kNetAndTva,
                                             tiers);
}

short VUVGroupeTiersStatementDisplay(TypeOfTiers kind) {
    if (kind == kTiersClient) return kVUVGroupeCompteClientDisplay;
    if (kind == kTiersFournisseur) return kVUVGroupeCompteFournisseurDisplay;
    return 0;
}

void VUVHandOverStatement(VUVMainWindowDisplay& from, short display, short tiers) {
    VUVMainWindow* window = from.GetMainWindow();
    if (!window) return;
    window->SetCurrentID(tiers);
    window->SetNextDocumentAndDisplay(from.GetDocumentID(), display, false);
}

VUVMainWindowDisplay* VUVMakeGroupeTiersDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group) {
    switch (id) {
    case kClientsRow:
    case kVUVGroupeClientsDisplay:
        return new VUVMainWindowGroupeClientsDisplay(&window, documentItem, id, area, &group);
    case kFournisseursRow:
    case kVUVGroupeFournisseursDisplay:
        return new VUVMainWindowGroupeFournisseursDisplay(&window, documentItem, id, area, &group);
    case kEmployesRow:
    case kVUVGroupeEmployesDisplay:
        return new VUVMainWindowGroupeEmployesDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeAssociesDisplay:
        return new VUVMainWindowGroupeAssociesDisplay(&window, documentItem, id, area, &group);
    case kAutresTiersRow:
    case kVUVGroupeAutresTiersDisplay:
        return new VUVMainWindowGroupeAutresTiersDisplay(&window, documentItem, id, area, &group);
    case kVUVGroupeTiersDisplay:
        return new VUVMainWindowGroupeTiersDisplay(&window, documentItem, id, area, &group);
    default:
        return nullptr;
    }
}
