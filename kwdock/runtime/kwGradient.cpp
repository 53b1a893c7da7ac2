/*
 * Interpolates between two colours into a table of three bytes per entry and paints it as vertical
 * strips from left to right. The table is built on first use by GetColor or PaintGradient;
 * changing either end colour drops it, so the next use recalculates it.
 */
#include "kwdock/runtime/kwGradient.h"

#include "kwdock/gfx/Canvas.h"
#include "kwdock/runtime/kwDockBrTypes.h"

#include <cmath>

namespace kw {

const TClassInfo& TGradient::StaticClass() {
    return DescribeClass<TGradient>("TGradient", TPersistent::StaticClass(), [](auto&) {});
}

TGradient::TGradient() = default;

TGradient::~TGradient() {
    FreeColorTable();
}

void TGradient::BuildColorTable() {
    FreeColorTable();
    if (FColorCount > 0) {
        FColors = std::make_unique<uint8_t[]>(static_cast<size_t>(FColorCount) * 3);
        FAllocatedCount = FColorCount;
        CalculateColors();
    }
}

void TGradient::CalculateColors() {
    const TColor s = ColorToRGB(FStartColor);
    const TColor e = ColorToRGB(FEndColor);
    const int n = FColorCount;
    for (int c = 0; c < 3; ++c) {
        const int sc = (s >> (8 * c)) & 0xFF;
        const int ec = (e >> (8 * c)) & 0xFF;
        // The quotient first, in floating point, then the product truncated.
        const double step = static_cast<double>(sc - ec) / n;
        // From 200 to 100 in 4 colours the step is 25, giving 200, 175, 150, 125: the last entry
        // stays one step short of the end colour.
        for (int i = 0; i < FAllocatedCount; ++i)
            FColors[static_cast<size_t>(i) * 3 + c] =
                static_cast<uint8_t>(sc - static_cast<int>(std::trunc(step * i)));
    }
}

void TGradient::FreeColorTable() {
    FColors.reset();
    FAllocatedCount = 0;
}

void TGradient::ResetColors() {
    FreeColorTable();
}

void TGradient::SetStartColor(TColor value) {
    if (value == FStartColor)
        return;
    FStartColor = value;
    ResetColors();
}

void TGradient::SetEndColor(TColor value) {
    if (value == FEndColor)
        return;
    FEndColor = value;
    ResetColors();
}

TColor TGradient::GetColor(uint8_t index) {
    if (!FColors)
        BuildColorTable();
    // A count of 0 leaves the table unbuilt, so this throws before the null table is read.
    if (index >= FColorCount || index >= FAllocatedCount)
        throw EInvalidIndex("Index out of range");
    const uint8_t* e = &FColors[static_cast<size_t>(index) * 3];
    return e[0] | (e[1] << 8) | (e[2] << 16);
}

void TGradient::PaintGradient(TCanvas& canvas, TRect r) {
    if (!FColors)
        BuildColorTable();
    const int n = FColorCount;
    if (n == 0)
        return;
    // 100 pixels in 8 colours give a step of 12.5 and strips 13 wide, starting at 0, 12, 25, 37.
    // The extra pixel covers the gaps that truncation would leave.
    const float step = static_cast<float>(r.Right - r.Left) / static_cast<float>(n);
    const int w = static_cast<int>(std::trunc(step + 1));
    int x = r.Left;
    for (int i = 0; i < n; ++i) {
        canvas.Brush().SetColor(GetColor(static_cast<uint8_t>(i)));
        canvas.FillRect(Rect(x, r.Top, x + w, r.Bottom));
        // Computed from the left edge each time, so truncation does not add up across strips.
        x = r.Left + static_cast<int>(std::trunc(static_cast<float>(i + 1) * step));
    }
}

} // namespace kw
