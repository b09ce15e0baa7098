#include "ui/CPFormulaChoosers.h"

#include "core/CPFormula.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "platform/UserInteraction.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPDialogTextItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void Put(unsigned char* out, const char* text) {
    out[0] = uint8_t(std::strlen(text));
    std::memcpy(out + 1, text, out[0]);
}

class Functions : public CPFunctionsProvider {
public:
    Functions() : CPFunctionsProvider(nullptr, 2) {}
    void GetFunctionsInfos(int16_t n, FunctionInfos& infos) override {
        Put(infos.name, n == 1 ? "SOMME" : "PI");
        Put(infos.arguments, n == 1 ? "a;b" : "");
        Put(infos.description, n == 1 ? "la somme" : "le nombre pi");
    }
};

class Variables : public CPVariablesProvider {
public:
    Variables() : CPVariablesProvider(nullptr, 2) {}
    void GetVariablesInfos(int16_t n, VariablesInfos& infos) override {
        Put(infos.name, n == 1 ? "Date" : "Total");
        Put(infos.comments, n == 1 ? "du jour" : "");
        infos.variable = n == 1;
    }
};

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class FormulaChoosersTest : public HeadlessFixture {
protected:
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};
};

TEST_F(FormulaChoosersTest, RowsAndTheTextsPutIntoTheField) {
    Functions functions;
    Variables variables;
    using Rows = std::vector<int16_t>;
    ui.chooseAnswers = {Rows{0}, Rows{1}, Rows{0}, Rows{1}};

    // The host: dialog 901, its answer field (item 4) holding "1+" with the caret at its end.
    CPDialog host(901);
    CPDialogTextItem field(&host, 4, CPString("1+"), false);
    field.SelectText(2, 2);
    host.SetFocusItem(4);
    PlatformPoint where;
    CPFunctionButtonItem function(&host, 1, 4, &functions, &where);
    EXPECT_FALSE(function.HandleMouseDown());  // the host dialog goes on
    unsigned char text[256];
    field.GetText(text);
    EXPECT_EQ(Text(text), "1+SOMME(a;b)");
    short start = 0, end = 0;
    field.GetSelectionPos(&start, &end);
    EXPECT_EQ(start, 8);  // the arguments, ready to be typed over
    EXPECT_EQ(end, 11);
    ASSERT_EQ(ui.choiceRequests.size(), 1u);
    EXPECT_EQ(ui.choiceRequests[0].prompt.text, "Choisir une fonction");
    EXPECT_EQ(ui.choiceRequests[0].rows, (std::vector<std::string>{"SOMME(a;b) : la somme", "PI() : le nombre pi"}));

    // A call without arguments over the whole text: the caret between its parentheses.
    field.SelectText(0, 12);
    EXPECT_FALSE(function.HandleMouseDown());
    field.GetText(text);
    EXPECT_EQ(Text(text), "PI()");
    field.GetSelectionPos(&start, &end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);

    // With the focus elsewhere, a variable replaces the field's text and is selected whole.
    host.ClearFocus();
    CPVariablesButtonItem variable(&host, 2, 4, &variables, &where);
    EXPECT_FALSE(variable.HandleMouseDown());
    field.GetText(text);
    EXPECT_EQ(Text(text), "\xC7" "Date\xC8");
    EXPECT_EQ(ui.choiceRequests.back().rows, (std::vector<std::string>{"\xC7" "Date\xC8 : du jour", "Total"}));
    EXPECT_EQ(ui.choiceRequests.back().prompt.text, "Choisir une variable");
    short n = 0;
    EXPECT_TRUE(CPChooseVariableDialog(CPString("Variables"), &variables, &n, text, &where, 0, 0));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Text(text), "Total");
}

TEST_F(FormulaChoosersTest, TheVariableChooserRefusesEveryEdit) {
    Variables variables;
    CPChooseVariableDlg dialog(CPString("Variables"), &variables);
    EXPECT_TRUE(dialog.IsEditable());
    EXPECT_FALSE(dialog.CanAddItem());
    EXPECT_FALSE(dialog.CanModifyItem(0));
    EXPECT_FALSE(dialog.CanDeleteItem(0));
    // An empty list keeps OK off: Return is refused, Escape cancels.
    CPVariablesProvider none(nullptr, 0);
    CPChooseVariableDlg empty(CPString("Variables"), &none);
    short row = -1;
    PlatformPoint where;
    input.push_back(Key(0, '\r', 0));
    input.push_back(Key(0, 27, 0));
    EXPECT_FALSE(empty.ChooseOneItem(&row, &where));
    EXPECT_FALSE(empty.GetButtonState(kCPChooseOK));
}

}  // namespace
