// Bar resizing: the docked thickness and the floating window follow the preferred size,
// the docked thickness is recorded, and resizing always comes to an end.

#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Paint.h"

namespace kw::test {
namespace {

class ResizingTest : public DockBarTest {};

// Thickness is the height of a bar docked at the top and the width of one docked at the left. The
// other extent comes from the form, so only one of the two follows the buttons.
TEST_F(ResizingTest, DockedBarsTakeTheirPreferredThickness) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    EXPECT_EQ(bar->Height(), 30);
    EXPECT_EQ(bar->Width(), form->ClientWidth()) << "the form's alignment gives the width";
    EXPECT_EQ(bar->DockHeight(), 30);

    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Width(), 31);
    EXPECT_EQ(bar->Height(), form->ClientHeight());
}

TEST_F(ResizingTest, AFormWidthStepMovesNoToolAndRepaintsWhatAFullRepaintWould) {
    // Counts calls to SetBounds, including those that would set the bounds a button already has. A
    // count of zero therefore says more than an unchanged position: the bar did not even try to
    // place the button again.
    struct CountingButton : TSpeedButton {
        using TSpeedButton::TSpeedButton;
        void SetBounds(int left, int top, int width, int height) override {
            ++calls;
            TSpeedButton::SetBounds(left, top, width, height);
        }
        int calls = 0;
    };
    TestBar* bar = NewBar();
    std::vector<CountingButton*> buttons;
    // Alignment is held back while the five buttons join, so they are arranged together by
    // EnableAlign and not after each one.
    bar->DisableAlign();
    for (int i = 0; i < 5; ++i) {
        auto* b = new CountingButton(form);
        b->SetLeft(i * 30);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    bar->EnableAlign();
    NewSpace(bar, 75);
    // The form has to be on the screen, since the loop below compares composed screen images.
    form->Show();
    ProcessPendingMessages();
    std::vector<TPoint> places;
    for (const auto* b : buttons)
        places.push_back(LeftTop(b));

    // The steps add up to zero, so the form passes through +1, 0, +7, +4, +44 and returns to its
    // first width. Growing and shrinking are both covered, by single pixels and by larger amounts.
    for (const int step : {1, -1, 7, -3, 40, -44}) {
        SCOPED_TRACE(step);
        // Arranging the bar at the start also calls SetBounds, so the counters start again before
        // each step.
        for (auto* b : buttons)
            b->calls = 0;
        form->SetWidth(form->Width() + step);
        ProcessPendingMessages();
        EXPECT_EQ(bar->Width(), form->ClientWidth());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->calls, 0);
            EXPECT_EQ(LeftTop(buttons[i]), places[i]);
        }
        // Holds what the normal repaint after the width step left on the screen. It has to be
        // taken before the invalidation below, which redraws the client area and the frame; a
        // stale or missing strip would then show up as a difference.
        const Surface shown = ComposeScreen();
        InvalidateRect(form->Handle(), nullptr, true);
        InvalidateFrame(form->Handle());
        ProcessPendingMessages();
        EXPECT_TRUE(ComposeScreen() == shown) << "the screen differs from a full repaint";
    }
}

TEST_F(ResizingTest, FloatingWindowTakesThePreferredSizeAtItsPosition) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetGapSize(2);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    TDockForm* dock = bar->DockForm();
    // SetBounds takes the outer size of the window, while the bar is measured for its client area,
    // so the frame is added on both sides of the comparison.
    const TPoint f = dock->GetFrameSize();
    // A client width of 64 is too narrow for all three buttons in one row, so they wrap and need
    // 58 x 56. The window shrinks to that size on both axes, and its corner stays at 300, 200.
    dock->SetBounds(300, 200, 64 + f.X, 100 + f.Y); // a client area 64 wide
    ProcessPendingMessages();
    EXPECT_EQ(dock->BoundsRect(), Bounds(300, 200, 58 + f.X, 56 + f.Y));
    EXPECT_EQ(dock->ClientWidth(), 58);
    EXPECT_EQ(dock->ClientHeight(), 56);
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 0, 58, 56));
}

TEST_F(ResizingTest, WithoutAutoSizeNothingIsResized) {
    TestBar* bar = NewBar();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    const int before = bar->Height();
    ThreeButtons(bar);
    EXPECT_EQ(bar->Height(), before);
    // Even a direct call leaves the height alone, so the option is respected by the resizing
    // itself and not only by what triggers it.
    bar->ResizeComponent();
    EXPECT_EQ(bar->Height(), before);
}

