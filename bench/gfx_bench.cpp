// Costs of the graphics layer's hot paths: fills, lines, text, scaled copies, codecs.

#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/BmpCodec.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/DrawIcon.h"
#include "kwdock/gfx/PngCodec.h"

#include <benchmark/benchmark.h>

namespace kw {
namespace {

void BM_FillRect(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Surface s(side, side);
    TCanvas canvas(s);
    canvas.Brush().SetColor(clBtnFace);
    for (auto _ : state) {
        canvas.FillRect(Rect(0, 0, side, side));
        benchmark::DoNotOptimize(s.Row(0));
    }
    // An item is one pixel, 1024 per fill at side 32, so the rates of the three sizes can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FillRect)->Arg(32)->Arg(256)->Arg(1024);

// The gradient background: 128 narrow fills across a bar.
void BM_GradientBands(benchmark::State& state) {
    Surface s(600, 30);
    TCanvas canvas(s);
    for (auto _ : state)
        for (int i = 0; i < 128; ++i) {
            // The multiplication copies i into all three colour bytes, giving greys from 0 up to
            // 0x7F7F7F. Each band therefore pays for a colour change as well as a fill.
            canvas.Brush().SetColor(static_cast<TColor>(i * 0x010101));
            // Bands start 600 / 128 = 4.69 pixels apart, truncated to steps of 4 or 5, so a width
            // of 5 leaves no gap: band 0 covers 0 to 5, band 1 starts at 4, band 2 at 9, and band
            // 127 ends exactly at 600.
            canvas.FillRect(Rect(i * 600 / 128, 0, i * 600 / 128 + 5, 30));
        }
}
BENCHMARK(BM_GradientBands);

void BM_DiagonalLine(benchmark::State& state) {
    Surface s(512, 512);
    TCanvas canvas(s);
    for (auto _ : state) {
        // LineTo leaves the pen at its end point, so without this every line after the first would
        // have no length.
        canvas.MoveTo(0, 0);
        canvas.LineTo(511, 300);
    }
}
BENCHMARK(BM_DiagonalLine);

void BM_TextOut(benchmark::State& state) {
    Surface s(400, 40);
    TCanvas canvas(s);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, "warm the glyph cache");
    for (auto _ : state)
        canvas.TextOut(2, 2, "The quick brown fox jumps over the lazy dog");
}
BENCHMARK(BM_TextOut);

void BM_TextWidth(benchmark::State& state) {
    // Measuring draws nothing, so a single pixel is enough to back the canvas.
    Surface s(1, 1);
    TCanvas canvas(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.TextWidth("The quick brown fox jumps over the lazy dog"));
}
BENCHMARK(BM_TextWidth);

// Stretches by 9.375 across and 6.25 down, so source pixels cover uneven runs of target pixels,
// unlike the even factor of 4 in the icon benchmark.
void BM_BrushCopyStretch(benchmark::State& state) {
    TBitmap bitmap(32, 32);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(4, 4, 28, 28));
    Surface s(300, 200);
    TCanvas canvas(s);
    for (auto _ : state)
        canvas.BrushCopy(Rect(0, 0, 300, 200), bitmap, Rect(0, 0, 32, 32), clWhite);
}
BENCHMARK(BM_BrushCopyStretch);

void BM_DrawIconExScaled(benchmark::State& state) {
    TIcon icon;
    // The second part holds one byte per pixel, so its length must follow the 32 x 32 of the
    // surface.
    icon.SetImage({Surface(32, 32, 0x0000FF), std::vector<uint8_t>(32 * 32, 200)});
    Surface s(128, 128);
    TCanvas canvas(s);
    for (auto _ : state)
        DrawIconEx(canvas.Handle(), 0, 0, icon, 128, 128, 0, 0, DI_NORMAL);
}
BENCHMARK(BM_DrawIconExScaled);

// Builds a repeatable image that is not flat: the low byte is 7x and the next one y, both modulo
// 256. Pixel (40, 300) gives 280 - 256 = 24 and 300 - 256 = 44, so 0x2C18.
Surface TestCard(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, static_cast<uint32_t>((x * 7) & 0xFF) | ((y & 0xFF) << 8));
    return s;
}

void BM_PngEncodeScreen(benchmark::State& state) {
    const Surface s = TestCard(1024, 768);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePng(s));
}
BENCHMARK(BM_PngEncodeScreen)->Unit(benchmark::kMillisecond);

void BM_PngDecodeScreen(benchmark::State& state) {
    // Encoded once, ahead of the loop, so only decoding is timed.
    const std::vector<uint8_t> png = EncodePng(TestCard(1024, 768));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePng(png));
}
BENCHMARK(BM_PngDecodeScreen)->Unit(benchmark::kMillisecond);

void BM_BmpDecode(benchmark::State& state) {
    // This card has a twelfth of the pixels of the PNG ones, so the times don't compare directly.
    const std::vector<uint8_t> bmp = EncodeBmp(TestCard(256, 256));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeBmp(bmp));
}
BENCHMARK(BM_BmpDecode);

} // namespace
} // namespace kw
