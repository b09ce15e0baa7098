// The function and variable choosers of formula and text fields: a choice list of a
// provider's functions (dialog 908) or variables (dialog 910, whose edit buttons the
// base refuses), and the small buttons beside a field that open them and put the
// choice into the field.
#pragma once

#include "ui/CPChoosers.h"

class CPFunctionsProvider;
class CPVariablesProvider;

enum : short {
    kCPChooserTexts = 261,
    kCPVariableDescriptionIndex = 7,   // between a variable and its description
    kCPFunctionArgumentsIndex = 8,     // between a function's name and its arguments, in the list
    kCPFunctionDescriptionIndex = 9,   // between the arguments and the description, in the list
    kCPFunctionCallOpenIndex = 10,     // the call template: name, this, arguments, the next
    kCPFunctionCallCloseIndex = 11,
    kCPChooserPrompts = 269,
    kCPChooseFunctionPromptIndex = 12,
    kCPChooseVariablePromptIndex = 13,
};

// The variables of a provider, editable in form but with edits the base refuses.
class CPChooseVariableDlg : public CPChooseItemListDialog {
public:
    CPChooseVariableDlg(const unsigned char* prompt, CPVariablesProvider* provider);
};

// The function chosen (*function from 1) and its call template (result, at most 255
// characters); key (0: none) and modifiers start the list as if typed. false when cancelled.
bool CPChooseFunctionDialog(const unsigned char* prompt, CPFunctionsProvider* provider, short* function,
                            unsigned char* result, Point* where, unsigned char key, short modifiers);
// The variable chosen (*variable from 1) and its name, between guillemets when it takes them.
bool CPChooseVariableDialog(const unsigned char* prompt, CPVariablesProvider* provider, short* variable,
                            unsigned char* result, Point* where, unsigned char key, short modifiers);

// The chosen call put into a text field, at its selection when it has the focus and in
// place of its text otherwise, its arguments selected to be typed over; key (0: none)
// and modifiers start the list as if typed. false when cancelled.
bool CPChooseFunctionIntoField(CPDialog* dialog, short textItem, CPFunctionsProvider* provider, Point* where,
                               unsigned char key, short modifiers);
// The button beside a formula field: the chosen call goes into the field, its
// arguments selected to be typed over. A click never ends the host dialog.
class CPFunctionButtonItem : public CPDialogControlItem {
public:
    CPFunctionButtonItem(CPDialog* dialog, short item, short textItem, CPFunctionsProvider* provider, Point* where);
    bool HandleMouseDown() override;

protected:
    short mTextItem;
    CPFunctionsProvider* mProvider;  // not owned
    Point* mWhere;                   // not owned; receives the chooser's last position
};

// The button beside a text field that takes variables: the chosen name goes into it.
class CPVariablesButtonItem : public CPDialogControlItem {
public:
    CPVariablesButtonItem(CPDialog* dialog, short item, short textItem, CPVariablesProvider* provider, Point* where);
    bool HandleMouseDown() override;

protected:
    short mTextItem;
    CPVariablesProvider* mProvider;  // not owned
    Point* mWhere;                   // not owned
};
