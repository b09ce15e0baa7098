// Formulas typed by the user: any bytes, at most 255 of them, with the core's
// functions in the chain and without any provider.
#include "core/CPFormula.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unsigned char text[256];
    const size_t length = size > 255 ? 255 : size;
    text[0] = static_cast<unsigned char>(length);
    if (length) std::memcpy(text + 1, data, length);

    static CPStdDateFxDateFunctions dates;
    static CPStandardFunctions standard(&dates);
    double result = 0;
    int16_t error = 0, position = 0, errorLength = 0;
    for (CPFunctionsProvider* provider :
         {static_cast<CPFunctionsProvider*>(&standard), static_cast<CPFunctionsProvider*>(nullptr)}) {
        if (!CPEvaluateFormule(text, provider, result, error, position, errorLength)) {
            // The reported part lies inside the text.
            if (position < 1 || position + errorLength > text[0] + 1 || errorLength < 0) __builtin_trap();
        }
    }
    (void)CPEvaluateSelectionDate(text);

    FunctionInfos infos;
    CPStrToFunctionInfo(text, infos);
    if (infos.name[0] > 31 || infos.arguments[0] > 31 || infos.description[0] > 31) __builtin_trap();
    return 0;
}
