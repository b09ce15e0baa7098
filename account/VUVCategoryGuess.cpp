// Category guess by calendar resemblance, and its measuring harness.
#include "account/VUVCategoryGuess.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Collation.h"
#include "platform/UserInteraction.h"
#include "records/Schedules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr short kStrings = 372;
enum : short {
    kFirstCategorie = 1,
    kLastCategorie = 12,
    kFirstMode = 13,
    kLastMode = 16,
    kTitleSameDayOfMonth = 17, // then day of week, kind of day, month
    kTitleTotals = 21,
    kLabelSameDayOfMonth = 22, // then day of week, kind of day, month, result
    kFileName = 27,
    kHeaderFirst = 28,
    kHeaderLast = 38,
};

constexpr double kMontantLimit = 150.0;
constexpr double kWeightValues[5] = {0.1, 0.5, 0.9, 1.3, 1.7};

// The category and payment-mode names the guess learns from, read once per scoring.
struct Vocabulary {
    Vocabulary() {
        for (short i = kFirstCategorie; i <= kLastMode; ++i)
            names[i - kFirstCategorie] = CPString(kStrings, i);
    }
    bool Has(const unsigned char* name, short first, short last) const {
        for (short i = first; i <= last; ++i) {
            const CPString& entry = names[i - kFirstCategorie];
            if (entry.GetLength() > 0 && CPEqualString(name, entry, false)) return true;
        }
        return false;
    }
    CPString names[kLastMode - kFirstCategorie + 1];
};

CPString Text(short index) {
    return CPString(kStrings, index);
}

bool IsWeekEnd(uint32_t date) {
    return CPGetDayOfWeek(date) >= 6;
}

void Field(CPTabCrStream& out, const CPString& text, bool end = false) {
    out.WriteField(text, end);
}

void Field(CPTabCrStream& out, const unsigned char* text, bool end = false) {
    out.WriteField(text, end);
}

void Field(CPTabCrStream& out, const std::string& text, bool end = false) {
    Str255 p = {};
    p[0] = static_cast<unsigned char>(std::min<size_t>(text.size(), 255));
    std::copy_n(text.data(), p[0], p + 1);
    out.WriteField(p, end);
}

void EmptyLine(CPTabCrStream& out) {
    Field(out, std::string(), true);
}

