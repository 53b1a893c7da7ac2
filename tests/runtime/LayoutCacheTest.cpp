// The layout keeps what it read of the children between passes: every way a child can
// change between two passes, or during one, must reach the next measurement.

#include "DockBarTestSupport.h"
#include "kwdock/controls/Edit.h"

#include <functional>

namespace kw::test {
namespace {

class LayoutCacheTest : public DockBarTest {
  protected:
    // A top-docked bar with three buttons, laid out once and then held.
    void SetUp() override {
        DockBarTest::SetUp();
        bar = NewBar();
        buttons = ThreeButtons(bar);
        bar->DisableAlign();
        bar->SortControls();
        ASSERT_EQ(bar->MaxChildWidth(), 23);
    }

    TestBar* bar = nullptr;
    std::vector<TSpeedButton*> buttons;
};

// The measurements the preferred size is made of, read right after each kind of change.
TEST_F(LayoutCacheTest, EveryChangeBetweenPassesIsMeasured) {
    struct Case {
        const char* name;
        std::function<void(std::vector<TSpeedButton*>&)> change;
        int maxWidth, totalWidth, minSizeX, excludedTop;
    };
    // Before any change: three of 23 at 4, 27 and 50, nothing aligned.
    const int right = 50 + 23;
    const Case cases[] = {
        {"wider", [](auto& b) { b[1]->SetWidth(40); }, 40, 86, right, 0},
        {"narrower", [](auto& b) { b[2]->SetWidth(10); }, 23, 56, 50 + 10, 0},
        {"moved", [](auto& b) { b[2]->SetLeft(200); }, 23, 69, 223, 0},
        {"hidden", [](auto& b) { b[2]->SetVisible(false); }, 23, 69, 27 + 23, 0},
        {"aligned", [](auto& b) { b[0]->SetAlign(alTop); }, 23, 46, right, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Read once, so that what follows is measured on records kept from this reading.
        ASSERT_EQ(bar->TotalChildWidth(), 69);
        c.change(buttons);
        // The list is the previous pass's until the next ordering; its children's sizes are
        // read as they are now.
        EXPECT_EQ(bar->MaxChildWidth(), c.maxWidth);
        EXPECT_EQ(bar->TotalChildWidth(), c.totalWidth);
        EXPECT_EQ(bar->GetMinSize().X, c.minSizeX);
        TRect r = Rect(0, 0, 100, 100);
        bar->ExcludeAlignedControls(r);
        EXPECT_EQ(r.Top, c.excludedTop);
        bar->SortControls();
        EXPECT_EQ(bar->MaxChildWidth(), c.maxWidth);
        EXPECT_EQ(bar->TotalChildWidth(), c.totalWidth);
    }
}

// The order of equal keys depends on the child order, so a change of it alone must give a
// new ordering: the one the list's own sort makes of the controls.
TEST_F(LayoutCacheTest, ChildOrderChangesReachTheOrderingOfEqualKeys) {
    for (TSpeedButton* b : buttons)
        b->SetLeft(100);
    auto* fourth = new TSpeedButton(form);
    fourth->SetLeft(100);
    fourth->SetParent(bar);
    const auto expected = [&] {
        TList<TControl> list;
        for (int i = 0; i < bar->ControlCount(); ++i)
            list.Add(bar->Controls(i));
        list.Sort([](TControl* a, TControl* b) { return a->Left() - b->Left(); });
        return std::vector<TControl*>(list.begin(), list.end());
    };
    const auto listed = [&] {
        return std::vector<TControl*>(bar->ControlList().begin(), bar->ControlList().end());
    };
    bar->SortControls();
    EXPECT_EQ(listed(), expected());
    const std::vector<TControl*> first = listed();
    buttons[0]->BringToFront();
    bar->SortControls();
    EXPECT_EQ(listed(), expected());
    EXPECT_NE(listed(), first);
    buttons[0]->SendToBack();
    bar->SortControls();
    EXPECT_EQ(listed(), first);
}

TEST_F(LayoutCacheTest, AListedChildFreedWhileHeldIsNotMeasured) {
    buttons[1]->SetBounds(buttons[1]->Left(), 0, 60, 40);
    bar->SortControls();
    ASSERT_EQ(bar->MaxChildHeight(), 40);
    buttons[1]->Free();
    // Still the old list, less the child that left it (its memory is not read again).
    EXPECT_EQ(bar->ControlList().Count(), 2);
    EXPECT_EQ(bar->MaxChildHeight(), 22);
    EXPECT_EQ(bar->TotalChildWidth(), 46);
    // One in its place among the children is not listed before the next ordering.
    auto* wide = new TSpeedButton(form);
    wide->SetWidth(50);
    wide->SetParent(bar);
    EXPECT_EQ(bar->TotalChildWidth(), 46);
    wide->SendToBack();
    EXPECT_EQ(bar->TotalChildWidth(), 46);
    // A size change measures the bar on that list.
    bar->SetWidth(bar->Width() + 5);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Height(), 22 + 2 * bar->BorderWidth());
    bar->EnableAlign();
    ProcessPendingMessages();
    EXPECT_EQ(bar->ControlList().Count(), 3);
    EXPECT_EQ(bar->TotalChildWidth(), 96);
}

TEST_F(LayoutCacheTest, AWindowedChildMovedByItsWindowIsMeasured) {
    auto* edit = new TEdit(form);
    edit->SetBounds(100, 0, 50, 22);
    edit->SetParent(bar);
    edit->HandleNeeded();
    bar->SortControls();
    ASSERT_EQ(bar->MaxChildWidth(), 50);
    ASSERT_TRUE(edit->HandleAllocated());
    SetWindowPos(edit->WindowHandle(), 0, 100, 0, 80, 22, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(edit->Width(), 80);
    EXPECT_EQ(bar->MaxChildWidth(), 80);
}

// A button that runs code of its own whenever it is placed.
class PlacedButton : public TSpeedButton {
  public:
    using TSpeedButton::TSpeedButton;
    std::function<void()> onPlaced;
    void SetBounds(int left, int top, int width, int height) override {
        TSpeedButton::SetBounds(left, top, width, height);
        if (onPlaced)
            onPlaced();
    }
};

// Code that runs while a pass places the children may change others. The pass goes on
// with what it had (requests made during an alignment are the alignment's), but what comes
// after reads the children as they are.
TEST_F(LayoutCacheTest, ChangesMadeByAChildWhilePlacedAreReadAfterwards) {
    const auto eachRightAfterTheOneBefore = [&] {
        const TList<TControl>& list = bar->ControlList();
        for (int i = 1; i < list.Count(); ++i)
            EXPECT_EQ(list[i]->Left(), list[i - 1]->Left() + list[i - 1]->Width() + bar->GapSize())
                << i;
    };
    bar->EnableAlign();
    auto* placed = new PlacedButton(form);
    placed->SetLeft(20); // between the first and the second
    placed->SetParent(bar);
    ProcessPendingMessages();
    ASSERT_EQ(bar->ControlList().IndexOf(placed), 1);

    // Placed further on by a wider gap, it widens the first button, laid out already.
    placed->onPlaced = [&] { buttons[0]->SetWidth(33); };
    bar->SetGapSize(5);
    ProcessPendingMessages();
    placed->onPlaced = nullptr;
    ASSERT_EQ(buttons[0]->Width(), 33);
    EXPECT_EQ(bar->TotalChildWidth(), 33 + 3 * 23);
    bar->Realign();
    eachRightAfterTheOneBefore();

    // Freeing a button ends that pass; the freed one is measured no more, and the next pass
    // lays out what is left.
    placed->onPlaced = [&] {
        if (buttons[2]) {
            buttons[2]->Free();
            buttons[2] = nullptr;
        }
    };
    bar->SetGapSize(1);
    ProcessPendingMessages();
    placed->onPlaced = nullptr;
    EXPECT_EQ(bar->TotalChildWidth(), 33 + 2 * 23);
    bar->Realign();
    EXPECT_EQ(bar->ControlList().Count(), 3);
    eachRightAfterTheOneBefore();
}

} // namespace
} // namespace kw::test
