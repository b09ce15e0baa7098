#include "ui/CPFormulaChoosers.h"

#include "core/CPFormula.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "ui/CPDialogTextItem.h"

#include <string>

namespace {

std::string Text(short list, short index) { return CPDialogPString(CPString(list, index)); }

// A variable as it is written: between guillemets when it takes them.
std::string VariableName(const VariablesInfos& infos) {
    std::string name = CPDialogPString(infos.name);
    if (!infos.variable) return name;
    name.insert(name.begin(), char(kCPVariableOpen));
    if (name.size() < 255) name += char(kCPVariableClose);
    return name;
}

void AddRow(CPChooseItemListDialog& dialog, const std::string& row) {
    unsigned char text[256];
    CPDialogSetPString(row, text);
    dialog.AddStringRow(text);
}

// The text field served by a button: the choice goes in at its selection when it has
// the focus, else in place of its whole text; the positions of the choice's first
// character in the field after that.
short PutIntoField(CPDialog* dialog, short textItem, const unsigned char* choice) {
    CPDialogTextItem field(dialog, textItem);
    if (dialog->GetFocusItem() == textItem) {
        short start = 0, end = 0;
        field.GetSelectionPos(&start, &end);
        field.InsertText(choice);
        return start;
    }
    field.SetText(choice);
    return 0;
}

}  // namespace

CPChooseVariableDlg::CPChooseVariableDlg(const unsigned char* prompt, CPVariablesProvider* provider)
    : CPChooseItemListDialog(prompt, nullptr, true) {
    const int16_t count = provider ? provider->GetNbOfVariables() : 0;
    for (int16_t n = 1; n <= count && n > 0; ++n) {
        VariablesInfos infos{};
        provider->GetVariablesInfos(n, infos);
        std::string row = VariableName(infos);
        if (infos.comments[0] > 0)
            row += Text(kCPChooserTexts, kCPVariableDescriptionIndex) + CPDialogPString(infos.comments);
        AddRow(*this, row);
    }
}

bool CPChooseFunctionDialog(const unsigned char* prompt, CPFunctionsProvider* provider, short* function,
                            unsigned char* result, Point* where, unsigned char key, short modifiers) {
    if (!provider || !function || !result) return false;
    CPChooseItemListDialog dialog(prompt, nullptr, false);
    const int16_t count = provider->GetNbOfFunctions();
    for (int16_t n = 1; n <= count && n > 0; ++n) {
        FunctionInfos infos{};
        provider->GetFunctionsInfos(n, infos);
        AddRow(dialog, CPDialogPString(infos.name) + Text(kCPChooserTexts, kCPFunctionArgumentsIndex) +
                           CPDialogPString(infos.arguments) + Text(kCPChooserTexts, kCPFunctionDescriptionIndex) +
                           CPDialogPString(infos.description));
    }
    short row = -1;
    if (!dialog.ChooseOneItem(&row, &key, &modifiers, where)) return false;
    FunctionInfos infos{};
    provider->GetFunctionsInfos(short(row + 1), infos);
    *function = short(row + 1);
    CPDialogSetPString(CPDialogPString(infos.name) + Text(kCPChooserTexts, kCPFunctionCallOpenIndex) +
                           CPDialogPString(infos.arguments) + Text(kCPChooserTexts, kCPFunctionCallCloseIndex),
                       result);
    return true;
}

bool CPChooseVariableDialog(const unsigned char* prompt, CPVariablesProvider* provider, short* variable,
                            unsigned char* result, Point* where, unsigned char key, short modifiers) {
    if (!provider || !variable || !result) return false;
    CPChooseVariableDlg dialog(prompt, provider);
    short row = -1;
    if (!dialog.ChooseOneItem(&row, &key, &modifiers, where)) return false;
    VariablesInfos infos{};
    provider->GetVariablesInfos(short(row + 1), infos);
    *variable = short(row + 1);
    CPDialogSetPString(VariableName(infos), result);
    return true;
}

CPFunctionButtonItem::CPFunctionButtonItem(CPDialog* dialog, short item, short textItem, CPFunctionsProvider* provider,
                                           Point* where)
    : CPDialogControlItem(dialog, item), mTextItem(textItem), mProvider(provider), mWhere(where) {}

bool CPChooseFunctionIntoField(CPDialog* dialog, short textItem, CPFunctionsProvider* provider, Point* where,
                               unsigned char key, short modifiers) {
    short function = 0;
    unsigned char call[256] = {0};
    if (!CPChooseFunctionDialog(CPString(kCPChooserPrompts, kCPChooseFunctionPromptIndex), provider, &function, call,
                                where, key, modifiers))
        return false;
    // Characters counted from 1: the arguments lie between the parentheses.
    const std::string text = CPDialogPString(call);
    const size_t open = text.find('('), close = text.find(')');
    const short from = open == std::string::npos ? 0 : short(open + 1);
    const short to = close == std::string::npos ? 255 : short(close + 1);
    const short base = PutIntoField(dialog, textItem, call);
    CPDialogTextItem field(dialog, textItem);
    field.SelectText(short(base + from), short(base + to - 1));
    return true;
}

bool CPFunctionButtonItem::HandleMouseDown() {
    CPChooseFunctionIntoField(mDialog, mTextItem, mProvider, mWhere, 0, 0);
    return false;
}

CPVariablesButtonItem::CPVariablesButtonItem(CPDialog* dialog, short item, short textItem,
                                             CPVariablesProvider* provider, Point* where)
    : CPDialogControlItem(dialog, item), mTextItem(textItem), mProvider(provider), mWhere(where) {}

bool CPVariablesButtonItem::HandleMouseDown() {
    short variable = 0;
    unsigned char name[256] = {0};
    if (!CPChooseVariableDialog(CPString(kCPChooserPrompts, kCPChooseVariablePromptIndex), mProvider, &variable, name,
                                mWhere, 0, 0))
        return false;
    const bool focused = mDialog->GetFocusItem() == mTextItem;
    PutIntoField(mDialog, mTextItem, name);
    if (!focused) {
        CPDialogTextItem field(mDialog, mTextItem);
        field.SelectAllText();
    }
    return false;
}
