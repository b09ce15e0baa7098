// A form of 300 items (100 lines of a label, a bounded amount and a check box) in its
// dialog: building and laying it out, then the validation and change tracking that
// every command-state query runs. Goal: each under 10 ms (Release).
#include "core/CPString.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPFormViewFields.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 100;

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class LongForm : public CPFormView {
public:
    LongForm(CPCommandHandler*, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
             long height, long resizing, CPFormView* superForm)
        : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
        SetPosition(Rect{0, 0, 600, 500}, false);
        for (int i = 0; i < kLines; ++i) {
            const uint32_t id = uint32_t(3 * i + 1);
            new CPFormViewStaticText(this, this, CPString(("Ligne " + std::to_string(i)).c_str()), id,
                                     kCPFormDefault, i == 0 ? kCPFormFirstLine : kCPFormNextLine, 80, kCPFormDefault,
                                     0);
            new CPFormViewMinMaxNumField(this, this, i, 0, 1000, 2, true, id + 1, kCPFormAfter, kCPFormSameLine, 120,
                                         kCPFormDefault, 0);
            new CPFormViewCheckBox(this, this, CPString("Point\x8E"), i % 2 == 0, id + 2, kCPFormAfter,
                                   kCPFormSameLine, kCPFormDefault, kCPFormDefault, 0);
        }
    }
};

void BuildAndLayOut(benchmark::State& state) {
    Supervisor supervisor;
    for (auto _ : state) {
        auto* dialog = new CPFormViewDialog_T<LongForm>(supervisor, CPString("Fiche"), nullptr);
        dialog->GetForm()->BeginEdition();
        delete dialog;
    }
}
BENCHMARK(BuildAndLayOut)->Unit(benchmark::kMillisecond);

void ValidateAndTrackChanges(benchmark::State& state) {
    Supervisor supervisor;
    auto* dialog = new CPFormViewDialog_T<LongForm>(supervisor, CPString("Fiche"), nullptr);
    LongForm* form = dialog->GetForm();
    form->BeginEdition();
    for (auto _ : state) {
        bool enabled = false, checked = false;
        form->GetCommandState(kCPFormOKCommand, &enabled, &checked);
        benchmark::DoNotOptimize(enabled);
        benchmark::DoNotOptimize(form->IsValid());
    }
    delete dialog;
}
BENCHMARK(ValidateAndTrackChanges)->Unit(benchmark::kMillisecond);

}  // namespace
