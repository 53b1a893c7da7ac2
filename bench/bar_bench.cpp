// What a user's operations on a dock bar cost, with n tools of 23 x 22 (a 16 x 16 glyph
// each) on a bar docked at the top of a form whose client area is max(640, 25 n + 40) x 480,
// and the plain loops they are held against. Counters say what one step touched: bytes of
// surface allocated and copied, pixels written, child bounds set, and alignment passes of
// bar and form; the paints also say how many memsets of the same pixels they cost.
// Under callgrind (bench/instructions.sh) only the steps themselves are counted, and
// KW_BENCH_STEPS fixes how many each benchmark runs.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

using namespace kw;

namespace {

// Collects instructions for its lifetime when callgrind runs with --collect-atstart=no.
class CountedStep {
  public:
    CountedStep() { CALLGRIND_TOGGLE_COLLECT; }
    ~CountedStep() { CALLGRIND_TOGGLE_COLLECT; }
    CountedStep(const CountedStep&) = delete;
    CountedStep& operator=(const CountedStep&) = delete;
};

struct Tally {
    int64_t barPasses = 0;
    int64_t formPasses = 0;
    int64_t boundsSet = 0;
};
Tally gTally;

// Described as a class of its own, so that, like a plain speed button, it is known not to
// override Notification.
class CountingButton : public TSpeedButton {
    KW_CLASS(CountingButton, TSpeedButton)

  public:
    using TSpeedButton::TSpeedButton;
    void SetBounds(int left, int top, int width, int height) override {
        ++gTally.boundsSet;
        TSpeedButton::SetBounds(left, top, width, height);
    }
};

const TClassInfo& CountingButton::StaticClass() {
    return DescribeClass<CountingButton>("CountingButton", TSpeedButton::StaticClass(),
                                         [](auto&) {});
}

class CountingBar : public TkwDockBar {
  public:
    using TkwDockBar::TkwDockBar;
    // The bar's own painting, without its tools.
    void PaintOwn(HDC dc) { PaintWindow(dc); }

  protected:
    void AlignControls(TControl* control, TRect& rect) override {
        ++gTally.barPasses;
        TkwDockBar::AlignControls(control, rect);
    }
};

class CountingForm : public TForm {
  public:
    using TForm::TForm;

  protected:
    void AlignControls(TControl* control, TRect& rect) override {
        ++gTally.formPasses;
        TForm::AlignControls(control, rect);
    }
};

int ClientWidthFor(int tools) {
    return std::max(640, 25 * tools + 40);
}

// A 16 x 16 glyph with a transparent border of one pixel and a few colours inside.
const TBitmap& Glyph() {
    static const TBitmap* glyph = [] {
        auto* p = new TBitmap;
        TBitmap& b = *p;
        b.SetSize(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
                b.Pixels().SetPixel(x, y, edge ? 0xFF00FFu : 0x102030u * ((x + y) % 4 + 1));
            }
        b.SetTransparent(true);
        return p;
    }();
    return *glyph;
}

// A form with a top-docked bar of `tools` named speed buttons, shown, with the queue
// drained. The bar's alignment waits while the tools are added, as it does while a stored
// form is read.
struct Rig {
    CountingForm* form = nullptr;
    CountingBar* bar = nullptr;

