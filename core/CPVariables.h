// Text variables: names that texts refer to between two delimiter characters (the
// guillemets, Mac Roman 199 and 200), answered by a chain of providers. Each
// provider answers for the items of one string list ("name|description", the name
// being the part before the first '|') and passes every other name down the chain.
#pragma once

#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

// Mac Roman « and », the delimiters of variables in templates.
enum : unsigned char { kCPVariableOpen = 199, kCPVariableClose = 200 };

// Laid out as the script variables are stored (68 bytes).
#pragma pack(push, 2)
struct VariablesInfos {
    unsigned char name[33];     // at most 31 characters
    uint8_t pad1;
    unsigned char comments[33]; // at most 32 characters
    bool variable;              // inserted between the delimiters
};
#pragma pack(pop)
static_assert(sizeof(VariablesInfos) == 68);

class CPVariablesProvider {
public:
    // A provider with count variables of its own and no descriptions.
    CPVariablesProvider(CPVariablesProvider* next, int16_t count);
    // A provider whose variables are the items first to last of listId.
    CPVariablesProvider(CPVariablesProvider* next, int16_t listId, int16_t first, int16_t last);
    virtual ~CPVariablesProvider();
    CPVariablesProvider(const CPVariablesProvider&) = delete;
    CPVariablesProvider& operator=(const CPVariablesProvider&) = delete;

    // This provider's variables plus those of the chain behind it.
    virtual int16_t GetNbOfVariables();
    // n from 1 over the whole chain; empty infos past its end.
    virtual void GetVariablesInfos(int16_t n, VariablesInfos& infos);
    // true with the value (at most 255 characters) when this provider or one behind
    // it knows the name. The base passes the call on.
    virtual bool EvaluateVariable(const unsigned char* name, unsigned char* value);
    // The same, where ask lets a chain rooted in the standard variables answer a name
    // that no provider knows and that starts with the inverted question mark: the rest
    // of the name is asked of the user, a cancel answering the mark alone.
    bool EvaluateVariable(const unsigned char* name, bool ask, unsigned char* value);

    void SetNextProvider(CPVariablesProvider* next) { mNext = next; }

protected:
    // The list index of this provider's variable of that name; 0 when none.
    int16_t FindVariable(const unsigned char* name) const;

    CPVariablesProvider* mNext; // not owned
    int16_t mCount;
    int16_t mListId;
    int16_t mFirst;
    int16_t mLast;
};

// The root of every chain: today's date, the current month's name and the current
// year (items 1 to 3 of list 264). Item 4 describes the question form (a name that
// starts with the inverted question mark); a chain evaluated here never asks, so such a
// name is not found and stays in the text as written.
class CPStandardVariables : public CPVariablesProvider {
public:
    CPStandardVariables() : CPVariablesProvider(nullptr, kListId, 1, 4) {}
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;
    using CPVariablesProvider::EvaluateVariable;
    // A name of the question form (¿ then the question) asked of the user; false for
    // any other name.
    static bool AskVariable(const unsigned char* name, unsigned char* value);

    enum : int16_t { kListId = 264, kToday = 1, kMonth = 2, kYear = 3 };
    enum : unsigned char { kQuestionMark = 192 }; // ¿ in Mac Roman
};

// Variable names compare exactly: case and accents count.
bool CPVarCompare(const unsigned char* a, const unsigned char* b);

// Replaces in place every variable written between open and close by its value from
// the chain (the result cut to 255 characters). A name no provider knows, or an open
// delimiter without its close, is left as written when keepUnknown is true and
// dropped otherwise.
// With ask, names of the question form are asked of the user (see EvaluateVariable).
void CPEvaluateString(unsigned char* text, bool keepUnknown, CPVariablesProvider* provider, unsigned char open,
                      unsigned char close, bool ask = false);
// The same over a long text: a new handle the caller owns (the input stays as it was).
// A name no provider knows stays with its delimiters; a placeholder still open at the
// end is copied as it stands.
Handle CPEvaluateHandle(Handle text, bool ask, CPVariablesProvider* provider, unsigned char open,
                        unsigned char close);
