// Dragging and double-clicking a bar with synthetic mouse input: the outline on the screen,
// the dock zones along the form's edges, the options that restrict the user, and the
// floating window's title bar as a handle.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Paint.h"

#include <functional>

namespace kw::test {
namespace {

// The fixture puts one three-button bar on a visible form and drives it with injected mouse input.
// A typical test calls Press, then MoveTo, reads the outline and the cursor while the button is
// still held, calls Release and ends with ExpectIdleAndClean. The point helpers return screen
// coordinates, as the injected input needs. The counters tell a drop on an edge, which raises
// OnDocked, from a drop that floats the bar or is refused, which does not.
class DragDockTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        form->Show();
        bar = NewBar();
        ThreeButtons(bar);
        docked.Attach(bar->OnDocked());
        clicks.Attach(bar->OnClick());
        doubleClicks.Attach(bar->OnDblClick());
        // Moves the clock past the double-click time, so that the first press of a test cannot
        // pair with an earlier one.
        AdvanceClock(1000);
    }

    // A point on the bar's free border, clear of its buttons.
    TPoint OnBar(int x = 2, int y = 15) const { return bar->ClientToScreen(TPoint{x, y}); }
    // A point given from the form's window rectangle; negative values count from the
    // right or bottom edge.
    TPoint OnForm(int x, int y) const {
        // Right and Bottom of a window rectangle lie one past the last pixel, so -1 is the last
        // column or row and -35 is the first of the last 35. Zero counts from the left or top.
        const TRect r = WindowRectOf(form->WindowHandle());
        return {x >= 0 ? r.Left + x : r.Right + x, y >= 0 ? r.Top + y : r.Bottom + y};
    }
    static void Press(TPoint p) {
        // The move comes first so that the button goes down at p and not where the pointer was
        // left by the step before.
        InjectMouseMove(p.X, p.Y);
        InjectMouseButton(MouseButton::Left, true);
    }
    static void MoveTo(TPoint p) { InjectMouseMove(p.X, p.Y); }
    // Releases, then lets the double-click time pass so the next press stands alone.
    static void Release() {
        // No move is injected here: the drop happens at the point of the last MoveTo, or at the
        // press if there was none.
        InjectMouseButton(MouseButton::Left, false);
        AdvanceClock(1000);
    }
    static void DoubleClick(TPoint p) {
        // The clock stands still between the two clicks, which makes them a double-click.
        // Advancing it afterwards keeps the next press from being counted with them.
        InjectClick(p.X, p.Y);
        InjectClick(p.X, p.Y);
        AdvanceClock(1000);
    }
    TRect BarRect() const { return WindowRectOf(bar->WindowHandle()); }
    TRect DockFormRect() const { return WindowRectOf(bar->DockForm()->WindowHandle()); }
    // The docked shapes the outline takes, from the bar's current parent.
    TSize TopShape() {
        // The length is taken from the parent, so a docked bar is measured against the form and a
        // floating one against its own floating window. Call this before Release, because the drop
        // can change the parent and with it the result.
        const TRect r =
            bar->CalcPreferredSize(Rect(0, 0, bar->Parent()->Width(), bar->DockHeight()), acTop);
        return {r.Width(), r.Height()};
    }
    TSize SideShape() {
        // Here the parent gives the height and DockWidth the starting width, the reverse of the
        // top shape. The same rule holds: measure while the drag is still running.
        const TRect r =
            bar->CalcPreferredSize(Rect(0, 0, bar->DockWidth(), bar->Parent()->Height()), acSide);
        return {r.Width(), r.Height()};
    }
    // Floats the bar with its window at (left, top).
    void FloatAt(int left, int top) {
        // The position is set before the bar floats, so the window already has its place when it
        // appears. The ASSERT at the end leaves only this helper when it fails; the calling test
        // runs on.
        bar->SetFloatLeft(left);
        bar->SetFloatTop(top);
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
        AdvanceClock(1000);
        ASSERT_TRUE(bar->DockForm()->Visible());
    }
    // A point on the floating window's title bar, `dx` pixels from the window's left edge.
    TPoint OnCaption(int dx) const {
        TRect caption;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // checks make sure that the point is on the title bar and not on the close box, where a
        // press would not be a drag.
        EXPECT_TRUE(GetCaptionRect(bar->DockForm()->WindowHandle(), caption));
        const TPoint p{DockFormRect().Left + dx, caption.Top + caption.Height() / 2};
        EXPECT_TRUE(PtInRect(caption, p));
        TRect close;
        if (GetCloseBoxRect(bar->DockForm()->WindowHandle(), close)) {
            EXPECT_FALSE(PtInRect(close, p));
        }
        return p;
    }
    static HCURSOR Cursor(TCursor id) { return Screen->Cursors(id); }
    // Activates a form by a click on its client area, away from the bars.
    static void ClickOn(TForm* f) {
        // The point is centred and 5 pixels above the lower edge of the client area, so a bar
        // docked at the top is not hit. A bar at the bottom could be.
        const TPoint p = f->ClientToScreen(TPoint{f->ClientWidth() / 2, f->ClientHeight() - 5});
        InjectClick(p.X, p.Y);
        AdvanceClock(1000);
    }
    void ExpectIdleAndClean() const {
        // The state after a finished or cancelled drag: no outline pixels left on the screen, the
        // global drag flag down and the mouse capture held by no window.
        EXPECT_EQ(OverlayChangedPixels(), 0u) << "the last outline is erased";
        EXPECT_FALSE(gDragging);
        EXPECT_EQ(GetCapture(), HWND{0});
    }

