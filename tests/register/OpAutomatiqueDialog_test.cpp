// The automatic operation and simulation dialogs over an account kept in memory: the
// month combos' codes, a loan calculated from an automatic operation whose instalments
// the account then makes when it opens, a simulation line whose calculation is written
// into the account's loans, and values out of bounds refused.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPDates.h"
#include "platform/testkit/PlatformScript.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVOpAutomatiqueDialog.h"
#include "register/VUVSimulationDialog.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y = 2026) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

void SetText(unsigned char* s, const char* text) {
    s[0] = uint8_t(std::strlen(text));
    std::memcpy(s + 1, text, s[0]);
}

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

// Every event proposed when the account opens is accepted.
class AcceptingCompte : public MemoryCompte {
public:
    bool EditOpenEventsArray(CPArray_T<VUVOpenEvent>&) override { return true; }
};

struct ScheduleDialogs : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        compte.Open();
        compte.SetGenerateOpAuto(true);
    }
    bool Run(const char* script, const char* out, const std::function<void()>& program) {
        return RunDialogScript(*backend, script, out, program);
    }
    short AddLoan(const char* name, double montant, double taux, int32_t months) {
        PlacementEmprunt loan;
        loan.montant = montant, loan.taux = taux, loan.duree = months, loan.dureeUnit = kTimeMonths;
        CPResourceSet& loans = compte.GetPlacementEmprunts();
        const short id = loans.GetUniqueID();
        Str255 text;
        SetText(text, name);
        loans.WriteResource(id, text, &loan, sizeof loan);
        return id;
    }
    PlacementEmprunt Loan(short id) {
        PlacementEmprunt loan;
        compte.GetPlacementEmprunts().GetResource(id, &loan, sizeof loan);
        return loan;
    }

    FakeContainer container;
    AcceptingCompte compte;
};

// Codes of automatic operations and bank label rules to menu entries and back; the
// months menu is left as it was.
TEST_F(ScheduleDialogs, MonthCombos) {
    CPDialog dialog(1002);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    Point where{-1, -1};
    const struct {
        short code, position, back;
    } autos[] = {{-3, 1, -3}, {-2, 2, -2}, {-1, 3, -1}, {0, 2, -2}, {1, 4, 1}, {12, 15, 12}};
    for (const auto& c : autos) {
        SCOPED_TRACE(c.code);
        VUVOpAutoMonthComboItem combo(&dialog, 54, 55, c.code, &where);
        EXPECT_EQ(combo.GetNbOfItems(), 15);
        EXPECT_EQ(combo.GetValue(), c.position);
        EXPECT_EQ(combo.GetCode(), c.back);
        EXPECT_FALSE(combo.IsDirty());
        unsigned char text[256];
        combo.GetItem(4, text);
        EXPECT_EQ(Text(text), "Janvier");
    }
    const struct {
        short code, position;
    } rules[] = {{-2, 1}, {-1, 2}, {0, 3}, {1, 4}, {12, 15}};
    for (const auto& c : rules) {
        SCOPED_TRACE(c.code);
        VUVCompteTelLibMonthItem combo(&dialog, 54, 55, c.code, &where);
        EXPECT_EQ(combo.GetValue(), c.position);
        EXPECT_EQ(combo.GetCode(), c.code);
    }
    VUVSimulationMonthComboItem combo(&dialog, 54, 55, 0, &where);
    EXPECT_EQ(combo.GetCode(), -2);
}

