// The spacer: square of the bar's SpacesSize on a bar, any size elsewhere, transparent to
// the mouse, and framed only in the form designer.

#include "DockBarTestSupport.h"
#include "kwdock/gfx/Color.h"

namespace kw::test {
namespace {

class SpacerTest : public DockBarTest {};

TEST_F(SpacerTest, StartsWithoutControlStyleAndDisabled) {
    auto* space = new TkwSpace(form);
    EXPECT_TRUE(space->ControlStyle().Empty());
    EXPECT_FALSE(space->Enabled());
}

// The parent at the time of the call decides. On a bar the position is taken and the size
// replaced, so 40 x 3 at 5, 7 becomes 10 x 10 at 5, 7. On a panel, or with no parent, the size is
// kept as given.
TEST_F(SpacerTest, OnABarEveryBoundsChangeGivesASquareOfSpacesSize) {
    TestBar* bar = NewBar();
    bar->SetOptions(Without(bar->Options(), opAutoAlign)); // nothing moves it afterwards
    auto* panel = new TPanel(form);
    panel->SetParent(form);

    struct Case {
        const char* name;
        TWinControl* parent;
        TRect expected;
    };
    const Case cases[] = {{"bar", bar, Bounds(5, 7, 10, 10)},
                          {"panel", panel, Bounds(5, 7, 40, 3)},
                          {"no parent", nullptr, Bounds(5, 7, 40, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* space = new TkwSpace(form);
        // The parent comes before the bounds, because the rule is applied when the bounds are set.
        space->SetParent(c.parent);
        space->SetBounds(5, 7, 40, 3);
        EXPECT_EQ(space->BoundsRect(), c.expected);
    }

    auto* space = new TkwSpace(form);
    space->SetParent(bar);
    // Each way of changing the bounds, by one extent, by a rectangle or by position, has to end in
    // the same square.
    space->SetWidth(33);
    EXPECT_EQ(space->Width(), 10);
    space->SetHeight(1);
    EXPECT_EQ(space->Height(), 10);
    space->SetBoundsRect(Rect(1, 2, 50, 60));
    EXPECT_EQ(space->BoundsRect(), Bounds(1, 2, 10, 10));
    // A new SpacesSize is looked for after the next bounds change: moving the spacer to 3 also
    // makes it 14 x 14, and its top stays at 2.
    bar->SetSpacesSize(14);
    space->SetLeft(3);
    EXPECT_EQ(space->BoundsRect(), Bounds(3, 2, 14, 14));
}

TEST_F(SpacerTest, ClicksPassThroughToTheBar) {
    form->Show();
    TestBar* bar = NewBar();
    bar->SetOptions(With(bar->Options(), opLock)); // no drag on the press
    NewButtons(bar, {0});
    TkwSpace* space = NewSpace(bar, 100);
    EventCounter clicks;
    // The spacer's own events are watched too, so the test shows both that the bar gets the press
    // and that the spacer does not.
    clicks.Attach(space->OnClick());
    int spaceMouseDowns = 0;
    space->OnMouseDown() = [&](TObject*, TMouseButton, TShiftState, int, int) {
        ++spaceMouseDowns;
    };
    // The bar may still move its children, so the messages are processed before the spacer's place
    // is read.
    ProcessPendingMessages();
    ASSERT_TRUE(space->Visible());

    // The offsets 3 and 4 lie within the spacer and differ, so exchanged coordinates would be
    // noticed.
    const TPoint inside = bar->ClientToScreen({space->Left() + 3, space->Top() + 4});
    // Recording starts just before the click, which keeps the set-up messages out of the count.
    bar->recording = true;
    InjectClick(inside.X, inside.Y);
    const auto downs = bar->Received(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // The message carries the bar's client coordinates: the spacer's position plus the offset, not
    // the offset alone.
    EXPECT_EQ(PointLParamX(downs[0].LParam), space->Left() + 3);
    EXPECT_EQ(PointLParamY(downs[0].LParam), space->Top() + 4);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(spaceMouseDowns, 0);
}

class SpacerPaintTest : public SpacerTest {
  protected:
    // The screen pixels at the spacer's top-left corner and at its centre.
    std::pair<uint32_t, uint32_t> CornerAndCentre(bool designing) {
        // The form is put into its mode before it is shown, and the spacer gets the same mode
        // below, before the first repaint that matters.
        form->SetDesigning(designing);
        form->Show();
        TestBar* bar = NewBar();
        NewButtons(bar, {0});
        TkwSpace* space = NewSpace(bar, 100);
        space->SetDesigning(designing);
        ProcessPendingMessages();
        // Asks for a fresh paint after the bar has settled, so the pixels read below show the
        // final layout.
        bar->Invalidate();
        ProcessPendingMessages();
        const TPoint corner = bar->ClientToScreen(LeftTop(space));
        const TPoint centre = {corner.X + space->Width() / 2, corner.Y + space->Height() / 2};
        // Width and height are exclusive, so the last pixel of the spacer is one less on each
        // axis. Opposite corners must match, which a frame missing its right or bottom side would
        // break.
        const TPoint bottomRight = {corner.X + space->Width() - 1, corner.Y + space->Height() - 1};
        EXPECT_EQ(ScreenPixel(corner.X, corner.Y), ScreenPixel(bottomRight.X, bottomRight.Y));
        return {ScreenPixel(corner.X, corner.Y), ScreenPixel(centre.X, centre.Y)};
    }
};

TEST_F(SpacerPaintTest, DesignTimeShowsABlackOnePixelFrame) {
    const auto [corner, centre] = CornerAndCentre(true);
    EXPECT_EQ(corner, static_cast<uint32_t>(ColorToRGB(clBlack)));
    // The centre keeps the face colour, so the design-time drawing is a frame and not a filled
    // square. ColorToRGB turns the system colour into the value found on the screen.
    EXPECT_EQ(centre, static_cast<uint32_t>(ColorToRGB(clBtnFace)));
}

TEST_F(SpacerPaintTest, RunTimeDrawsNothing) {
    const auto [corner, centre] = CornerAndCentre(false);
    // The same pixel that is black in the designer has the face colour here.
    EXPECT_EQ(corner, static_cast<uint32_t>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(centre, static_cast<uint32_t>(ColorToRGB(clBtnFace)));
}

} // namespace
} // namespace kw::test
