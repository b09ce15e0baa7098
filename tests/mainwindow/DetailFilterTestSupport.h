// A group of two open accounts (euros, and dollars at 0.8) with detail windows opened
// over them, and the reading of a window's lines and totals.
#pragma once

#include "mainwindow/VUVCompteDetail.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVUserDetail.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace detail_filters_test {

using namespace totals_test;
using namespace user_totals_test;

struct Line {
    DetailItemType type;
    const VUVCompte* compte;
    int32_t operation;
    int32_t sousOperation;
    double amount;
    bool operator==(const Line& o) const {
        return type == o.type && compte == o.compte && operation == o.operation && sousOperation == o.sousOperation &&
               std::abs(amount - o.amount) < 1e-6;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "{kind " << int(l.type) << ", op " << l.operation << ", line " << l.sousOperation << ", "
               << l.amount << "}";
}

struct DetailFilterFixture : GroupFixture {
    std::unique_ptr<PlatformHeadlessBackend> backend;
    PlatformScriptedInteraction ui;

    DetailFilterFixture() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetUI(&ui);
    }
    ~DetailFilterFixture() override {
        PlatformSetUI(nullptr);
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }

    // The window's lines in its order, amounts in the window's currency.
    static std::vector<Line> Lines(VUVDetail& detail) {
        std::vector<Line> out;
        for (int32_t i = 1; i <= detail.GetNbOfItems(); ++i) {
            DetailItem item;
            detail.GetDetailItem(i, &item);
            out.push_back({item.type, item.compte, item.operation, item.sousOperation, detail.GetDisplayMontant(item)});
        }
        return out;
    }
    static std::string Title(VUVDetail& detail) {
        Str255 title;
        detail.GetName(title);
        return std::string(reinterpret_cast<char*>(title + 1), title[0]);
    }
    static std::string FilterName(VUVDetailFilter& filter) {
        Str255 title = {0};
        filter.GetFilterName(title);
        return std::string(reinterpret_cast<char*>(title + 1), title[0]);
    }
    static size_t Windows() { return PlatformWindowServer::Shared().Windows().size(); }

    VUVDetail* OpenCompte(VUVDetailFilter* filter, MemoryCompte& compte) {
        return VUVDetail::sCreateDetail(compte, filter, 0, compte.GetWindowPos(), compte.GetPageSetup(), true);
    }
    VUVDetail* OpenCompte(VUVDetailFilter* filter) { return OpenCompte(filter, *euros); }
    VUVDetail* OpenGroup(VUVDetailFilter* filter) {
        return VUVDetail::sCreateDetail(*group, filter, 1, nullptr, nullptr, true);
    }
    void Tick(MemoryCompte& compte, ModuleGlobal module, bool on) { group->CheckModule(Position(compte), module, on); }
};

} // namespace detail_filters_test
