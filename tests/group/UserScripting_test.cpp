// The group's scripting elements, the user's identity as text variables and the
// conversion function of each currency.
#include "core/CPString.h"
#include "group/VUVUserModuleCreator.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVUserModule.h"
#include "records/MontantSet.h"
#include "records/VUVModelObjects.h"
#include "tests/support/FakeTotaux.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TestModule : VUVUserModule {
    explicit TestModule(VUVUserPreferences& group) : VUVUserModule(group, kModuleBudget, 900) {}
    uint32_t GetModuleType() override { return CPFourCC("test"); }
};

struct Scripting : ::testing::Test {
    MemoryUserPreferences group;

    short AddDevise(const std::string& code, double taux, const std::string& monnaie,
                    const std::string& symbol) {
        Devise d;
        d.taux = taux;
        Pascal m(monnaie), s(symbol);
        std::memcpy(d.monnaie, m.b, size_t(m.b[0]) + 1);
        std::memcpy(d.symbol, s.b, size_t(s.b[0]) + 1);
        const short id = group.GetDevises()->GetUniqueID();
        group.GetDevises()->AddResource(id, Pascal(code), d, nullptr);
        return id;
    }
    // A new record of the class through the scripting model; its name is set after.
    void AddNew(uint32_t classCode, const std::string& name = "") {
        CPModelObject* made = nullptr;
        ASSERT_TRUE(group.MakeNewObject(classCode, made));
        std::unique_ptr<CPModelObject> owned(made);
        if (!name.empty()) {
            ASSERT_TRUE(made->SetObjectProperty(kCPObjectNameProperty, CPModelValue::Text(Pascal(name))));
        }
    }
    double Call(const std::string& name, std::initializer_list<double> args, bool& ok,
                bool* answered = nullptr) {
        ParamStack params{};
        for (double a : args)
            params.params[params.count++] = a;
        double result = 0;
        ok = false;
        const bool known = group.EvaluateFunction(Pascal(name), params, result, ok);
        if (answered) *answered = known;
        return result;
    }
};

std::string Name(CPModelObject& node) {
    unsigned char name[256] = {};
    node.GetObjectName(name);
    return Text(name);
}

} // namespace

TEST_F(Scripting, EachCurrencyIsAFunctionNamedByItsCode) {
    AddDevise("EUR", 1.0, "Euro", "E");
    AddDevise("USD", 0.68, "Dollar US", "$");
    ASSERT_EQ(group.GetNbOfFunctions(), 2);

    FunctionInfos infos;
    group.GetFunctionsInfos(2, infos);
    EXPECT_EQ(Text(infos.name), "USD"); // the code's padding blank is not part of it
    EXPECT_EQ(Text(infos.arguments), "montant");
    EXPECT_EQ(Text(infos.description), "Montant converti en Dollar US");
    group.GetFunctionsInfos(3, infos);
    EXPECT_EQ(infos.name[0], 0);

    bool ok = false, answered = false;
    EXPECT_DOUBLE_EQ(Call("USD", {100}, ok), 68);
    EXPECT_TRUE(ok);
    Call("USD", {100, 2}, ok, &answered);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(Call("$", {50}, ok), 34);
    EXPECT_TRUE(ok);
    // The name compares exactly; a symbol answers only a one-parameter call.
    Call("usd", {100}, ok, &answered);
    EXPECT_FALSE(answered);
    Call("$", {50, 1}, ok, &answered);
    EXPECT_FALSE(answered);

    // The count follows the table at each request.
    AddDevise("JPY", 160, "Yen", "Y");
    EXPECT_EQ(group.GetNbOfFunctions(), 3);
    EXPECT_DOUBLE_EQ(Call("JPY", {2}, ok), 320);
    EXPECT_TRUE(ok);
}

TEST_F(Scripting, ALongCurrencyNameIsCutInTheDescription) {
    AddDevise("XAU", 2, std::string(31, 'o'), "");
    FunctionInfos infos;
    group.GetFunctionsInfos(1, infos);
    EXPECT_EQ(infos.description[0], 31);
    EXPECT_EQ(Text(infos.description).substr(0, 20), "Montant converti en ");
    bool ok = false, answered = true;
    Call("", {1}, ok, &answered); // an empty symbol calls nothing
    EXPECT_FALSE(answered);
}

