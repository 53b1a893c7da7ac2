// The coordinate range: geometry that saturates instead of overflowing, control and window
// bounds clamped where they are set, and surfaces too large to hold refused clearly.

#include "ControlsTestSupport.h"
#include "kwdock/win/Surface.h"

#include <climits>

namespace kw::test {
namespace {

TEST(CoordinateRange, GeometrySaturates) {
    // The true width is 2^32 - 1, which an int cannot hold, so it stops at INT_MAX; with the edges
    // swapped it stops at INT_MIN.
    EXPECT_EQ(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX).Width(), INT_MAX);
    EXPECT_EQ(Rect(INT_MAX, 0, INT_MIN, 0).Width(), INT_MIN);
    EXPECT_EQ(Bounds(INT_MAX - 1, INT_MIN + 1, 10, -10),
              Rect(INT_MAX - 1, INT_MIN + 1, INT_MAX, INT_MIN));
    TRect r = Rect(INT_MIN, 0, INT_MAX, 0);
    InflateRect(r, 5, 0);
    EXPECT_EQ(r, Rect(INT_MIN, 0, INT_MAX, 0));
    // Each edge saturates by itself, so the width may change: the left becomes INT_MIN + INT_MAX =
    // -1 while the right stays at INT_MAX.
    OffsetRect(r, INT_MAX, INT_MIN);
    EXPECT_EQ(r, Rect(-1, INT_MIN, INT_MAX, INT_MIN));
    EXPECT_EQ(ClampCoord(int64_t{INT_MAX} * 4), kMaxCoord);
    EXPECT_EQ(ClampExtent(-1), 0);
}

class CoordinateRangeTest : public ControlsTest {};

// The same limits must hold for a form, a windowed child and a graphic control.
TEST_F(CoordinateRangeTest, BoundsAreClampedWhereTheyAreSet) {
    auto* form = new TForm(root.get(), TCustomForm::CreateNewTag{});
    auto* panel = new TPanel(root.get());
    panel->SetParent(form);
    auto* button = new TSpeedButton(root.get());
    button->SetParent(panel);
    form->Show();
    for (TControl* c : std::initializer_list<TControl*>{form, panel, button}) {
        SCOPED_TRACE(c->ClassName());
        // A negative extent becomes 0, not the lowest coordinate.
        c->SetBounds(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
        ProcessPendingMessages();
        EXPECT_EQ(c->BoundsRect(), Bounds(kMaxCoord, kMinCoord, 0, kMaxCoord));
        c->SetLeft(-94170);
        c->SetWidth(94170);
        EXPECT_EQ(c->Left(), kMinCoord);
        EXPECT_EQ(c->Width(), kMaxCoord);
    }
    TRect window;
    ASSERT_TRUE(GetWindowRect(form->Handle(), window));
    // The top and height still come from the first SetBounds; the left and width come from the
    // setters after it.
    EXPECT_EQ(window, Bounds(kMinCoord, kMinCoord, kMaxCoord, kMaxCoord));
    // The window's surface holds no more than a screen could show.
    const Surface* surface = WindowSurface(form->Handle());
    ASSERT_NE(surface, nullptr);
    EXPECT_LT(surface->Width(), kMaxCoord);
    // The cast makes the product a size_t rather than an int.
    EXPECT_LE(static_cast<size_t>(surface->Width()) * surface->Height(), Surface::kMaxPixels);
    // Goes to the window directly, so the window system has to clamp without the control's help.
    SetWindowPos(form->Handle(), 0, INT_MIN, INT_MAX, INT_MAX, -1, SWP_NOZORDER);
    ASSERT_TRUE(GetWindowRect(form->Handle(), window));
    EXPECT_EQ(window, Bounds(kMinCoord, kMaxCoord, kMaxCoord, 0));
}

TEST(CoordinateRange, SurfaceTooLargeToHoldIsAClearError) {
    EXPECT_THROW(Surface(kMaxCoord, kMaxCoord), EOutOfResources);
    Surface s(10, 10);
    // Asks for 10,000,000,000 pixels, a count beyond 32 bits, and must throw before the surface
    // gives up its old size.
    EXPECT_THROW(s.Resize(100000, 100000), EOutOfResources);
    EXPECT_EQ(s.Width(), 10) << "unchanged by the refused resize";
}

} // namespace
} // namespace kw::test