    explicit Rig(int tools) {
        form = new CountingForm(nullptr, TCustomForm::CreateNewTag{});
        form->SetBounds(0, 0, 200, 200);
        form->SetClientWidth(ClientWidthFor(tools));
        form->SetClientHeight(480);
        bar = new CountingBar(form);
        bar->SetParent(form);
        bar->SetGapSize(2);
        bar->DisableAlign();
        for (int i = 0; i < tools; ++i) {
            auto* button = new CountingButton(form);
            button->SetName("Tool" + std::to_string(i + 1));
            button->SetBounds(i * 25, 0, 23, 22);
            button->SetGlyph(&Glyph());
            button->SetParent(bar);
        }
        bar->EnableAlign();
        form->Show();
        ProcessPendingMessages();
    }
    ~Rig() { form->Free(); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;
};

// Counters of one step: the traffic since `Start`, divided by the iterations.
class StepCounters {
  public:
    void Start() {
        gTally = {};
        SurfaceTrafficCounters() = {};
    }
    void Report(benchmark::State& state) const {
        const auto avg = benchmark::Counter::kAvgIterations;
        const SurfaceTraffic& t = SurfaceTrafficCounters();
        state.counters["surface_alloc_B"] =
            benchmark::Counter(static_cast<double>(t.allocatedBytes), avg);
        state.counters["surface_copy_B"] =
            benchmark::Counter(static_cast<double>(t.copiedBytes), avg);
        state.counters["pixels_written"] =
            benchmark::Counter(static_cast<double>(t.pixelsWritten), avg);
        state.counters["bounds_set"] =
            benchmark::Counter(static_cast<double>(gTally.boundsSet), avg);
        state.counters["bar_passes"] =
            benchmark::Counter(static_cast<double>(gTally.barPasses), avg);
        state.counters["form_passes"] =
            benchmark::Counter(static_cast<double>(gTally.formPasses), avg);
    }
};

// --- User operations ----------------------------------------------------------------------

// The form one pixel narrower, then wider again, a step per iteration (a form of 10,000
// tools is already as wide as a window can be). Without the
// drain the repaint the step asked for is left out of the time.
void Relayout(benchmark::State& state, bool drained) {
    ResetWindowSystem();
    {
        Rig rig(static_cast<int>(state.range(0)));
        const int width = rig.form->Width();
        // One step to and fro first: the surface takes the room it keeps.
        rig.form->SetWidth(width - 1);
        rig.form->SetWidth(width);
        ProcessPendingMessages();
        StepCounters counters;
        counters.Start();
        bool narrower = true;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            if (drained) {
                const CountedStep counted;
                rig.form->SetWidth(narrower ? width - 1 : width);
                narrower = !narrower;
                ProcessPendingMessages();
                continue;
            }
            {
                const CountedStep counted;
                rig.form->SetWidth(narrower ? width - 1 : width);
                narrower = !narrower;
            }
            // Timed by hand: pausing the benchmark's clock costs more than the step.
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ProcessPendingMessages();
        }
        counters.Report(state);
    }
    ResetWindowSystem();
}
void RelayoutSync(benchmark::State& state) {
    Relayout(state, false);
}
void RelayoutDrained(benchmark::State& state) {
    Relayout(state, true);
}

// SetDock top -> left -> top, a step per iteration, the repaint included.
void Redock(benchmark::State& state) {
    ResetWindowSystem();
    {
        Rig rig(static_cast<int>(state.range(0)));
        StepCounters counters;
        counters.Start();
        bool left = true;
        for (auto _ : state) {
            const CountedStep counted;
            rig.bar->SetDock(left ? dkLeft : dkTop);
            left = !left;
            ProcessPendingMessages();
        }
        counters.Report(state);
    }
    ResetWindowSystem();
}

// What a memset of `bytes` costs, in seconds, averaged like a benchmark's steps (over at
// least 20 ms of them): writing the pixels at the machine's limit.
double MemsetSeconds(std::size_t bytes) {
    std::vector<unsigned char> block(bytes, 1);
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        std::memset(block.data(), static_cast<int>(steps & 0xFF), block.size());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
        ++steps;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 0.02);
    return elapsed / static_cast<double>(steps);
}

// The bar painted into a memory context of its size: with its tools, or only its own
// painting (background and frame), each held against a memset of the bar's pixels
// (x_memset: how many such memsets one paint costs, measured right after it).
void PaintIntoMemory(benchmark::State& state, bool withTools) {
    ResetWindowSystem();
    {
        Rig rig(static_cast<int>(state.range(0)));
        Surface target(rig.bar->Width(), rig.bar->Height());
        const HDC dc = CreateSurfaceDC(&target);
        StepCounters counters;
        counters.Start();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            const CountedStep counted;
            if (withTools)
                rig.bar->Perform(WM_PAINT, static_cast<WPARAM>(dc), 0);
            else
                rig.bar->PaintOwn(dc);
            benchmark::DoNotOptimize(target.Pixel(1, 1));
        }
        const double perStep =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        DeleteDC(dc);
        counters.Report(state);
        const std::size_t pixels = static_cast<std::size_t>(target.Width()) * target.Height();
        const double memset = MemsetSeconds(pixels * sizeof(uint32_t));
        state.counters["pixels"] = static_cast<double>(pixels);
        state.counters["memset_us"] = memset * 1e6;
        state.counters["x_memset"] = perStep / memset;
    }
    ResetWindowSystem();
}
void Render(benchmark::State& state) {
    PaintIntoMemory(state, true);
}
void BarPaint(benchmark::State& state) {
    PaintIntoMemory(state, false);
}

