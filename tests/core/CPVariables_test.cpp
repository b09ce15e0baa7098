#include "core/CPVariables.h"

#include "core/CPString.h"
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
    EXPECT_TRUE(infos.bracket);
    EXPECT_EQ(own.FindVariable(Pascal(second)), 2);
    EXPECT_EQ(own.FindVariable(Pascal("inconnue")), 0);
    own.GetVariablesInfos(9, infos);
    EXPECT_EQ(infos.name[0], 0);
    EXPECT_TRUE(CPVarCompare(Pascal("Ab"), Pascal("Ab")));
    EXPECT_FALSE(CPVarCompare(Pascal("Ab"), Pascal("ab")));
    EXPECT_FALSE(CPVarCompare(Pascal("Ab"), Pascal("Abc")));
}
