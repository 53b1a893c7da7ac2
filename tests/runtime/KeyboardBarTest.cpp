// A bar worked and moved by keyboard: the arrows among its tools, the focus rectangle, the
// keyboard move through the dock zones with the options that restrict the user, and F6
// between the form and its bars.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"

#include <string>

namespace kw::test {
namespace {

// Injects key presses and mouse input and judges the outcome by focus, dock and parent, the
// OnDocked count and the pixels on the screen. The fixture shows a form with an edit and a
// top-docked bar whose four buttons record their presses in a string. A keyboard move needs the
// bar focused first; it then runs from the move command through arrow keys to Enter, Escape or a
// loss of focus. The global gDragging tells whether a move is still going on, so the tests check
// that it is false once one has ended.
void Key(UINT key) {
    InjectKeyPress(key);
}
// The modifiers go down in the order given and stay down during the key press. They must be
// released again, or later keys of the test would arrive as combinations.
void KeyWith(std::initializer_list<UINT> modifiers, UINT key) {
    for (UINT m : modifiers)
        InjectKey(m, true);
    InjectKeyPress(key);
    for (UINT m : modifiers)
        InjectKey(m, false);
}
// Acts on the bar that has the focus, so FocusBar comes first. It counts as one of the four
// keystrokes the tests allow.
void MoveCommand() {
    KeyWith({VK_CONTROL, VK_SHIFT}, 'M');
}

class KeyboardBarTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        edit = new TEdit(form);
        edit->SetBounds(150, 150, 100, 24);
        edit->SetParent(form);
        // The form must be visible for its controls to take the focus and for the pixel checks to
        // find anything.
        form->Show();
        bar = NewBar();
        buttons = NewButtons(bar, {0, 30, 60, 90});
        NewSpace(bar, 45); // between the second and third button
        // With the third button disabled and a space before it, the arrows can stop only at
        // buttons 0, 1 and 3.
        buttons[2]->SetEnabled(false);
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->SetName("B" + std::to_string(i));
            // The index is captured by value, as the loop variable is gone by the time of a click.
            // The digits then give the order of the presses.
            buttons[i]->OnClick() = [this, i](TObject*) { pressed += std::to_string(i); };
        }
        // Attached after the bar is set up, so the tests count from zero.
        docked.Attach(bar->OnDocked());
        ProcessPendingMessages();
    }
    void FocusBar() {
        bar->SetFocus();
        ProcessPendingMessages();
    }
    // Needs a focused tool, so it is for use after FocusBar.
    std::string ToolName() const { return bar->FocusedTool()->Name(); }

    TEdit* edit = nullptr;
    TestBar* bar = nullptr;
    std::vector<TSpeedButton*> buttons;
    EventCounter docked;
    std::string pressed;
};

TEST_F(KeyboardBarTest, ArrowsWalkTheToolsSkippingSpacesDisabledAndHidden) {
    // Leaves only B0 and B3 to stop at, so each step below either skips the three places between
    // them or wraps round an end.
    buttons[1]->Hide();
    FocusBar();
    std::string walk;
    // The walk starts at B0. Right goes to B3, Right again wraps to B0, Down acts as Right and Up
    // as Left, and the last Up wraps from B0 to B3.
    for (UINT key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_LEFT, VK_END, VK_HOME, VK_UP})
        Key(key), walk += ToolName() + " ";
    EXPECT_EQ(walk, "B3 B0 B3 B0 B3 B0 B3 ");
    // Space presses B3, where the walk ended; Home goes to B0 and Enter presses that, hence "30".
    Key(VK_SPACE);
    Key(VK_HOME);
    Key(VK_RETURN);
    EXPECT_EQ(pressed, "30");
    EXPECT_TRUE(bar->Focused()) << "pressing a tool leaves the keys with the bar";
    // Tab still goes on to the form; the bar is a Tab stop only with TabStop.
    Key(VK_TAB);
    EXPECT_TRUE(edit->Focused());
    // The edit is the only Tab stop so far, so Tab comes back to it.
    Key(VK_TAB);
    EXPECT_TRUE(edit->Focused());
    bar->SetTabStop(true);
    Key(VK_TAB);
    EXPECT_TRUE(bar->Focused());
    Key(VK_TAB);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(KeyboardBarTest, TheFocusedToolIsMarkedOnlyWhileTheBarHasTheKeys) {
    // Counts the black pixels in one row, two pixels inside the button's top, left and right
    // edges, where the focus rectangle's upper side runs.
    auto dotted = [&](TControl* tool) {
        int dots = 0;
        for (int x = tool->Left() + 2; x < tool->Left() + tool->Width() - 2; ++x)
            dots += ClientPixel(bar, x, tool->Top() + 2) == 0; // clWindowText is black
        return dots;
    };
    EXPECT_EQ(dotted(buttons[0]), 0);
    FocusBar();
    // Every second pixel of that row is set. For a width of 23 the row has 19 pixels and this
    // gives 9, the lower of the two counts possible, as the dots may begin on either pixel.
    const int full = (buttons[0]->Width() - 4) / 2;
    EXPECT_GE(dotted(buttons[0]), full);
    Key(VK_RIGHT);
    ProcessPendingMessages();
    EXPECT_EQ(dotted(buttons[0]), 0);
    EXPECT_GE(dotted(buttons[1]), full);
    bar->Invalidate();
    ProcessPendingMessages();
    EXPECT_GE(dotted(buttons[1]), full) << "painting again leaves the mark as it was";
    edit->SetFocus();
    ProcessPendingMessages();
    EXPECT_EQ(dotted(buttons[1]), 0);
}