std::string Number(double value, int32_t decimals) {
    Str255 text = {};
    MacNumToStr(value, text, decimals, false);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string CategorieName(VUVCompte& compte, short id) {
    Str255 name = {};
    VUVCompteCategoriesSet* categories = compte.GetCategories();
    if (categories->ResourceExists(id)) categories->GetResourceName(id, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The first exact occurrence of find in the label becomes repl; a label that would
// outgrow its field keeps its end cut.
void ReplaceFirst(Libelle& label, const unsigned char* find, const char* repl) {
    const short pos = find[0] ? CPStrPos(label, find, true) : 0;
    if (pos == 0) return;
    std::string text(reinterpret_cast<const char*>(label + 1), label[0]);
    text.replace(size_t(pos - 1), find[0], repl);
    const size_t n = std::min<size_t>(text.size(), sizeof(Libelle) - 1);
    label[0] = static_cast<unsigned char>(n);
    std::copy_n(text.data(), n, label + 1);
}

int32_t& Counter(TestCategoriesTotal& total, int which) {
    switch (which) {
    case 0:
        return total.sameDayOfMonth;
    case 1:
        return total.sameDayOfWeek;
    case 2:
        return total.sameDayKindOfWeek;
    default:
        return total.sameMonth;
    }
}

} // namespace

int32_t TestCategoriesItem::sCompareItems(const void* key, const TestCategoriesItem& item, uint32_t, void*) {
    const auto& k = *static_cast<const TestCategoriesItem*>(key);
    if (k.operation.categorie != item.operation.categorie)
        return k.operation.categorie < item.operation.categorie ? -1 : 1;
    return PlatformCompareText(k.operation.libelle, item.operation.libelle);
}

int32_t TestCategoriesTotal::sCompareItems(const void* key, const TestCategoriesTotal& item, uint32_t,
                                           void*) {
    const auto& k = *static_cast<const TestCategoriesTotal*>(key);
    return int32_t(k.categorie) - int32_t(item.categorie);
}

int32_t TestCategoriesTotal::sCompareItemsByResult(const void* key, const TestCategoriesTotal& item, uint32_t,
                                                   void*) {
    const auto& k = *static_cast<const TestCategoriesTotal*>(key);
    if (k.result > item.result) return -1;
    if (k.result < item.result) return 1;
    return 0;
}

bool TestCategoriesTotal::sSearchCategorie(const void* key, const TestCategoriesTotal& item, uint32_t,
                                           void*) {
    return static_cast<const TestCategoriesTotal*>(key)->categorie == item.categorie;
}

void VUVCompte::TestCategories(CPArray_T<TestCategoriesItem>& items, CPTabCrStream* report) {
    items.SortArray(nullptr, &TestCategoriesItem::sCompareItems);
    const uint32_t n = items.GetNumItems();
    for (uint32_t i = 1; i <= n; ++i) {
        TestCategoriesItem item;
        items.GetArrayItem(i, item);
        const int16_t mois = item.operation.mois;
        if (mois < 1 || mois > 12) continue;
        Str255 name = {};
        ReplaceFirst(item.operation.libelle, CPGetMonthName(mois, name), "MOIS");
        ReplaceFirst(item.operation.libelle, CPGetMonthName(int16_t(mois % 12 + 1), name), "MOIS+");
        ReplaceFirst(item.operation.libelle, CPGetMonthName(int16_t((mois + 10) % 12 + 1), name), "MOIS-");
        items.SetArrayItem(i, item);
    }
    for (uint32_t i = 2; i <= items.GetNumItems();) {
        TestCategoriesItem before, item;
        items.GetArrayItem(i - 1, before);
        items.GetArrayItem(i, item);
        if (item.operation.categorie == before.operation.categorie &&
            CPEqualString(item.operation.libelle, before.operation.libelle, false)) {
            ++before.count;
            items.SetArrayItem(i - 1, before);
            items.DeleteItem(i);
        } else {
            ++i;
        }
    }
    if (!report) return;
    int16_t previous = 0;
    for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
        TestCategoriesItem item;
        items.GetArrayItem(i, item);
        if (i == 1 || item.operation.categorie != previous) {
            Field(*report, std::string());
            Field(*report, CategorieName(*this, item.operation.categorie), true);
        }
        previous = item.operation.categorie;
        Field(*report, std::string());
        Field(*report, std::string());
        Field(*report, std::to_string(item.count));
        Field(*report, item.operation.libelle, true);
    }
}

namespace {

// The categories of one list of like operations counted into the totals (kept sorted by
// category), under the list's counter which.
void AddToTotals(const CPArray_T<TestCategoriesItem>& list, int which, CPArray_T<TestCategoriesTotal>& totals) {
    for (uint32_t i = 1; i <= list.GetNumItems(); ++i) {
        TestCategoriesItem item;
        list.GetArrayItem(i, item);
        TestCategoriesTotal key(item.operation.categorie);
        uint32_t index = 0;
        bool exact = false;
        const bool found = totals.FindSortedItem(&key, nullptr, &TestCategoriesTotal::sCompareItems, &index, &exact);
        if (found && exact) {
            TestCategoriesTotal total;
            totals.GetArrayItem(index, total);
            Counter(total, which) += item.count;
            totals.SetArrayItem(index, total);
        } else {
            Counter(key, which) = item.count;
            totals.InsertItem(found ? index : totals.GetNumItems() + 1, key);
        }
    }
}

// Each category's counters and result, under their title.
void ReportTotals(VUVCompte& compte, const CPArray_T<TestCategoriesTotal>& totals, CPTabCrStream& report) {
    EmptyLine(report);
    Field(report, Text(kTitleTotals), true);
    for (uint32_t i = 1; i <= totals.GetNumItems(); ++i) {
        TestCategoriesTotal t;
        totals.GetArrayItem(i, t);
        Field(report, std::string());
        Field(report, CategorieName(compte, t.categorie), true);
        const std::string values[5] = {std::to_string(t.sameDayOfMonth), std::to_string(t.sameDayOfWeek),
                                       std::to_string(t.sameDayKindOfWeek), std::to_string(t.sameMonth),
                                       Number(t.result, 2)};
        for (short k = 0; k < 5; ++k) {
            Field(report, std::string());
            Field(report, std::string());
            Field(report, Text(short(kLabelSameDayOfMonth + k)));
            Field(report, values[k], true);
        }
    }
}

} // namespace

void VUVCompte::TestCategories(bool depense, unsigned long date, double sameDayOfMonth, double sameDayOfWeek,
                               double sameDayKindOfWeek, double sameMonth, double sameSpecialMonth,
                               CPArray_T<TestCategoriesTotal>& totals, CPTabCrStream* report) {
    const uint32_t target = uint32_t(date);
    const CPDate start = DateOffset(CPGetDate(), -1, kTimeYears);
    const bool targetWeekEnd = IsWeekEnd(target);
    const TypeOfCategorie wanted = depense ? 1 : 2;
    VUVCompteCategoriesSet* categories = GetCategories();
    VUVCompteModesSet* modes = GetModes();
    const Vocabulary vocabulary;

    CPArray_T<TestCategoriesItem> lists[4];
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id)) {
        if (op.date < start || op.categorie == 0) continue;
        if (!categories->ResourceExists(op.categorie) || op.mode == 0 || !modes->ResourceExists(op.mode))
            continue;
        Str255 name = {};
        categories->GetResourceName(op.categorie, name);
        if (!vocabulary.Has(name, kFirstCategorie, kLastCategorie)) continue;
        modes->GetResourceName(op.mode, name);
        if (!vocabulary.Has(name, kFirstMode, kLastMode)) continue;
        if (op.montant < -kMontantLimit || op.montant > kMontantLimit) continue;
        Categorie categorie;
        categories->GetResource(op.categorie, &categorie);
        if (categorie.type != wanted) continue;

        TestCategoriesItem item;
        item.id = id;
        item.operation = op;
        item.count = 1;
        if (CPGetDayOfMonth(op.date) == CPGetDayOfMonth(target)) lists[0].AddItem(item);
        if (CPGetDayOfWeek(op.date) == CPGetDayOfWeek(target)) lists[1].AddItem(item);
        if (IsWeekEnd(op.date) == targetWeekEnd) lists[2].AddItem(item);
        if (CPGetMonth(op.date) == CPGetMonth(target)) lists[3].AddItem(item);
    }

    // Totals the caller kept ordered by result are looked up by category below.
    totals.SortArray(nullptr, &TestCategoriesTotal::sCompareItems);
    for (int which = 0; which < 4; ++which) {
        if (report) {
            EmptyLine(*report);
            Field(*report, Text(short(kTitleSameDayOfMonth + which)), true);
        }
        TestCategories(lists[which], report);
        AddToTotals(lists[which], which, totals);
    }

    const int16_t month = CPGetMonth(target);
    const bool special = month == 7 || month == 8 || month == 12;
    for (uint32_t i = 1; i <= totals.GetNumItems(); ++i) {
        TestCategoriesTotal t;
        totals.GetArrayItem(i, t);
        t.result = std::min(t.sameDayOfMonth, 12) * sameDayOfMonth / 12 +
                   std::min(t.sameDayOfWeek, 10) * sameDayOfWeek / 10 +
                   std::min(t.sameDayKindOfWeek, 10) * sameDayKindOfWeek / 10;
        if (special)
            t.result += std::min(t.sameMonth, 10) * sameSpecialMonth / 10;
        else
            t.result += std::min(t.sameMonth, 15) * sameMonth / 15;
        totals.SetArrayItem(i, t);
    }
    totals.SortArray(nullptr, &TestCategoriesTotal::sCompareItemsByResult);

    if (report) ReportTotals(*this, totals, *report);
}

