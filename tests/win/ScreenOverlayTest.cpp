// The screen overlay's outlines: kept as rectangles, they compose to exactly the pixels
// that inverting them in a surface gives, and say which strips of the screen changed.

#include "kwdock/win/ScreenOverlay.h"

#include "WinTestSupport.h"

namespace kw::test {
namespace {

class ScreenOverlayTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        // Something under the overlay that is not one colour.
        Popup(30, 20, 300, 200);
        rec.handlers[WM_PAINT] = [](HWND h, UINT, WPARAM, LPARAM) {
            PAINTSTRUCT ps;
            BeginPaint(h, ps);
            if (DeviceContext* dc = GetDeviceContext(ps.hdc))
                for (int y = dc->clip.Top; y < dc->clip.Bottom; ++y)
                    for (int x = dc->clip.Left; x < dc->clip.Right; ++x)
                        dc->surface->SetPixel(x, y, static_cast<uint32_t>(x * 977 + y * 131));
            EndPaint(h, ps);
            return LRESULT{0};
        };
        ProcessPendingMessages();
        reference = Surface(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        underneath = ComposeScreen();
    }

    // The same outline on the screen and, inverted pixel by pixel, on the reference mask,
    // both cut to `clip` when one is given.
    void Draw(const TRect& r, const TRect* clip = nullptr) {
        const HDC screen = GetDC(0);
        const HDC plain = CreateSurfaceDC(&reference);
        if (clip) {
            GetDeviceContext(screen)->clip = *clip;
            GetDeviceContext(plain)->clip = *clip;
        }
        const uint64_t written = SurfaceTrafficCounters().pixelsWritten;
        DrawFocusRect(screen, r);
        screenWrites += SurfaceTrafficCounters().pixelsWritten - written;
        DrawFocusRect(plain, r);
        ReleaseDC(0, screen);
        DeleteDC(plain);
    }

    std::size_t NonZero(const Surface& s) {
        std::size_t n = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                n += s.Pixel(x, y) != 0;
        return n;
    }

    // The overlay, the composed screen and single screen pixels all agree with the
    // reference mask XOR-ed over what lies underneath.
    void ExpectScreenAsReference() {
        ASSERT_EQ(ScreenOverlay(), reference);
        EXPECT_EQ(OverlayChangedPixels(), NonZero(reference));
        Surface expected = underneath;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                expected.SetPixel(x, y, expected.Pixel(x, y) ^ reference.Pixel(x, y));
        ASSERT_EQ(ComposeScreen(), expected);
        for (const ScreenOutline& o : ScreenOutlines())
            for (const TPoint p : {TPoint{o.rect.Left, o.rect.Top}, TPoint{o.clip.Left, o.clip.Top},
                                   TPoint{o.clip.Right - 1, o.clip.Bottom - 1}})
                ASSERT_EQ(ScreenPixel(p.X, p.Y), expected.Pixel(p.X, p.Y))
                    << "at " << p.X << ", " << p.Y;
    }

