// Defaults and the special conversions of the group's settings records and of the
// account, report and accounting settings.
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "records/VUVCategoriesReportInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVProUserPrefs.h"
#include "records/VUVUserBackupPrefs.h"
#include "records/VUVUserBudgetPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserSynchroPrefs.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Packed fields are read by value before they are compared.
template <class T> T Val(T v) {
    return v;
}

// A string-list item as a record gets it: cut to the field's capacity.
std::string ListText(short list, short index, size_t fieldSize) {
    const std::string item = Text(CPString(list, index));
    EXPECT_FALSE(item.empty()) << "string list " << list << " lacks item " << index;
    return item.substr(0, fieldSize - 1);
}

void SetText(unsigned char* field, const char* text) {
    field[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

template <class T> std::string Bytes(const T& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// 5 March 2008, 10:30.
const uint32_t kFifthOfMarch2008 = PlatformDateToSeconds({2008, 3, 5, 10, 30, 0, 0});

class SettingsRecords : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetTestClock(kFifthOfMarch2008); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }
};

TEST_F(SettingsRecords, NewGroupInformationRecordHasTheDisplayDefaults) {
    const VUVProUserPrefs prefs;
    EXPECT_EQ(Val(prefs.header.marker), kDataMarker);
    EXPECT_EQ(Val(prefs.header.type), kUserPrefsDataType);
    EXPECT_EQ(Val(prefs.header.creation), kFifthOfMarch2008);
    EXPECT_EQ(Val(prefs.fileVersion), 0);
    EXPECT_EQ(Val(prefs.creatorAppVersion), 9);
    EXPECT_EQ(Val(prefs.modificationAppVersion), 9);
    EXPECT_EQ(Val(prefs.crypt), 1);
    EXPECT_EQ(prefs.passWord[0], 0);
    EXPECT_EQ(Val(prefs.decimales), 2);
    EXPECT_EQ(Val(prefs.milliers), 0);
    EXPECT_EQ(Val(prefs.showToolBar), 1);
    EXPECT_EQ(Val(prefs.toolBarPos.v), 30);
    EXPECT_EQ(Val(prefs.toolBarPos.h), 10);
    EXPECT_EQ(Val(prefs.columnsSep), 1);
    EXPECT_EQ(Val(prefs.linesSep), 1);
    EXPECT_EQ(Val(prefs.titresQtyDecimals), 5);
    EXPECT_EQ(Val(prefs.resultDecimals), 0);
    EXPECT_EQ(Val(prefs.linesListing), 1);

    // The display settings of the information record are those of a new VUVStdUserPrefs, byte for byte.
    const VUVStdUserPrefs display;
    EXPECT_EQ(Bytes(prefs).substr(VUVProUserPrefs::kDisplayOffset), Bytes(display));
}

TEST_F(SettingsRecords, NewDisplaySettingsNameAndColourTheThirtyTwoColours) {
    const VUVStdUserPrefs prefs;
    const uint16_t components[11][3] = {{0, 0, 0},           {0x9999, 0, 0}, {0, 0, 0x7777},
                                        {0x9999, 0, 0x9999}, {0, 0x5555, 0}, {0, 0, 0x7777},
                                        {0, 0, 0x7777},      {0x9999, 0, 0}, {0x9999, 0, 0x9999},
                                        {0, 0x5555, 0},      {0, 0, 0x7777}};
    for (int i = 0; i < kUserColorsCount; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i + 1));
        const UserColorItem& item = prefs.colors[i];
        const CPRGBColor color = item.color;
        if (i < 11) {
            EXPECT_EQ(Text(item.name), ListText(377, short(i + 1), sizeof(ColorName)));
            EXPECT_EQ(Val(color.red), components[i][0]);
            EXPECT_EQ(Val(color.green), components[i][1]);
            EXPECT_EQ(Val(color.blue), components[i][2]);
        } else {
            EXPECT_EQ(color.red | color.green | color.blue, 0);
            EXPECT_LE(item.name[0], 20);
        }
    }
    // Colours 12 to 32 share the numbered caption: 12 and 32 differ only by their number.
    std::string twelve = Text(prefs.colors[11].name), last = Text(prefs.colors[31].name);
    ASSERT_NE(twelve.find("12"), std::string::npos);
    ASSERT_NE(last.find("32"), std::string::npos);
    EXPECT_NE(twelve, last);
    EXPECT_EQ(twelve.replace(twelve.find("12"), 2, "#"), last.replace(last.find("32"), 2, "#"));
    std::string caption = ListText(377, 12, 256);
    EXPECT_EQ(twelve, caption.replace(caption.find("^1"), 2, "#"));
}