    TestBar* bar = nullptr;
    EventCounter docked;
    EventCounter clicks;
    EventCounter doubleClicks;
};

TEST_F(DragDockTest, ClickInsideTheStartRectangleDrawsAndErasesTheOutlineOnly) {
    const TRect barRect = BarRect();
    const TPoint p = OnBar();
    Press(p);
    EXPECT_TRUE(gDragging);
    EXPECT_EQ(GetCapture(), bar->WindowHandle());
    OverlayOutline o = OutlineOnScreen();
    EXPECT_EQ(o.rect, barRect) << "a thin outline at the bar's own rectangle";
    EXPECT_FALSE(o.thick);

    // The start rectangle is SM_CXDOUBLECLK x SM_CYDOUBLECLK (4 x 4) around the press.
    MoveTo({p.X + 1, p.Y + 1});
    // For a press at (100, 100) the rectangle covers 98 to 101 in both directions. The offsets +1
    // and -2 are therefore its last and first pixels, and an offset of +2 is already outside.
    MoveTo({p.X - 2, p.Y - 2});
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect, barRect);
    EXPECT_FALSE(o.thick);

    Release(); // inside the top zone, but the pointer never left the start rectangle
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_EQ(docked.count, 0);
    EXPECT_FALSE(bar->DockForm()->Visible());
    EXPECT_EQ(clicks.count, 1) << "the standard handling still raises OnClick";
}

TEST_F(DragDockTest, LeavingTheStartRectangleByOnePixelStartsTheDrag) {
    const TRect barRect = BarRect();
    const TPoint p = OnBar();
    Press(p);
    MoveTo({p.X + 2, p.Y}); // still in the top zone: the outline takes the docked row's shape
    const TSize shape = TopShape();
    // The two widths must differ, or the check below could not tell the docked shape from the
    // outline drawn at the press, which has the bar's own size.
    ASSERT_NE(shape.cx, barRect.Width());
    const OverlayOutline o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(barRect.Left + 2, barRect.Top, shape.cx, shape.cy));
    EXPECT_FALSE(o.thick);
    EXPECT_EQ(GetCursor(), Cursor(crDrag));
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(docked.count, 1) << "a drop on the edge the bar holds docks it again";
}

TEST_F(DragDockTest, DragToTheMiddleFloatsTheBarAtTheOutlinesCorner) {
    // Both sizes start at zero, which lets the checks after the press show that the press itself
    // fills them in, from the preferred size plus the window frame.
    ASSERT_EQ(bar->FloatWidth() + bar->FloatHeight(), 0) << "never sized";
    const TRect barRect = BarRect();
    const TRect preferred = bar->CalcPreferredSize(Rect(0, 0, bar->Width(), bar->Height()), acTop);
    const TPoint frame = bar->DockForm()->GetFrameSize();
    const TPoint p = OnBar();
    Press(p);
    EXPECT_EQ(bar->FloatWidth(), preferred.Width() + frame.X) << "sized at the press";
    EXPECT_EQ(bar->FloatHeight(), preferred.Height() + frame.Y);
    const int fw = bar->FloatWidth();
    const int fh = bar->FloatHeight();
    // OnBar holds the bar 2 pixels in and 15 down. If the floating size were no larger than that,
    // the pointer would fall outside the outline and the outline would jump to it, which is a
    // different case with its own test.
    ASSERT_GT(fw, 2);
    ASSERT_GT(fh, 15) << "the pointer stays inside the floating outline";

    // The outline keeps the pointer where it held the bar.
    const TPoint q1{300, 250};
    MoveTo(q1);
    OverlayOutline o = OutlineOnScreen();
    // The outline's corner is the bar's corner moved by the pointer's travel, q1 - p. The size is
    // the floating one measured at the press, not the bar's docked size.
    EXPECT_EQ(o.rect, Bounds(barRect.Left + q1.X - p.X, barRect.Top + q1.Y - p.Y, fw, fh));
    EXPECT_TRUE(o.thick);
    EXPECT_EQ(GetCursor(), Cursor(crDefault));
    const TPoint q2{320, 262};
    MoveTo(q2);
    const TRect last = Bounds(barRect.Left + q2.X - p.X, barRect.Top + q2.Y - p.Y, fw, fh);
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect, last);
    EXPECT_TRUE(o.thick);

    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(bar->Parent(), bar->DockForm());
    EXPECT_TRUE(bar->DockForm()->Visible());
    EXPECT_EQ(DockFormRect(), last) << "the window moves to the outline, keeping its size";
    // The edge the bar left is remembered, and a later double-click on the floating window takes
    // the bar back to it.
    EXPECT_EQ(bar->LastDock(), dkTop);
    EXPECT_EQ(docked.count, 0);
}

