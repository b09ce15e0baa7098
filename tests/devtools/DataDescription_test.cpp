#include "core/CPFieldStream.h"
#include "devtools/VUVDataDescription.h"
#include "platform/UserInteraction.h"
#include "tests/support/TempFolder.h"

// The program's records, whose layouts the dictionary must tell.
#include "devtools/VUVDataDescriptionHeaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// The program's own structs, measured by the compiler: a record's line has no field.
struct Measured {
    const char* record;
    const char* field;
    size_t size;
    size_t offset;
};
#define DD_RECORD(T, N) {N, nullptr, sizeof(T), 0},
#define DD_FIELD(T, Y, N, S, O) {#T, N, sizeof(((T*)nullptr)->S), offsetof(T, O)},
const Measured kMeasured[] = {
#include "devtools/VUVDataDescriptionList.inc"
};
#undef DD_RECORD
#undef DD_FIELD

// The file's lines as the program's own structs give them.
std::vector<std::string> LinesFromTheStructs() {
    std::vector<std::string> lines;
    for (const Measured& m : kMeasured) {
        if (!m.field)
            lines.push_back(std::string(m.record) + "\t" + std::to_string(m.size));
        else
            lines.push_back(std::string(m.record) + "\t" + m.field + "\t" + std::to_string(m.size) + "\t" +
                            std::to_string(m.offset));
    }
    return lines;
}

std::string Written() {
    CPHandleStream stream;
    CPTabCrStream fields(stream, true);
    WriteDataDescription(fields);
    return std::string(*static_cast<char**>(stream), size_t(stream.GetLength()));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
    return lines;
}

TEST(DataDescription, EveryLineEqualsTheProgramsLayouts) {
    const std::string text = Written();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(Lines(text), LinesFromTheStructs());
}

