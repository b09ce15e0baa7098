// Reading XML stays proportional to the document. Goals: the billion laughs and a wide
// entity, read both ways, under 5 s together; a 14 KB file of references to a 66,000-
// character entity read and every value taken under 10 s; walks by position over
// 20,000 children and 6,000 attributes (by name, by kind, by both) under 10 s. What
// these catch took minutes.
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "tests/support/XMLDocuments.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<CPXMLNode> Root(CPXMLTree& doc) {
    CPXMLNode* root = nullptr;
    if (!doc.GetNthNode(kCPXMLElementKind, 1, root)) return nullptr;
    return std::unique_ptr<CPXMLNode>(root);
}

void EntityBombs(benchmark::State& state) {
    const std::string wide = "<!DOCTYPE r [<!ENTITY big \"" + std::string(6600, 'x') +
                             "\"><!ENTITY ten \"&big;&big;&big;&big;&big;&big;&big;&big;&big;&big;\">]>" +
                             "<r a=\"&ten;\"><v>&ten;</v></r>";
    const std::string bombs[] = {EntityBomb(9, "<lolz a=\"&lol9;\"><v>&lol9;</v></lolz>"), wide};
    for (auto _ : state) {
        for (const std::string& xml : bombs) {
            for (bool repair : {false, true}) {
                std::unique_ptr<CPXMLDocument> doc =
                    repair ? std::make_unique<CPXMLDocument>(CocoaData(xml.begin(), xml.end())) : ReadXML(xml);
                if (!doc->IsValid()) continue;
                auto root = Root(*doc);
                if (!root) continue;
                HandleHolder all(root->GetValue(false));
                benchmark::DoNotOptimize(CPGetHandleSize(all.h));
            }
        }
    }
    state.counters["goal_s"] = 5;
}
BENCHMARK(EntityBombs)->Unit(benchmark::kMillisecond);

void EntityTextOfAWholeDocument(benchmark::State& state) {
    const int kValues = 1000;
    std::string xml = EntityValuesDocument(kValues);
    for (auto _ : state) {
        auto doc = ReadXML(xml);
        auto root = Root(*doc);
        if (!root || root->GetNbOfNodes() != kValues) {
            state.SkipWithError("the document did not read");
            break;
        }
        size_t total = 0;
        for (int32_t n = 1; n <= kValues; ++n) {
            CPXMLNode* raw = nullptr;
            if (!root->GetNthNode(n, raw)) break;
            std::unique_ptr<CPXMLNode> v(raw);
            HandleHolder all(v->GetValue(false));
            total += CPGetHandleSize(all.h);
            Str255 text;
            v->GetValue(text);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["goal_s"] = 10;
}
BENCHMARK(EntityTextOfAWholeDocument)->Unit(benchmark::kMillisecond);

void WalksByPosition(benchmark::State& state) {
    const int kChildren = 20000, kAttributes = 6000;
    const std::string xml = WideDocument(kChildren, kAttributes);
    auto doc = ReadXML(xml);
    for (auto _ : state) {
        // A fresh node each round: a walk's remembered place belongs to its node.
        auto root = Root(*doc);
        Str255 name, value;
        for (int32_t n = 1; n <= root->GetNbOfAttributes(); ++n)
            root->GetNthAttribute(n, name, value);
        const auto walk = [](auto&& count, auto&& nth) {
            for (int32_t n = 1; n <= count(); ++n) {
                CPXMLNode* raw = nullptr;
                if (nth(n, raw)) delete raw;
            }
        };
        walk([&] { return root->GetNbOfNodes(); }, [&](int32_t n, CPXMLNode*& raw) { return root->GetNthNode(n, raw); });
        walk([&] { return root->CountNodes(CPString("C")); },
             [&](int32_t n, CPXMLNode*& raw) { return root->GetNthNode(CPString("c"), n, raw); });
        walk([&] { return root->CountNodes(kCPXMLElementKind); },
             [&](int32_t n, CPXMLNode*& raw) { return root->GetNthNode(kCPXMLElementKind, n, raw); });
        walk([&] { return root->CountNodes(kCPXMLElementKind, CPString("d")); },
             [&](int32_t n, CPXMLNode*& raw) { return root->GetNthNode(kCPXMLElementKind, CPString("d"), n, raw); });
    }
    state.counters["goal_s"] = 10;
}
BENCHMARK(WalksByPosition)->Unit(benchmark::kMillisecond);

} // namespace
