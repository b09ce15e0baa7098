// Defaults of the account file's records and shared table entries (their layouts
// and conversions are checked against the tables in SettingsRecordLayout_test).
#include "records/ApplyRecord.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/OperationAuto.h"
#include "records/Titre.h"
#include "records/VUVCompteBanqueInfos.h"

#include <gtest/gtest.h>

namespace {

// Packed fields are read by value before they are compared.
template <class T> T Val(T v) {
    return v;
}

TEST(AccountFileRecords, NewScheduledOperationRecursMonthlyWithoutLimits) {
    const OperationAuto op(42);
    EXPECT_EQ(Val(op.sousOpsID), 42);
    EXPECT_EQ(Val(op.next), 0u);
    EXPECT_EQ(Val(op.nextDay), 0);
    EXPECT_EQ(Val(op.periode), 1);
    EXPECT_EQ(Val(op.periodeUnit), kTimeMonths);
    EXPECT_EQ(Val(op.monthFilter), 0xFFFFFFFFu);
    EXPECT_EQ(Val(op.hasDateLimit), 0);
    EXPECT_EQ(Val(op.hasNbrLimit), 0);
    EXPECT_EQ(Val(op.createBefore), 0);
    EXPECT_EQ(Val(op.before), 2);
    EXPECT_EQ(Val(op.beforeUnit), kTimeWeeks);
    EXPECT_EQ(Val(op.mois), kMonthCurrent);
    EXPECT_EQ(op.libelle[0], 0);
    EXPECT_EQ(op.montant[0], 0);

    const Simulation simulation; // the same schedule, switched on
    EXPECT_EQ(Val(simulation.enabled), 1);
    EXPECT_EQ(Val(simulation.periode), 1);
    EXPECT_EQ(Val(simulation.periodeUnit), kTimeMonths);
    EXPECT_EQ(Val(simulation.monthFilter), 0xFFFFFFFFu);
    EXPECT_EQ(Val(simulation.hasDateLimit), 0);
    EXPECT_EQ(Val(simulation.hasNbrLimit), 0);
}

TEST(AccountFileRecords, NewTemplatesAskForAmountAndDate) {
    const OpPredefinie op(7);
    EXPECT_EQ(Val(op.sousOpsID), 7);
    EXPECT_EQ(Val(op.askForMontant), 1);
    EXPECT_EQ(Val(op.askForDate), 1);
    EXPECT_EQ(Val(op.status), kOpEngage);
    EXPECT_EQ(Val(op.mois), kMonthCurrent);
    EXPECT_EQ(Val(op.debCred), kMontantDebit);

    const SousOpPredefinie split; // every value taken from its operation
    EXPECT_EQ(Val(split.debCred), 2);
    EXPECT_EQ(Val(split.askForMontant), 1);
    EXPECT_TRUE(split.opCategorie && split.opTiers && split.opAffaire && split.opTva && split.opAffectation);
    EXPECT_EQ(Val(split.mois), kMonthCurrent);

    const LibelleTelematique rule;
    EXPECT_EQ(Val(rule.mois), kMonthNext);
    EXPECT_EQ(Val(rule.pointe), 1);
}

TEST(AccountFileRecords, NewTablesEntriesHaveTheirDefaults) {
    const Chequier chequier; // 50 cheques from number 1000000, next position 1
    EXPECT_EQ(Val(chequier.first), 1000000);
    EXPECT_EQ(Val(chequier.number), 50);
    EXPECT_EQ(Val(chequier.next), 1);

    const PlacementEmprunt loan; // 100000 at 5 percent a year over 12 years
    EXPECT_EQ(Val(loan.type), 3);
    EXPECT_EQ(Val(loan.montant), 100000.0);
    EXPECT_EQ(Val(loan.taux), 5.0);
    EXPECT_EQ(Val(loan.tauxUnit), kTimeYears);
    EXPECT_EQ(Val(loan.duree), 12);
    EXPECT_EQ(Val(loan.dureeUnit), kTimeYears);

    const TauxTVA taux;
    EXPECT_EQ(Val(taux.taux), 19.6);
    EXPECT_EQ(Val(taux.affectation), 1);
    EXPECT_EQ(Val(taux.typeOfTaux), 1);
    EXPECT_EQ(Val(taux.typeOfTVA), 1);
    EXPECT_EQ(Val(taux.immobilisation), 0);

    EXPECT_EQ(Categorie().type, 1);
    const Mode mode;
    const ModeTypeInfo debit = mode.debitModeType;
    EXPECT_EQ(Val(debit.Enabled), 0);
    EXPECT_EQ(Val(debit.Types.Differed.MonthDay), 0);
    EXPECT_EQ(Val(debit.Types.Differed.StopDay), 0);

    const RemiseInfos remise;
    EXPECT_EQ(Val(remise.group), 1);
    EXPECT_EQ(Val(remise.copyNoPiece), 0);
    const ApplyRecord apply;
    EXPECT_EQ(Val(apply.status), kOpEngage);
    EXPECT_EQ(Val(apply.mois), 1);
    EXPECT_EQ(Val(apply.hasLibelle), 0);
}

} // namespace
