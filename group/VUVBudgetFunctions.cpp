#include "group/VUVBudgetFunctions.h"

VUVBudgetFunctions::VUVBudgetFunctions(CPFunctionsProvider* next, const BudgetFunctionsData* data)
    : CPFunctionsProvider(next, kVUVBudgetFunctionsStrings, kVUVBudgetActualFunctionIndex,
                          kVUVBudgetBudgetFunctionIndex),
      mData(data) {}

bool VUVBudgetFunctions::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                          bool& ok) {
    if (mData && CPFunctionCompare(name, kVUVBudgetFunctionsStrings, kVUVBudgetActualFunctionIndex)) {
        result = mData->actual;
        ok = true;
        return true;
    }
    if (mData && CPFunctionCompare(name, kVUVBudgetFunctionsStrings, kVUVBudgetBudgetFunctionIndex)) {
        result = mData->budget;
        ok = true;
        return true;
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}