TEST_F(Scripting, TheIdentityFieldsAreVariablesOfTheChain) {
    VUVUserAddress a;
    const auto set = [](unsigned char* field, const std::string& s) {
        Pascal p(s);
        std::memcpy(field, p.b, size_t(p.b[0]) + 1);
    };
    set(a.company, "Kambrio SARL");
    set(a.lastName, "Martin");
    set(a.firstName, "Louise");
    set(a.town, "Lyon");
    set(a.cp, "69001");
    set(a.email, "louise@example.org");
    set(a.siren, "123456789");
    set(a.codeAPE, "6201Z");
    group.SetUserAddress(a);

    // What an account sees: its own provider chained to the group's.
    CPVariablesProvider account(&group, int16_t(0));
    EXPECT_EQ(account.GetNbOfVariables(), 13);
    VariablesInfos infos;
    account.GetVariablesInfos(3, infos);
    EXPECT_EQ(Text(infos.name), "Nom");

    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"Nom", "Martin"},      {"Ville", "Lyon"},    {"CodePostal", "69001"},
                 {"SIREN", "123456789"}, {"CodeAPE", "6201Z"}, {"Fax", ""}};
    for (const auto& c : cases) {
        unsigned char value[256] = {};
        ASSERT_TRUE(account.EvaluateVariable(Pascal(c.name), value)) << c.name;
        EXPECT_EQ(Text(value), c.value) << c.name;
    }
    unsigned char value[256] = {};
    EXPECT_FALSE(account.EvaluateVariable(Pascal("Email"), value));
    EXPECT_FALSE(account.EvaluateVariable(Pascal("nom"), value));

    Pascal text(std::string("Pour \xC7Pr\x8Enom\xC8 \xC7Nom\xC8, \xC7Soci\x8Et\x8E\xC8"));
    CPEvaluateString(text, true, &account, kCPVariableOpen, kCPVariableClose);
    EXPECT_EQ(Text(text), "Pour Louise Martin, Kambrio SARL");
}

TEST_F(Scripting, AnOverlongFieldIsReadOnlyToItsSize) {
    VUVUserAddress a;
    a.siren[0] = 200; // damaged length byte
    std::memset(a.siren + 1, '9', sizeof a.siren - 1);
    group.SetUserAddress(a);
    unsigned char value[256] = {};
    ASSERT_TRUE(group.EvaluateVariable(Pascal("SIREN"), value));
    EXPECT_EQ(Text(value), std::string(9, '9'));
}

TEST_F(Scripting, CountsOfTheElementClasses) {
    for (int i = 0; i < 12; ++i)
        AddNew(kVUVCategorieClass);
    AddNew(kVUVPosteClass);
    AddNew(kVUVPosteClass);
    AddNew(kVUVModeClass);
    AddDevise("EUR", 1, "Euro", "E");
    TestModule module(group);

    const struct {
        uint32_t classCode;
        uint32_t count;
    } cases[] = {{kVUVCategorieClass, 13}, {kVUVPosteClass, 2},  {kVUVModeClass, 2},
                 {kVUVFiltresSetClass, 1}, {kVUVDeviseClass, 1}, {kVUVCompteRefClass, 0},
                 {kVUVModuleClass, 1}};
    for (const auto& c : cases) {
        uint32_t count = 99;
        EXPECT_TRUE(group.GetSubModelCount(c.classCode, count)) << c.classCode;
        EXPECT_EQ(count, c.count) << c.classCode;
    }
    uint32_t count = 99;
    EXPECT_FALSE(group.GetSubModelCount(kVUVOperationClass, count));
    EXPECT_EQ(count, 0u);
}

TEST_F(Scripting, ElementsByPositionAndByName) {
    AddNew(kVUVCategorieClass, "Loyer");
    AddNew(kVUVCategorieClass, "Salaire");
    AddNew(kVUVPosteClass, "Logement");
    AddDevise("USD", 0.68, "Dollar US", "$");

    CPModelObject* node = nullptr;
    ASSERT_TRUE(group.GetSubModelByAbsolutePosition(kVUVCategorieClass, 2, node));
    std::unique_ptr<CPModelObject> owned(node);
    EXPECT_EQ(node->GetObjectType(), kVUVCategorieClass);
    EXPECT_EQ(Name(*node), "Salaire");

    ASSERT_TRUE(group.GetSubModelByName(kVUVPosteClass, Pascal("Logement"), node));
    owned.reset(node);
    EXPECT_EQ(node->GetObjectType(), kVUVPosteClass);

    ASSERT_TRUE(group.GetSubModelByName(kVUVDeviseClass, Pascal("USD"), node));
    owned.reset(node);
    EXPECT_EQ(node->GetObjectType(), kVUVDeviseClass);

    // Positions past the records (the count's extra one included) and unknown names.
    EXPECT_FALSE(group.GetSubModelByAbsolutePosition(kVUVCategorieClass, 3, node));
    EXPECT_FALSE(group.GetSubModelByAbsolutePosition(kVUVCategorieClass, 0, node));
    EXPECT_FALSE(group.GetSubModelByName(kVUVModeClass, Pascal("Carte"), node));
    EXPECT_FALSE(group.GetSubModelByName(kVUVModuleClass, Pascal("Budget"), node));
    EXPECT_FALSE(group.GetSubModelByAbsolutePosition(kVUVOperationClass, 1, node));
}

