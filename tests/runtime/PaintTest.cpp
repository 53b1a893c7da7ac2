// The bar's painting as its window shows it: the frame of every look, docked and floating,
// the etched separators through spacers, and the application's OnPaint last.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/gfx/Canvas.h"

#include <optional>
#include <string>

namespace kw::test {
namespace {

// System colours such as clBtnShadow are indexes, not RGB values, and have to be resolved before
// they can be compared with a pixel.
uint32_t Rgb(TColor c) {
    return static_cast<uint32_t>(ColorToRGB(c));
}

struct Ring {
    TColor topLeft;
    TColor bottomRight;
};

// The frame a bar should show, from its look, placement, sizing frame and the system flag.
struct ExpectedFrame {
    // An empty ring is an expectation too: ExpectRing then wants the bar's background there.
    std::optional<Ring> outer;
    std::optional<Ring> inner;
};

// kwdAuto resolves to Win95 or Win31 by the system flag, and Win97 shares the Win95 frame. Docked
// bars have two rings, the inner one raised. A floating bar has one raised ring or none: with
// kwdAuto and a sizing frame it has the ring when the flag is off, as it then resolves to Win31,
// and none when the flag is on. The sizing frame matters only for a floating Win95 or Win97 look
// with the flag off.
ExpectedFrame FrameFor(TDockBarStyle style, bool floating, bool sizeable, bool newStyle) {
    const TDockBarStyle look = style == kwdAuto ? (newStyle ? kwdWin95 : kwdWin31) : style;
    const Ring raised{clBtnHighlight, clBtnShadow};
    if (!floating) {
        if (look == kwdWin31)
            return {Ring{clWindowFrame, clWindowFrame}, raised};
        return {Ring{clBtnShadow, clBtnHighlight}, raised};
    }
    if (look == kwdWin31 || (!sizeable && !newStyle))
        return {raised, std::nullopt};
    return {};
}

const char* StyleName(TDockBarStyle s) {
    switch (s) {
    case kwdAuto:
        return "kwdAuto";
    case kwdWin31:
        return "kwdWin31";
    case kwdWin95:
        return "kwdWin95";
    case kwdWin97:
        return "kwdWin97";
    }
    return "?";
}

class BarPaintTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        form->Show();
        bar = NewBar();
        buttons = NewButtons(bar, {0, 40});
    }
    void TearDown() override {
        // The flag belongs to no single bar, and a failed ASSERT in the frame test can leave its
        // loops while the flag is off. Resetting it here keeps later tests from inheriting that.
        SetNewStyleControls(true);
        DockBarTest::TearDown();
    }
    uint32_t Pixel(int x, int y) const { return ClientPixel(bar, x, y); }
    uint32_t Face() const { return Rgb(bar->Color()); }

    // Checks ring `k` (0 the outermost) of the client area: the top row and left column
    // in one colour, the right column and bottom row (with the top-right and bottom-left
    // corners) in the other, or the background everywhere when there is no ring.
    void ExpectRing(int k, const std::optional<Ring>& ring) {
        // `r` and `b` lie one past the ring. For ring 0 of a 100 x 30 client area the top row
        // covers x 0 to 98, the left column y 0 to 28, the right column is x 99, and the bottom
        // row is y 29 with both its corners.
        const int l = k;
        const int t = k;
        const int r = bar->ClientWidth() - k;
        const int b = bar->ClientHeight() - k;
        const uint32_t top = ring ? Rgb(ring->topLeft) : Face();
        const uint32_t bottom = ring ? Rgb(ring->bottomRight) : Face();
        // Mismatches are counted so that a wrong ring gives one failure instead of one per pixel.
        int wrong = 0;
        for (int x = l; x <= r - 2; ++x)
            wrong += Pixel(x, t) != top;
        for (int y = t; y <= b - 2; ++y)
            wrong += Pixel(l, y) != top;
        for (int y = t; y <= b - 2; ++y)
            wrong += Pixel(r - 1, y) != bottom;
        for (int x = l; x <= r - 1; ++x)
            wrong += Pixel(x, b - 1) != bottom;
        EXPECT_EQ(wrong, 0) << "ring " << k << " of " << bar->ClientWidth() << " x "
                            << bar->ClientHeight();
        EXPECT_EQ(Pixel(r - 1, t), bottom) << "top-right corner of ring " << k;
        EXPECT_EQ(Pixel(l, b - 1), bottom) << "bottom-left corner of ring " << k;
    }