TEST_F(ResizingTest, BoundsRecordTheDockedThicknessOnly) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    // Without opAutoSize the heights and widths set by hand below stay as they are and can be told
    // apart in the record.
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    bar->SetDock(dkBottom);
    ProcessPendingMessages();
    // Only the height differs from the present bounds. A bar at the bottom records it as
    // DockHeight.
    bar->SetBounds(bar->Left(), bar->Top(), bar->Width(), 40);
    EXPECT_EQ(bar->DockHeight(), 40);

    bar->SetDock(dkRight);
    ProcessPendingMessages();
    // At the right edge the width is the thickness: DockWidth becomes 44, and the 40 recorded at
    // the bottom survives.
    bar->SetBounds(bar->Left(), bar->Top(), 44, bar->Height());
    EXPECT_EQ(bar->DockWidth(), 44);
    EXPECT_EQ(bar->DockHeight(), 40);

    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // A floating size belongs to neither record, so 90 x 70 must leave 44 and 40 untouched.
    bar->SetBounds(0, 0, 90, 70);
    EXPECT_EQ(bar->DockHeight(), 40);
    EXPECT_EQ(bar->DockWidth(), 44);
}

TEST_F(ResizingTest, PlacementDoesNotRecordItsInterimSizes) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    // Zero serves as a marker: if any interim width were recorded during placement, DockWidth
    // would no longer be 0 at the end.
    bar->SetDockWidth(0);
    // Drops the calls made while the bar was set up, so the loop sees those of this docking only.
    bar->boundsCalls.clear();
    bar->SetDock(dkLeft);
    int whileDocking = 0;
    for (const auto& call : bar->boundsCalls)
        if (call.docking) {
            ++whileDocking;
            EXPECT_EQ(call.dockWidthAfter, call.dockWidthBefore);
            EXPECT_EQ(call.dockHeightAfter, call.dockHeightBefore);
        }
    // Without at least one bounds change during docking, the loop above would have checked nothing
    // and the test would pass for no reason.
    EXPECT_GT(whileDocking, 0);
    EXPECT_FALSE(bar->Docking());
    EXPECT_EQ(bar->DockWidth(), 0);
}

TEST_F(ResizingTest, DesignedFloatingBarMovesItsFloatingWindow) {
    form->SetDesigning(true);
    TestBar* bar = NewBar();
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // In design mode the floating bar stays a child of the form instead of moving into its
    // floating window. Its bounds on the form stand for the window's place.
    ASSERT_EQ(bar->Parent(), form);
    bar->SetBounds(100, 50, 80, 30);
    ProcessPendingMessages();
    const TPoint f = bar->DockForm()->GetFrameSize();
    EXPECT_EQ(bar->FloatLeft(), 100);
    EXPECT_EQ(bar->FloatTop(), 50);
    // The bar's 80 x 30 is the client area, so the recorded window size is larger by the frame.
    EXPECT_EQ(bar->FloatWidth(), 80 + f.X);
    EXPECT_EQ(bar->FloatHeight(), 30 + f.Y);
}

TEST_F(ResizingTest, SizeMessageWhileLoadingDoesNotResize) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->DisableAlign(); // only the message itself may resize
    bar->resizeCalls = 0;
    bar->BeginLoading();
    bar->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(bar->Width(), bar->Height()));
    EXPECT_EQ(bar->resizeCalls, 0);
    bar->Loaded();
    // Reset once more so that a resize made by Loaded() itself is not counted as the answer to the
    // second message.
    bar->resizeCalls = 0;
    bar->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(bar->Width(), bar->Height()));
    EXPECT_EQ(bar->resizeCalls, 1);
    // Balances the DisableAlign above.
    bar->EnableAlign();
}