// Every record that shows a period starts on the current year, read from the clock.
template <class T> void ExpectCurrentYear(const T& r) {
    const PeriodRec period = r.period;
    EXPECT_EQ(Val(period.begin), CPGetDate(1, 1, 2008));
    EXPECT_EQ(Val(period.end), CPGetDate(31, 12, 2008));
}

TEST_F(SettingsRecords, ModuleSettingsShowTheCurrentYear) {
    ExpectCurrentYear(VUVUserBudgetPrefs());
    ExpectCurrentYear(VUVUserTdBPrefs());
    ExpectCurrentYear(VUVUserTiersPrefs());
    ExpectCurrentYear(VUVUserAffairesPrefs());
    ExpectCurrentYear(VUVUserVentesParArticlesPrefs());
    ExpectCurrentYear(VUVUserVentesParClientsPrefs());
    ExpectCurrentYear(VUVCompteBilanPrefs());
    ExpectCurrentYear(VUVCompteAffectationsPrefs());
    ExpectCurrentYear(VUVCompteBilanCroisePrefs());
    ExpectCurrentYear(VUVCompteFiltresPrefs());
    ExpectCurrentYear(VUVCompteTitresPrefs());
    ExpectCurrentYear(VUVCompteTresorPrefs());
    EXPECT_EQ(VUVUserImmosPrefs().finExercice, CPGetDate(31, 12, 2008));

    const VUVCategoriesReportInfos report;
    EXPECT_EQ(Val(report.debut), CPGetDate(1, 1, 2008));
    EXPECT_EQ(Val(report.fin), CPGetDate(31, 12, 2008));
    EXPECT_EQ(CPGetDayOfMonth(report.fin), 31);
    EXPECT_EQ(CPGetMonth(report.fin), 12);
    EXPECT_EQ(KMBTVAReportInfos().sortByDateTva, 1);
    EXPECT_EQ(VUVLivreComptesInfos().fin, CPGetDate(31, 12, 2008));

    const VUVUserBudgetPrefs budget;
    EXPECT_EQ(Val(budget.devise), 0u);
    EXPECT_TRUE(budget.showPrevu && budget.showEngage && budget.showPointe && budget.showCumul);
    EXPECT_EQ(Val(budget.showObjectifs), 0);
    EXPECT_EQ(Val(budget.displayMode), 1);
    const VUVCompteTresorPrefs tresor;
    EXPECT_EQ(Val(tresor.horizZoom), 1);
    EXPECT_EQ(Val(tresor.vertZoom), 50);
    EXPECT_EQ(Val(tresor.simuOffset), 200);
}

TEST_F(SettingsRecords, InvoiceSettingsKeepTheirSortKeysInMemoryOrder) {
    VUVUserFacturesPrefs prefs;
    EXPECT_EQ(Text(prefs.formatNoDevis), ListText(606, 1, sizeof(FormatNoFacture)));
    EXPECT_EQ(Text(prefs.formatNoBL), ListText(606, 2, sizeof(FormatNoFacture)));
    EXPECT_EQ(Text(prefs.formatNoFacture), ListText(606, 3, sizeof(FormatNoFacture)));
    EXPECT_EQ(Text(prefs.libelle4), ListText(606, 7, sizeof(LibelleCommentFacture)));
    EXPECT_EQ(Val(prefs.nextNoFacture), 1);
    EXPECT_EQ(Val(prefs.printSize), 12);
    EXPECT_EQ(Val(prefs.reserved1), 1);

    prefs.classement1 = 0x0102;
    prefs.classement2 = 7;
    prefs.nextNoFacture = 0x01020304;
    const VUVUserFacturesPrefs original = prefs;
    prefs.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(Val(prefs.classement1), 0x0102);
    EXPECT_EQ(Val(prefs.classement2), 7);
    EXPECT_EQ(Val(prefs.nextNoFacture), 0x04030201);
    EXPECT_EQ(Val(prefs.printSize), CPByteSwap(int16_t(12)));
    prefs.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(Bytes(prefs), Bytes(original));

    const VUVUserAchatsPrefs achats;
    EXPECT_EQ(Text(achats.format1), ListText(607, 1, sizeof(FormatNoFacture)));
    EXPECT_EQ(Text(achats.format3), ListText(607, 3, sizeof(FormatNoFacture)));
    EXPECT_EQ(Val(achats.next2), 1);
}

