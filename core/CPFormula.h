// Formulas typed in amount, date and table fields: arithmetic with parentheses,
// function calls answered by a chain of providers, and numbers followed by a
// currency code (the code names a one-argument function of the chain).
#pragma once

#include "platform/PlatformTypes.h"

enum FormuleOperator : int16_t {
    kFormuleAdd = 0,
    kFormuleSubtract = 1,
    kFormuleMultiply = 2,
    kFormuleDivide = 3,
    kFormulePower = 4,
};

// One nesting level: at most 9 operands, each with the operator written before it.
struct FormuleStack {
    struct Slot {
        double value;
        FormuleOperator op;
    };
    int16_t count; // next free slot, counted from 1
    Slot slots[10];
};

// The arguments of one function call.
struct ParamStack {
    int16_t count;
    double params[8];
};

// What a function picker shows, from one string-list item "name|arguments|description".
struct FunctionInfos {
    unsigned char name[33];
    unsigned char arguments[33];
    unsigned char description[33];
};

// Error codes of CPEvaluateFormule; the texts are the items of list 265.
enum : int16_t {
    kFormuleTooComplex = 2,      // more than 9 operands at one level, or nested too deep
    kFormuleBadCharacter = 3,    // a character that starts nothing
    kFormuleNotFinite = 4,       // the result is infinite or not a number (1/0, 0/0)
    kFormuleParenthesis = 5,     // unmatched parenthesis
    kFormuleUnknownFunction = 6, // no provider knows the name (or the currency suffix)
    kFormuleNoParenthesis = 7,   // a function name without its opening parenthesis
    kFormuleTooManyArgs = 8,     // more than 8 arguments
    kFormuleBadArguments = 10,   // the provider rejects the arguments
};
enum { kFormuleErrorStrings = 265, kFormuleFunctionStrings = 263 };

class CPFunctionsProvider {
public:
    // A provider with count functions of its own and no descriptions.
    CPFunctionsProvider(CPFunctionsProvider* next, int16_t count);
    // A provider whose functions are described by items first to last of listId.
    CPFunctionsProvider(CPFunctionsProvider* next, int16_t listId, int16_t first, int16_t last);
    virtual ~CPFunctionsProvider();

    // This provider's functions plus those of the chain behind it.
    virtual int16_t GetNbOfFunctions();
    // index from 1 over the whole chain; empty infos past its end.
    virtual void GetFunctionsInfos(int16_t index, FunctionInfos& infos);
    // true when this provider or one behind it knows name; ok when the call succeeded.
    // The base passes the call to the next provider.
    virtual bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                  bool& ok);

    CPFunctionsProvider(const CPFunctionsProvider&) = delete;
    CPFunctionsProvider& operator=(const CPFunctionsProvider&) = delete;

    void SetNextProvider(CPFunctionsProvider* next) { mNext = next; }

protected:
    CPFunctionsProvider* mNext; // not owned
    int16_t mCount;
    int16_t mListId;
    int16_t mFirst;
    int16_t mLast;
};

// ABS, MIN, MAX, ENT, the current year, month and day, and the VAT helpers (263/1-9).
class CPStandardFunctions : public CPFunctionsProvider {
public:
    explicit CPStandardFunctions(CPFunctionsProvider* next = nullptr);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                          bool& ok) override;
};

// Date functions on day numbers since 1 January 1904 (263/10-17).
class CPStdDateFxDateFunctions : public CPFunctionsProvider {
public:
    explicit CPStdDateFxDateFunctions(CPFunctionsProvider* next = nullptr);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                          bool& ok) override;
};

// true and the value; or false, result untouched, with an error code above and the
// position (from 1) and length of the faulty part of text. provider may be null.
// Throws only when memory for the evaluation runs out.
bool CPEvaluateFormule(const unsigned char* text, CPFunctionsProvider* provider, double& result,
                       int16_t& error, int16_t& errorPosition, int16_t& errorLength);

// A date typed as a date, or a formula of the date functions giving a day number;
// the current date and time when neither reads.
uint32_t CPEvaluateSelectionDate(const unsigned char* text);

// Splits "name|arguments|description"; each field at most 31 characters. A field
// with no bar left takes the rest of the text, and so do the fields after it.
void CPStrToFunctionInfo(const unsigned char* text, FunctionInfos& infos);
// Whether name is the name of item index of listId: the part before a bar compared
// ignoring case and diacritics, or the whole item compared exactly when it has no bar.
bool CPFunctionCompare(const unsigned char* name, int16_t listId, int16_t index);
