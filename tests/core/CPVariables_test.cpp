#include "core/CPVariables.h"

#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/FactureVariables.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers for its own names and passes the others on.
struct Provider : CPVariablesProvider {
    Provider(CPVariablesProvider* next, std::map<std::string, std::string> values)
        : CPVariablesProvider(next, int16_t(values.size())), values(std::move(values)) {}
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override {
        auto it = values.find(Text(name));
        if (it == values.end()) return CPVariablesProvider::EvaluateVariable(name, value);
        CPStrCopy(Pascal(it->second), value);
        return true;
    }
    std::map<std::string, std::string> values;
};

// A provider over the first items of a string list.
struct ListProvider : CPVariablesProvider {
    using CPVariablesProvider::CPVariablesProvider;
    using CPVariablesProvider::FindVariable;
};

std::string Evaluate(const std::string& text, bool keep, CPVariablesProvider* provider) {
    Pascal buffer(text);
    CPEvaluateString(buffer, keep, provider, kCPVariableOpen, kCPVariableClose);
    return buffer.str();
}

} // namespace

TEST(CPVariables, ReplacesEachVariableFromTheChain) {
    Provider group(nullptr, {{"VILLE", "Lyon"}, {"NOM", "Groupe"}});
    Provider account(&group, {{"NOM", "Courant"}});
    EXPECT_EQ(account.GetNbOfVariables(), 3);
    const struct {
        const char* text;
        bool keep;
        const char* result;
    } cases[] = {
        {"\xC7NOM\xC8 \x88 \xC7VILLE\xC8", true, "Courant \x88 Lyon"},
        {"\xC7nom\xC8!", true, "\xC7nom\xC8!"}, // names compare exactly
        {"\xC7nom\xC8!", false, "!"},
        {"a \xC7VILLE", true, "a \xC7VILLE"}, // no closing delimiter
        {"a \xC7VILLE", false, "a "},
        {"\xC7\xC8-", true, "\xC7\xC8-"},
        {"sans variable", false, "sans variable"},
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(c.text, c.keep, &account), c.result) << c.text;
    EXPECT_EQ(Evaluate("\xC7NOM\xC8", true, nullptr), "\xC7NOM\xC8");

    Provider longValue(nullptr, {{"X", std::string(200, 'x')}});
    EXPECT_EQ(Evaluate("\xC7X\xC8\xC7X\xC8", true, &longValue).size(), 255u);
}

TEST(CPVariables, NamesAndDescriptionsComeFromTheStringList) {
    ListProvider own(nullptr, kFactureVariablesListID, 1, 3);
    Provider next(nullptr, {{"A", "1"}});
    own.SetNextProvider(&next);
    EXPECT_EQ(own.GetNbOfVariables(), 4);
    VariablesInfos infos;
    own.GetVariablesInfos(2, infos);
    const std::string second = Text(CPString{kFactureVariablesListID, 2});
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(Text(infos.name), second.substr(0, 31));
    EXPECT_TRUE(infos.variable);
    EXPECT_EQ(own.FindVariable(Pascal(second)), 2);
    EXPECT_EQ(own.FindVariable(Pascal("inconnue")), 0);
    own.GetVariablesInfos(9, infos);
    EXPECT_EQ(infos.name[0], 0);
    EXPECT_TRUE(CPVarCompare(Pascal("Ab"), Pascal("Ab")));
    EXPECT_FALSE(CPVarCompare(Pascal("Ab"), Pascal("ab")));
    EXPECT_FALSE(CPVarCompare(Pascal("Ab"), Pascal("Abc")));
}

TEST(CPVariables, StandardVariablesOnAFixedClockAndQuestionsAnsweredByScript) {
    PlatformSetTestClock(PlatformDateToSeconds({2009, 3, 5, 10, 30, 0, 0}));
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    ui.textAnswers = {std::string("Loyer"), std::nullopt, std::string("Eau")};
    CPStandardVariables standard;
    Provider account(&standard, {{"NOM", "Courant"}});
    Provider alone(nullptr, {});
    const struct {
        const char* text;
        bool ask;
        CPVariablesProvider* provider;
        const char* result;
    } cases[] = {
        {"\xC7" "DateDuJour\xC8 \xC7MoisEnCours\xC8 \xC7" "Ann\x8E" "eEnCours\xC8 \xC7NOM\xC8", false, &account,
         "05/03/09 Mars 2009 Courant"},
        {"\xC7\xC0Quoi ?\xC8", false, &account, "\xC7\xC0Quoi ?\xC8"}, // not asked
        {"\xC7\xC0Quoi ?\xC8 \xC7\xC0" "Et ?\xC8.", true, &account, "Loyer \xC0."}, // answered, then cancelled
        {"\xC7\xC0Seul ?\xC8", true, &alone, "\xC7\xC0Seul ?\xC8"},  // no standard variables behind
        {"\xC7\xC0\xC8", true, &account, "\xC7\xC0\xC8"},          // the mark alone is no question
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Pascal buffer(c.text);
        CPEvaluateString(buffer, true, c.provider, kCPVariableOpen, kCPVariableClose, c.ask);
        EXPECT_EQ(buffer.str(), c.result);
    }
    const auto asked = ui.Of(PlatformRequestKind::AskText);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message.text, "Quoi ?");

    // A long text: placeholders evaluated one by one, the input left as it was, an
    // unfinished one copied as written.
    const std::string text = std::string(300, '.') + "\xC7NOM\xC8\xC7inconnu\xC8\xC7\xC0" "Boisson ?\xC8 \xC7NO";
    Handle in = PlatformNewHandle(text.size());
    std::memcpy(*in, text.data(), text.size());
    Handle out = CPEvaluateHandle(in, true, &account, kCPVariableOpen, kCPVariableClose);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(*out, PlatformGetHandleSize(out)),
              std::string(300, '.') + "Courant\xC7inconnu\xC8" + "Eau \xC7NO");
    EXPECT_EQ(std::string(*in, PlatformGetHandleSize(in)), text);
    PlatformDisposeHandle(in);
    PlatformDisposeHandle(out);
    PlatformSetTestClock(std::nullopt);
}