// A loan of 3000 at 12 % a year over 3 months, linked to an automatic operation: the
// calculator run from the dialog makes it a monthly expense of 1020,07 limited to three
// occurrences, and the account makes exactly those three when it opens.
TEST_F(ScheduleDialogs, LinkedLoanMakesItsInstalments) {
    VUVCompteOpAutosSet* autos = compte.GetOpAutomatiques();
    OperationAuto record;
    record.next = Day(5, 1);
    SetText(record.libelle, "Pr\x90t voiture");
    record.placementEmpruntID = AddLoan("Voiture", 3000, 12, 3);
    const short id = autos->GetUniqueID();
    Str255 name;
    SetText(name, "Pr\x90t voiture");
    autos->AddResource(id, name, record, nullptr);

    // Dialog 1002: tab 2 at (190, 58); its calculator at (364, 326); OK at (576, 382).
    // The calculator: Calculate at (66, 334), OK at (576, 334).
    bool edited = false;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Opération automatique"
click 190,58
click 364,326
window "Emprunts et placements"
assert view "item2" hidden=1
click 66,334
assert view "item38" value="Échéance : 1020,07"
click 576,334
window "Opération automatique"
assert view "item42" value="1020,07"
assert view "item9" value="1"
assert view "item32" value="3"
snapshot "operation-automatique"
click 576,382
)S",
                    "opauto", [&] { edited = autos->EditResource(name, &record); }));
    ASSERT_TRUE(edited);
    autos->SetResource(id, record);
    EXPECT_EQ(int(record.periode), 1);
    EXPECT_EQ(int(record.periodeUnit), int(kTimeMonths));
    EXPECT_TRUE(record.hasNbrLimit);
    EXPECT_EQ(int(record.numberLimit), 3);
    EXPECT_EQ(int(record.debCred), int(kMontantDebit));
    EXPECT_EQ(Text(record.montant), "1020,07");
    EXPECT_NEAR(double(Loan(record.placementEmpruntID).resultat), 1020.0663344444034, 1e-9);

    compte.HandleOpenEvents(true, Day(20, 6));
    std::vector<Operation> ops;
    Operation op;
    int32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        ops.push_back(op);
    ASSERT_EQ(ops.size(), 3u);
    const uint32_t dates[] = {Day(5, 1), Day(5, 2), Day(5, 3)};
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(uint32_t(ops[i].date), dates[i]);
        EXPECT_DOUBLE_EQ(double(ops[i].montant), -1020.07);
        EXPECT_EQ(Text(ops[i].libelle), "Prêt voiture");
    }
}

// The conversion box follows the lead time's; a lead time out of bounds, typed with
// the filing tab in front, brings the schedule's tab back on OK and is kept from the
// record until it is mended.
TEST_F(ScheduleDialogs, LeadTimeOutOfBoundsBringsItsTabBack) {
    OperationAuto record;
    record.next = Day(5, 1);
    record.doNotConvert = 1;
    Str255 name;
    SetText(name, "Loyer");
    CPArray_T<short> splits;
    bool hasPlacement = false;
    PlacementEmprunt placement;
    // Tabs: "Échéances" at (56, 60), "Classement" at (257, 60); the lead time's box at
    // (40, 208) and its field at (236, 208); OK at (576, 382).
    bool confirmed = false;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Opération automatique"
assert view "item28" value="Convertir en opération state=0 disabled"
click 40,208
assert view "item28" value="Convertir en opération state=0"
click 236,208
key Delete
type "0"
click 60,240
click 257,60
answer alert button=1
click 576,382
expect alert contains "Le nombre doit être compris entre 1 et 32000"
assert view "item25" value="0 [sel=0,1]"
type "3"
click 576,382
)S",
                    "opauto-bounds", [&] {
                        confirmed =
                            VUVCompteOpAutomatiqueDialog(&compte, name, record, splits, hasPlacement, placement);
                    }));
    ASSERT_TRUE(confirmed);
    EXPECT_TRUE(record.createBefore);
    EXPECT_EQ(int(record.before), 3);
    EXPECT_EQ(int(record.doNotConvert), 0);
    EXPECT_FALSE(hasPlacement);
}