TEST_F(DragDockTest, WithoutAllowFloatTheOutlineKeepsTheDockedShapeAndTheDropIsRefused) {
    bar->SetOptions(Without(bar->Options(), opAllowFloat));
    const TRect barRect = BarRect();
    const int topZoneWidth = WindowRectOf(form->WindowHandle()).Width();
    // The pointer is 15 pixels below the bar's top, so the docked height must exceed that for the
    // outline to follow the pointer without jumping.
    ASSERT_GT(bar->DockHeight(), 15);
    const TPoint p = OnBar();
    Press(p);
    const TPoint q{300, 250};
    MoveTo(q);
    const OverlayOutline o = OutlineOnScreen();
    // Over the middle of the form no zone applies and floating is not allowed, so the outline
    // falls back to the top zone's shape: the width of the form's window by DockHeight. It still
    // follows the pointer.
    EXPECT_EQ(o.rect, Bounds(barRect.Left + q.X - p.X, barRect.Top + q.Y - p.Y, topZoneWidth,
                             bar->DockHeight()));
    EXPECT_FALSE(o.thick);
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_EQ(BarRect(), barRect);
    EXPECT_FALSE(bar->DockForm()->Visible());
    EXPECT_EQ(docked.count, 0);
}

TEST_F(DragDockTest, WithNeitherTopAndBottomZonesNorFloatingTheOutlineKeepsTheBarsShape) {
    // With the top zone gone as well, the fallback to its width has nothing to measure, and the
    // bar's own size is used instead. The side zones stay allowed, but the pointer is not over
    // them.
    bar->SetOptions(bar->Options() - opAllowTopBtmDock - opAllowFloat);
    const TRect barRect = BarRect();
    const TPoint p = OnBar();
    Press(p);
    const TPoint q{300, 250};
    MoveTo(q);
    const OverlayOutline o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(barRect.Left + q.X - p.X, barRect.Top + q.Y - p.Y, barRect.Width(),
                             barRect.Height()))
        << "not an empty outline of the missing top zone's width";
    EXPECT_FALSE(o.thick);
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkTop);
}

// Without opAutoSize the docked outlines take the parent's width by DockHeight and
// DockWidth by the parent's height.
TEST_F(DragDockTest, WithoutAutoSizeTheDockedOutlinesTakeTheStoredThickness) {
    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    bar->SetDock(dkTop);
    ProcessPendingMessages();
    bar->SetOptions(bar->Options() - opAutoSize);
    // The two values differ so that a swap of height and width would show: 40 is expected as the
    // thickness in the top zone and 50 as the thickness in the left zone.
    bar->SetDockHeight(40);
    bar->SetDockWidth(50);
    ProcessPendingMessages();
    Press(OnBar());
    // Column 10 is inside the left zone and row 200 is below the top zone. The second move, to row
    // 40, goes into the top zone, so the outline must change from a column to a row within one
    // drag.
    MoveTo(OnForm(10, 200));
    OverlayOutline o = OutlineOnScreen();
    EXPECT_EQ(o.rect.Width(), 50);
    EXPECT_EQ(o.rect.Height(), form->Height()) << "the parent's height";
    MoveTo(OnForm(200, 40));
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect.Width(), form->Width()) << "the parent's width";
    EXPECT_EQ(o.rect.Height(), 40);
    EXPECT_FALSE(o.thick);
    Release();
    ExpectIdleAndClean();
    // The drop uses the same stored thickness that the outline showed.
    EXPECT_EQ(bar->Height(), 40);
}