// With opAutoSize and nothing measurable, the preferred size is the present size plus the
// edge-aligned children's room on every call; the bar must still come to rest.
TEST_F(ResizingTest, ResizingEndsWhenOnlyAlignedChildrenCount) {
    struct Case {
        const char* name;
        TDockAlign dock;
        bool freeChildren; // free children present, but opAutoAlign off
    };
    const Case cases[] = {{"top", dkTop, false},
                          {"left", dkLeft, false},
                          {"floating", dkFloat, false},
                          {"top, not arranged", dkTop, true},
                          {"floating, not arranged", dkFloat, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBar* bar = NewBar();
        // The option goes off before the buttons arrive, so they are never arranged and contribute
        // nothing measurable.
        if (c.freeChildren) {
            bar->SetOptions(Without(bar->Options(), opAutoAlign));
            ThreeButtons(bar);
        }
        bar->SetDock(c.dock);
        // One 12 x 12 panel at the top and one at the left, so the room to be added is not zero on
        // either axis.
        for (TAlign edge : {alTop, alLeft}) {
            auto* panel = new TPanel(form);
            panel->SetBounds(0, 0, 12, 12);
            panel->SetParent(bar);
            panel->SetAlign(edge);
        }
        ProcessPendingMessages();
        // Resizing that keeps posting messages to itself would leave some in the queue here.
        EXPECT_EQ(PendingMessageCount(), 0u);
        const TRect settled = bar->BoundsRect();
        const TRect window = bar->DockForm()->BoundsRect();
        // Adding the room again on each pass would make the bar grow by 12 a round, so three
        // rounds would show it clearly. Both the bar and its floating window are compared,
        // whichever one the case uses.
        for (int i = 0; i < 3; ++i) {
            bar->ResizeComponent();
            bar->Realign();
            ProcessPendingMessages();
        }
        EXPECT_EQ(bar->BoundsRect(), settled);
        EXPECT_EQ(bar->DockForm()->BoundsRect(), window);
        // The form is shared by all cases, so each bar goes before the next one is created.
        bar->Free();
    }
}

// Every combination of the sizing options, in either order with the placement, with and
// without tools, docked and floating, in design and run mode: the calls return and the
// size is settled afterwards.
TEST_F(ResizingTest, SizingSettlesForEveryOptionOrderAndChildren) {
    // Each set written out here has opAutoSize; the rest varies what can change the measure or the
    // frame. With two modes, six sets, two orders, three docks and two tool counts the loops make
    // 144 runs.
    const TOptions optionSets[] = {
        TOptions{opAutoSize},
        TOptions{opAutoSize, opAutoAlign},
        TOptions{opAllowFloat, opAutoSize, opAutoAlign},
        TOptions{opAutoSize, opCaption},
        TOptions{opAutoSize, opSizeable},
        kDefaultOptions,
    };
    for (bool designing : {false, true})
        for (const TOptions options : optionSets)
            for (bool optionsFirst : {false, true})
                for (TDockAlign dock : {dkFloat, dkTop, dkLeft})
                    for (int tools : {0, 3}) {
                        // With so many runs, a failure is of use only if it names its combination,
                        // so all five loop variables go into the trace.
                        SCOPED_TRACE(testing::Message()
                                     << "designing " << designing << ", options " << options.Mask()
                                     << (optionsFirst ? " first" : " last") << ", dock "
                                     << int(dock) << ", tools " << tools);
                        form->SetDesigning(designing);
                        TestBar* bar = NewBar();
                        if (tools)
                            ThreeButtons(bar);
                        // Setting the options before or after the placement reaches the sizing
                        // code in different states, and both orders have to settle.
                        if (optionsFirst)
                            bar->SetOptions(options);
                        bar->SetDock(dock);
                        if (!optionsFirst)
                            bar->SetOptions(options);
                        ProcessPendingMessages();
                        const TRect settled = bar->BoundsRect();
                        const TRect window = bar->DockForm()->BoundsRect();
                        // A bar can come to rest after having grown far too large. The limit of
                        // 1000 catches that, which the comparison with the settled size alone
                        // would not.
                        EXPECT_LT(window.Width(), 1000);
                        EXPECT_LT(window.Height(), 1000);
                        bar->Realign();
                        ProcessPendingMessages();
                        EXPECT_EQ(bar->BoundsRect(), settled);
                        EXPECT_EQ(bar->DockForm()->BoundsRect(), window);
                        bar->Free();
                    }
}

TEST_F(ResizingTest, FloatingBarSettlesWhenItsLastToolGoes) {
    TestBar* bar = NewBar();
    const auto buttons = ThreeButtons(bar);
    bar->SetOptions({opAllowFloat, opAutoSize, opAutoAlign});
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // With the last button gone opAutoAlign has nothing left to measure. The window must then
    // neither keep growing nor change again on a further Realign.
    for (TSpeedButton* b : buttons)
        b->Free();
    ProcessPendingMessages();
    const TRect window = bar->DockForm()->BoundsRect();
    EXPECT_LT(window.Width(), 100);
    bar->Realign();
    ProcessPendingMessages();
    EXPECT_EQ(bar->DockForm()->BoundsRect(), window);
}

TEST_F(ResizingTest, StoredFloatingBarWithoutArrangementSettles) {
    // The reader finds classes by their names, so both sets have to be registered before the text
    // is read: one for the form and the button, the other for TkwDockBar.
    RegisterControlClasses();
    RegisterDockBarClasses();
    // Options holds opAutoSize alone, so the button is not arranged, and the bar already floats
    // when it comes out of the stream. This reaches the same state as the cases above through
    // loading instead of through calls.
    const std::string text = "object Form1: TForm\n"
                             "  Width = 400\n"
                             "  Height = 300\n"
                             "  object Bar1: TkwDockBar\n"
                             "    Options = [opAutoSize]\n"
                             "    Dock = dkFloat\n"
                             "    object Button1: TSpeedButton\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    // The root owns the bar and the button, so releasing this pointer frees the whole form.
    TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
    auto* bar = dynamic_cast<TkwDockBar*>(root->FindComponent("Bar1"));
    ASSERT_NE(bar, nullptr);
    ProcessPendingMessages();
    const TRect window = bar->DockForm()->BoundsRect();
    EXPECT_LT(window.Width(), 1000);
    bar->Realign();
    ProcessPendingMessages();
    EXPECT_EQ(bar->DockForm()->BoundsRect(), window);
}

} // namespace
} // namespace kw::test
