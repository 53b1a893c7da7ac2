// What a frame that repaints a whole 640 x 480 form costs on the native X11 presenter at a
// device scale of 1 and of 2 (the argument): painting, finding the changed rows, converting
// and putting them, and the server's round trip. Needs a display (DISPLAY).

#include "kwdock/gfx/Canvas.h"
#include "kwdock/win/Win.h"

#ifdef KW_HAVE_X11
#include "kwdock/present/X11Presenter.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace kw {
namespace {

void BM_FullRepaintFrame(benchmark::State& state) {
    ResetWindowSystem();
    std::unique_ptr<X11Presenter> presenter;
    const std::string scale = std::to_string(state.range(0));
    setenv("KW_SCALE", scale.c_str(), 1);
    try {
        presenter = std::make_unique<X11Presenter>();
    } catch (const EPresenterError& e) {
        unsetenv("KW_SCALE");
        state.SkipWithError(e.what());
        return;
    }
    unsetenv("KW_SCALE");
    const HWND form = CreateWindowExA(0, "Bench", "Bench form", WS_POPUP | WS_VISIBLE, 20, 20, 640,
                                      480, 0, nullptr);
    ProcessPendingMessages();
    // Until the server has mapped it: only then are its pixels put.
    for (int i = 0; i < 500 && !presenter->OnScreen(form); ++i)
        presenter->Run([] { return LoopControl::Stop; });
    int frame = 0;
    const std::size_t pixelsBefore = presenter->PixelsSent();
    for (auto _ : state) {
        const HDC dc = GetDC(form);
        {
            TCanvas canvas(dc);
            canvas.Brush().SetColor(static_cast<TColor>(++frame % 2 ? 0xC0C0C0 : 0xE0E0E0));
            canvas.FillRect(Rect(0, 0, 640, 480));
            for (int y = 4; y < 480; y += 16)
                canvas.TextOut(4, y, "The quick brown fox jumps over the lazy dog 0123456789");
        }
        ReleaseDC(form, dc);
        presenter->Present();
        presenter->Sync();
    }
    state.counters["device pixels/frame"] =
        benchmark::Counter(static_cast<double>(presenter->PixelsSent() - pixelsBefore),
                           benchmark::Counter::kAvgIterations);
    ResetWindowSystem();
    presenter->Present();
}
BENCHMARK(BM_FullRepaintFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kw

#endif // KW_HAVE_X11
