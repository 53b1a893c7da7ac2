// What a frame of the native X11 presenter costs, the server's round trip included: an idle
// frame (nothing changed), a drag frame (the outline moved over the desktop) and a frame
// that moves a tool window. Needs a display (DISPLAY); reports an error without one.

#include "kwdock/gfx/Canvas.h"
#include "kwdock/win/Win.h"

#ifdef KW_HAVE_X11
#include "kwdock/present/X11Presenter.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace kw {
namespace {

struct Scene {
    std::unique_ptr<X11Presenter> presenter;
    HWND form = 0;
    HWND tool = 0;

    explicit Scene(benchmark::State& state) {
        ResetWindowSystem();
        try {
            presenter = std::make_unique<X11Presenter>();
        } catch (const EPresenterError& e) {
            state.SkipWithError(e.what());
            return;
        }
        form = CreateWindowExA(0, "Bench", "Bench form", WS_CAPTION | WS_VISIBLE, 100, 100, 640,
                               480, 0, nullptr);
        tool =
            CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "Bench", "Tool",
                            WS_POPUP | WS_CAPTION | WS_VISIBLE, 800, 150, 120, 90, form, nullptr);
        ProcessPendingMessages();
        presenter->Present();
        Sync();
    }
    ~Scene() {
        ResetWindowSystem();
        if (presenter)
            presenter->Present();
    }
    // Lets the events in, then waits for the server to have handled everything sent.
    void Sync() {
        presenter->Run([] { return LoopControl::Stop; });
        presenter->Sync();
    }
};

void BM_IdleFrame(benchmark::State& state) {
    Scene scene(state);
    if (!scene.presenter)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.presenter->Present());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_DragOutlineFrame(benchmark::State& state) {
    Scene scene(state);
    if (!scene.presenter)
        return;
    int x = 200;
    {
        // The drag's first outline, which each step then moves.
        const HDC dc = GetDC(0);
        DrawFocusRect(dc, Bounds(x, 300, 180, 60));
        ReleaseDC(0, dc);
        scene.presenter->Present();
        scene.Sync();
    }
    const std::size_t pixelsBefore = scene.presenter->PixelsSent();
    const std::size_t requestsBefore = scene.presenter->RequestsSent();
    for (auto _ : state) {
        // As the bar draws it: the old outline XOR-ed away, the new one XOR-ed in.
        const HDC dc = GetDC(0);
        DrawFocusRect(dc, Bounds(x, 300, 180, 60));
        x = x >= 900 ? 200 : x + 7;
        DrawFocusRect(dc, Bounds(x, 300, 180, 60));
        ReleaseDC(0, dc);
        scene.presenter->Present();
        scene.Sync();
    }
    state.counters["pixels/frame"] =
        benchmark::Counter(static_cast<double>(scene.presenter->PixelsSent() - pixelsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["requests/frame"] =
        benchmark::Counter(static_cast<double>(scene.presenter->RequestsSent() - requestsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragOutlineFrame)->Unit(benchmark::kMicrosecond);

void BM_ToolWindowMoveFrame(benchmark::State& state) {
    Scene scene(state);
    if (!scene.presenter)
        return;
    int x = 700;
    for (auto _ : state) {
        x = x >= 1000 ? 700 : x + 5;
        MoveWindow(scene.tool, x, 150, 120, 90, true);
        ProcessPendingMessages();
        scene.presenter->Present();
        scene.Sync();
    }
}
BENCHMARK(BM_ToolWindowMoveFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kw

#endif // KW_HAVE_X11