TEST(DataDescription, StartsAndEndsAsPublished) {
    const std::string text = Written();
    const std::string first = "VariablesInfos\t68\r"
                              "VariablesInfos\tname\t33\t0\r"
                              "VariablesInfos\tcomments\t33\t34\r"
                              "VariablesInfos\tvariable\t1\t67\r"
                              "CPSelectionParam\t6\r";
    EXPECT_EQ(text.substr(0, first.size()), first);
    const std::string last = "VUV3UserDataLigneBloc\tligne\t172\t22\r";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST(DataDescription, RecordsInOrderWithTheirPublishedSizes) {
    // Every stored and exchanged record, with the size its files give it (the
    // phone-station preferences are not kept by this program).
    const char* expected =
        "VariablesInfos 68 CPSelectionParam 6 CPSelectionListHeader 4 CPSelectionRangeHeader 2 CPSelectionCriteria 12 "
        "CPSelection 4 CPAliasResource 82 CPFilesPackItem 284 CPSimpleDBDataInfo 32 CPSimpleDBDataIndexInfo 20 "
        "CPSimpleDBDataResInfo 264 CPSimpleDBHeader 120 CPSimpleDBFileIndexItem 12 CPSimpleDBLogFileHeader 48 "
        "CPSimpleDBLogDataBegin 40 CPSimpleDBLogDataEnd 16 CPSimpleDBSynchroLockInfos 536 CPListHeaderItem 48 "
        "CPTableDisplayInfos 34 TvaMontant 16 ExtMontant 16 YearExtMontant 192 MontantSet 24 ExtMontantSet 48 "
        "PeriodRec 8 UserColorItem 28 VUVUserAddress 406 ModeTypeInfo 6 Categorie 38 Affectation 10 Mode 98 "
        "UserDataHeader 18 UserCompte 454 Poste 22 BudgetItem 12 PosteExtra 20 PosteExtraItem 84 Devise 54 "
        "VUVUserEcheancierHeader 40 VUVUserEcheancierItem 66 CompteDataHeader 18 CompteInfos 382 "
        "VUVCompteBanqueContact 96 VUVCompteBanqueInfos 650 VUVCompteDefaultValues 14 RemiseInfos 12 "
        "PointageInfos 12 Chequier 16 CompteTarget 2 Operation 252 SousOperation 168 OperationAuto 570 "
        "GenerateAuto 266 OpPredefinie 542 SousOpPredefinie 534 Titre 136 TitreFiscData 20 PlacementEmprunt 54 "
        "Simulation 546 LibelleTelematique 272 UserCatFamily 18 VUVProUserPrefs 1218 VUVExternLink 1548 "
        "VUVExternID 256 VUVImportComptableInfos 278 VUVExportComptableInfos 1944 VUVDossierComptableInfos 108 "
        "VUVHonorairesReportInfos 10 VUVCategoriesReportInfos 10 VUVTiersReportInfos 10 KMBTVAReportInfos 10 "
        "TauxTVA 30 DeclarationTVA 180 FactureAddress 314 UserTiers 1464 UserAffaire 10 Article 80 "
        "FactureHeader 270 LigneFacture 172 FactureExtra 288 FactureTVATotal 24 Immobilisation 44 "
        "VUVStdUserPrefs 912 VUVLivreComptesInfos 10 VUVGlobalPrefs 2 VUVUserComptesPrefs 6 VUVGraphViewPrefs 8 "
        "VUVCompteListPrefs 52 VUVCompteListGroupPref 10 ListDataItem 10 VUVCompteBilanPrefs 20 "
        "VUVCompteFiltresPrefs 22 VUVCompteTitresPrefs 20 VUVCompteTresorPrefs 28 VUVCompteNotesPrefs 2 "
        "VUVCompteInternetPrefs 34 VUVCompteRelevesPrefs 4 VUVCompteAffectationsPrefs 22 "
        "VUVCompteBilanCroisePrefs 22 VUVUserAddressPrefs 406 VUVUserBackupPrefs 10 VUVUserSoldesPrefs 6 "
        "VUVUserBudgetPrefs 20 VUVCompteEcheancierPrefs 40 VUVUserEcheancierPrefs 2 VUVUserSynchroMobilePrefs 4 "
        "VUVCompteSynchroMobilePrefs 8 VUVDataViewerPrefs 4 VUVUserCalculTVAPrefs 20 VUVUserTiersPrefs 22 "
        "VUVUserAffairesPrefs 22 VUVUserImmosPrefs 8 VUVUserTdBPrefs 20 VUVUserFacturesPrefs 264 "
        "VUVUserAchatsPrefs 108 VUVUserVentesParArticlesPrefs 16 VUVUserVentesParClientsPrefs 16 "
        "VUVUserSynchroPrefs 260 VUVUserSiteMarchandPrefs 524 KMBM6boutiquePrefs 772 VUVEuroConverterPrefs 26 "
        "VUVUserSendSoldesPrefs 1294 VUVSmallNoteInfos 12 VUVComptePointagePrefs 2310 VUVComptePalmPrefs 270 "
        "CatTotalItem 54 PosteTotalItem 54 TitreTotalValues 216 TitreTotalItem 434 VUV3CompteDataHeader 18 "
        "VUV3CompteInfos 382 VUV3Operation 252 VUV3SousOperation 168 VUV3UserDataItemBloc 26 "
        "VUV3UserDataExtraBloc 310 VUV3UserDataAddressBloc 336 VUV3UserDataLigneBloc 194";
    std::string headers;
    std::string current;
    for (const std::string& line : Lines(Written())) {
        const size_t tab = line.find('\t');
        const std::string record = line.substr(0, tab);
        if (std::count(line.begin(), line.end(), '\t') == 1) {
            headers += (headers.empty() ? "" : " ") + record + " " + line.substr(tab + 1);
            current = record;
        } else {
            // Each field line belongs to the record above it.
            EXPECT_EQ(record, current) << line;
        }
    }
    EXPECT_EQ(headers, expected);
}

TEST(DataDescription, ArraysAndUnionsAsDeclared) {
    const std::string text = Written();
    for (const char* line : {"YearExtMontant\tmontants[12]\t16\t0\r",
                             "VUVCompteBanqueInfos\tcontacts[kContactsCount]\t96\t336\r",
                             "VUVComptePointagePrefs\tparams[kMaxParams]\t256\t516\r",
                             "VUVCompteListGroupPref\tdata.month.annee\t2\t4\r",
                             "CPSelectionCriteria\tparam\t6\t6\r", "CPSelectionCriteria\tparam.size\t4\t8\r"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("pad1"), std::string::npos); // filler has no line
}

TEST(DataDescription, SavedFileReplacesOneAndCancelWritesNothing) {
    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    ui.saveFileAnswers.push_back(std::nullopt);
    GenerateDataDescription();
    EXPECT_FALSE(folder.Has("VUV Struct Def.txt"));

    folder.Write("VUV Struct Def.txt", std::string(100000, 'x'));
    ui.saveFileAnswers.push_back(folder.Spec("VUV Struct Def.txt"));
    GenerateDataDescription();
    EXPECT_EQ(folder.Read("VUV Struct Def.txt"), Written());
    PlatformFInfo info{};
    ASSERT_EQ(PlatformGetFInfo(folder.Spec("VUV Struct Def.txt"), &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, CPFourCC("ttxt"));
}

} // namespace