// Where a drop lands. The zones begin 25 pixels below the top of the form's window
// rectangle and are 35 pixels deep; corners belong to the top or bottom zone.
TEST_F(DragDockTest, TheZoneUnderThePointerDecidesTheDrop) {
    // The sets differ by one option each, so a changed result in the table comes from the missing
    // zones alone. Floating stays allowed in all three, which makes dkFloat the result outside the
    // zones.
    const TOptions all = bar->Options();
    const TOptions noTopBottom = Without(all, opAllowTopBtmDock);
    const TOptions noSides = Without(all, opAllowSideDock);
    struct Case {
        const char* name;
        TOptions options;
        int x, y; // from the form's window rectangle, negative from the far edge
        TDockAlign expected;
    };
    // Most cases stand in pairs on both sides of a zone's border. The top zone covers rows 25 to
    // 59, since 25 + 35 = 60 is the first row below it. The bottom zone covers -35 to -1, the left
    // zone columns 0 to 34 and the right zone columns -35 to -1. Where a top or bottom zone is
    // switched off, its corners fall to the side zone.
    const Case cases[] = {
        {"top and left zones overlap", all, 10, 30, dkTop},
        {"first row of the top zone", all, 200, 25, dkTop},
        {"above the top zone", all, 200, 24, dkFloat},
        {"last row of the top zone", all, 200, 59, dkTop},
        {"below the top zone", all, 200, 60, dkFloat},
        {"bottom and left zones overlap", all, 10, -10, dkBottom},
        {"bottom and right zones overlap", all, -10, -1, dkBottom},
        {"first row of the bottom zone", all, 200, -35, dkBottom},
        {"above the bottom zone", all, 200, -36, dkFloat},
        {"left zone", all, 10, 150, dkLeft},
        {"last column of the left zone", all, 34, 150, dkLeft},
        {"right of the left zone", all, 35, 150, dkFloat},
        {"first column of the right zone", all, -35, 150, dkRight},
        {"left of the right zone", all, -36, 150, dkFloat},
        {"middle", all, 200, 150, dkFloat},
        {"no top zone: the corner is the left zone's", noTopBottom, 10, 30, dkLeft},
        {"no top zone: its band floats", noTopBottom, 200, 30, dkFloat},
        {"no bottom zone: its corner is the left zone's", noTopBottom, 10, -10, dkLeft},
        {"no bottom zone: its band floats", noTopBottom, 200, -10, dkFloat},
        {"no left zone", noSides, 10, 150, dkFloat},
        {"no right zone", noSides, -10, 150, dkFloat},
        {"no side zones: the corner is still the top zone's", noSides, 10, 30, dkTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetOptions(c.options);
        bar->SetDock(dkTop);
        ProcessPendingMessages();
        // Bringing the bar back to the top by code can raise OnDocked too, so the counter is
        // cleared after it and then counts just the drop.
        docked.count = 0;
        Press(OnBar());
        MoveTo(OnForm(c.x, c.y));
        EXPECT_EQ(GetCursor(), Cursor(c.expected == dkFloat ? crDefault : crDrag));
        Release();
        ExpectIdleAndClean();
        EXPECT_EQ(bar->Dock(), c.expected);
        EXPECT_EQ(docked.count, c.expected == dkFloat ? 0 : 1);
        // The cast gives both branches of the conditional one pointer type. A floating bar is a
        // child of its floating window, a docked one of the form.
        EXPECT_EQ(bar->Parent(),
                  c.expected == dkFloat ? static_cast<TWinControl*>(bar->DockForm()) : form);
    }
}

TEST_F(DragDockTest, WithoutAnyDockZoneOrFloatingEveryDropIsRefused) {
    bar->SetOptions(bar->Options() - opAllowTopBtmDock - opAllowSideDock - opAllowFloat);
    // One target in the top left corner, one in the middle and one in the bottom right corner. The
    // counter is not cleared between them, so a single unwanted docking would fail the remaining
    // rounds as well.
    for (const TPoint& target : {OnForm(10, 30), OnForm(200, 150), OnForm(-10, -10)}) {
        Press(OnBar());
        MoveTo(target);
        EXPECT_EQ(GetCursor(), Cursor(crDefault));
        Release();
        ExpectIdleAndClean();
        EXPECT_EQ(bar->Dock(), dkTop);
        EXPECT_EQ(docked.count, 0);
    }
}

TEST_F(DragDockTest, TopZoneWinsWhereTopAndBottomZonesOverlap) {
    form->SetHeight(80); // zones: top 25..59, bottom 45..79 below the window's top
    ProcessPendingMessages();
    // The bar starts at the right edge before both drops, so landing at the top or the bottom is a
    // real change and cannot be mistaken for a refused drop.
    bar->SetDock(dkRight);
    ProcessPendingMessages();
    Press(OnBar());
    // Row 50 lies in both zones and goes to the top. Row 70, used in the second drop, is past the
    // top zone's last row, 59, and so belongs to the bottom zone alone.
    MoveTo(OnForm(200, 50));
    Release();
    EXPECT_EQ(bar->Dock(), dkTop);
    bar->SetDock(dkRight);
    ProcessPendingMessages();
    Press(OnBar());
    MoveTo(OnForm(200, 70));
    Release();
    EXPECT_EQ(bar->Dock(), dkBottom);
    ExpectIdleAndClean();
}

TEST_F(DragDockTest, DockedOutlineInTheCornerTakesThePreferredTopShape) {
    bar->SetDock(dkBottom);
    ProcessPendingMessages();
    docked.count = 0;
    const TRect barRect = BarRect();
    const TPoint p = OnBar();
    Press(p);
    const TPoint corner = OnForm(10, 30);
    MoveTo(corner);
    // Measured while the button is held, with the form still the parent. The point is in the top
    // and the left zone at once, and the row shape shows that the outline follows the same
    // priority as the drop.
    const TSize shape = TopShape();
    const OverlayOutline o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(barRect.Left + corner.X - p.X, barRect.Top + corner.Y - p.Y, shape.cx,
                             shape.cy));
    EXPECT_FALSE(o.thick);
    EXPECT_EQ(GetCursor(), Cursor(crDrag));
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Align(), alTop);
    EXPECT_EQ(docked.count, 1);
}

