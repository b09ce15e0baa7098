// A stand-in totals engine: totals and budgets by (id, month, year) that the test
// sets; anything else reads as zero. Records the budget writes.
#pragma once

#include "records/MontantSet.h"
#include "records/VUVTotauxServices.h"

#include <map>
#include <tuple>

class FakeTotaux : public VUVTotauxServices {
public:
    using Key = std::tuple<short, short, short>; // id, month, year

    void GetCategorieTotaux(short id, short month, short year, ExtMontantSet& totals) override {
        totals = Find(categories, {id, month, year});
    }
    void GetPosteTotaux(short id, short month, short year, ExtMontantSet& totals) override {
        totals = Find(postes, {id, month, year});
    }
    void GetFiltreMonthTotaux(short id, short month, short year, ExtMontantSet& totals) override {
        totals = Find(filtres, {id, month, year});
    }
    double GetBudgetValue(short id, short month, short year) override {
        auto it = budgets.find({id, month, year});
        return it == budgets.end() ? 0 : it->second;
    }
    void SetBudgetValue(short id, short month, short year, double amount) override {
        budgets[{id, month, year}] = amount;
    }

    std::map<Key, ExtMontantSet> categories, postes, filtres;
    std::map<Key, double> budgets;

private:
    static ExtMontantSet Find(const std::map<Key, ExtMontantSet>& map, const Key& key) {
        auto it = map.find(key);
        return it == map.end() ? ExtMontantSet() : it->second;
    }
};
