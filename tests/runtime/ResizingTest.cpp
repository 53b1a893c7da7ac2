// Bar resizing: the docked thickness and the floating window follow the preferred size,
// the docked thickness is recorded, and resizing always comes to an end.

#include "DockBarTestSupport.h"

namespace kw::test {
namespace {

class ResizingTest : public DockBarTest {};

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

TEST_F(ResizingTest, FloatingWindowTakesThePreferredSizeAtItsPosition) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetGapSize(2);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    TDockForm* dock = bar->DockForm();
    const TPoint f = dock->GetFrameSize();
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
    bar->ResizeComponent();
    EXPECT_EQ(bar->Height(), before);
}

TEST_F(ResizingTest, BoundsRecordTheDockedThicknessOnly) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    bar->SetDock(dkBottom);
    ProcessPendingMessages();
    bar->SetBounds(bar->Left(), bar->Top(), bar->Width(), 40);
    EXPECT_EQ(bar->DockHeight(), 40);

    bar->SetDock(dkRight);
    ProcessPendingMessages();
    bar->SetBounds(bar->Left(), bar->Top(), 44, bar->Height());
    EXPECT_EQ(bar->DockWidth(), 44);
    EXPECT_EQ(bar->DockHeight(), 40);

    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    bar->SetBounds(0, 0, 90, 70);
    EXPECT_EQ(bar->DockHeight(), 40);
    EXPECT_EQ(bar->DockWidth(), 44);
}

TEST_F(ResizingTest, PlacementDoesNotRecordItsInterimSizes) {
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    bar->SetDockWidth(0);
    bar->boundsCalls.clear();
    bar->SetDock(dkLeft);
    int whileDocking = 0;
    for (const auto& call : bar->boundsCalls)
        if (call.docking) {
            ++whileDocking;
            EXPECT_EQ(call.dockWidthAfter, call.dockWidthBefore);
            EXPECT_EQ(call.dockHeightAfter, call.dockHeightBefore);
        }
    EXPECT_GT(whileDocking, 0);
    EXPECT_FALSE(bar->Docking());
    EXPECT_EQ(bar->DockWidth(), 0);
}

TEST_F(ResizingTest, DesignedFloatingBarMovesItsFloatingWindow) {
    form->SetDesigning(true);
    TestBar* bar = NewBar();
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_EQ(bar->Parent(), form);
    bar->SetBounds(100, 50, 80, 30);
    ProcessPendingMessages();
    const TPoint f = bar->DockForm()->GetFrameSize();
    EXPECT_EQ(bar->FloatLeft(), 100);
    EXPECT_EQ(bar->FloatTop(), 50);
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
    bar->resizeCalls = 0;
    bar->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(bar->Width(), bar->Height()));
    EXPECT_EQ(bar->resizeCalls, 1);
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
        if (c.freeChildren) {
            bar->SetOptions(Without(bar->Options(), opAutoAlign));
            ThreeButtons(bar);
        }
        bar->SetDock(c.dock);
        for (TAlign edge : {alTop, alLeft}) {
            auto* panel = new TPanel(form);
            panel->SetBounds(0, 0, 12, 12);
            panel->SetParent(bar);
            panel->SetAlign(edge);
        }
        ProcessPendingMessages();
        EXPECT_EQ(PendingMessageCount(), 0u);
        const TRect settled = bar->BoundsRect();
        const TRect window = bar->DockForm()->BoundsRect();
        for (int i = 0; i < 3; ++i) {
            bar->ResizeComponent();
            bar->Realign();
            ProcessPendingMessages();
        }
        EXPECT_EQ(bar->BoundsRect(), settled);
        EXPECT_EQ(bar->DockForm()->BoundsRect(), window);
        bar->Free();
    }
}

} // namespace
} // namespace kw::test
