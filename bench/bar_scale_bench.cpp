// A whole frame of a form at a device scale against the same frame at 1: a form of
// 640 x 480 with a bar of 20 captioned tools docked at the top and a panel with a caption,
// every window painted again (Frame: what the live presenter sends), and that with the
// screen composed from it (ComposedFrame: what a screenshot takes). At scale 2 a frame
// writes four times the pixels; x_1x_frame says how many times the 1x frame it costs.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

using namespace kw;

namespace {

struct Rig {
    explicit Rig(int scale) {
        ResetWindowSystem();
        SetDeviceScale(scale);
        form = new TForm(nullptr);
        form->SetBounds(100, 80, 640, 480);
        form->SetCaption("A frame at a device scale");
        auto* bar = new TkwDockBar(form);
        bar->SetParent(form);
        for (int i = 0; i < 20; ++i) {
            auto* b = new TSpeedButton(form);
            b->SetBounds(4 + 30 * i, 4, 28, 22);
            b->SetCaption("T" + std::to_string(i));
            b->SetParent(bar);
        }
        auto* panel = new TPanel(form);
        panel->SetAlign(alClient);
        panel->SetCaption("Drag the bar by an empty spot");
        panel->SetParent(form);
        form->Show();
        ProcessPendingMessages();
    }
    ~Rig() {
        form->Free();
        ResetWindowSystem();
    }
    TForm* form;
};

double FrameSeconds(int scale, bool composed, benchmark::State* state) {
    Rig rig(scale);
    const HWND h = rig.form->Handle();
    double seconds = 0;
    auto frame = [&] {
        const auto start = std::chrono::steady_clock::now();
        // Frame, client and children painted again.
        SetWindowPos(h, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ProcessPendingMessages();
        if (composed)
            benchmark::DoNotOptimize(ComposeScreen());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    if (!state) {
        frame();
        for (int i = 0; i < 20; ++i)
            seconds += frame();
        return seconds / 20;
    }
    const uint64_t before = SurfaceTrafficCounters().pixelsWritten;
    int64_t frames = 0;
    for (auto _ : *state) {
        state->SetIterationTime(frame());
        ++frames;
    }
    // Pixels written per frame against the form's own device pixels.
    state->counters["overdraw"] =
        static_cast<double>(SurfaceTrafficCounters().pixelsWritten - before) /
        static_cast<double>(std::max<int64_t>(frames, 1)) / (640.0 * 480 * scale * scale);
    return 0;
}

void MeasureFrames(benchmark::State& state, bool composed) {
    const int scale = static_cast<int>(state.range(0));
    // The 1x frame measured in the same run, for the ratio.
    const double one = FrameSeconds(1, composed, nullptr);
    const double here = FrameSeconds(scale, composed, nullptr);
    FrameSeconds(scale, composed, &state);
    state.counters["x_1x_frame"] = here / one;
    state.counters["pixels"] = 640.0 * 480 * scale * scale;
}

void Frame(benchmark::State& state) {
    MeasureFrames(state, false);
}
void ComposedFrame(benchmark::State& state) {
    MeasureFrames(state, true);
}

} // namespace

BENCHMARK(Frame)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ComposedFrame)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