    Surface reference;
    Surface underneath;
    uint64_t screenWrites = 0; // pixels written by drawing outlines on the screen
};

TEST_F(ScreenOverlayTest, OutlinesComposeAsTheInvertedPixelsWouldAndTwiceIsNone) {
    // Drawn in this order, each list once and then again in another order.
    const TRect clip = Rect(100, 50, 400, 300);
    struct Case {
        const char* name;
        std::vector<TRect> rects;
        bool clipped = false;
    };
    const Case cases[] = {
        {"thin", {Rect(40, 40, 80, 70)}},
        {"thick, nested", {Rect(10, 10, 51, 52), Rect(11, 11, 50, 51), Rect(12, 12, 49, 50)}},
        {"overlapping, odd and even corners", {Rect(5, 6, 200, 101), Rect(50, 51, 300, 300)}},
        {"degenerate", {Rect(5, 5, 6, 30), Rect(2, 2, 3, 3), Rect(7, 9, 90, 10)}},
        {"off the screen",
         {Rect(-20, -30, 40, 50), Rect(1000, 700, 1100, 800), Rect(-50000, 10, 50000, 600),
          Rect(-1, -1, 1025, 769)}},
        {"the same twice", {Rect(60, 60, 120, 90), Rect(60, 60, 120, 90)}},
        {"cut to a clip", {Rect(90, 40, 250, 200), Rect(120, 70, 500, 400)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TRect& r : c.rects)
            Draw(r, c.clipped ? &clip : nullptr);
        ExpectScreenAsReference();
        EXPECT_EQ(NonZero(ScreenOverlayPaint()), 0u); // nothing painted into the overlay
        for (auto it = c.rects.rbegin(); it != c.rects.rend(); ++it)
            Draw(*it, c.clipped ? &clip : nullptr);
        EXPECT_EQ(screenWrites, 0u) << "outlines on the screen cost no pixel until composed";
        ExpectScreenAsReference();
        EXPECT_TRUE(ScreenOutlines().empty());
        EXPECT_EQ(ComposeScreen(), underneath);
    }
}

TEST_F(ScreenOverlayTest, AMoveMarksTheStripsOfBothOutlinesChanged) {
    const TRect from = Rect(100, 100, 300, 160);
    const TRect to = Rect(104, 100, 304, 160);
    Draw(from);
    TakeScreenOverlayChanges();
    const Surface before = ScreenOverlay();
    Draw(from);
    Draw(to);
    const std::vector<TRect> changes = TakeScreenOverlayChanges();
    const Surface after = ScreenOverlay();
    // Every pixel that changed lies in a marked strip, and the strips are no more than
    // the two outlines' edges.
    int64_t area = 0;
    for (const TRect& r : changes)
        area += int64_t{r.Width()} * r.Height();
    EXPECT_LE(area, 2 * 2 * (from.Width() + from.Height()));
    std::size_t changed = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x) {
            if (after.Pixel(x, y) == before.Pixel(x, y))
                continue;
            ++changed;
            const bool marked = std::any_of(changes.begin(), changes.end(), [&](const TRect& r) {
                return PtInRect(r, {x, y});
            });
            ASSERT_TRUE(marked) << "at " << x << ", " << y;
        }
    EXPECT_GT(changed, 0u);
    EXPECT_TRUE(TakeScreenOverlayChanges().empty());

    // Clearing the overlay changes the whole screen; many changes fold into one box.
    ClearScreenOverlay();
    reference.Fill(0);
    EXPECT_TRUE(ScreenOutlines().empty());
    EXPECT_EQ(TakeScreenOverlayChanges(), std::vector<TRect>{reference.Bounds()});
    for (int i = 0; i < 200; ++i)
        Draw(Bounds(i, i, 10, 10));
    const std::vector<TRect> many = TakeScreenOverlayChanges();
    ASSERT_LE(many.size(), 64u);
    for (const TPoint p : {TPoint{0, 0}, TPoint{208, 208}, TPoint{150, 159}})
        EXPECT_TRUE(
            std::any_of(many.begin(), many.end(), [&](const TRect& r) { return PtInRect(r, p); }));
    // As many outlines never taken away: the list stays short, the screen the same.
    EXPECT_LE(ScreenOutlines().size(), 64u);
    ExpectScreenAsReference();
    for (int i = 0; i < 200; ++i)
        Draw(Bounds(i, i, 10, 10));
    ExpectScreenAsReference();
    EXPECT_EQ(ComposeScreen(), underneath);
}

TEST_F(ScreenOverlayTest, AnOutlineAppliedToPartOfTheScreenMatchesTheWholeScreen) {
    // A presenter that keeps the screen in pieces applies the outlines to each piece.
    Draw(Rect(21, 14, 260, 151));
    Draw(Rect(22, 15, 259, 150));
    for (const TPoint origin : {TPoint{0, 0}, TPoint{31, 20}, TPoint{30, 20}, TPoint{250, 3}}) {
        SCOPED_TRACE(testing::Message() << origin.X << ", " << origin.Y);
        Surface piece(100, 80);
        for (const ScreenOutline& o : ScreenOutlines())
            ApplyScreenOutline(piece, o, origin);
        for (int y = 0; y < piece.Height(); ++y)
            for (int x = 0; x < piece.Width(); ++x)
                ASSERT_EQ(piece.Pixel(x, y), reference.Pixel(x + origin.X, y + origin.Y))
                    << "at " << x << ", " << y;
    }
}

TEST_F(ScreenOverlayTest, ResizingTheScreenForgetsTheOutlines) {
    Draw(Rect(10, 10, 500, 400));
    ASSERT_EQ(ScreenOutlines().size(), 1u);
    SetSystemMetric(SM_CXSCREEN, 800);
    EXPECT_TRUE(ScreenOutlines().empty());
    EXPECT_EQ(ScreenOverlay().Width(), 800);
    EXPECT_EQ(OverlayChangedPixels(), 0u);
}

} // namespace
} // namespace kw::test