TEST_F(SettingsRecords, SmallGroupSettingsHaveTheirDefaults) {
    const VUVEuroConverterPrefs converter; // francs to euros
    const DeviseCode first = converter.firstDevise, second = converter.secondDevise;
    EXPECT_EQ(std::memcmp(&first, "FRF ", 4), 0);
    EXPECT_EQ(std::memcmp(&second, "EUR ", 4), 0);
    EXPECT_EQ(Val(converter.firstAmount), 0.0);
    EXPECT_EQ(Val(converter.secondAmount), 0.0);
    EXPECT_EQ(Val(converter.firstToSecond), 1);
    VUVEuroConverterPrefs stored = converter;
    stored.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(Val(stored.firstDevise), first);

    const VUVUserBackupPrefs backup; // off, due now, every 7 days
    EXPECT_EQ(Val(backup.enabled), 0);
    EXPECT_EQ(Val(backup.nextDate), kFifthOfMarch2008);
    EXPECT_EQ(Val(backup.delay), 7u);

    const VUVUserSendSoldesPrefs send;
    EXPECT_EQ(Val(send.sendMethod), 4);
    EXPECT_EQ(Val(send.emailDelay), 8);
    EXPECT_EQ(send.email[0], 0);

    const VUVUserSiteMarchandPrefs shop;
    EXPECT_EQ(Text(shop.pimbrelWebSite).rfind("https://", 0), 0u);
    EXPECT_EQ(Val(shop.pimbrelFactures), 1);

    const VUVGraphViewPrefs graph;
    EXPECT_EQ(Val(graph.type), 4);
    EXPECT_EQ(Val(graph.color), 1);
    EXPECT_EQ(Val(graph.showPerCent), 0);
    const VUVSmallNoteInfos note;
    const CPRect position = note.position;
    EXPECT_EQ(Val(position.bottom), 200);
    EXPECT_EQ(Val(position.right), 250);
    EXPECT_EQ(Val(note.color), 128);
    const VUVModuleDisplayPrefs display;
    EXPECT_EQ(Val(display.mode), 1);
    EXPECT_EQ(Val(display.options), 0xFFFFFFFFu);
    EXPECT_EQ(VUVDataViewerPrefs().sortAscendant, 1);
    EXPECT_EQ(VUVUserComptesPrefs().sortOrder, 1);
    EXPECT_EQ(VUVUserSoldesPrefs().display, 1);
    EXPECT_EQ(VUVUserSynchroMobilePrefs().pdaIndex, 1);
}

// Texts of the bank web-access record, written as the Windows form holds them.
struct PointageFixture {
    VUVComptePointagePrefs prefs;
    PointageFixture() {
        for (auto& param : prefs.params)
            SetText(param, "caf\x8E"); // café in Mac Roman
        SetText(prefs.login, "h\x8El\x8Ene");
    }
};

TEST_F(SettingsRecords, WebAccessConvertsOnlyTheParametersInUse) {
    PointageFixture f;
    EXPECT_EQ(Text(f.prefs.url), ListText(421, 22, sizeof(Str255)));
    EXPECT_EQ(Val(f.prefs.paramsNbr), 5);
    EXPECT_EQ(Val(f.prefs.crypt), 1);

    f.prefs.paramsNbr = 2;
    VUVComptePointagePrefs stored = f.prefs;
    stored.Encode(CPWindowsEncoding());
    EXPECT_EQ(Text(stored.params[0]), "caf\xE9");
    EXPECT_EQ(Text(stored.params[1]), "caf\xE9");
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(Text(stored.params[i]), "caf\x8E") << "parameter " << i + 1;
    EXPECT_EQ(Text(stored.login), "h\xE9l\xE9ne");
    stored.Decode(CPWindowsEncoding());
    EXPECT_EQ(Bytes(stored), Bytes(f.prefs));
}

TEST_F(SettingsRecords, WebAccessParameterCountFromAFileNeverRunsPastTheRecord) {
    const struct {
        int16_t paramsNbr;
        int converted;
    } cases[] = {{5, 5}, {6, 5}, {300, 5}, {0x7FFF, 5}, {0, 0}, {-1, 0}, {-300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("paramsNbr " + std::to_string(c.paramsNbr));
        PointageFixture f;
        f.prefs.paramsNbr = c.paramsNbr;
        VUVComptePointagePrefs stored = f.prefs;
        stored.Encode(CPWindowsEncoding());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Text(stored.params[i]), i < c.converted ? "caf\xE9" : "caf\x8E")
                << "parameter " << i + 1;
        EXPECT_EQ(Text(stored.login), "h\xE9l\xE9ne"); // converted once, not once per extra parameter
        stored.Decode(CPWindowsEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(f.prefs));

        // The same count read from a big-endian file.
        stored = f.prefs;
        stored.Encode(CPMacPowerPCEncoding());
        stored.Decode(CPMacPowerPCEncoding());
        EXPECT_EQ(Bytes(stored), Bytes(f.prefs));
    }
}