// One mouse move while the bar is dragged, a pixel to and fro: over the form's top or left
// dock zone, or in the middle of the form (the floating outline).
enum class Zone { Top, Left, Middle };
void DragMove(benchmark::State& state, Zone zone) {
    ResetWindowSystem();
    {
        Rig rig(static_cast<int>(state.range(0)));
        AdvanceClock(1000);
        const TPoint press = rig.bar->ClientToScreen(TPoint{1, 1});
        InjectMouseMove(press.X, press.Y);
        InjectMouseButton(MouseButton::Left, true);
        if (OverlayChangedPixels() == 0) {
            state.SkipWithError("the press did not start a drag");
            return;
        }
        TRect formRect;
        GetWindowRect(rig.form->WindowHandle(), formRect);
        const TPoint at = zone == Zone::Top ? TPoint{formRect.Left + 300, formRect.Top + 40}
                          : zone == Zone::Left
                              ? TPoint{formRect.Left + 10, formRect.Top + 240}
                              : TPoint{std::min(formRect.Left + 400, 600), formRect.Top + 300};
        InjectMouseMove(at.X, at.Y);
        StepCounters counters;
        counters.Start();
        bool right = true;
        for (auto _ : state) {
            const CountedStep counted;
            InjectMouseMove(at.X + (right ? 1 : 0), at.Y);
            right = !right;
        }
        counters.Report(state);
        InjectMouseButton(MouseButton::Left, false);
    }
    ResetWindowSystem();
}
void DragMoveTop(benchmark::State& state) {
    DragMove(state, Zone::Top);
}
void DragMoveLeft(benchmark::State& state) {
    DragMove(state, Zone::Left);
}
void DragMoveMiddle(benchmark::State& state) {
    DragMove(state, Zone::Middle);
}

// Building the form with its bar and tools and showing it; freeing it (untimed halves).
void Setup(benchmark::State& state) {
    ResetWindowSystem();
    for (auto _ : state) {
        Rig* rig = nullptr;
        {
            const CountedStep counted;
            rig = new Rig(static_cast<int>(state.range(0)));
        }
        state.PauseTiming();
        delete rig;
        ResetWindowSystem();
        state.ResumeTiming();
    }
}

void Teardown(benchmark::State& state) {
    ResetWindowSystem();
    for (auto _ : state) {
        state.PauseTiming();
        Rig* rig = new Rig(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        {
            const CountedStep counted;
            delete rig;
        }
        state.PauseTiming();
        ResetWindowSystem();
        state.ResumeTiming();
    }
}

// --- Baselines ----------------------------------------------------------------------------

// Reading every tool's bounds once.
void BaselineBoundsLoop(benchmark::State& state) {
    ResetWindowSystem();
    {
        Rig rig(static_cast<int>(state.range(0)));
        for (auto _ : state) {
            const CountedStep counted;
            int64_t sum = 0;
            for (int i = 0; i < rig.bar->ControlCount(); ++i) {
                const TRect r = rig.bar->Controls(i)->BoundsRect();
                sum += r.Left + r.Top + r.Right + r.Bottom;
            }
            benchmark::DoNotOptimize(sum);
        }
    }
    ResetWindowSystem();
}

// The bar's area, as the bar takes it on its form.
TSize BarSizeFor(int tools) {
    ResetWindowSystem();
    TSize size;
    {
        Rig rig(tools);
        size = {rig.bar->Width(), rig.bar->Height()};
    }
    ResetWindowSystem();
    return size;
}

void BaselineFillRect(benchmark::State& state) {
    const TSize size = BarSizeFor(static_cast<int>(state.range(0)));
    Surface target(size.cx, size.cy);
    TCanvas canvas(target);
    canvas.Brush().SetColor(clBtnFace);
    for (auto _ : state) {
        const CountedStep counted;
        canvas.FillRect(Rect(0, 0, size.cx, size.cy));
        benchmark::DoNotOptimize(target.Pixel(1, 1));
    }
}

void BaselineMemset(benchmark::State& state) {
    const TSize size = BarSizeFor(static_cast<int>(state.range(0)));
    std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy);
    int value = 0xC0;
    for (auto _ : state) {
        const CountedStep counted;
        std::memset(pixels.data(), value++ & 0xFF, pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

void BaselineStdFill(benchmark::State& state) {
    const TSize size = BarSizeFor(static_cast<int>(state.range(0)));
    std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy);
    uint32_t value = 0xC0C0C0;
    for (auto _ : state) {
        const CountedStep counted;
        std::fill(pixels.begin(), pixels.end(), value++);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void Tools(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
    if (const char* steps = std::getenv("KW_BENCH_STEPS"); steps && std::atoi(steps) > 0)
        b->Iterations(std::atoi(steps));
}

} // namespace

BENCHMARK(RelayoutSync)->Apply(Tools)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayoutDrained)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(Redock)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(Render)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarPaint)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMoveTop)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMoveLeft)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMoveMiddle)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(Setup)->Apply(Tools)->Unit(benchmark::kMillisecond);
BENCHMARK(Teardown)->Apply(Tools)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineBoundsLoop)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineFillRect)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineMemset)->Apply(Tools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineStdFill)->Apply(Tools)->Unit(benchmark::kMicrosecond);