void VUVWriteCategoriesAnalysis(VUVCompte& compte, CPTabCrStream& out) {
    for (short i = kHeaderFirst; i <= kHeaderLast; ++i)
        Field(out, Text(i), i == kHeaderLast);

    const CPDate start = DateOffset(CPGetDate(), -1, kTimeYears);
    CPArray_T<TestCategoriesStat> stats;
    for (int combination = 0; combination < 3125; ++combination) {
        TestCategoriesStat stat;
        for (int w = 4, rest = combination; w >= 0; --w, rest /= 5)
            stat.weights[w] = kWeightValues[rest % 5];
        CPArray_T<TestCategoriesTotal> totals;
        double sumOfSquares = 0;
        double sumOfPositions = 0;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            if (op.categorie == 0 || op.date < start) continue;
            // Each operation is scored on its own: counts of earlier ones would pile up.
            totals.Clear();
            const int16_t categorie = op.categorie;
            compte.TestCategories(true, op.date, stat.weights[0], stat.weights[1], stat.weights[2],
                                  stat.weights[3], stat.weights[4], totals, nullptr);
            if (totals.GetNumItems() == 0) continue;
            TestCategoriesTotal key(categorie);
            uint32_t p = 0;
            if (!totals.Search(&key, nullptr, &TestCategoriesTotal::sSearchCategorie, &p)) continue;
            if (p > 1) {
                TestCategoriesTotal first, at;
                totals.GetArrayItem(1, first);
                totals.GetArrayItem(p, at);
                sumOfSquares += (at.result - first.result) * (at.result - first.result);
                stat.maximumPosition = std::max(stat.maximumPosition, p);
            } else {
                ++stat.goodAnswers;
            }
            if (p <= 3) ++stat.goodAnswersWithin3;
            sumOfPositions += p;
            ++stat.answers;
        }
        if (stat.answers > 0) {
            stat.averagePosition = sumOfPositions / stat.answers;
            stat.standardDeviation = std::sqrt(sumOfSquares / stat.answers);
        }
        stats.AddItem(stat);
    }

    for (uint32_t i = 1; i <= stats.GetNumItems(); ++i) {
        TestCategoriesStat s;
        stats.GetArrayItem(i, s);
        for (double w : s.weights)
            Field(out, Number(w, 2));
        Field(out, Number(s.standardDeviation, 2));
        Field(out, Number(s.averagePosition, 2));
        Field(out, Number(s.maximumPosition, 2));
        Field(out, Number(s.goodAnswers, 2));
        Field(out, Number(s.goodAnswersWithin3, 2));
        Field(out, std::to_string(s.answers), true);
    }
}

void VUVCompte::TestCategories() {
    PlatformMessage prompt;
    prompt.listId = kStrings;
    prompt.index = kFileName;
    const CPString text(kStrings, kFileName);
    const std::string name(text.Chars(), size_t(text.GetLength()));
    prompt.text = name;
    FSSpec chosen;
    bool replacing = false;
    if (!PlatformUI().SaveFile(prompt, name, nullptr, chosen, replacing)) return;
    CPFileStream file(chosen);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    file.Open(kCPWriteAccess);
    CPTabCrStream out(file);
    VUVWriteCategoriesAnalysis(*this, out);
}