TEST_F(SettingsRecords, AccountingExportTakesItsBankJournalFromTheFlag) {
    const VUVExportComptableInfos withBank(true), withoutBank(false);
    EXPECT_EQ(Text(withBank.journalANBanque), ListText(421, 3, sizeof(CPComptaJournal)));
    EXPECT_EQ(Text(withoutBank.journalANBanque), ListText(421, 6, sizeof(CPComptaJournal)));
    EXPECT_NE(Text(withBank.journalANBanque), Text(withoutBank.journalANBanque));

    EXPECT_EQ(Text(withBank.journalAchat), ListText(421, 4, sizeof(CPComptaJournal)));
    EXPECT_EQ(Text(withBank.journalVente), ListText(421, 5, sizeof(CPComptaJournal)));
    EXPECT_EQ(Text(withBank.journalOD), ListText(421, 7, sizeof(CPComptaJournal)));
    const CPComptaCompte* comptes[] = {&withBank.compteClient,      &withBank.compteFournisseur,
                                       &withBank.compteBanque,      &withBank.compteCharges,
                                       &withBank.compteProduits,    &withBank.compteTvaDeductible,
                                       &withBank.compteTvaRecuperee};
    for (short i = 0; i < 7; ++i) {
        EXPECT_EQ(Text(comptes[i]->numero), ListText(421, short(8 + 2 * i), sizeof(CPComptaNoCompte)));
        EXPECT_EQ(Text(comptes[i]->intitule), ListText(421, short(9 + 2 * i), sizeof(Str255)));
    }
    EXPECT_EQ(Val(withBank.exportSelection), 1);
    EXPECT_EQ(Val(withBank.exportFrom), 0u);
    EXPECT_EQ(Val(withBank.whichComptes), 1);

    const VUVImportComptableInfos import;
    EXPECT_EQ(Text(import.compteBanque.numero), ListText(421, 1, sizeof(CPComptaNoCompte)));
    EXPECT_EQ(Text(import.compteBanque.intitule), ListText(421, 2, sizeof(Str255)));
    EXPECT_EQ(Val(import.formatPlan), 1);
}

TEST_F(SettingsRecords, AccountSettingsHaveTheirDefaults) {
    const VUVCompteEcheancierPrefs thresholds; // income and expense from 20, balances above 1500 or below 0
    EXPECT_TRUE(thresholds.hasSeuilOpPositif && thresholds.hasSeuilOpNegatif &&
                thresholds.hasSeuilSoldePositif && thresholds.hasSeuilSoldeNegatif);
    EXPECT_EQ(Val(thresholds.seuilOpPositif), 20.0);
    EXPECT_EQ(Val(thresholds.seuilOpNegatif), 20.0);
    EXPECT_EQ(Val(thresholds.seuilSoldePositif), 1500.0);
    EXPECT_EQ(Val(thresholds.seuilSoldeNegatif), 0.0);

    const VUVCompteListPrefs list;
    EXPECT_EQ(Val(list.classement1), 1);
    EXPECT_EQ(Val(list.colorMode), 2);
    EXPECT_EQ(Val(list.soldesMode), 5);
    EXPECT_EQ(Val(list.printFont), 3);
    EXPECT_EQ(Val(list.printSize), 9);
    EXPECT_EQ(Val(list.remiseInfos.group), 1);
    EXPECT_EQ(Val(list.remiseInfos.copyNoRemise), 0);
    EXPECT_EQ(Val(list.dateParDefautPassee), 1);

    EXPECT_EQ(VUVCompteNotesPrefs().defaultNote, 1000);
    const VUVCompteInternetPrefs internet;
    EXPECT_EQ(Val(internet.colorMode), 2);
    EXPECT_EQ(Val(internet.askImportSolde), 1);
    const VUVComptePalmPrefs palm;
    EXPECT_TRUE(palm.exportEnBanque && palm.exportReel && palm.exportFinal);
    const VUVDossierComptableInfos dossier;
    EXPECT_TRUE(dossier.optionLetter && dossier.optionListePieces && dossier.optionModificationsTVA);
    EXPECT_EQ(Val(dossier.optionEmployes), 0);
}

} // namespace
