// The settings records, the account file's tables and the list rows against their
// layout tables: size, field offsets, and what ByteSwap, Encode and Decode do to
// each field under the big-endian Mac encoding and the Windows encoding (texts
// converted, dates moved, numbers reversed, everything else left alone), and that
// Decode gives the record back.
#include "records/ApplyRecord.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/OperationAuto.h"
#include "records/Titre.h"
#include "records/VUVCategoriesReportInfos.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteListGroupPref.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVProUserPrefs.h"
#include "records/VUVUserBackupPrefs.h"
#include "records/VUVUserBudgetPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserSynchroPrefs.h"
#include "tests/support/RecordLayoutCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace RecordLayoutCheck;

std::vector<Field> Join(std::initializer_list<std::vector<Field>> parts) {
    std::vector<Field> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The 32 colours: at the colours' real offset, against the tabled one.
std::vector<Field> Colors(size_t offset, size_t tabled) {
    std::vector<Field> f;
    for (size_t i = 0; i < kUserColorsCount; ++i) {
        const size_t item = offset + i * sizeof(UserColorItem), tabledItem = tabled + i * 28;
        const std::string n = "colors[" + std::to_string(i) + "]";
        f.push_back({n + ".name", item + offsetof(UserColorItem, name), 21, tabledItem, kText});
        f.push_back({n + ".color", item + offsetof(UserColorItem, color), 6, tabledItem + 22, kNums16});
    }
    return f;
}

// The module settings that share one layout (the fifth flag under its name).
template <class T> std::vector<Field> ModuleLayout() {
    return {FLD(T, devise, 0, kKeep),     FLD(T, showPrevu, 4, kByte), FLD(T, showEngage, 5, kByte),
            FLD(T, showPointe, 6, kByte), FLD(T, showCumul, 7, kByte), FLD(T, displayMode, 10, kNum),
            FLD(T, period, 12, kPeriod)};
}

template <class T> std::vector<Field> ReportLayout() {
    return {FLD(T, debut, 0, kDate), FLD(T, fin, 4, kDate), FLD(T, whichComptes, 8, kByte)};
}

std::vector<Field> ModeTypeInfoFields(const char* name, size_t offset, size_t tabled) {
    const std::string n = name;
    return {{n + ".Enabled", offset + offsetof(ModeTypeInfo, Enabled), 1, tabled, kByte},
            {n + ".ModeType", offset + offsetof(ModeTypeInfo, ModeType), 1, tabled + 1, kByte},
            {n + ".MonthDay", offset + offsetof(ModeTypeInfo, Types.Differed.MonthDay), 2, tabled + 2, kNum},
            {n + ".StopDay", offset + offsetof(ModeTypeInfo, Types.Differed.StopDay), 2, tabled + 4, kNum}};
}

void AllParamsInUse(Bytes& b) {
    const int16_t n = VUVComptePointagePrefs::kMaxParams;
    std::memcpy(&b[offsetof(VUVComptePointagePrefs, paramsNbr)], &n, sizeof n);
}

const std::vector<RecordDesc>& AllRecords() {
    static const std::vector<RecordDesc> descs = {
        // Group settings
        Layout<UserColorItem>("UserColorItem", 28,
                              {FLD(UserColorItem, name, 0, kText), FLD(UserColorItem, color, 22, kNums16)}),
        Describe<VUVStdUserPrefs>(
            "VUVStdUserPrefs", 912,
            Join({{FLD(VUVStdUserPrefs, decimales, 0, kNum), FLD(VUVStdUserPrefs, milliers, 2, kByte),
                   FLD(VUVStdUserPrefs, showToolBar, 3, kByte), FLD(VUVStdUserPrefs, toolBarPos, 4, kNums16)},
                  Colors(offsetof(VUVStdUserPrefs, colors), 8),
                  {FLD(VUVStdUserPrefs, columnsSep, 904, kByte), FLD(VUVStdUserPrefs, linesSep, 905, kByte),
                   FLD(VUVStdUserPrefs, titresQtyDecimals, 906, kNum),
                   FLD(VUVStdUserPrefs, resultDecimals, 908, kNum),
                   FLD(VUVStdUserPrefs, linesListing, 910, kByte)}})),
        Describe<VUVProUserPrefs>(
            "VUVProUserPrefs", 1218,
            Join(
                {{FLD(VUVProUserPrefs, header, 0, kHeader), FLD(VUVProUserPrefs, fileVersion, 18, kByte),
                  FLD(VUVProUserPrefs, creatorAppVersion, 19, kByte),
                  FLD(VUVProUserPrefs, modificationAppVersion, 20, kByte),
                  FLD(VUVProUserPrefs, autoIncrement, 22, kNum), FLD(VUVProUserPrefs, nbOfFactures, 26, kNum),
                  FLD(VUVProUserPrefs, historiqueDate, 30, kDate),
                  FLD(VUVProUserPrefs, historiqueOffset, 34, kNum), FLD(VUVProUserPrefs, reload, 38, kByte),
                  FLD(VUVProUserPrefs, lastReloadDate, 40, kDate), FLD(VUVProUserPrefs, reserved, 44, kDate),
                  FLD(VUVProUserPrefs, crypt, 48, kByte), FLD(VUVProUserPrefs, passWord, 50, kText),
                  FLD(VUVProUserPrefs, decimales, 306, kNum), FLD(VUVProUserPrefs, milliers, 308, kByte),
                  FLD(VUVProUserPrefs, showToolBar, 309, kByte),
                  FLD(VUVProUserPrefs, toolBarPos, 310, kNums16)},
                 Colors(offsetof(VUVProUserPrefs, colors), 314),
                 {FLD(VUVProUserPrefs, columnsSep, 1210, kByte), FLD(VUVProUserPrefs, linesSep, 1211, kByte),
                  FLD(VUVProUserPrefs, titresQtyDecimals, 1212, kNum),
                  FLD(VUVProUserPrefs, resultDecimals, 1214, kNum),
                  FLD(VUVProUserPrefs, linesListing, 1216, kByte)}})),
        Describe<VUVUserBudgetPrefs>(
            "VUVUserBudgetPrefs", 20,
            Join({ModuleLayout<VUVUserBudgetPrefs>(), {FLD(VUVUserBudgetPrefs, showObjectifs, 8, kByte)}})),
        Describe<VUVUserTdBPrefs>(
            "VUVUserTdBPrefs", 20,
            Join({ModuleLayout<VUVUserTdBPrefs>(), {FLD(VUVUserTdBPrefs, showMoyenne, 8, kByte)}})),
        Describe<VUVUserTiersPrefs>("VUVUserTiersPrefs", 22,
                                    Join({ModuleLayout<VUVUserTiersPrefs>(),
                                          {FLD(VUVUserTiersPrefs, showObjectifs, 8, kByte),
                                           FLD(VUVUserTiersPrefs, display_ttc, 20, kByte)}})),
        Describe<VUVUserAffairesPrefs>("VUVUserAffairesPrefs", 22,
                                       Join({ModuleLayout<VUVUserAffairesPrefs>(),
                                             {FLD(VUVUserAffairesPrefs, showObjectifs, 8, kByte),
                                              FLD(VUVUserAffairesPrefs, display_ttc, 20, kByte)}})),
        Describe<VUVUserVentesParArticlesPrefs>("VUVUserVentesParArticlesPrefs", 16,
                                                {FLD(VUVUserVentesParArticlesPrefs, period, 0, kPeriod),
                                                 FLD(VUVUserVentesParArticlesPrefs, displayMode, 8, kNum),
                                                 FLD(VUVUserVentesParArticlesPrefs, showCumul, 10, kByte),
                                                 FLD(VUVUserVentesParArticlesPrefs, showMoyenne, 11, kByte),
                                                 FLD(VUVUserVentesParArticlesPrefs, devise, 12, kKeep)}),
        Describe<VUVUserVentesParClientsPrefs>("VUVUserVentesParClientsPrefs", 16,
                                               {FLD(VUVUserVentesParClientsPrefs, period, 0, kPeriod),
                                                FLD(VUVUserVentesParClientsPrefs, displayMode, 8, kNum),
                                                FLD(VUVUserVentesParClientsPrefs, showCumul, 10, kByte),
                                                FLD(VUVUserVentesParClientsPrefs, showMoyenne, 11, kByte),
                                                FLD(VUVUserVentesParClientsPrefs, devise, 12, kKeep)}),
        Describe<VUVUserComptesPrefs>(
            "VUVUserComptesPrefs", 6,
            {FLD(VUVUserComptesPrefs, devise, 0, kKeep), FLD(VUVUserComptesPrefs, sortOrder, 4, kByte)}),
        Describe<VUVUserSoldesPrefs>(
            "VUVUserSoldesPrefs", 6,
            {FLD(VUVUserSoldesPrefs, devise, 0, kKeep), FLD(VUVUserSoldesPrefs, display, 4, kNum)}),
        Describe<VUVUserImmosPrefs>(
            "VUVUserImmosPrefs", 8,
            {FLD(VUVUserImmosPrefs, devise, 0, kKeep), FLD(VUVUserImmosPrefs, finExercice, 4, kDate)}),
        Describe<VUVUserCalculTVAPrefs>(
            "VUVUserCalculTVAPrefs", 20,
            {FLD(VUVUserCalculTVAPrefs, devise, 0, kKeep), FLD(VUVUserCalculTVAPrefs, tvaSurDebits, 4, kByte),
             FLD(VUVUserCalculTVAPrefs, encours, 6, kNum), FLD(VUVUserCalculTVAPrefs, frequence, 14, kByte),
             FLD(VUVUserCalculTVAPrefs, showDeclarations, 15, kByte),
             FLD(VUVUserCalculTVAPrefs, showEncours, 16, kByte),
             FLD(VUVUserCalculTVAPrefs, previsionnel, 17, kByte), FLD(VUVUserCalculTVAPrefs, dom, 18, kByte),
             FLD(VUVUserCalculTVAPrefs, showTaux, 19, kByte)}),
        Describe<VUVUserFacturesPrefs>("VUVUserFacturesPrefs", 264,
                                       {FLD(VUVUserFacturesPrefs, devise, 0, kKeep),
                                        FLD(VUVUserFacturesPrefs, classement1, 4, kKeep),
                                        FLD(VUVUserFacturesPrefs, classement2, 6, kKeep),
                                        FLD(VUVUserFacturesPrefs, rupture1, 8, kByte),
                                        FLD(VUVUserFacturesPrefs, rupture2, 9, kByte),
                                        FLD(VUVUserFacturesPrefs, colorMode, 10, kByte),
                                        FLD(VUVUserFacturesPrefs, printFont, 12, kNum),
                                        FLD(VUVUserFacturesPrefs, printSize, 14, kNum),
                                        FLD(VUVUserFacturesPrefs, printRupture1, 16, kByte),
                                        FLD(VUVUserFacturesPrefs, printRupture2, 17, kByte),
                                        FLD(VUVUserFacturesPrefs, nextNoDevis, 18, kNum),
                                        FLD(VUVUserFacturesPrefs, formatNoDevis, 22, kText),
                                        FLD(VUVUserFacturesPrefs, nextNoBL, 54, kNum),
                                        FLD(VUVUserFacturesPrefs, formatNoBL, 58, kText),
                                        FLD(VUVUserFacturesPrefs, nextNoFacture, 90, kNum),
                                        FLD(VUVUserFacturesPrefs, formatNoFacture, 94, kText),
                                        FLD(VUVUserFacturesPrefs, defaultCompte, 126, kNum),
                                        FLD(VUVUserFacturesPrefs, oldDefaultPrevu, 128, kByte),
                                        FLD(VUVUserFacturesPrefs, createOpPrevuSiBL, 129, kByte),
                                        FLD(VUVUserFacturesPrefs, oldConvertEngageSiReglement, 130, kByte),
                                        FLD(VUVUserFacturesPrefs, libelle1, 132, kText),
                                        FLD(VUVUserFacturesPrefs, libelle2, 164, kText),
                                        FLD(VUVUserFacturesPrefs, libelle3, 196, kText),
                                        FLD(VUVUserFacturesPrefs, libelle4, 228, kText),
                                        FLD(VUVUserFacturesPrefs, reserved1, 260, kByte),
                                        FLD(VUVUserFacturesPrefs, ascendant1, 261, kByte),
                                        FLD(VUVUserFacturesPrefs, ascendant2, 262, kByte)}),
        Describe<VUVUserAchatsPrefs>(
            "VUVUserAchatsPrefs", 108,
            {FLD(VUVUserAchatsPrefs, next1, 0, kNum), FLD(VUVUserAchatsPrefs, format1, 4, kText),
             FLD(VUVUserAchatsPrefs, next2, 36, kNum), FLD(VUVUserAchatsPrefs, format2, 40, kText),
             FLD(VUVUserAchatsPrefs, next3, 72, kNum), FLD(VUVUserAchatsPrefs, format3, 76, kText)}),
        Describe<VUVUserAddressPrefs>(
            "VUVUserAddressPrefs", 406,
            {FLD(VUVUserAddressPrefs, company, 0, kText), FLD(VUVUserAddressPrefs, lastName, 32, kText),
             FLD(VUVUserAddressPrefs, firstName, 64, kText), FLD(VUVUserAddressPrefs, address1, 96, kText),
             FLD(VUVUserAddressPrefs, address2, 128, kText), FLD(VUVUserAddressPrefs, cp, 160, kText),
             FLD(VUVUserAddressPrefs, town, 192, kText), FLD(VUVUserAddressPrefs, country, 224, kText),
             FLD(VUVUserAddressPrefs, phone, 256, kText), FLD(VUVUserAddressPrefs, fax, 288, kText),
             FLD(VUVUserAddressPrefs, email, 320, kText), FLD(VUVUserAddressPrefs, siren, 384, kText),
             FLD(VUVUserAddressPrefs, etablissement, 394, kText),
             FLD(VUVUserAddressPrefs, codeAPE, 400, kText)}),
        Describe<VUVUserBackupPrefs>("VUVUserBackupPrefs", 10,
                                     {FLD(VUVUserBackupPrefs, enabled, 0, kByte),
                                      FLD(VUVUserBackupPrefs, nextDate, 2, kDate),
                                      FLD(VUVUserBackupPrefs, delay, 6, kNum)}),
        Describe<VUVUserSendSoldesPrefs>("VUVUserSendSoldesPrefs", 1294,
                                         {FLD(VUVUserSendSoldesPrefs, sendMethod, 0, kByte),
                                          FLD(VUVUserSendSoldesPrefs, email, 2, kText),
                                          FLD(VUVUserSendSoldesPrefs, emailSMTP, 258, kText),
                                          FLD(VUVUserSendSoldesPrefs, emailAuto, 514, kByte),
                                          FLD(VUVUserSendSoldesPrefs, emailNextDate, 516, kDate),
                                          FLD(VUVUserSendSoldesPrefs, emailDelay, 520, kNum),
                                          FLD(VUVUserSendSoldesPrefs, addressID, 522, kText),
                                          FLD(VUVUserSendSoldesPrefs, addressUpdateAuto, 778, kByte),
                                          FLD(VUVUserSendSoldesPrefs, taskID, 780, kText),
                                          FLD(VUVUserSendSoldesPrefs, taskUpdateAuto, 1036, kByte),
                                          FLD(VUVUserSendSoldesPrefs, phoneID, 1037, kText),
                                          FLD(VUVUserSendSoldesPrefs, phoneUpdateAuto, 1293, kByte)}),
        Describe<VUVUserSynchroPrefs>("VUVUserSynchroPrefs", 260,
                                      {FLD(VUVUserSynchroPrefs, on, 0, kByte),
                                       FLD(VUVUserSynchroPrefs, nextNoPieceMethod, 1, kByte),
                                       FLD(VUVUserSynchroPrefs, sharedFileNoPieceAliasID, 2, kNum),
                                       FLD(VUVUserSynchroPrefs, networkKey, 4, kText)}),
        Describe<VUVUserSynchroMobilePrefs>("VUVUserSynchroMobilePrefs", 4,
                                            {FLD(VUVUserSynchroMobilePrefs, pdaIndex, 0, kNum)}),
        Describe<VUVUserSiteMarchandPrefs>("VUVUserSiteMarchandPrefs", 524,
                                           {FLD(VUVUserSiteMarchandPrefs, pimbrel, 0, kByte),
                                            FLD(VUVUserSiteMarchandPrefs, pimbrelWebSite, 1, kText),
                                            FLD(VUVUserSiteMarchandPrefs, pimbrelKey, 257, kText),
                                            FLD(VUVUserSiteMarchandPrefs, pimbrelIndex, 514, kNum),
                                            FLD(VUVUserSiteMarchandPrefs, pimbrelFactures, 518, kByte),
                                            FLD(VUVUserSiteMarchandPrefs, pimbrelComptePaypal, 520, kNum),
                                            FLD(VUVUserSiteMarchandPrefs, pimbrelCompteOgone, 522, kNum)}),
        // lastUpdate is swapped but not date-converted.
        Describe<KMBM6boutiquePrefs>(
            "KMBM6boutiquePrefs", 772,
            {FLD(KMBM6boutiquePrefs, lastUpdate, 0, kNum), FLD(KMBM6boutiquePrefs, login, 4, kText),
             FLD(KMBM6boutiquePrefs, password, 260, kText), FLD(KMBM6boutiquePrefs, folderName, 516, kText)}),
        Describe<VUVUserEcheancierPrefs>("VUVUserEcheancierPrefs", 2,
                                         {FLD(VUVUserEcheancierPrefs, synchronize, 0, kByte)}),
        Describe<VUVUserPlanPrefs>("VUVUserPlanPrefs", 2, {}),
        Describe<VUVEuroConverterPrefs>("VUVEuroConverterPrefs", 26,
                                        {FLD(VUVEuroConverterPrefs, firstDevise, 0, kKeep),
                                         FLD(VUVEuroConverterPrefs, firstAmount, 4, kNum),
                                         FLD(VUVEuroConverterPrefs, secondDevise, 12, kKeep),
                                         FLD(VUVEuroConverterPrefs, secondAmount, 16, kNum),
                                         FLD(VUVEuroConverterPrefs, firstToSecond, 24, kByte)}),
        Describe<VUVDataViewerPrefs>(
            "VUVDataViewerPrefs", 4,
            {FLD(VUVDataViewerPrefs, sortColumn, 0, kNum), FLD(VUVDataViewerPrefs, sortAscendant, 2, kByte)}),
        Describe<VUVGraphViewPrefs>(
            "VUVGraphViewPrefs", 8,
            {FLD(VUVGraphViewPrefs, type, 0, kByte), FLD(VUVGraphViewPrefs, color, 1, kByte),
             FLD(VUVGraphViewPrefs, showGrid, 2, kByte), FLD(VUVGraphViewPrefs, showLegend, 3, kByte),
             FLD(VUVGraphViewPrefs, showValues, 4, kByte), FLD(VUVGraphViewPrefs, showValue, 5, kByte),
             FLD(VUVGraphViewPrefs, showPerCent, 6, kByte)}),
        Describe<VUVModuleDisplayPrefs>(
            "VUVModuleDisplayPrefs", 6,
            {FLD(VUVModuleDisplayPrefs, mode, 0, kByte), FLD(VUVModuleDisplayPrefs, options, 2, kNum)}),
        Describe<VUVGlobalPrefs>("VUVGlobalPrefs", 2, {FLD(VUVGlobalPrefs, userFileRefId, 0, kNum)}),
        Describe<VUVSmallNoteInfos>(
            "VUVSmallNoteInfos", 12,
            {FLD(VUVSmallNoteInfos, position, 0, kNums16), FLD(VUVSmallNoteInfos, color, 8, kNum)}),

        // Account file records and shared tables
        Describe<OperationAuto>(
            "OperationAuto", 570,
            {FLD(OperationAuto, next, 0, kDate),          FLD(OperationAuto, nextDay, 4, kNum),
             FLD(OperationAuto, periode, 6, kNum),        FLD(OperationAuto, periodeUnit, 8, kByte),
             FLD(OperationAuto, monthFilter, 10, kNum),   FLD(OperationAuto, hasDateLimit, 14, kByte),
             FLD(OperationAuto, dateLimit, 16, kDate),    FLD(OperationAuto, hasNbrLimit, 20, kByte),
             FLD(OperationAuto, numberLimit, 22, kNum),   FLD(OperationAuto, number, 24, kNum),
             FLD(OperationAuto, createBefore, 26, kByte), FLD(OperationAuto, before, 28, kNum),
             FLD(OperationAuto, beforeUnit, 30, kByte),   FLD(OperationAuto, libelle, 32, kText),
             FLD(OperationAuto, debCred, 288, kByte),     FLD(OperationAuto, montant, 290, kText),
             FLD(OperationAuto, tva, 546, kNum),          FLD(OperationAuto, mode, 548, kNum),
             FLD(OperationAuto, categorie, 550, kNum),    FLD(OperationAuto, mois, 552, kNum),
             FLD(OperationAuto, sousOpsID, 554, kNum),    FLD(OperationAuto, placementEmpruntID, 556, kNum),
             FLD(OperationAuto, fictive, 558, kByte),     FLD(OperationAuto, tiers, 560, kNum),
             FLD(OperationAuto, affaire, 562, kNum),      FLD(OperationAuto, virement, 564, kNum),
             FLD(OperationAuto, affectation, 566, kNum),  FLD(OperationAuto, doNotConvert, 568, kByte)}),
        Describe<GenerateAuto>("GenerateAuto", 266,
                               {FLD(GenerateAuto, toBeDeleted, 0, kByte),
                                FLD(GenerateAuto, dateEngage, 2, kDate),
                                FLD(GenerateAuto, confirmation, 6, kByte), FLD(GenerateAuto, dataID, 8, kNum),
                                FLD(GenerateAuto, libelle, 10, kText)}),
        Describe<OpPredefinie>(
            "OpPredefinie", 542,
            {FLD(OpPredefinie, libelle, 0, kText), FLD(OpPredefinie, debCred, 256, kByte),
             FLD(OpPredefinie, askForMontant, 257, kByte), FLD(OpPredefinie, montant, 258, kText),
             FLD(OpPredefinie, fictive, 514, kByte), FLD(OpPredefinie, tva, 516, kNum),
             FLD(OpPredefinie, askForDate, 518, kByte), FLD(OpPredefinie, date, 520, kDate),
             FLD(OpPredefinie, status, 524, kByte), FLD(OpPredefinie, mode, 526, kNum),
             FLD(OpPredefinie, categorie, 528, kNum), FLD(OpPredefinie, mois, 530, kNum),
             FLD(OpPredefinie, sousOpsID, 532, kNum), FLD(OpPredefinie, tiers, 534, kNum),
             FLD(OpPredefinie, affaire, 536, kNum), FLD(OpPredefinie, virement, 538, kNum),
             FLD(OpPredefinie, affectation, 540, kNum)}),
        Describe<SousOpPredefinie>(
            "SousOpPredefinie", 534,
            {FLD(SousOpPredefinie, libelle, 0, kText), FLD(SousOpPredefinie, debCred, 256, kByte),
             FLD(SousOpPredefinie, askForMontant, 257, kByte), FLD(SousOpPredefinie, montant, 258, kText),
             FLD(SousOpPredefinie, tva, 514, kNum), FLD(SousOpPredefinie, opCategorie, 516, kByte),
             FLD(SousOpPredefinie, categorie, 518, kNum), FLD(SousOpPredefinie, mois, 520, kNum),
             FLD(SousOpPredefinie, opTiers, 522, kByte), FLD(SousOpPredefinie, tiers, 524, kNum),
             FLD(SousOpPredefinie, opAffaire, 526, kByte), FLD(SousOpPredefinie, affaire, 528, kNum),
             FLD(SousOpPredefinie, opTva, 530, kByte), FLD(SousOpPredefinie, opAffectation, 531, kByte),
             FLD(SousOpPredefinie, affectation, 532, kNum)}),
        Describe<Simulation>("Simulation", 546,
                             {FLD(Simulation, type, 0, kByte), FLD(Simulation, enabled, 1, kByte),
                              FLD(Simulation, resID, 2, kNum), FLD(Simulation, next, 4, kDate),
                              FLD(Simulation, nextDay, 8, kNum), FLD(Simulation, periode, 10, kNum),
                              FLD(Simulation, periodeUnit, 12, kByte), FLD(Simulation, monthFilter, 14, kNum),
                              FLD(Simulation, hasDateLimit, 18, kByte), FLD(Simulation, dateLimit, 20, kDate),
                              FLD(Simulation, hasNbrLimit, 24, kByte), FLD(Simulation, numberLimit, 26, kNum),
                              FLD(Simulation, number, 28, kNum), FLD(Simulation, libelle, 30, kText),
                              FLD(Simulation, debCred, 286, kByte), FLD(Simulation, montant, 288, kText),
                              FLD(Simulation, placementEmpruntID, 544, kNum)}),
        Describe<PlacementEmprunt>(
            "PlacementEmprunt", 54,
            {FLD(PlacementEmprunt, type, 0, kByte), FLD(PlacementEmprunt, montant, 2, kNum),
             FLD(PlacementEmprunt, montantType, 10, kByte), FLD(PlacementEmprunt, taux, 12, kNum),
             FLD(PlacementEmprunt, tauxUnit, 20, kByte), FLD(PlacementEmprunt, duree, 22, kNum),
             FLD(PlacementEmprunt, dureeUnit, 26, kByte), FLD(PlacementEmprunt, frais, 28, kNum),
             FLD(PlacementEmprunt, assurance, 36, kNum), FLD(PlacementEmprunt, assuranceType, 44, kByte),
             FLD(PlacementEmprunt, resultat, 46, kNum)}),
        Layout<ModeTypeInfo>("ModeTypeInfo", 6, ModeTypeInfoFields("ModeTypeInfo", 0, 0)),
        Describe<Mode>("Mode", 98,
                       Join({{FLD(Mode, askForChequier, 0, kByte), FLD(Mode, chequierID, 2, kNum),
                              FLD(Mode, askForVirement, 4, kByte), FLD(Mode, virementID, 6, kNum),
                              FLD(Mode, colorID, 8, kNum)},
                             ModeTypeInfoFields("debitModeType", offsetof(Mode, debitModeType), 10),
                             ModeTypeInfoFields("creditModeType", offsetof(Mode, creditModeType), 16),
                             {FLD(Mode, type, 22, kByte), FLD(Mode, releveSepare, 23, kByte),
                              FLD(Mode, noCarte, 24, kText), FLD(Mode, expirationCarte, 46, kDate),
                              FLD(Mode, titulaireCarte, 50, kText), FLD(Mode, noAppelCarte, 82, kText)}})),
        Describe<Chequier>("Chequier", 16,
                           {FLD(Chequier, prefix, 0, kText), FLD(Chequier, first, 8, kNum),
                            FLD(Chequier, number, 12, kNum), FLD(Chequier, next, 14, kNum)}),
        Describe<CompteTarget>("CompteTarget", 2, {FLD(CompteTarget, aliasID, 0, kNum)}),
        Describe<Categorie>("Categorie", 38,
                            {FLD(Categorie, type, 0, kByte), FLD(Categorie, reserved, 1, kKeep),
                             FLD(Categorie, objectif, 10, kNum), FLD(Categorie, colorID, 18, kNum),
                             FLD(Categorie, noCompte, 20, kText), FLD(Categorie, dontExportTiers, 35, kByte),
                             FLD(Categorie, dontExportAchatVente, 36, kByte)}),
        Describe<Affectation>("Affectation", 10,
                              {FLD(Affectation, objectif, 0, kNum), FLD(Affectation, colorID, 8, kNum)}),
        Describe<TauxTVA>("TauxTVA", 30,
                          {FLD(TauxTVA, taux, 0, kNum), FLD(TauxTVA, oldCategorie, 8, kKeep),
                           FLD(TauxTVA, affectation, 10, kByte), FLD(TauxTVA, typeOfTaux, 11, kByte),
                           FLD(TauxTVA, typeOfTVA, 12, kByte), FLD(TauxTVA, immobilisation, 13, kByte),
                           FLD(TauxTVA, noCompte, 14, kText)}),
        Layout<TitreSplit>(
            "TitreSplit", 8,
            {FLD(TitreSplit, date, 0, kNum), FLD(TitreSplit, from, 4, kNum), FLD(TitreSplit, to, 6, kNum)}),
        Describe<
            Titre>("Titre", 136,
                   [] {
                       std::vector<Field> f = {
                           FLD(Titre, codeSICOVAM, 0, kText),  FLD(Titre, initialQuantity, 12, kNum),
                           FLD(Titre, initialSolde, 20, kNum), FLD(Titre, initialPAMP, 28, kNum),
                           FLD(Titre, coursAchat, 36, kNum),   FLD(Titre, coursVente, 44, kNum),
                           FLD(Titre, dateMAJ, 52, kDate),     FLD(Titre, codeISIN, 56, kText),
                           FLD(Titre, nbOfSplits, 70, kNum)};
                       // The split dates are swapped, never date-converted.
                       for (size_t i = 0; i < Titre::kMaxSplits; ++i) {
                           const size_t at = offsetof(Titre, splits) + i * sizeof(TitreSplit),
                                        tabled = 72 + i * 8;
                           const std::string n = "splits[" + std::to_string(i) + "]";
                           f.push_back({n + ".date", at + offsetof(TitreSplit, date), 4, tabled, kNum});
                           f.push_back({n + ".from", at + offsetof(TitreSplit, from), 2, tabled + 4, kNum});
                           f.push_back({n + ".to", at + offsetof(TitreSplit, to), 2, tabled + 6, kNum});
                       }
                       return f;
                   }()),
        Layout<TitreFiscData>("TitreFiscData", 20,
                              {FLD(TitreFiscData, date, 0, kDate), FLD(TitreFiscData, quantite, 4, kNum),
                               FLD(TitreFiscData, montant, 12, kNum)}),
        Describe<LibelleTelematique>(
            "LibelleTelematique", 272,
            {FLD(LibelleTelematique, libelle, 0, kText), FLD(LibelleTelematique, mode, 256, kNum),
             FLD(LibelleTelematique, mois, 258, kNum), FLD(LibelleTelematique, categorie, 260, kNum),
             FLD(LibelleTelematique, pointe, 262, kByte), FLD(LibelleTelematique, tva, 264, kNum),
             FLD(LibelleTelematique, tiers, 266, kNum), FLD(LibelleTelematique, affaire, 268, kNum),
             FLD(LibelleTelematique, affectation, 270, kNum)}),
        Layout<VUVCompteBanqueContact>("VUVCompteBanqueContact", 96,
                                       {FLD(VUVCompteBanqueContact, Function, 0, kText),
                                        FLD(VUVCompteBanqueContact, Name, 42, kText),
                                        FLD(VUVCompteBanqueContact, Phone, 74, kText)}),
        Describe<VUVCompteBanqueInfos>("VUVCompteBanqueInfos", 650,
                                       [] {
                                           std::vector<Field> f = {
                                               FLD(VUVCompteBanqueInfos, banque, 0, kText),
                                               FLD(VUVCompteBanqueInfos, etablissement, 52, kText),
                                               FLD(VUVCompteBanqueInfos, guichet, 58, kText),
                                               FLD(VUVCompteBanqueInfos, numeroCompte, 64, kText),
                                               FLD(VUVCompteBanqueInfos, cleRIB, 76, kText),
                                               FLD(VUVCompteBanqueInfos, adresse, 80, kText),
                                               FLD(VUVCompteBanqueInfos, cp, 152, kText),
                                               FLD(VUVCompteBanqueInfos, ville, 162, kText),
                                               FLD(VUVCompteBanqueInfos, horaires, 194, kText),
                                               // kept as stored
                                               FLD(VUVCompteBanqueInfos, oldCB1, 296, kKeep),
                                               FLD(VUVCompteBanqueInfos, oldCB2, 316, kKeep)};
                                           for (size_t i = 0; i < VUVCompteBanqueInfos::kContactsCount; ++i) {
                                               const size_t at = offsetof(VUVCompteBanqueInfos, contacts) +
                                                                 i * sizeof(VUVCompteBanqueContact);
                                               const size_t tabled = 336 + i * 96;
                                               const std::string n = "contacts[" + std::to_string(i) + "]";
                                               f.push_back({n + ".Function",
                                                            at + offsetof(VUVCompteBanqueContact, Function),
                                                            41, tabled, kText});
                                               f.push_back({n + ".Name",
                                                            at + offsetof(VUVCompteBanqueContact, Name), 31,
                                                            tabled + 42, kText});
                                               f.push_back({n + ".Phone",
                                                            at + offsetof(VUVCompteBanqueContact, Phone), 21,
                                                            tabled + 74, kText});
                                           }
                                           f.push_back(FLD(VUVCompteBanqueInfos, bic, 624, kText));
                                           f.push_back(FLD(VUVCompteBanqueInfos, prefixIBAN, 636, kText));
                                           f.push_back(FLD(VUVCompteBanqueInfos, noEmetteur, 642, kText));
                                           return f;
                                       }()),
        Layout<RemiseInfos>("RemiseInfos", 12,
                            {FLD(RemiseInfos, no, 0, kText), FLD(RemiseInfos, group, 8, kByte),
                             FLD(RemiseInfos, copyNoRemise, 9, kByte),
                             FLD(RemiseInfos, copyNoPiece, 10, kByte), FLD(RemiseInfos, edit, 11, kByte)}),
        Layout<PointageInfos>("PointageInfos", 12,
                              {FLD(PointageInfos, removeOp, 0, kByte), FLD(PointageInfos, keepDate, 1, kByte),
                               FLD(PointageInfos, date, 2, kDate), FLD(PointageInfos, releve, 6, kText)}),
        Layout<ApplyRecord>(
            "ApplyRecord", 310,
            {FLD(ApplyRecord, hasLibelle, 0, kByte),       FLD(ApplyRecord, libelle, 1, kText),
             FLD(ApplyRecord, hasDebCred, 257, kByte),     FLD(ApplyRecord, debCred, 258, kByte),
             FLD(ApplyRecord, hasStatus, 259, kByte),      FLD(ApplyRecord, status, 260, kByte),
             FLD(ApplyRecord, hasMode, 261, kByte),        FLD(ApplyRecord, mode, 262, kNum),
             FLD(ApplyRecord, hasTva, 264, kByte),         FLD(ApplyRecord, tva, 266, kNum),
             FLD(ApplyRecord, hasDate, 268, kByte),        FLD(ApplyRecord, date, 270, kDate),
             FLD(ApplyRecord, hasDatePointe, 274, kByte),  FLD(ApplyRecord, datePointe, 276, kDate),
             FLD(ApplyRecord, hasReleve, 280, kByte),      FLD(ApplyRecord, releve, 281, kText),
             FLD(ApplyRecord, hasCategorie, 287, kByte),   FLD(ApplyRecord, categorie, 288, kNum),
             FLD(ApplyRecord, hasAffectation, 290, kByte), FLD(ApplyRecord, affectation, 292, kNum),
             FLD(ApplyRecord, hasMois, 294, kByte),        FLD(ApplyRecord, mois, 296, kNum),
             FLD(ApplyRecord, hasVirement, 298, kByte),    FLD(ApplyRecord, virement, 300, kNum),
             FLD(ApplyRecord, hasTiers, 302, kByte),       FLD(ApplyRecord, tiers, 304, kNum),
             FLD(ApplyRecord, hasAffaire, 306, kByte),     FLD(ApplyRecord, affaire, 308, kNum)}),

        // List rows and grouping records: what they convert depends on their kind
        Layout<VUVCompteListGroupPref>("VUVCompteListGroupPref", 10,
                                       {FLD(VUVCompteListGroupPref, classement, 0, kByte),
                                        FLD(VUVCompteListGroupPref, extended, 1, kByte),
                                        FLD(VUVCompteListGroupPref, data, 2, kKeep)}),
        Layout<VUVFacturesGroupPref>("VUVFacturesGroupPref", 8,
                                     {FLD(VUVFacturesGroupPref, classement, 0, kKeep),
                                      FLD(VUVFacturesGroupPref, extended, 2, kByte),
                                      FLD(VUVFacturesGroupPref, data, 4, kKeep)}),
        Layout<ListDataItem>("ListDataItem", 10,
                             {FLD(ListDataItem, type, 0, kByte), FLD(ListDataItem, data, 2, kKeep)}),
        Layout<FacturesDataItem>(
            "FacturesDataItem", 6,
            {FLD(FacturesDataItem, type, 0, kByte), FLD(FacturesDataItem, data, 2, kKeep)}),

        // Account settings
        Describe<VUVCompteListPrefs>("VUVCompteListPrefs", 52,
                                     {FLD(VUVCompteListPrefs, devise, 0, kKeep),
                                      FLD(VUVCompteListPrefs, classement1, 4, kByte),
                                      FLD(VUVCompteListPrefs, classement2, 5, kByte),
                                      FLD(VUVCompteListPrefs, rupture1, 6, kByte),
                                      FLD(VUVCompteListPrefs, rupture2, 7, kByte),
                                      FLD(VUVCompteListPrefs, colorMode, 8, kByte),
                                      FLD(VUVCompteListPrefs, showSoldes, 9, kByte),
                                      FLD(VUVCompteListPrefs, soldesMode, 10, kNum),
                                      FLD(VUVCompteListPrefs, showTotaux, 12, kByte),
                                      FLD(VUVCompteListPrefs, showMode, 13, kByte),
                                      FLD(VUVCompteListPrefs, printFont, 14, kNum),
                                      FLD(VUVCompteListPrefs, printSize, 16, kNum),
                                      FLD(VUVCompteListPrefs, printTotaux, 18, kByte),
                                      FLD(VUVCompteListPrefs, pointageRemoveOp, 19, kByte),
                                      FLD(VUVCompteListPrefs, pointageKeepDate, 20, kByte),
                                      FLD(VUVCompteListPrefs, pointageDate, 22, kDate),
                                      FLD(VUVCompteListPrefs, pointageReleve, 26, kText),
                                      FLD(VUVCompteListPrefs, remiseInfos.no, 32, kText),
                                      FLD(VUVCompteListPrefs, remiseInfos.group, 40, kByte),
                                      FLD(VUVCompteListPrefs, remiseInfos.copyNoRemise, 41, kByte),
                                      FLD(VUVCompteListPrefs, remiseInfos.copyNoPiece, 42, kByte),
                                      FLD(VUVCompteListPrefs, remiseInfos.edit, 43, kByte),
                                      FLD(VUVCompteListPrefs, clickMode, 44, kByte),
                                      FLD(VUVCompteListPrefs, saisieRapide, 45, kByte),
                                      FLD(VUVCompteListPrefs, controleDatePointage, 46, kByte),
                                      FLD(VUVCompteListPrefs, displayGroups, 47, kByte),
                                      FLD(VUVCompteListPrefs, ascendant1, 48, kByte),
                                      FLD(VUVCompteListPrefs, ascendant2, 49, kByte),
                                      FLD(VUVCompteListPrefs, dateParDefautPassee, 50, kByte)}),
        Describe<VUVCompteNotesPrefs>("VUVCompteNotesPrefs", 2,
                                      {FLD(VUVCompteNotesPrefs, defaultNote, 0, kNum)}),
        Describe<VUVCompteRelevesPrefs>("VUVCompteRelevesPrefs", 4,
                                        {FLD(VUVCompteRelevesPrefs, devise, 0, kKeep)}),
        Describe<VUVCompteInternetPrefs>("VUVCompteInternetPrefs", 34,
                                         {FLD(VUVCompteInternetPrefs, solde, 0, kNum),
                                          FLD(VUVCompteInternetPrefs, date, 8, kDate),
                                          FLD(VUVCompteInternetPrefs, showPrevu, 12, kByte),
                                          FLD(VUVCompteInternetPrefs, defaultActionPointer, 13, kByte),
                                          FLD(VUVCompteInternetPrefs, deleteAfterDater, 14, kByte),
                                          FLD(VUVCompteInternetPrefs, encoursMode, 16, kNum),
                                          FLD(VUVCompteInternetPrefs, importDate, 18, kDate),
                                          FLD(VUVCompteInternetPrefs, askImportSolde, 22, kByte),
                                          FLD(VUVCompteInternetPrefs, deleteImportFile, 23, kByte),
                                          FLD(VUVCompteInternetPrefs, scriptAliasId, 24, kNum),
                                          FLD(VUVCompteInternetPrefs, dividerPos, 26, kNum),
                                          FLD(VUVCompteInternetPrefs, classement1, 28, kByte),
                                          FLD(VUVCompteInternetPrefs, classement2, 29, kByte),
                                          FLD(VUVCompteInternetPrefs, colorMode, 30, kByte),
                                          FLD(VUVCompteInternetPrefs, ascendant1, 31, kByte),
                                          FLD(VUVCompteInternetPrefs, ascendant2, 32, kByte)}),
        Describe<VUVCompteEcheancierPrefs>("VUVCompteEcheancierPrefs", 40,
                                           {FLD(VUVCompteEcheancierPrefs, hasSeuilOpPositif, 0, kByte),
                                            FLD(VUVCompteEcheancierPrefs, seuilOpPositif, 2, kNum),
                                            FLD(VUVCompteEcheancierPrefs, hasSeuilOpNegatif, 10, kByte),
                                            FLD(VUVCompteEcheancierPrefs, seuilOpNegatif, 12, kNum),
                                            FLD(VUVCompteEcheancierPrefs, hasSeuilSoldePositif, 20, kByte),
                                            FLD(VUVCompteEcheancierPrefs, seuilSoldePositif, 22, kNum),
                                            FLD(VUVCompteEcheancierPrefs, hasSeuilSoldeNegatif, 30, kByte),
                                            FLD(VUVCompteEcheancierPrefs, seuilSoldeNegatif, 32, kNum)}),
        Describe<VUVCompteSynchroMobilePrefs>("VUVCompteSynchroMobilePrefs", 8,
                                              {FLD(VUVCompteSynchroMobilePrefs, synchronized, 0, kByte),
                                               FLD(VUVCompteSynchroMobilePrefs, opAdded, 1, kByte),
                                               FLD(VUVCompteSynchroMobilePrefs, opModified, 2, kByte),
                                               FLD(VUVCompteSynchroMobilePrefs, opDeleted, 3, kByte),
                                               FLD(VUVCompteSynchroMobilePrefs, sousOpAdded, 4, kByte),
                                               FLD(VUVCompteSynchroMobilePrefs, sousOpModified, 5, kByte),
                                               FLD(VUVCompteSynchroMobilePrefs, sousOpDeleted, 6, kByte)}),
        Describe<VUVComptePalmPrefs>(
            "VUVComptePalmPrefs", 270,
            {FLD(VUVComptePalmPrefs, enabled, 0, kByte), FLD(VUVComptePalmPrefs, linkID, 2, kNum),
             FLD(VUVComptePalmPrefs, lastUpdate, 6, kDate), FLD(VUVComptePalmPrefs, userName, 10, kText),
             FLD(VUVComptePalmPrefs, exportEnBanque, 266, kByte),
             FLD(VUVComptePalmPrefs, exportReel, 267, kByte),
             FLD(VUVComptePalmPrefs, exportFinal, 268, kByte)}),
        Describe<VUVComptePointagePrefs>(
            "VUVComptePointagePrefs", 2310,
            {FLD(VUVComptePointagePrefs, type, 0, kByte), FLD(VUVComptePointagePrefs, url, 2, kText),
             FLD(VUVComptePointagePrefs, script, 258, kText),
             FLD(VUVComptePointagePrefs, paramsNbr, 514, kNum),
             FLD(VUVComptePointagePrefs, params[0], 516, kText),
             FLD(VUVComptePointagePrefs, params[1], 772, kText),
             FLD(VUVComptePointagePrefs, params[2], 1028, kText),
             FLD(VUVComptePointagePrefs, params[3], 1284, kText),
             FLD(VUVComptePointagePrefs, params[4], 1540, kText),
             FLD(VUVComptePointagePrefs, login, 1796, kText), FLD(VUVComptePointagePrefs, crypt, 2052, kByte),
             FLD(VUVComptePointagePrefs, password, 2054, kText)},
            AllParamsInUse),
        Describe<VUVCompteBilanPrefs>(
            "VUVCompteBilanPrefs", 20,
            Join({ModuleLayout<VUVCompteBilanPrefs>(), {FLD(VUVCompteBilanPrefs, showObjectifs, 8, kByte)}})),
        Describe<VUVCompteAffectationsPrefs>(
            "VUVCompteAffectationsPrefs", 22,
            Join({ModuleLayout<VUVCompteAffectationsPrefs>(),
                  {FLD(VUVCompteAffectationsPrefs, showObjectifs, 8, kByte),
                   FLD(VUVCompteAffectationsPrefs, display_ttc, 20, kByte)}})),
        Describe<VUVCompteBilanCroisePrefs>("VUVCompteBilanCroisePrefs", 22,
                                            Join({ModuleLayout<VUVCompteBilanCroisePrefs>(),
                                                  {FLD(VUVCompteBilanCroisePrefs, showObjectifs, 8, kByte),
                                                   FLD(VUVCompteBilanCroisePrefs, display_ttc, 20, kByte)}})),
        Describe<VUVCompteFiltresPrefs>("VUVCompteFiltresPrefs", 22,
                                        Join({ModuleLayout<VUVCompteFiltresPrefs>(),
                                              {FLD(VUVCompteFiltresPrefs, showAverage, 8, kByte),
                                               FLD(VUVCompteFiltresPrefs, setID, 20, kNum)}})),
        Describe<VUVCompteTitresPrefs>(
            "VUVCompteTitresPrefs", 20,
            {FLD(VUVCompteTitresPrefs, devise, 0, kKeep), FLD(VUVCompteTitresPrefs, showPrevu, 4, kByte),
             FLD(VUVCompteTitresPrefs, showEngage, 5, kByte), FLD(VUVCompteTitresPrefs, showPointe, 6, kByte),
             FLD(VUVCompteTitresPrefs, showFisc, 7, kByte), FLD(VUVCompteTitresPrefs, autoUpdate, 8, kByte),
             FLD(VUVCompteTitresPrefs, autoFileRefID, 10, kNum),
             FLD(VUVCompteTitresPrefs, period, 12, kPeriod)}),
        Describe<VUVCompteTresorPrefs>(
            "VUVCompteTresorPrefs", 28,
            {FLD(VUVCompteTresorPrefs, devise, 0, kKeep), FLD(VUVCompteTresorPrefs, showPrevu, 4, kByte),
             FLD(VUVCompteTresorPrefs, showEngage, 5, kByte), FLD(VUVCompteTresorPrefs, showPointe, 6, kByte),
             FLD(VUVCompteTresorPrefs, horizZoom, 8, kNum), FLD(VUVCompteTresorPrefs, vertZoom, 10, kNum),
             FLD(VUVCompteTresorPrefs, period, 12, kPeriod), FLD(VUVCompteTresorPrefs, showGrid, 20, kByte),
             FLD(VUVCompteTresorPrefs, showSimulation, 21, kByte),
             FLD(VUVCompteTresorPrefs, simuOffset, 22, kNum),
             FLD(VUVCompteTresorPrefs, simuDate, 24, kDate)}),

        // Report settings
        Describe<VUVCategoriesReportInfos>("VUVCategoriesReportInfos", 10,
                                           Join({ReportLayout<VUVCategoriesReportInfos>(),
                                                 {FLD(VUVCategoriesReportInfos, datePointage, 9, kByte)}})),
        Describe<KMBTVAReportInfos>(
            "KMBTVAReportInfos", 10,
            Join({ReportLayout<KMBTVAReportInfos>(), {FLD(KMBTVAReportInfos, sortByDateTva, 9, kByte)}})),
        Describe<VUVTiersReportInfos>("VUVTiersReportInfos", 10, ReportLayout<VUVTiersReportInfos>()),
        Describe<VUVHonorairesReportInfos>("VUVHonorairesReportInfos", 10,
                                           ReportLayout<VUVHonorairesReportInfos>()),
        Describe<VUVLivreComptesInfos>(
            "VUVLivreComptesInfos", 10,
            Join({ReportLayout<VUVLivreComptesInfos>(), {FLD(VUVLivreComptesInfos, type, 9, kByte)}})),

        // Accounting settings
        Describe<CPComptaCompte>(
            "CPComptaCompte", 272,
            {FLD(CPComptaCompte, numero, 0, kText), FLD(CPComptaCompte, intitule, 16, kText)}),
        Describe<VUVExportComptableInfos>("VUVExportComptableInfos", 1944,
                                          {FLD(VUVExportComptableInfos, formatEcritures, 0, kByte),
                                           FLD(VUVExportComptableInfos, exportSelection, 1, kByte),
                                           FLD(VUVExportComptableInfos, exportFrom, 2, kDate),
                                           FLD(VUVExportComptableInfos, exportUpto, 6, kDate),
                                           FLD(VUVExportComptableInfos, exportAchatVente, 10, kByte),
                                           FLD(VUVExportComptableInfos, exportBanque, 11, kByte),
                                           FLD(VUVExportComptableInfos, journalAchat, 12, kText),
                                           FLD(VUVExportComptableInfos, journalVente, 18, kText),
                                           FLD(VUVExportComptableInfos, journalANBanque, 24, kText),
                                           FLD(VUVExportComptableInfos, journalOD, 30, kText),
                                           FLD(VUVExportComptableInfos, compteClient, 36, kCompte),
                                           FLD(VUVExportComptableInfos, compteFournisseur, 308, kCompte),
                                           FLD(VUVExportComptableInfos, compteBanque, 580, kCompte),
                                           FLD(VUVExportComptableInfos, compteCharges, 852, kCompte),
                                           FLD(VUVExportComptableInfos, compteProduits, 1124, kCompte),
                                           FLD(VUVExportComptableInfos, compteTvaDeductible, 1396, kCompte),
                                           FLD(VUVExportComptableInfos, compteTvaRecuperee, 1668, kCompte),
                                           FLD(VUVExportComptableInfos, formatPlan, 1940, kByte),
                                           FLD(VUVExportComptableInfos, whichComptes, 1941, kByte),
                                           FLD(VUVExportComptableInfos, aNouveaux, 1942, kByte)}),
        Describe<VUVImportComptableInfos>("VUVImportComptableInfos", 278,
                                          {FLD(VUVImportComptableInfos, notUsed1, 0, kByte),
                                           FLD(VUVImportComptableInfos, formatPlan, 1, kByte),
                                           FLD(VUVImportComptableInfos, importExistingComptes, 2, kByte),
                                           FLD(VUVImportComptableInfos, createTva, 3, kByte),
                                           FLD(VUVImportComptableInfos, notUsed2, 4, kByte),
                                           FLD(VUVImportComptableInfos, formatEcritures, 5, kByte),
                                           FLD(VUVImportComptableInfos, compteBanque, 6, kCompte)}),
        // The two dates are swapped but not date-converted.
        Describe<VUVDossierComptableInfos>("VUVDossierComptableInfos", 108,
                                           {FLD(VUVDossierComptableInfos, debutExercice, 0, kNum),
                                            FLD(VUVDossierComptableInfos, finExercice, 4, kNum),
                                            FLD(VUVDossierComptableInfos, cabinet, 8, kText),
                                            FLD(VUVDossierComptableInfos, comptable, 40, kText),
                                            FLD(VUVDossierComptableInfos, optionLetter, 104, kByte),
                                            FLD(VUVDossierComptableInfos, optionListePieces, 105, kByte),
                                            FLD(VUVDossierComptableInfos, optionModificationsTVA, 106, kByte),
                                            FLD(VUVDossierComptableInfos, optionEmployes, 107, kByte)}),
    };
    return descs;
}

TEST(SettingsRecordLayout, SizesAndOffsetsFollowTheTables) {
    CheckSizesAndOffsets(AllRecords(), /*sortByOffset=*/true);
}

TEST(SettingsRecordLayout, ByteSwapReversesNumbersOnlyAndUndoesItself) {
    CheckByteSwaps(AllRecords());
}

TEST(SettingsRecordLayout, EncodeConvertsTheTabledFieldsAndDecodeGivesTheRecordBack) {
    CheckEncodings(AllRecords(), {{"Mac PowerPC", CPMacPowerPCEncoding()},
                                  {"Windows", CPWindowsEncoding()},
                                  {"Mac Intel", CPMacIntelEncoding()}});
}

} // namespace