TEST_F(DragDockTest, OutlineThatLosesThePointerJumpsTenPixelsUpAndLeftOfIt) {
    // Held near its right end, the bar is far wider than its floating window.
    const TPoint p = OnBar(bar->Width() - 5, 15);
    Press(p);
    const int fw = bar->FloatWidth();
    const int fh = bar->FloatHeight();
    // This makes sure the case arises: the pointer is farther from the bar's left end than the
    // floating outline is wide, so an outline that kept this distance would end to the left of the
    // pointer.
    ASSERT_GT(bar->Width() - 5, fw);
    const TPoint q1{300, 250};
    MoveTo(q1);
    OverlayOutline o = OutlineOnScreen();
    // With the pointer at (300, 250) the corner goes to (290, 240). The next move, to (330, 240),
    // puts it at (320, 230): the new distance of 10 has replaced the one from the press.
    EXPECT_EQ(o.rect, Bounds(q1.X - 10, q1.Y - 10, fw, fh));
    EXPECT_TRUE(o.thick);
    // From then on the pointer keeps that place in the outline.
    const TPoint q2{330, 240};
    MoveTo(q2);
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(q2.X - 10, q2.Y - 10, fw, fh));
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(DockFormRect(), Bounds(q2.X - 10, q2.Y - 10, fw, fh));
}

TEST_F(DragDockTest, FloatingBarDraggedByItsTitleBarDocksAtTheTop) {
    FloatAt(600, 300);
    const TRect start = DockFormRect();
    const TPoint p = OnCaption(50);
    docked.count = 0;
    Press(p);
    EXPECT_TRUE(gDragging);
    // The press lands on the floating window's title bar, yet the bar's own window takes the
    // capture, so the rest of the drag runs as it does for a docked bar.
    EXPECT_EQ(GetCapture(), bar->WindowHandle());
    OverlayOutline o = OutlineOnScreen();
    EXPECT_EQ(o.rect, start) << "a thick outline at the floating window";
    EXPECT_TRUE(o.thick);

    const TPoint q1{700, 500};
    MoveTo(q1);
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(start.Left + q1.X - p.X, start.Top + q1.Y - p.Y, start.Width(),
                             start.Height()))
        << "the pointer keeps its place within the outline";
    EXPECT_TRUE(o.thick);

    // The column shape is narrower than the pointer's distance from the outline's left.
    const TPoint q2 = OnForm(10, 200);
    MoveTo(q2);
    const TSize side = SideShape();
    // The title bar was held 50 pixels from the left. The column must be narrower than that, or
    // the pointer would still be inside the outline and no jump would follow.
    ASSERT_GT(p.X - start.Left, side.cx);
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(q2.X - 10, q2.Y - 10, side.cx, side.cy));
    EXPECT_FALSE(o.thick);
    EXPECT_EQ(GetCursor(), Cursor(crDrag));

    const TPoint q3 = OnForm(150, 40);
    MoveTo(q3);
    // The bar is still a child of its floating window, so this shape is measured against that
    // window's width and not the form's. The outline's corner keeps the 10 pixels taken over the
    // left zone; the first 50 do not come back.
    const TSize top = TopShape();
    o = OutlineOnScreen();
    EXPECT_EQ(o.rect, Bounds(q3.X - 10, q3.Y - 10, top.cx, top.cy));
    EXPECT_FALSE(o.thick);

    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_FALSE(bar->DockForm()->Visible());
    EXPECT_EQ(docked.count, 1);
}

