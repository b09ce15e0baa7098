// The entry dialogs of the account's tables, declared together for the record sets
// that open them. The mode, cheque-book, bank label, predefined operation and split,
// automatic operation, simulation, category and allocation dialogs are defined with
// their own dialogs; the security dialog in VUVTitreDialog.cpp. The VAT-rate dialog
// belongs to the invoicing side (business/VUVTiersDialogs.h), which installs it.
#pragma once

#include "platform/GrafPort.h"
#include "records/VUVEntryEditors.h" // the records the dialogs edit, declared for the table they fill

// Defined in VUVCategorieDialog.cpp. With withPoste (withFamily) the pop-up of the
// group's posts (families) is enabled and *posteId (*familyId) written back on OK;
// the two sets are the caller's and are not read. accountNumberMode: the chart of
// accounts, where the number is required and the name may be empty. position: where
// the colour chooser opens.
bool VUVCategorieDialog(unsigned char* name, Categorie& record, bool withPoste, CPResourceSet* postes,
                        short* posteId, bool withFamily, CPResourceSet* families, short* familyId,
                        bool accountNumberMode, short decimals, bool thousands, PlatformPoint position);
// Defined in VUVAffectationDialogs.cpp.
bool VUVAffectationDialog(unsigned char* name, Affectation& record, short decimals, bool thousands,
                          PlatformPoint position);
bool VUVCompteModeDialog(VUVCompteServices* compte, unsigned char* name, Mode& record, short decimals,
                         bool thousands, PlatformPoint position);
bool VUVCompteChequierDialog(unsigned char* name, Chequier& record);
bool VUVCompteTitreDialog(VUVCompteServices* compte, unsigned char* name, Titre& record, bool flag);
bool VUVCompteTelLibelleDialog(VUVCompteServices* compte, unsigned char* name, LibelleTelematique& record);
// Defined with their dialogs in VUVPredefinieDialogs.cpp.
bool VUVCompteSousOpPredefinieDialog(VUVCompteServices* compte, unsigned char* name,
                                     SousOpPredefinie& record);
bool VUVCompteSimulationDialog(VUVCompteServices* compte, unsigned char* name, Simulation& record);
// splitLines: the 16-bit 'SPDF' ids of the operation's split lines.
bool VUVCompteOpAutomatiqueDialog(VUVCompteServices* compte, unsigned char* name, OperationAuto& record,
                                  CPArray& splitLines, bool& hasPlacement, PlacementEmprunt& placement);
bool VUVCompteOpPredefinieDialog(VUVCompteServices* compte, unsigned char* name, OpPredefinie& record,
                                 CPArray& splitLines);