TEST_F(Scripting, TheTotalsOfACategoryComeFromTheGroupsEngine) {
    AddNew(kVUVCategorieClass, "Loyer");
    const short id = group.GetCategories()->GetNthResource(1, true);
    const auto monthTotal = [&] {
        CPModelObject* node = nullptr;
        EXPECT_TRUE(group.GetSubModelByName(kVUVCategorieClass, Pascal("Loyer"), node));
        std::unique_ptr<CPModelObject> categorie(node);
        CPModelObject* yearNode = nullptr;
        EXPECT_TRUE(categorie->GetSubModelByName(kVUVBilanYearClass, Pascal("2026"), yearNode));
        std::unique_ptr<CPModelObject> year(yearNode);
        CPModelObject* monthNode = nullptr;
        EXPECT_TRUE(year->GetSubModelByAbsolutePosition(kVUVBilanMonthClass, 3, monthNode));
        std::unique_ptr<CPModelObject> month(monthNode);
        CPModelValue value;
        EXPECT_TRUE(month->GetObjectProperty(kVUVTotalProperty, value));
        return value.GetNum();
    };
    // No engine yet: zero totals.
    EXPECT_EQ(monthTotal(), 0);

    auto totaux = std::make_unique<FakeTotaux>();
    ExtMontantSet s;
    s.depense.pointe = -120;
    totaux->categories[{id, 3, 2026}] = s;
    group.SetTotaux(std::move(totaux));
    EXPECT_EQ(monthTotal(), -120);
}

TEST_F(Scripting, ModulesAreTheirOwnElements) {
    TestModule first(group);
    TestModule second(group);
    CPModelObject* node = nullptr;
    ASSERT_TRUE(group.GetSubModelByAbsolutePosition(kVUVModuleClass, 2, node));
    EXPECT_EQ(node, static_cast<CPModelObject*>(&second)); // still the group's module: not deleted
    EXPECT_FALSE(group.GetSubModelByAbsolutePosition(kVUVModuleClass, 3, node));
    EXPECT_FALSE(group.GetSubModelByAbsolutePosition(kVUVModuleClass, 0, node));
}

// A module's scripting node sits under the group's: it asks the group for its
// platform object when it is made, as the account modules ask their account.
TEST(GroupModuleScripting, TheGroupIsTheModulesParent) {
    struct CountingGroup : MemoryUserPreferences {
        int asked = 0;
        CPNullObject* GetPlatformModelObject() override {
            ++asked;
            return MemoryUserPreferences::GetPlatformModelObject();
        }
    } group;
    TestModule module(group);
    EXPECT_EQ(group.asked, 1);
}

TEST_F(Scripting, NewObjects) {
    CPModelObject* node = nullptr;
    for (uint32_t classCode :
         {kVUVDeviseClass, kVUVCategorieClass, kVUVPosteClass, kVUVModeClass, kVUVFiltresSetClass}) {
        uint32_t before = 0, after = 0;
        group.GetSubModelCount(classCode, before);
        ASSERT_TRUE(group.MakeNewObject(classCode, node)) << classCode;
        std::unique_ptr<CPModelObject> owned(node);
        EXPECT_EQ(node->GetObjectType(), classCode);
        group.GetSubModelCount(classCode, after);
        EXPECT_EQ(after, before + 1) << classCode;
    }
    // Accounts join the list through their files.
    EXPECT_FALSE(group.MakeNewObject(kVUVCompteRefClass, node));
    EXPECT_EQ(group.GetPlatformModelObject(), group.GetPlatformModelObject());
    EXPECT_NE(group.GetPlatformModelObject(), nullptr);
}

// A group that keeps the commands it is given.
struct CommandGroup : MemoryUserPreferences {
    std::vector<uint32_t> commands;
    bool DoCommand(uint32_t command) override {
        commands.push_back(command);
        return MemoryUserPreferences::DoCommand(command);
    }
};

// A new 'Modu' runs the group's show command of the module its script names and
// answers the module shown in its own window (the balances, the expenses by month, the
// filter totals, the securities, the budget); none for a code the group does not know
// or for no code at all.
TEST(GroupModuleScripting, ANewModuRunsTheShowCommandOfTheModuleItNames) {
    CommandGroup group;
    CPModelObject* node = nullptr;
    ASSERT_TRUE(group.MakeNewObject(kVUVModuleClass, node));
    std::unique_ptr<CPModelObject> made(node);
    auto* creator = dynamic_cast<VUVUserModuleCreatorObject*>(made.get());
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetPlatformModelObject(), nullptr);
    EXPECT_TRUE(group.commands.empty());
    EXPECT_FALSE(creator->SetObjectProperty(kCPObjectNameProperty, CPModelValue::Unsigned(CPFourCC("eBud"))));
    const struct {
        const char* code;
        uint32_t command;
        bool shown;
    } cases[] = {{"eSol", 2010, true}, {"eBiD", 2017, true}, {"eFil", 2013, true}, {"ePor", 2015, true},
                 {"eBud", 2016, true}, {"eImo", 2112, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        group.commands.clear();
        ASSERT_TRUE(creator->SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Text(Pascal(c.code))));
        EXPECT_EQ(creator->GetPlatformModelObject() != nullptr, c.shown);
        EXPECT_EQ(group.commands, std::vector<uint32_t>{c.command});
    }
    group.commands.clear();
    ASSERT_TRUE(creator->SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Unsigned(CPFourCC("eLis"))));
    EXPECT_EQ(creator->GetPlatformModelObject(), nullptr);
    EXPECT_TRUE(group.commands.empty());
}
