// Controls: edge alignment of many children, mouse routing over graphic children, and
// painting a panel full of speed buttons.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/win/Win.h"

#include <benchmark/benchmark.h>

namespace kw {
namespace {

// Cycles n children through top, bottom, left and right, so each edge gets n / 4 of them, 4 for n
// = 16. The loop then times only relayout, as the children are created before it.
void BM_AlignEdgeChildren(benchmark::State& state) {
    ResetWindowSystem();
    TOwnedPtr<TPanel> panel(new TPanel(nullptr));
    panel->SetBounds(0, 0, 2000, 2000);
    const int n = static_cast<int>(state.range(0));
    const TAlign aligns[] = {alTop, alBottom, alLeft, alRight};
    for (int i = 0; i < n; ++i) {
        auto* c = new TGraphicControl(nullptr);
        c->SetBounds(i, i, 3, 3);
        c->SetAlign(aligns[i % 4]);
        c->SetParent(panel.get());
    }
    for (auto _ : state) {
        // Flipping between 2000 and 2001 makes the width differ from the current one in every
        // iteration; a fixed value would change nothing after the first.
        panel->SetWidth(panel->Width() == 2000 ? 2001 : 2000); // one realignment
        benchmark::DoNotOptimize(panel->Controls(0)->Width());
    }
    // Counts children, not passes, so the rates for 16 and 128 show whether the cost per child
    // grows with n.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AlignEdgeChildren)->Arg(16)->Arg(128);

void BM_MouseOverGraphicChildren(benchmark::State& state) {
    ResetWindowSystem();
    TOwnedPtr<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 800, 100);
    for (int i = 0; i < 30; ++i) {
        auto* b = new TSpeedButton(nullptr);
        b->SetBounds(4 + i * 25, 4, 23, 22);
        b->SetFlat(true);
        b->SetParent(form.get());
    }
    form->Show();
    ProcessPendingMessages();
    // Injected moves take screen coordinates, so the client offset has to be added to each.
    const TPoint o = form->ClientOrigin();
    int x = 0;
    for (auto _ : state) {
        // Steps of 7 are shorter than a 23 pixel button, so no button is jumped over. They wrap
        // from 756 to 3, and as 7 and 760 share no factor, all 760 positions come up before one
        // repeats.
        x = (x + 7) % 760;
        InjectMouseMove(o.X + x, o.Y + 10);
    }
    ResetWindowSystem();
}
BENCHMARK(BM_MouseOverGraphicChildren);

void BM_PaintPanelOfButtons(benchmark::State& state) {
    ResetWindowSystem();
    TOwnedPtr<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 800, 100);
    auto* panel = new TPanel(nullptr);
    panel->SetAlign(alClient);
    panel->SetParent(form.get());
    for (int i = 0; i < 30; ++i) {
        auto* b = new TSpeedButton(nullptr);
        b->SetBounds(4 + i * 25, 4, 23, 22);
        b->SetCaption("B");
        b->SetParent(panel);
    }
    form->Show();
    // Drains the first paint here, so the loop counts only the repaints it asks for.
    ProcessPendingMessages();
    for (auto _ : state) {
        panel->Invalidate();
        ProcessPendingMessages();
    }
    ResetWindowSystem();
}
BENCHMARK(BM_PaintPanelOfButtons);

} // namespace
} // namespace kw