TEST_F(DragDockTest, FloatingBarDroppedOutsideTheZonesMovesItsWindow) {
    FloatAt(600, 300);
    const TRect start = DockFormRect();
    const TPoint p = OnCaption(20);
    Press(p);
    // From a window at (600, 300) this puts the outline at (500, 450), and the window must follow
    // by the same distance with its size unchanged.
    MoveTo({p.X - 100, p.Y + 150});
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_TRUE(bar->DockForm()->Visible());
    EXPECT_EQ(DockFormRect(),
              Bounds(start.Left - 100, start.Top + 150, start.Width(), start.Height()));
}

// Drawing the expected rings once more must erase the outline to the last pixel: every
// ring of a thick outline, at 0, 1 and 2 pixels inside, and the one ring of a thin one.
TEST_F(DragDockTest, EveryRingOfTheOutlineIsWhereItShouldBe) {
    // DrawFocusRect inverts pixels, so drawing the same rectangle twice restores the screen. The
    // rectangle is passed by value, and shrinking it by a pixel for each ring leaves the caller's
    // copy as it was.
    auto drawRings = [](TRect r, int rings) {
        const HDC dc = GetDC(0);
        for (int i = 0; i < rings; ++i) {
            DrawFocusRect(dc, r);
            InflateRect(r, -1, -1);
        }
        ReleaseDC(0, dc);
    };
    struct Case {
        const char* name;
        bool floating;
        int rings;
    };
    for (const Case& c : {Case{"thin, docked", false, 1}, Case{"thick, floating", true, 3}}) {
        SCOPED_TRACE(c.name);
        if (c.floating)
            FloatAt(600, 300);
        const TRect start = c.floating ? DockFormRect() : BarRect();
        const TPoint p = c.floating ? OnCaption(30) : OnBar();
        Press(p);
        ASSERT_GT(OverlayChangedPixels(), 0u);
        drawRings(start, c.rings);
        EXPECT_EQ(OverlayChangedPixels(), 0u) << "at the press";
        // Draws the rings a second time to put the outline back. The drag erases its outline by
        // drawing it again, so without this step its next erase would leave a ring on the screen.
        drawRings(start, c.rings);
        if (c.floating) {
            MoveTo({p.X - 200, p.Y + 100}); // outside every zone: the thick floating shape
            const TRect moved =
                Bounds(start.Left - 200, start.Top + 100, start.Width(), start.Height());
            drawRings(moved, 3);
            EXPECT_EQ(OverlayChangedPixels(), 0u) << "after a move";
            drawRings(moved, 3);
        }
        Release();
        ExpectIdleAndClean();
    }
}

// A double-click gives up the capture first (the holder is told, the new holder is none);
// the standard handling then takes it again as for a press, until the button goes up.
TEST_F(DragDockTest, ADoubleClickReleasesTheCaptureBeforeTheStandardHandling) {
    // Without opDblClkDock the double-click does not float the bar, so the capture messages
    // recorded come from the handling of the click alone.
    bar->SetOptions(Without(kDefaultOptions, opDblClkDock));
    SetCapture(bar->Handle());
    bar->recording = true;
    const TPoint p = bar->ScreenToClient(OnBar());
    SendMessageA(bar->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointLParam(p.X, p.Y));
    bar->recording = false;
    const std::vector<TMessage> changes = bar->Received(WM_CAPTURECHANGED);
    // One message is expected: giving up the capture sends it, and taking the capture while no
    // window holds it sends none. LParam names the window that gains the capture, and zero means
    // none.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].LParam, 0);
    EXPECT_EQ(doubleClicks.count, 1);
    // The message was sent straight to the window and no button release follows it, so the capture
    // taken by the standard handling has to be given back here.
    ReleaseCapture();
}

