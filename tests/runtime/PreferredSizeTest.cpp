// Preferred size: the measured children plus the border and the room of the edge-aligned
// children, and the smallest size that shows every visible free child.

#include "DockBarTestSupport.h"

namespace kw::test {
namespace {

// Tests loop over these modes where the result must not depend on the arrangement.
constexpr TAlignChildren kModes[] = {acAcross, acDown, acSide, acTop};

class PreferredSizeTest : public DockBarTest {
  protected:
    // Creates a panel owned by the form and parented to bar. Size and visibility are set before
    // SetParent, so the bar never sees the panel at its default size. The pending messages are
    // processed before returning, so a test measures a bar that has already reacted to the new
    // child.
    TPanel* Aligned(TAlign align, int width, int height, bool visible = true) {
        auto* p = new TPanel(form);
        p->SetBounds(0, 0, width, height);
        p->SetVisible(visible);
        p->SetParent(bar);
        p->SetAlign(align);
        ProcessPendingMessages();
        return p;
    }
    // Null until the test assigns NewBar() to it. Aligned() parents its panels to this bar, so the
    // assignment has to come first.
    TestBar* bar = nullptr;
};

TEST_F(PreferredSizeTest, WithoutChildrenThePreferredSizeIsTheBounds) {
    bar = NewBar();
    for (TAlignChildren mode : kModes)
        for (TRect bounds : {Rect(0, 0, 50, 40), Rect(10, 20, 60, 70)})
            EXPECT_EQ(bar->CalcPreferredSize(bounds, mode), bounds) << static_cast<int>(mode);
}

TEST_F(PreferredSizeTest, EdgeAlignedChildrenAddTheirRoom) {
    bar = NewBar();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    // Only the extent across the edge counts: the top panel adds its height of 10 and the left
    // panel its width of 7, so 100 x 60 becomes 107 x 70. The 50 along the edge is ignored.
    Aligned(alTop, 50, 10);
    Aligned(alLeft, 7, 50);
    for (TAlignChildren mode : kModes)
        EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 100, 60), mode), Rect(0, 0, 107, 70))
            << static_cast<int>(mode);

    // Free children are not measured without opAutoAlign: the same rule holds.
    ThreeButtons(bar);
    bar->SetOptions(Without(bar->Options(), opAutoAlign));
    // The room is added to Right and Bottom while Left and Top stay: 105 + 7 = 112 and 65 + 10 =
    // 75.
    for (TAlignChildren mode : kModes)
        EXPECT_EQ(bar->CalcPreferredSize(Rect(5, 5, 105, 65), mode), Rect(5, 5, 112, 75))
            << static_cast<int>(mode);
}

TEST_F(PreferredSizeTest, ExcludeAlignedControlsShrinksByEachEdge) {
    bar = NewBar();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    Aligned(alTop, 50, 10);
    Aligned(alBottom, 50, 5);
    Aligned(alLeft, 7, 50);
    Aligned(alRight, 3, 50);
    Aligned(alClient, 20, 20);
    TRect r = Rect(0, 0, 100, 60);
    // Works on the rectangle in place: left 0 + 7, top 0 + 10, right 100 - 3, bottom 60 - 5. The
    // client-aligned panel takes nothing.
    bar->ExcludeAlignedControls(r);
    EXPECT_EQ(r, Rect(7, 10, 97, 55));
    TRect tiny = Rect(0, 0, 4, 4);
    // Each edge moves by its full amount whatever room is left: right is 4 - 3 = 1 and bottom 4 -
    // 5 = -1, so the result is inverted and a caller has to expect a negative width and height.
    bar->ExcludeAlignedControls(tiny);
    EXPECT_EQ(tiny, Rect(7, 10, 1, -1)) << "nothing clamps the rectangle";
}