    TestBar* bar = nullptr;
    std::vector<TSpeedButton*> buttons;
};

TEST_F(BarPaintTest, FrameFollowsLookPlacementSizingFrameAndSystemFlag) {
    for (bool newStyle : {false, true})
        for (bool sizeable : {false, true})
            for (TDockBarStyle style : {kwdAuto, kwdWin31, kwdWin95, kwdWin97})
                for (bool floating : {false, true}) {
                    SCOPED_TRACE(std::string(StyleName(style)) +
                                 (floating ? " floating" : " docked") +
                                 (sizeable ? " sizeable" : " fixed") +
                                 (newStyle ? " new style" : " old style"));
                    SetNewStyleControls(newStyle);
                    // Options, dock and style are all set again in each round, so no combination
                    // depends on the settings of the one before.
                    const TOptions base = kDefaultOptions;
                    bar->SetOptions(sizeable ? base : base - opSizeable);
                    bar->SetDock(floating ? dkFloat : dkTop);
                    bar->SetStyle(style); // repaints
                    ProcessPendingMessages();
                    // Rings 0 to 2 take 3 pixels on each side, so a size above 10 keeps opposite
                    // sides apart and the loops from running over nothing.
                    ASSERT_GT(bar->ClientWidth(), 10);
                    ASSERT_GT(bar->ClientHeight(), 10);
                    const ExpectedFrame f = FrameFor(style, floating, sizeable, newStyle);
                    ExpectRing(0, f.outer);
                    ExpectRing(1, f.inner);
                    ExpectRing(2, std::nullopt); // nothing further in
                }
}

TEST_F(BarPaintTest, Win97SeparatorIsAnEtchedLineAsTallAsTheTallestChild) {
    bar->SetStyle(kwdWin97);
    TkwSpace* space = NewSpace(bar, 30);
    bar->Realign();
    ProcessPendingMessages();
    ASSERT_EQ(bar->ControlList().IndexOf(space), 1) << "between the two buttons";
    ASSERT_TRUE(space->Visible());
    ASSERT_EQ(space->Width(), 10);
    ASSERT_EQ(bar->MaxChildHeight(), 22);
    // The line is centred on the 10 x 10 spacer: columns left + 4 and left + 5, and rows from top
    // + 5 - 11 = top - 6 through top + 15, 22 in all. It thus reaches 6 pixels beyond the spacer
    // at both ends.
    const int left = space->Left();
    const int top = space->Top();
    const uint32_t shadow = Rgb(clBtnShadow);
    const uint32_t highlight = Rgb(clBtnHighlight);
    for (int y = top - 6; y <= top + 15; ++y) {
        EXPECT_EQ(Pixel(left + 4, y), shadow) << "y " << y;
        EXPECT_EQ(Pixel(left + 5, y), highlight) << "y " << y;
        EXPECT_EQ(Pixel(left + 3, y), Face()) << "y " << y;
        EXPECT_EQ(Pixel(left + 6, y), Face()) << "y " << y;
    }
    for (int x : {left + 4, left + 5}) {
        EXPECT_EQ(Pixel(x, top - 7), Face()) << "the line is 22 pixels long";
        EXPECT_EQ(Pixel(x, top + 16), Face());
    }
}

TEST_F(BarPaintTest, VerticalBarGetsHorizontalSeparatorsAsWideAsTheWidestChild) {
    bar->SetStyle(kwdWin97);
    TkwSpace* space = NewSpace(bar, 30);
    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    ASSERT_TRUE(space->Visible());
    const int w = bar->MaxChildWidth();
    ASSERT_EQ(w, 23);
    // Both halves round down: with a 10 pixel spacer, 10 / 2 - 23 / 2 = 5 - 11, so the line starts
    // 6 pixels left of the spacer and covers 23 columns.
    const int x0 = space->Left() + space->Width() / 2 - w / 2;
    const int y = space->Top() + space->Height() / 2;
    for (int x = x0; x < x0 + w; ++x) {
        EXPECT_EQ(Pixel(x, y - 1), Rgb(clBtnShadow)) << "x " << x;
        EXPECT_EQ(Pixel(x, y), Rgb(clBtnHighlight)) << "x " << x;
        EXPECT_EQ(Pixel(x, y + 1), Face()) << "x " << x;
    }
    EXPECT_EQ(Pixel(x0 - 1, y), Face());
    EXPECT_EQ(Pixel(x0 + w, y), Face());
}