TEST_F(DragDockTest, LockedBarNeitherDragsNorToggles) {
    bar->SetOptions(With(bar->Options(), opLock));
    Press(OnBar());
    EXPECT_FALSE(gDragging);
    EXPECT_EQ(OverlayChangedPixels(), 0u) << "no outline";
    // An unlocked bar gets its floating size at the press. Both values still being zero shows that
    // the lock is checked before that work is done.
    EXPECT_EQ(bar->FloatWidth() + bar->FloatHeight(), 0) << "nothing measured at the press";
    MoveTo(OnForm(200, 150));
    EXPECT_EQ(OverlayChangedPixels(), 0u);
    Release();
    ExpectIdleAndClean();
    EXPECT_EQ(bar->Dock(), dkTop);

    DoubleClick(OnBar());
    EXPECT_EQ(doubleClicks.count, 1);
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(docked.count, 0);
    ExpectIdleAndClean();
}

TEST_F(DragDockTest, DoubleClickTogglesBetweenFloatingAndTheLastEdge) {
    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    docked.count = 0;
    DoubleClick(OnBar(2, 2));
    EXPECT_EQ(doubleClicks.count, 1);
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(bar->LastDock(), dkLeft);
    EXPECT_TRUE(bar->DockForm()->Visible());
    ExpectIdleAndClean();

    // The way back ignores the edge options.
    bar->SetOptions(Without(bar->Options(), opAllowSideDock));
    DoubleClick(OnCaption(20));
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_EQ(bar->Align(), alLeft);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_FALSE(bar->DockForm()->Visible());
    // One event for the whole round trip: floating raises none, and the return to the left edge
    // raises one.
    EXPECT_EQ(docked.count, 1);
    ExpectIdleAndClean();
}

TEST_F(DragDockTest, DoubleClickNeedsAllowFloatAndDblClkDock) {
    for (TOption missing : {opAllowFloat, opDblClkDock}) {
        SCOPED_TRACE(static_cast<int>(missing));
        // Starting from the defaults in each round leaves exactly one option missing, so either of
        // the two is shown to be enough to stop the toggle.
        bar->SetOptions(Without(kDefaultOptions, missing));
        doubleClicks.count = 0;
        DoubleClick(OnBar());
        EXPECT_EQ(doubleClicks.count, 1) << "the standard handling runs";
        EXPECT_EQ(bar->Dock(), dkTop);
        EXPECT_EQ(docked.count, 0);
        ExpectIdleAndClean();
    }
}

// --- Drags that end without a drop -------------------------------------------------------

