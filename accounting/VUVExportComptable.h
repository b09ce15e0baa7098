// Operations of one account turned into accounting entries or receipts-and-expenses
// lines. Each record is handed to the caller's receiver as it is made, or appended to
// the caller's array (never cleared, so one array can gather several accounts); every
// problem met becomes a tab-separated line of the export report (account name,
// message, details) and makes the answer false, but the conversion always goes on to
// the end so the report lists them all.
#pragma once

#include "core/CPArray.h"

#include <functional>

class VUVCompte;
class VUVCompteList;
class CPTabCrStream;
struct VUVExportComptableInfos;
struct CPComptaEcriture;
struct CPComptaDepenseRecette;
struct CPComptaDepRecEcriture;

// A receiver sees each record once, in the conversion's order; the record it is given
// is reused for the next one, so it copies what it keeps.
using VUVEcritureSink = std::function<void(const CPComptaEcriture&)>;
using VUVDepenseRecetteSink = std::function<void(const CPComptaDepenseRecette&)>;

// The purchases and sales pass (when exportAchatVente), then the bank pass (when
// exportBanque). With exportSelection and a register, the register's operations in
// display order, whatever their dates; else the account's operations in the period.
bool VUVExportComptableEcritures(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                 const VUVEcritureSink& ecritures, CPTabCrStream& report);
bool VUVExportComptableEcritures(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                 CPArray_T<CPComptaEcriture>& ecritures, CPTabCrStream& report);

// The receipts-and-expenses book; true with nothing given when exportAchatVente is off.
bool VUVExportComptableDepensesRecettes(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                        const VUVDepenseRecetteSink& lignes, CPTabCrStream& report);
bool VUVExportComptableDepensesRecettes(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                        CPArray_T<CPComptaDepenseRecette>& lignes, CPTabCrStream& report);

// The same book, each line as three single-account lines (bank, third party,
// category). On success the array is replaced; on failure it is left as it was.
bool VUVExportComptableDepensesRecettes(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                        CPArray_T<CPComptaDepRecEcriture>& lignes, CPTabCrStream& report);
