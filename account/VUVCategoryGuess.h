// Guessing the category of an everyday payment from the operations of the last year
// that resemble it by calendar, and the records of the developer's harness that
// measures how well a set of weights ranks the category the user chose.
#pragma once

#include "core/CPArray.h"
#include "records/Operation.h"

#include <cstdint>

class CPTabCrStream;

// One candidate operation.
struct TestCategoriesItem {
    int32_t id = 0;
    Operation operation;
    int32_t count = 0;

    // By category, then by label in the localized order.
    static int32_t sCompareItems(const void* key, const TestCategoriesItem& item, uint32_t index, void* data);
};

// One category's score.
struct TestCategoriesTotal {
    explicit TestCategoriesTotal(int16_t id = 0) : categorie(id) {}

    int16_t categorie;
    int32_t sameDayOfMonth = 0;
    int32_t sameDayOfWeek = 0;
    int32_t sameDayKindOfWeek = 0;
    int32_t sameMonth = 0;
    double result = 0;

    static int32_t sCompareItems(const void* key, const TestCategoriesTotal& item, uint32_t index,
                                 void* data);
    // Larger result first.
    static int32_t sCompareItemsByResult(const void* key, const TestCategoriesTotal& item, uint32_t index,
                                         void* data);
    static bool sSearchCategorie(const void* key, const TestCategoriesTotal& item, uint32_t index,
                                 void* data);
};

// One weight set's measure.
struct TestCategoriesStat {
    double weights[5] = {};
    double averagePosition = 0;
    uint32_t maximumPosition = 0;
    uint32_t goodAnswers = 0;
    uint32_t goodAnswersWithin3 = 0;
    uint32_t answers = 0;
    double standardDeviation = 0;
};

// The harness over an open output: one header line, then one line per weight set
// (3,125 of them), last weight varying fastest.
void VUVWriteCategoriesAnalysis(class VUVCompte& compte, CPTabCrStream& out);