// Every way a drag can end before the release: the outline erased, the capture and the
// focus given back, nothing docked or moved; the release that follows does nothing.
TEST_F(DragDockTest, EveryWayOfLosingTheDragEndsItWithoutADrop) {
    // The panel belongs to the form. The second form is created without an owner and must be freed
    // at the end of the test.
    auto* panel = new TPanel(form);
    panel->SetBounds(150, 100, 100, 80);
    panel->SetParent(form);
    auto* other = new TForm(nullptr);
    other->SetBounds(600, 500, 200, 150);
    other->Show();
    struct Case {
        const char* name;
        std::function<void()> end;
        TDockAlign dock;      // where the bar is afterwards
        bool barGone = false; // the bar was freed
    };
    const Case cases[] = {
        {"Escape", [] { InjectKeyPress(VK_ESCAPE); }, dkTop},
        {"another window takes the capture", [&] { SetCapture(other->Handle()); }, dkTop},
        {"the capture released by code", [] { ReleaseCapture(); }, dkTop},
        {"another application activated", [] { ActivateOtherApplication(); }, dkTop},
        {"WM_CANCELMODE", [&] { SendMessageA(bar->Handle(), WM_CANCELMODE, 0, 0); }, dkTop},
        {"the bar hidden", [&] { bar->SetVisible(false); }, dkTop},
        {"the bar disabled", [&] { bar->SetEnabled(false); }, dkTop},
        {"the bar's window recreated", [&] { bar->RecreateWnd(); }, dkTop},
        {"the bar moved onto a panel", [&] { bar->SetParent(panel); }, dkTop},
        {"the bar docked by code", [&] { bar->SetDock(dkLeft); }, dkLeft},
        {"the form hidden", [&] { form->Hide(); }, dkTop},
        {"the form minimised", [&] { SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
         dkTop},
        {"the bar freed", [&] { FreeAndNil(bar); }, dkTop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!bar) {
            bar = NewBar();
            ThreeButtons(bar);
            docked.Attach(bar->OnDocked());
        }
        // The rounds share one form and bar, so the changes made by the earlier ones are undone
        // first: form hidden or minimised, bar moved to the panel, hidden, disabled or docked
        // elsewhere. The click then makes the form active again, and the counter and rectangle are
        // taken last, once the bar is back in place.
        form->Show();
        SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        bar->SetParent(form);
        bar->SetVisible(true);
        bar->SetEnabled(true);
        bar->SetDock(dkTop);
        ClickOn(form);
        docked.count = 0;
        const TRect barRect = BarRect();

        Press(OnBar());
        EXPECT_EQ(GetFocus(), bar->Handle()) << "the bar holds the focus for the drag";
        MoveTo({300, 250}); // a thick floating outline in the middle of the form
        ASSERT_TRUE(OutlineOnScreen().thick);
        c.end();
        EXPECT_FALSE(gDragging);
        EXPECT_EQ(OverlayChangedPixels(), 0u) << "the outline is erased at once";
        // A freed bar has been set to null and has no handle to ask for, so the capture is
        // compared with 1 in that round.
        EXPECT_NE(GetCapture(), bar ? bar->WindowHandle() : HWND{1});

        MoveTo({320, 260});
        EXPECT_EQ(OverlayChangedPixels(), 0u) << "no outline follows the pointer";
        // In the round where the other form took the capture it still holds it. The check for an
        // idle state expects no holder, so it is released here.
        if (GetCapture() == other->Handle())
            ReleaseCapture();
        Release();
        ExpectIdleAndClean();
        // The bar is null from here on in this round, and the checks below would dereference it.
        if (c.barGone)
            continue;
        EXPECT_EQ(bar->Dock(), c.dock);
        EXPECT_FALSE(bar->DockForm()->Visible()) << "not floated";
        EXPECT_EQ(docked.count, c.dock == dkTop ? 0 : 1) << "only the code's own placement";
        // The position is compared only where the bar should still be in its old place, which
        // leaves out the round that docks it at the left and the one that moves it onto the panel.
        if (c.dock == dkTop && bar->Parent() == form) {
            EXPECT_EQ(BarRect(), barRect) << "not moved";
        }
    }
    FreeAndNil(other);
}

TEST_F(DragDockTest, EscapeGivesTheFocusBackAndAFloatingBarsDragIsCancelledToo) {
    // Puts the focus on the form first, so that there is a known window for the cancelled drag to
    // give it back to.
    ClickOn(form);
    ASSERT_EQ(GetFocus(), form->Handle());
    Press(OnBar());
    MoveTo({300, 250});
    InjectKeyPress(VK_ESCAPE);
    ExpectIdleAndClean();
    EXPECT_EQ(GetFocus(), form->Handle());
    Release();
    EXPECT_EQ(bar->Dock(), dkTop);

    FloatAt(600, 300);
    const TRect start = DockFormRect();
    Press(OnCaption(30));
    MoveTo(OnForm(10, 200)); // over the left zone
    ASSERT_GT(OverlayChangedPixels(), 0u);
    InjectKeyPress(VK_ESCAPE);
    ExpectIdleAndClean();
    Release();
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(DockFormRect(), start);
}

TEST_F(DragDockTest, AMoveWithoutTheButtonEndsTheDrag) {
    Press(OnBar());
    MoveTo({300, 250});
    // The release went elsewhere; the next move says no button is held.
    const TPoint p = bar->ScreenToClient(TPoint{310, 255});
    // The injected button is still down, so an injected move would report it as held. Sending the
    // message directly with a zero WParam says that no button is pressed. The Release further down
    // then clears the input state.
    SendMessageA(bar->Handle(), WM_MOUSEMOVE, 0, MakePointLParam(p.X, p.Y));
    ExpectIdleAndClean();
    Release();
    EXPECT_EQ(bar->Dock(), dkTop);
}

TEST_F(DragDockTest, AnotherBarDoesNotMoveOnPlainMovesAfterTheDraggedBarWentAway) {
    TestBar* second = NewBar();
    second->SetDock(dkBottom);
    ThreeButtons(second);
    Press(OnBar());
    MoveTo({300, 250});
    // Frees the bar in mid-drag with the button down. The drag state is global, so a flag or
    // capture left behind could make the second bar take up the drag when the pointer passes over
    // it.
    FreeAndNil(bar);
    Release();
    const TPoint onSecond = second->ClientToScreen(TPoint{2, 2});
    MoveTo(onSecond);
    // The travel of 40 and 60 pixels is well beyond the start rectangle, so a drag wrongly carried
    // over would show an outline here.
    MoveTo({onSecond.X + 40, onSecond.Y - 60});
    EXPECT_EQ(OverlayChangedPixels(), 0u);
    EXPECT_FALSE(gDragging);
    EXPECT_EQ(GetCapture(), HWND{0});
    EXPECT_EQ(second->Dock(), dkBottom);
}

} // namespace
} // namespace kw::test