TEST_F(PreferredSizeTest, ThreeButtonsInEachArrangement) {
    bar = NewBar();
    ThreeButtons(bar);
    // The sizes in the table hold for three buttons with a gap of 2.
    bar->SetGapSize(2);
    ProcessPendingMessages();
    // bounds is the rectangle offered and preferred the one returned. acTop and acSide give a
    // single row or column; acAcross wraps at the offered width and acDown at the offered height.
    // One acAcross row needs 83, so an offer of 64 wraps to 58 x 56, while 200 leaves it in one
    // row.
    struct Case {
        const char* name;
        TRect bounds;
        TAlignChildren mode;
        TRect preferred;
    };
    const Case cases[] = {
        {"row", Rect(0, 0, 300, 30), acTop, Rect(0, 0, 77, 30)},
        {"row elsewhere", Rect(10, 20, 300, 80), acTop, Rect(10, 20, 87, 50)},
        {"column", Rect(0, 0, 31, 300), acSide, Rect(0, 0, 31, 74)},
        {"wrapped rows", Rect(0, 0, 64, 100), acAcross, Rect(0, 0, 58, 56)},
        {"one wrapped row", Rect(0, 0, 200, 100), acAcross, Rect(0, 0, 83, 30)},
        {"rows by height", Rect(0, 0, 200, 56), acDown, Rect(0, 0, 58, 56)},
        // Away from the origin the wrapped height loses the rectangle's Top.
        {"wrapped rows elsewhere", Rect(10, 20, 74, 120), acAcross, Rect(10, 20, 68, 56)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar->CalcPreferredSize(c.bounds, c.mode), c.preferred) << c.name;
}

TEST_F(PreferredSizeTest, TopAlignedChildAddsToTheRowHeight) {
    bar = NewBar();
    ThreeButtons(bar);
    bar->SetGapSize(2);
    Aligned(alTop, 50, 10);
    EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 300, 30), acTop), Rect(0, 0, 77, 40));
    Aligned(alClient, 20, 20);
    EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 300, 30), acTop), Rect(0, 0, 77, 40))
        << "a client-aligned child changes nothing";
}

TEST_F(PreferredSizeTest, HiddenChildrenCountByTheirKind) {
    bar = NewBar();
    auto buttons = ThreeButtons(bar);
    bar->SetGapSize(2);
    // The width stays at the 77 of three visible buttons, so hiding a button leaves its place in
    // the measure.
    buttons[1]->Hide();
    ProcessPendingMessages();
    EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 300, 30), acTop), Rect(0, 0, 77, 30))
        << "a hidden free child counts";

    TPanel* hidden = Aligned(alTop, 50, 10, false);
    EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 300, 30), acTop).Height(), 30);
    // Only the panel itself is put into design mode. Its 10 pixels then count although it is
    // hidden, until csNoDesignVisible takes them out again.
    hidden->SetDesigning(true);
    EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 300, 30), acTop).Height(), 40)
        << "in the designer a hidden aligned child counts";
    hidden->SetControlStyle(hidden->ControlStyle() + csNoDesignVisible);
    EXPECT_EQ(bar->CalcPreferredSize(Rect(0, 0, 300, 30), acTop).Height(), 30);
}

TEST_F(PreferredSizeTest, MinSizeCoversTheVisibleFreeChildren) {
    bar = NewBar();
    // An empty bar still reports a smallest size of 10 x 10.
    EXPECT_EQ(bar->GetMinSize(), (TPoint{10, 10}));
    // With both options off the buttons keep the bounds given below, which the expected numbers
    // rely on.
    bar->SetOptions(Without(bar->Options(), opAutoAlign) - opAutoSize);
    auto buttons = NewButtons(bar, {0, 0});
    buttons[0]->SetBounds(5, 5, 20, 20);
    buttons[1]->SetBounds(50, 60, 20, 20);
    buttons[1]->Hide();
    EXPECT_EQ(bar->GetMinSize(), (TPoint{25, 25}));
    Aligned(alRight, 40, 40);
    EXPECT_EQ(bar->GetMinSize(), (TPoint{25, 25}));
    // The size reaches from the origin to the furthest right and bottom edge of the visible
    // buttons: 50 + 20 = 70 and 60 + 20 = 80. While the second button was hidden the first alone
    // gave 5 + 20 = 25 both ways, and the right-aligned panel never counted.
    buttons[1]->Show();
    EXPECT_EQ(bar->GetMinSize(), (TPoint{70, 80}));
}

} // namespace
} // namespace kw::test