// A simulation line without a calculation gets one on OK, written under a new id with
// the line's name; a period of 0 is refused first and the dialog stays.
TEST_F(ScheduleDialogs, SimulationCalculationWrittenOnOK) {
    Simulation line;
    line.next = Day(1, 2);
    Str255 name;
    SetText(name, "Emprunt maison");
    const short loansBefore = compte.GetPlacementEmprunts().GetResourcesCount();
    // Dialog 1003: period at (370, 60), calculator at (106, 286), OK at (632, 286).
    bool confirmed = false;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Simulation"
click 106,286
window "Emprunts et placements"
assert view "item2" hidden=0
click 66,334
click 576,334
window "Simulation"
assert view "item8" value="1"
assert view "item26" value="144"
assert view "item30" value="924,89"
snapshot "simulation"
click 396,60
key Delete
type "0"
answer alert button=1
click 632,286
expect alert contains "Le nombre doit être compris entre 1 et 32000"
window "Simulation"
click 396,60
key Delete
type "2"
click 632,286
)S",
                    "simulation", [&] { confirmed = VUVCompteSimulationDialog(&compte, name, line); }));
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(int(line.periode), 2);
    EXPECT_EQ(int(line.periodeUnit), int(kTimeMonths));
    EXPECT_TRUE(line.hasNbrLimit);
    EXPECT_EQ(int(line.numberLimit), 144);
    EXPECT_EQ(Text(line.montant), "924,89");
    ASSERT_NE(line.placementEmpruntID, 0);
    EXPECT_EQ(compte.GetPlacementEmprunts().GetResourcesCount(), loansBefore + 1);
    EXPECT_NEAR(double(Loan(line.placementEmpruntID).resultat), 924.8904135698546, 1e-9);
    unsigned char stored[256];
    compte.GetPlacementEmprunts().GetResourceName(line.placementEmpruntID, stored);
    EXPECT_EQ(Text(stored), "Emprunt maison");
}

// Cancelled after the calculator ran, the line and the account's loans are as they came.
TEST_F(ScheduleDialogs, SimulationCancelledStoresNothing) {
    Simulation line;
    line.next = Day(1, 2);
    Str255 name;
    SetText(name, "Essai");
    const short loansBefore = compte.GetPlacementEmprunts().GetResourcesCount();
    bool confirmed = true;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Simulation"
click 106,286
window "Emprunts et placements"
click 66,334
click 576,334
window "Simulation"
key Escape
)S",
                    "simulation-cancel", [&] { confirmed = VUVCompteSimulationDialog(&compte, name, line); }));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(int(line.placementEmpruntID), 0);
    EXPECT_EQ(int(line.hasNbrLimit), 0);
    EXPECT_EQ(compte.GetPlacementEmprunts().GetResourcesCount(), loansBefore);
}

#ifndef KAMBRIO_ACCOUNT_ON_FILE
// Writes are made to fail in the account kept in memory only: the file has no such switch.

// A calculation the account does not keep (a full disk): said, the dialog stays open
// with what was typed, and a cancel then leaves the line and the loans as they came.
TEST_F(ScheduleDialogs, SimulationCalculationNotKeptIsReportedAndTheDialogStays) {
    Simulation line;
    line.next = Day(1, 2);
    Str255 name;
    SetText(name, "Emprunt maison");
    const short loansBefore = compte.GetPlacementEmprunts().GetResourcesCount();
    compte.FailWrites(true);
    bool confirmed = true;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Simulation"
click 106,286
window "Emprunts et placements"
click 66,334
click 576,334
window "Simulation"
answer alert button=1
click 632,286
expect alert contains "Le calcul de « Emprunt maison » n’a pas pu être enregistré"
window "Simulation"
assert view "item30" value="924,89"
key Escape
)S",
                    "simulation-not-kept", [&] { confirmed = VUVCompteSimulationDialog(&compte, name, line); }));
    compte.FailWrites(false);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(int(line.placementEmpruntID), 0);
    EXPECT_EQ(int(line.hasNbrLimit), 0);
    EXPECT_EQ(compte.GetPlacementEmprunts().GetResourcesCount(), loansBefore);
}
#endif

} // namespace