TEST_F(BarPaintTest, FloatingBarGetsVerticalSeparators) {
    bar->SetStyle(kwdWin97);
    TkwSpace* space = NewSpace(bar, 30);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_TRUE(space->Visible());
    // A floating bar gets the same upright line as a docked row, so the sums mirror the column
    // test with height in place of width.
    const int h = bar->MaxChildHeight();
    const int x = space->Left() + space->Width() / 2;
    const int y0 = space->Top() + space->Height() / 2 - h / 2;
    for (int y = y0; y < y0 + h; ++y) {
        EXPECT_EQ(Pixel(x - 1, y), Rgb(clBtnShadow)) << "y " << y;
        EXPECT_EQ(Pixel(x, y), Rgb(clBtnHighlight)) << "y " << y;
    }
}

TEST_F(BarPaintTest, OnlyWin97DrawsSeparatorsAndOnlyThroughVisibleSpacers) {
    TkwSpace* shown = NewSpace(bar, 30);
    // Listed first, a spacer is not shown again by the arrangement.
    TkwSpace* hidden = NewSpace(bar, -20);
    // The hidden spacer keeps its place in the list and a position, so lineAt can look for a line
    // where one would have been drawn.
    hidden->SetVisible(false);
    bar->Realign();
    ProcessPendingMessages();
    ASSERT_EQ(bar->ControlList().IndexOf(hidden), 0);
    ASSERT_FALSE(hidden->Visible());
    ASSERT_TRUE(shown->Visible());
    // Samples the two centre pixels; both must match, so plain background or a different shading
    // counts as no line.
    const auto lineAt = [&](TkwSpace* s) {
        const int x = s->Left() + s->Width() / 2;
        const int y = s->Top() + s->Height() / 2;
        return Pixel(x - 1, y) == Rgb(clBtnShadow) && Pixel(x, y) == Rgb(clBtnHighlight);
    };
    for (TDockBarStyle style : {kwdAuto, kwdWin31, kwdWin95, kwdWin97}) {
        SCOPED_TRACE(StyleName(style));
        bar->SetStyle(style);
        ProcessPendingMessages();
        EXPECT_EQ(lineAt(shown), style == kwdWin97);
        EXPECT_FALSE(lineAt(hidden));
    }
}

TEST_F(BarPaintTest, OnPaintRunsLastWithTheBarsFont) {
    bar->SetStyle(kwdWin97);
    TkwSpace* space = NewSpace(bar, 30);
    bar->Realign();
    ProcessPendingMessages();
    ASSERT_TRUE(space->Visible());
    // A point in the shadow column, the left one of the line's two, so the pixel below it can
    // later show that the separator was painted before the handler's dot.
    const TPoint separator{space->Left() + 4, space->Top() + 5};
    // The name, size and colour are set apart from ordinary defaults, so the canvas font can match
    // only if it was taken from the bar.
    bar->Font()->SetName("DejaVu Serif");
    bar->Font()->SetSize(13);
    bar->Font()->SetColor(clRed);
    int paints = 0;
    std::string fontName;
    int fontSize = 0;
    TColor fontColor = clNone;
    TObject* sender = nullptr;
    bar->OnPaint() = [&](TObject* s) {
        ++paints;
        sender = s;
        TCanvas& canvas = *bar->Canvas();
        fontName = canvas.Font().Name();
        fontSize = canvas.Font().Size();
        fontColor = canvas.Font().Color();
        canvas.SetPixels(0, 0, clLime);                        // over the frame
        canvas.SetPixels(separator.X, separator.Y, clFuchsia); // over the separator
    };
    bar->Invalidate();
    ProcessPendingMessages();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(sender, bar);
    EXPECT_EQ(fontName, "DejaVu Serif");
    EXPECT_EQ(fontSize, 13);
    EXPECT_EQ(fontColor, clRed);
    EXPECT_EQ(Pixel(0, 0), Rgb(clLime)) << "the handler draws after the frame";
    // The docked Win97 frame has clBtnShadow along its top row, and the handler painted over just
    // the corner pixel.
    EXPECT_EQ(Pixel(1, 0), Rgb(clBtnShadow)) << "the frame is there beneath it";
    EXPECT_EQ(Pixel(separator.X, separator.Y), Rgb(clFuchsia))
        << "the handler draws after the separators";
    EXPECT_EQ(Pixel(separator.X, separator.Y + 1), Rgb(clBtnShadow));
}

} // namespace
} // namespace kw::test
