// Providers stacked on the account's own functions and variables for one record
// being edited or generated: an operation, a split line, a scheduled operation, a
// simulation item. They hold what they are given and own none of it.
#pragma once

#include "core/CPFormula.h"
#include "core/CPVariables.h"

class VUVCompte;
struct Operation;
struct SousOperation;
struct OperationAuto;
struct Simulation;

class VUVOperationFunctions : public CPFunctionsProvider {
public:
    VUVOperationFunctions(VUVCompte* compte, Operation* op);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;

private:
    Operation* mOperation;
};

// What the edited split line may take: the part not split yet plus its own amount.
class VUVSsOperationFunctions : public CPFunctionsProvider {
public:
    VUVSsOperationFunctions(VUVOperationFunctions* next, Operation* op, SousOperation* sousOp, double montant);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;

private:
    Operation* mOperation;
    SousOperation* mSousOperation;
    double mMontant;
};

// The operation functions given are not chained: these sit beside them.
class VUVOpAutoFunctions : public CPFunctionsProvider {
public:
    VUVOpAutoFunctions(VUVCompte* compte, VUVOperationFunctions* opFunctions, OperationAuto* autoOp);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;

private:
    OperationAuto* mAuto;
};

class VUVSimulationFunctions : public CPFunctionsProvider {
public:
    VUVSimulationFunctions(VUVCompte* compte, VUVOperationFunctions* opFunctions, Simulation* simulation);
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;

private:
    Simulation* mSimulation;
};

class VUVOperationVariables : public CPVariablesProvider {
public:
    VUVOperationVariables(VUVCompte* compte, Operation* op);
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;

private:
    VUVCompte* mCompte;
    Operation* mOperation;
};

class VUVSsOperationVariables : public CPVariablesProvider {
public:
    VUVSsOperationVariables(CPVariablesProvider* next, Operation* op, SousOperation* sousOp);
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;

private:
    Operation* mOperation;
    SousOperation* mSousOperation;
};

class VUVOpAutoVariables : public CPVariablesProvider {
public:
    VUVOpAutoVariables(VUVCompte* compte, VUVOperationVariables* next, OperationAuto* autoOp);
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;

private:
    OperationAuto* mAuto;
};

// The names of the account's dictionary records, listed before the chain's variables;
// the values come from the chain.
class VUVDicoVariables : public CPVariablesProvider {
public:
    VUVDicoVariables(VUVCompte* compte, CPVariablesProvider* next);
    int16_t GetNbOfVariables() override;
    void GetVariablesInfos(int16_t n, VariablesInfos& infos) override;

private:
    VUVCompte* mCompte;
};
