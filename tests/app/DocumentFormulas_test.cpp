// Formulas and texts of real group and account files reach the standard functions and
// variables that the global preferences provide at the root of every chain.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "records/OperationAuto.h"
#include "records/VUVOperationAutoSets.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <map>
#include <string>

namespace {

// A Pascal string of Mac Roman text written here in UTF-8.
Pascal Roman(const char* utf8) {
    std::string out;
    PlatformUTF8ToMacRoman(utf8, out);
    return Pascal(out);
}

class DocumentFormulas : public ContainerFixture {
protected:
    VUVCompte* Open(const char* name) {
        VUVUserCompteServices* opened = nullptr;
        EXPECT_TRUE(app->OpenCompte(dir.Spec(name), &opened, false, false));
        return dynamic_cast<VUVCompte*>(opened);
    }
    // Due yesterday, monthly.
    static void AddAuto(VUVCompte& compte, const char* label, const char* montant, MontantType debCred) {
        OperationAuto a;
        a.next = kClock - 86400;
        CPStrCopy(Roman(label), a.libelle);
        CPStrCopy(Pascal(montant), a.montant);
        a.debCred = debCred;
        VUVCompteOpAutosSet* autos = compte.GetOpAutomatiques();
        autos->AddResource(autos->GetUniqueID(), a.libelle, a, nullptr);
    }
    // Label → amount of the live operations.
    static std::map<std::string, double> Operations(VUVCompte& compte) {
        std::map<std::string, double> out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            out[PlatformMacRomanToUTF8(Text(op.libelle))] = op.montant;
        return out;
    }
};

TEST_F(DocumentFormulas, DueScheduledOperationsAreMadeWithTheStandardFunctions) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVUserCompteServices* made = nullptr;
    ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
    auto* compte = dynamic_cast<VUVCompte*>(made);
    ASSERT_NE(compte, nullptr);
    AddAuto(*compte, "TVA «AnnéeEnCours»", "TVA(120;20)", kMontantDebit);
    AddAuto(*compte, "Remboursement", "ABS(-5)", kMontantCredit);
    delete compte;

    // What the events dialog would confirm as the account opens.
    compte = Open("Courant");
    ASSERT_NE(compte, nullptr);
    CPArray_T<VUVOpenEvent> events;
    compte->BuildOpenEventsArray(false, CPGetDate(), events);
    ASSERT_EQ(events.GetNumItems(), 2u);
    compte->ApplyOpenEventsArray(events);
    delete compte;

    EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty()); // no formula failed
    compte = Open("Courant");
    ASSERT_NE(compte, nullptr);
    const std::map<std::string, double> expected{{"TVA 2027", -20.0}, {"Remboursement", 5.0}};
    EXPECT_EQ(Operations(*compte), expected);
    delete compte;
}

// A group that outlives the global preferences stops asking them.
TEST(StandardProviders, AGroupForgetsPreferencesThatAreGone) {
    auto prefs = std::make_unique<VUVGlobalPreferences>();
    gGlobalPrefs = prefs.get();
    MemoryUserPreferences group;
    ParamStack params{1, {-5}};
    double result = 0;
    bool ok = false;
    ASSERT_TRUE(group.EvaluateFunction(Pascal("ABS"), params, result, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(result, 5);
    unsigned char value[256] = {};
    EXPECT_TRUE(group.EvaluateVariable(Roman("AnnéeEnCours"), value));
    EXPECT_EQ(Text(value), std::to_string(CPGetCurrentYear()));

    gGlobalPrefs = nullptr;
    prefs.reset();
    EXPECT_FALSE(group.EvaluateFunction(Pascal("ABS"), params, result, ok));
    EXPECT_FALSE(group.EvaluateVariable(Roman("AnnéeEnCours"), value));
}

} // namespace
