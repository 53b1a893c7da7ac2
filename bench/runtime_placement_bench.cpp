// Placement cost of a dock bar: SetDock from the top to the left, to floating and back,
// with few and many tools. Besides the time, each run reports how many alignment passes
// of the bar and of its form one round of placements causes.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Desktop.h"

#include <benchmark/benchmark.h>

using namespace kw;

namespace {

int gBarPasses = 0;
int gFormPasses = 0;

class CountingBar : public TkwDockBar {
  public:
    using TkwDockBar::TkwDockBar;

  protected:
    void AlignControls(TControl* control, TRect& rect) override {
        ++gBarPasses;
        TkwDockBar::AlignControls(control, rect);
    }
};

class CountingForm : public TForm {
  public:
    using TForm::TForm;

  protected:
    void AlignControls(TControl* control, TRect& rect) override {
        ++gFormPasses;
        TForm::AlignControls(control, rect);
    }
};

void Placement(benchmark::State& state) {
    ResetWindowSystem();
    const int tools = static_cast<int>(state.range(0));
    auto* form = new CountingForm(nullptr, TCustomForm::CreateNewTag{});
    form->SetBounds(50, 50, 800, 600);
    auto* bar = new CountingBar(form);
    bar->SetParent(form);
    for (int i = 0; i < tools; ++i) {
        auto* b = new TSpeedButton(form);
        b->SetLeft(i * 23);
        b->SetParent(bar);
    }
    form->Show();
    ProcessPendingMessages();

    int barPasses = 0;
    int formPasses = 0;
    for (auto _ : state) {
        gBarPasses = gFormPasses = 0;
        bar->SetDock(dkLeft);
        bar->SetDock(dkFloat);
        bar->SetDock(dkTop);
        ProcessPendingMessages();
        barPasses = gBarPasses;
        formPasses = gFormPasses;
    }
    state.counters["bar_align_passes"] = barPasses;
    state.counters["form_align_passes"] = formPasses;
    form->Free();
    ResetWindowSystem();
}

} // namespace

BENCHMARK(Placement)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
