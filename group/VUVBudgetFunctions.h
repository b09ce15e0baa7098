// The budget's two formula functions, the actual amount of a cell and its current
// budget. The budget table evaluates them over a cell's amounts; the formula dialog's
// chooser offers them with no amounts at all.
#pragma once

#include "core/CPFormula.h"

enum : short {
    kVUVBudgetFunctionsStrings = 368,
    kVUVBudgetActualFunctionIndex = 11,
    kVUVBudgetBudgetFunctionIndex = 12,
};

// The amounts the budget's functions give inside a formula.
struct BudgetFunctionsData {
    double actual = 0;
    double budget = 0;
};

// The cell's actual amount and its current budget; any other name goes on down the
// chain. Without data the two names are offered but not evaluated here.
class VUVBudgetFunctions : public CPFunctionsProvider {
public:
    VUVBudgetFunctions(CPFunctionsProvider* next, const BudgetFunctionsData* data);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;

private:
    const BudgetFunctionsData* mData;
};
