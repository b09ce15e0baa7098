// The entry dialogs that edit a record of the account's and the group's tables, keyed
// by the kind of record. The record sets open them through this table; the register
// fills it in at start-up (gRecordHooks.entryEditors, records/VUVRecordHooks.h). A kind whose editor is not
// installed edits nothing: its call answers false, as a cancelled dialog does.
#pragma once

#include "platform/GrafPort.h"

class CPArray;
class CPResourceSet;
class CPResourceStorage;
struct Devise;
struct Immobilisation;
struct FSSpec;
struct Poste;
struct UserCompte;
class VUVCompteServices;
struct Affectation;
struct Categorie;
struct Chequier;
struct LibelleTelematique;
struct Mode;
struct OpPredefinie;
struct OperationAuto;
struct PlacementEmprunt;
struct Simulation;
struct SousOpPredefinie;
struct TauxTVA;
struct Titre;

struct VUVEntryEditors {
    // With withPoste (withFamily) the group's posts (families) can be chosen, the id
    // written back on OK; accountNumberMode: the chart of accounts.
    bool (*categorie)(unsigned char* name, Categorie& record, bool withPoste, CPResourceSet* postes,
                      short* posteId, bool withFamily, CPResourceSet* families, short* familyId,
                      bool accountNumberMode, short decimals, bool thousands,
                      PlatformPoint position) = nullptr;
    bool (*affectation)(unsigned char* name, Affectation& record, short decimals, bool thousands,
                        PlatformPoint position) = nullptr;
    bool (*mode)(VUVCompteServices* compte, unsigned char* name, Mode& record, short decimals, bool thousands,
                 PlatformPoint position) = nullptr;
    bool (*chequier)(unsigned char* name, Chequier& record) = nullptr;
    bool (*titre)(VUVCompteServices* compte, unsigned char* name, Titre& record, bool flag) = nullptr;
    bool (*telLibelle)(VUVCompteServices* compte, unsigned char* name, LibelleTelematique& record) = nullptr;
    bool (*sousOpPredefinie)(VUVCompteServices* compte, unsigned char* name,
                             SousOpPredefinie& record) = nullptr;
    bool (*simulation)(VUVCompteServices* compte, unsigned char* name, Simulation& record) = nullptr;
    // splitLines: the 16-bit 'SPDF' ids of the operation's split lines.
    bool (*opAutomatique)(VUVCompteServices* compte, unsigned char* name, OperationAuto& record,
                          CPArray& splitLines, bool& hasPlacement, PlacementEmprunt& placement) = nullptr;
    bool (*opPredefinie)(VUVCompteServices* compte, unsigned char* name, OpPredefinie& record,
                         CPArray& splitLines) = nullptr;
    bool (*tauxTVA)(unsigned char* name, TauxTVA& record, bool flag, short decimals, bool thousands,
                    PlatformPoint position) = nullptr;
    // The group's own tables: currencies, budget posts and the entries of its accounts
    // (store: the group's, file: the account's file).
    bool (*devise)(unsigned char* name, Devise& record, bool thousands) = nullptr;
    bool (*poste)(unsigned char* name, Poste& record, PlatformPoint position) = nullptr;
    bool (*userCompte)(unsigned char* name, CPResourceStorage& store, FSSpec* file, UserCompte* entry) = nullptr;
    // The group's fixed assets, amounts with the group's decimals.
    bool (*immobilisation)(unsigned char* name, Immobilisation& record, short decimals, bool thousands) = nullptr;
};