// Every target in at most four keystrokes from a focused bar: the move command, the
// arrows, Enter.
TEST_F(KeyboardBarTest, AKeyboardMoveReachesEveryEdgeAndFloatsInFourKeys) {
    struct Case {
        std::vector<UINT> arrows;
        TDockAlign target;
    };
    // From the top, Right leads to right, bottom, left and float in turn, and Left goes the other
    // way round. The last case steps away and back, and still counts as a drop at the top.
    const Case cases[] = {
        {{VK_RIGHT}, dkRight},        {{VK_RIGHT, VK_RIGHT}, dkBottom}, {{VK_LEFT}, dkFloat},
        {{VK_LEFT, VK_LEFT}, dkLeft}, {{VK_LEFT, VK_RIGHT}, dkTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kDockAlignNames.Names[static_cast<int>(c.target)]);
        bar->SetDock(dkTop);
        FocusBar();
        // Taken after SetDock, whose own event must not be counted for the move.
        const int before = docked.count;
        MoveCommand();
        EXPECT_TRUE(bar->KeyboardMoving());
        // Before the first arrow the outline lies exactly over the bar.
        EXPECT_EQ(OutlineOnScreen().rect, WindowRectOf(bar->WindowHandle()));
        for (UINT key : c.arrows)
            Key(key);
        EXPECT_GT(OutlineOnScreen().pixels, 0u);
        Key(VK_RETURN);
        EXPECT_FALSE(gDragging);
        EXPECT_EQ(OutlineOnScreen().pixels, 0u);
        EXPECT_EQ(bar->Dock(), c.target);
        // Floating raises no OnDocked; an edge raises it once, even when the bar was there
        // already.
        EXPECT_EQ(docked.count, before + (c.target == dkFloat ? 0 : 1));
        EXPECT_TRUE(bar->Focused()) << "the keys stay with the moved bar";
    }
}

// From every place to every place: at most two arrows either way round the five zones.
TEST_F(KeyboardBarTest, EveryPlaceIsReachedFromEveryPlaceInAtMostFourKeys) {
    const TDockAlign ring[] = {dkTop, dkRight, dkBottom, dkLeft, dkFloat};
    bar->SetFloatLeft(600);
    bar->SetFloatTop(500);
    for (int from = 0; from < 5; ++from)
        for (int to = 0; to < 5; ++to) {
            SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
            bar->SetDock(ring[from]);
            FocusBar();
            ASSERT_TRUE(bar->Focused());
            // Steps to the right round the ring, from 0 to 4. The added 5 keeps the remainder from
            // going negative: from float to top it is (0 - 4 + 5) % 5 = 1.
            const int ahead = (to - from + 5) % 5;
            // More than two steps are shorter the other way: from right to float is 3 ahead, so 2
            // to the left. With 0 steps Enter drops the bar where it is.
            const int arrows = ahead <= 2 ? ahead : 5 - ahead;
            MoveCommand();
            for (int i = 0; i < arrows; ++i)
                Key(ahead <= 2 ? VK_RIGHT : VK_LEFT);
            Key(VK_RETURN);
            EXPECT_EQ(bar->Dock(), ring[to]);
            EXPECT_FALSE(gDragging);
        }
}

