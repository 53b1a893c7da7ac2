// Dragging a splitter resizes the control it is aligned against, within MinSize and the
// room the parent has; left- and top-aligned splitters alike, and a bottom one the other
// way round.

#include "kwdock/controls/Splitter.h"

#include "ControlsTestSupport.h"

namespace kw::test {
namespace {

class SplitterTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
    }
    TPanel* Panel(TAlign align, TRect bounds) {
        auto* p = new TPanel(root.get());
        p->SetBoundsRect(bounds);
        p->SetAlign(align);
        p->SetParent(form);
        return p;
    }
    void Drag(TSplitter* s, int dx, int dy) {
        const TPoint from = s->ClientToScreen({1, 1});
        InjectMouseMove(from.X, from.Y);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseMove(from.X + dx / 2, from.Y + dy / 2);
        InjectMouseMove(from.X + dx, from.Y + dy);
        InjectMouseButton(MouseButton::Left, false);
    }
    TForm* form = nullptr;
};

TEST_F(SplitterTest, DraggingResizesTheNeighbourWithinItsLimits) {
    TPanel* left = Panel(alLeft, Bounds(0, 0, 100, 10));
    auto* splitter = new TSplitter(root.get());
    splitter->SetLeft(100);
    splitter->SetParent(form);
    TPanel* rest = Panel(alClient, Bounds(0, 0, 10, 10));
    int moved = 0;
    splitter->OnMoved() = [&](TObject*) { ++moved; };
    ProcessPendingMessages();
    ASSERT_EQ(splitter->FindControl(), left);
    EXPECT_EQ(splitter->Cursor(), crHSplit);
    Drag(splitter, 50, 0);
    EXPECT_EQ(left->Width(), 150);
    EXPECT_EQ(splitter->Left(), 150);
    EXPECT_EQ(rest->Left(), 153);
    EXPECT_EQ(moved, 1);
    Drag(splitter, -300, 0);
    EXPECT_EQ(left->Width(), 30); // MinSize
    // The rest of the form keeps MinSize too.
    const int client = form->ClientWidth();
    Drag(splitter, 1000, 0);
    EXPECT_EQ(left->Width(), client - 3 - 30);
    EXPECT_EQ(rest->Width(), 30);
    EXPECT_EQ(moved, 3);
    Drag(splitter, 0, 40); // across its axis: nothing moves
    EXPECT_EQ(moved, 3);
}

TEST_F(SplitterTest, TopAndBottomSplittersWorkAlongTheHeight) {
    TPanel* top = Panel(alTop, Bounds(0, 0, 10, 60));
    auto* upper = new TSplitter(root.get());
    upper->SetAlign(alTop);
    upper->SetTop(60);
    upper->SetHeight(4);
    upper->SetParent(form);
    TPanel* bottom = Panel(alBottom, Bounds(0, 200, 10, 50));
    auto* lower = new TSplitter(root.get());
    lower->SetAlign(alBottom);
    lower->SetTop(190);
    lower->SetHeight(4);
    lower->SetParent(form);
    Panel(alClient, Bounds(0, 0, 10, 10));
    ProcessPendingMessages();
    ASSERT_EQ(upper->FindControl(), top);
    ASSERT_EQ(lower->FindControl(), bottom);
    Drag(upper, 0, 25);
    EXPECT_EQ(top->Height(), 85);
    Drag(lower, 0, -20); // up makes the bottom panel taller
    EXPECT_EQ(bottom->Height(), 70);
}

} // namespace
} // namespace kw::test