TEST_F(KeyboardBarTest, TheKeyboardMoveHoldsToTheOptions) {
    struct Case {
        const char* name;
        TOptions options;
        std::vector<UINT> arrows;
        TDockAlign expected;
    };
    const TOptions all = bar->Options();
    // A zone that is not allowed is passed over in the same keystroke. Without top and bottom
    // docking the first Right gives the right edge, and the second skips the bottom and lands on
    // the left.
    const Case cases[] = {
        {"no side docking: right goes on to the bottom",
         all - opAllowSideDock,
         {VK_RIGHT},
         dkBottom},
        {"no floating: left goes on to the left edge", all - opAllowFloat, {VK_LEFT}, dkLeft},
        {"no top or bottom: the bottom is passed over",
         all - opAllowTopBtmDock,
         {VK_RIGHT, VK_RIGHT},
         dkLeft},
        {"locked: no move at all", all + opLock, {VK_RIGHT}, dkTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full options come back before the dock is reset, so that the previous case's limits
        // cannot affect the start at the top.
        bar->SetOptions(all);
        bar->SetDock(dkTop);
        bar->SetOptions(c.options);
        FocusBar();
        MoveCommand();
        EXPECT_EQ(bar->KeyboardMoving(), !c.options.Contains(opLock));
        for (UINT key : c.arrows)
            Key(key);
        Key(VK_RETURN);
        EXPECT_EQ(bar->Dock(), c.expected);
        EXPECT_FALSE(gDragging);
    }
}

TEST_F(KeyboardBarTest, EscapeOrLosingTheKeysMidMoveLeavesEverythingAsItWas) {
    FocusBar();
    const TRect before = WindowRectOf(bar->WindowHandle());
    MoveCommand();
    Key(VK_LEFT);
    Key(VK_LEFT);
    // Adds a free step of the outline to the two zone steps, so Escape has both kinds of movement
    // to undo.
    KeyWith({VK_CONTROL}, VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_FALSE(gDragging);
    EXPECT_EQ(OutlineOnScreen().pixels, 0u);
    EXPECT_EQ(bar->Dock(), dkTop);
    EXPECT_EQ(WindowRectOf(bar->WindowHandle()), before);
    EXPECT_EQ(docked.count, 0);
    EXPECT_TRUE(bar->Focused());
    MoveCommand();
    Key(VK_RIGHT);
    edit->SetFocus();
    // Checked without handling messages first: the move must end within the focus change itself.
    EXPECT_FALSE(gDragging);
    EXPECT_EQ(OutlineOnScreen().pixels, 0u);
    EXPECT_EQ(bar->Dock(), dkTop);
}

TEST_F(KeyboardBarTest, CtrlArrowsFloatTheOutlineByEightPixels) {
    bar->SetFloatLeft(600);
    bar->SetFloatTop(500);
    FocusBar();
    MoveCommand();
    KeyWith({VK_CONTROL}, VK_RIGHT);
    KeyWith({VK_CONTROL}, VK_RIGHT);
    KeyWith({VK_CONTROL}, VK_UP);
    const OverlayOutline o = OutlineOnScreen();
    EXPECT_TRUE(o.thick);
    // The first Ctrl+arrow already moves from the stored floating place: 600 + 2 * 8 = 616 across
    // and 500 - 8 = 492 down.
    EXPECT_EQ(o.rect.Left, 616);
    EXPECT_EQ(o.rect.Top, 492);
    Key(VK_RETURN);
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(WindowRectOf(bar->DockForm()->WindowHandle()).Left, 616);
    EXPECT_EQ(WindowRectOf(bar->DockForm()->WindowHandle()).Top, 492);
}

TEST_F(KeyboardBarTest, TheMouseAndTheKeyboardDropLeaveTheSameState) {
    struct State {
        TDockAlign dock;
        TRect bounds;
        int dockWidth, dockHeight, dockedEvents;
        TWinControl* parent;
        // The defaulted comparison covers all the members, so a field added to State is compared
        // without further work.
        bool operator==(const State&) const = default;
    };
    // Reports the docking events since the given count, so that two moves made one after the other
    // can be compared.
    auto state = [&](int dockedBefore) {
        return State{bar->Dock(),       bar->BoundsRect(),           bar->DockWidth(),
                     bar->DockHeight(), docked.count - dockedBefore, bar->Parent()};
    };
    const TRect r = WindowRectOf(form->WindowHandle());
    const State start = state(0);
    FocusBar();
    int before = docked.count;
    MoveCommand();
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_RETURN);
    const State byKeys = state(before);
    bar->SetDock(dkTop);
    // Both moves must start from the same state, or a difference in the result could come from the
    // first one. The event count is set to 0 here because none are counted against the present
    // count.
    ASSERT_EQ(state(docked.count), (State{start.dock, start.bounds, start.dockWidth,
                                          start.dockHeight, 0, start.parent}));
    before = docked.count;
    const TPoint onBar = bar->ClientToScreen(TPoint{2, 15});
    InjectMouseMove(onBar.X, onBar.Y);
    InjectMouseButton(MouseButton::Left, true);
    // The drag first goes well inside the form and then to 10 pixels from its left edge, the same
    // place that two Left keys reach.
    InjectMouseMove(r.Left + 200, r.Top + 150);
    InjectMouseMove(r.Left + 10, r.Top + 150);
    InjectMouseButton(MouseButton::Left, false);
    const State byMouse = state(before);
    // Named explicitly, as two equal results could both be wrong.
    EXPECT_EQ(byKeys.dock, dkLeft);
    EXPECT_TRUE(byKeys == byMouse);
    EXPECT_EQ(byKeys.bounds, byMouse.bounds);
    EXPECT_EQ(byKeys.dockedEvents, 1);
}

TEST_F(KeyboardBarTest, TheBarsMenuMoveStartsTheKeyboardMove) {
    FocusBar();
    TPopupMenu* menu = bar->MoveMenu();
    ASSERT_EQ(menu->Count(), 1);
    // The ampersand makes M the item's access key, which is what picks it from the open menu
    // below.
    EXPECT_EQ(menu->Items(0).Caption(), "&Move");
    KeyWith({VK_SHIFT}, VK_F10);
    EXPECT_TRUE(menu->IsOpen());
    Key('M');
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(bar->KeyboardMoving());
    // Ends the move, so that no drag is left running after the test.
    Key(VK_ESCAPE);
    EXPECT_FALSE(gDragging);
}

TEST_F(KeyboardBarTest, F6CyclesTheFormAndItsBarsDockedOrFloating) {
    TestBar* floating = NewBar();
    NewButtons(floating, {0, 30});
    floating->SetDock(dkFloat);
    ProcessPendingMessages();
    edit->SetFocus();
    std::string cycle;
    auto where = [&] {
        if (edit->Focused())
            return std::string("edit ");
        if (bar->Focused())
            return std::string("bar ");
        if (floating->Focused())
            return std::string("floating ");
        // Matches no expected cycle, so a focus that is somewhere else shows up in the comparison.
        return std::string("? ");
    };
    // Four presses for three places: the fourth shows that the cycle begins again. It ends on the
    // bar, where the backward cycle starts.
    for (int i = 0; i < 4; ++i) {
        Key(VK_F6);
        cycle += where();
    }
    EXPECT_EQ(cycle, "bar floating edit bar ");
    cycle.clear();
    for (int i = 0; i < 3; ++i) {
        KeyWith({VK_SHIFT}, VK_F6);
        cycle += where();
    }
    EXPECT_EQ(cycle, "edit floating bar ");
    // In the floating bar the form still remembers the edit, and F6 brings it back.
    KeyWith({VK_SHIFT}, VK_F6);
    // The two steps go back from the bar to the edit and on to the floating bar.
    KeyWith({VK_SHIFT}, VK_F6);
    EXPECT_TRUE(floating->Focused());
    EXPECT_EQ(form->ActiveControl(), edit);
    Key(VK_F6);
    EXPECT_TRUE(edit->Focused());
    EXPECT_TRUE(form->Active());
}

} // namespace
} // namespace kw::test
