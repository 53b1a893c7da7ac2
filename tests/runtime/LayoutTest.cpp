// Child ordering and arrangement: the three arrangements on three 23 x 22 buttons, spacers
// at row breaks, centring, the ordering key and its sort, and the spacing setters.

#include "DockBarTestSupport.h"

namespace kw::test {
namespace {

// Tests of a single arrangement hold alignment back and call SortControls and ArrangeControls by
// hand; tests of the live bar leave it on and call ProcessPendingMessages before reading
// positions.
class LayoutTest : public DockBarTest {
  protected:
    // A top-docked bar whose alignment is held back, listing `lefts.size()` buttons.
    std::vector<TSpeedButton*> HeldBar(std::vector<int> lefts = {0, 30, 60}, int gap = 2) {
        // SortControls comes last, so the list holds the buttons in Left order when a test calls
        // ArrangeControls. The hold stays in force until the test calls EnableAlign.
        bar = NewBar();
        auto buttons = NewButtons(bar, lefts);
        bar->DisableAlign();
        bar->SetGapSize(gap);
        bar->SortControls();
        return buttons;
    }
    std::vector<TPoint> Positions(const std::vector<TSpeedButton*>& buttons) const {
        std::vector<TPoint> out;
        for (const TControl* c : buttons)
            out.push_back(LeftTop(c));
        return out;
    }
    std::vector<TControl*> Listed() const {
        std::vector<TControl*> out;
        for (TControl* c : bar->ControlList())
            out.push_back(c);
        return out;
    }

    TestBar* bar = nullptr;
};

TEST_F(LayoutTest, ThreeButtonsInEachArrangement) {
    struct Case {
        const char* name;
        TAlignChildren mode;
        TRect rect;
        // Left and top in list order after the placing pass; `measured` is the rectangle both
        // passes must leave behind.
        std::vector<TPoint> placed;
        TRect measured;
    };
    // acTop centres in the 32 pixel height, (32 - 22) / 2 = 5, so Top is 9. The lefts step by 23 +
    // 2, yet the measured right is 4 + 3 * 23 = 73, without gaps. acAcross has 52 pixels: a third
    // button would end at 77, past 56, so it starts a row at 4 + 22 + 4 = 30, and the measured
    // right 54 is 4 + 2 * 25, with the gap after each button. acDown gets 48 pixels of height,
    // just what two rows take.
    const Case cases[] = {
        {"acTop", acTop, Rect(4, 4, 196, 36), {{4, 9}, {29, 9}, {54, 9}}, Rect(4, 4, 73, 26)},
        {"acAcross", acAcross, Rect(4, 4, 56, 100), {{4, 4}, {29, 4}, {4, 30}}, Rect(4, 4, 54, 52)},
        {"acDown", acDown, Rect(4, 4, 196, 52), {{4, 4}, {29, 4}, {4, 30}}, Rect(4, 4, 54, 52)},
        // One column: no gaps, each child centred across (an odd 9 pixels halves to 4).
        {"acSide", acSide, Rect(4, 4, 36, 196), {{8, 4}, {8, 26}, {8, 48}}, Rect(4, 4, 27, 70)},
    };
    auto buttons = HeldBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because the placing pass of the case before has moved the
        // buttons.
        const std::vector<TPoint> before = Positions(buttons);
        TRect measure = c.rect;
        bar->ArrangeControls(measure, c.mode, false);
        EXPECT_EQ(measure, c.measured);
        EXPECT_EQ(Positions(buttons), before) << "a measuring pass moves nothing";

        TRect place = c.rect;
        bar->ArrangeControls(place, c.mode, true);
        EXPECT_EQ(place, c.measured);
        EXPECT_EQ(Positions(buttons), c.placed);
    }
}

TEST_F(LayoutTest, NothingToArrangeLeavesTheRectangle) {
    bar = NewBar();
    bar->DisableAlign();
    bar->SortControls();
    TRect r = Rect(4, 4, 50, 30);
    for (TAlignChildren mode : {acAcross, acDown, acSide, acTop}) {
        bar->ArrangeControls(r, mode, true);
        EXPECT_EQ(r, Rect(4, 4, 50, 30));
    }
    // Children of height 0 measure as nothing too.
    auto flat = NewButtons(bar, {0, 30});
    for (TSpeedButton* b : flat)
        b->SetHeight(0);
    bar->SortControls();
    // Proves that the buttons are listed, so the unchanged rectangle below comes from their zero
    // height and not from an empty list.
    ASSERT_EQ(bar->ControlList().Count(), 2);
    bar->ArrangeControls(r, acTop, true);
    EXPECT_EQ(r, Rect(4, 4, 50, 30));
}

TEST_F(LayoutTest, WithoutAutoAlignNothingMoves) {
    // These lefts match no arrangement: a row with this gap would give 4, 29, 54. A single moved
    // button therefore shows.
    auto buttons = HeldBar({7, 40, 90});
    bar->SetOptions(Without(bar->Options(), opAutoAlign));
    const std::vector<TPoint> before = Positions(buttons);
    for (TAlignChildren mode : {acAcross, acDown, acSide, acTop}) {
        TRect r = Rect(4, 4, 56, 100);
        bar->ArrangeControls(r, mode, true);
        EXPECT_EQ(r, Rect(4, 4, 56, 100));
        EXPECT_EQ(Positions(buttons), before);
    }
    bar->EnableAlign();
    ProcessPendingMessages();
    EXPECT_EQ(Positions(buttons), before);
}

TEST_F(LayoutTest, SpacerAtARowBreakIsHiddenAndStartsNoRow) {
    bar = NewBar();
    bar->DisableAlign();
    auto ab = NewButtons(bar, {0, 30});
    TkwSpace* s1 = NewSpace(bar, 60);
    TkwSpace* s2 = NewSpace(bar, 75);
    auto c = NewButtons(bar, {90});
    bar->SetGapSize(2);
    bar->SortControls();
    ASSERT_EQ(Listed(), (std::vector<TControl*>{ab[0], ab[1], s1, s2, c[0]}));

    // The row is 52 pixels wide. After two buttons the next place is 4 + 2 * 25 = 54, and a 10
    // pixel spacer there would end at 64, past 56; the second follows at 54 + 12 = 66. Their top
    // is 4 + (22 - 10) / 2 = 10.
    TRect r = Rect(4, 4, 56, 100);
    bar->ArrangeControls(r, acAcross, true);
    EXPECT_FALSE(s1->Visible());
    EXPECT_FALSE(s2->Visible());
    // Both stay at the end of the first row, centred in its band; C begins the second.
    EXPECT_EQ(LeftTop(s1), (TPoint{54, 10}));
    EXPECT_EQ(LeftTop(s2), (TPoint{66, 10}));
    EXPECT_EQ(LeftTop(c[0]), (TPoint{4, 30}));
    EXPECT_EQ(r, Rect(4, 4, 54, 52)) << "spacers do not widen the measured rows";

    // The next placing pass shows them again and decides anew.
    TRect wide = Rect(4, 4, 196, 36);
    bar->ArrangeControls(wide, acTop, true);
    EXPECT_TRUE(s1->Visible());
    EXPECT_TRUE(s2->Visible());
}

TEST_F(LayoutTest, PlacingShowsSpacersExceptTheFirstListed) {
    bar = NewBar();
    bar->DisableAlign();
    // Left 0 sorts this spacer to the front of the list, ahead of the button at 20; the exception
    // under test depends on that place.
    TkwSpace* first = NewSpace(bar, 0);
    NewButtons(bar, {20});
    TkwSpace* later = NewSpace(bar, 60);
    bar->SortControls();
    first->Hide();
    later->Hide();
    TRect r = Rect(4, 4, 196, 36);
    bar->ArrangeControls(r, acTop, true);
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(later->Visible());

    later->Hide();
    TRect m = Rect(4, 4, 196, 36);
    bar->ArrangeControls(m, acTop, false);
    EXPECT_FALSE(later->Visible()) << "a measuring pass leaves visibility alone";
}

TEST_F(LayoutTest, HiddenButtonsKeepTheirSlot) {
    auto buttons = HeldBar();
    // The slot at 29 stays reserved: the third button remains at 54 instead of closing up, and the
    // measured right still counts three widths, 4 + 69 = 73.
    buttons[1]->Hide();
    TRect r = Rect(4, 4, 196, 36);
    bar->ArrangeControls(r, acTop, true);
    EXPECT_EQ(Positions(buttons), (std::vector<TPoint>{{4, 9}, {29, 9}, {54, 9}}));
    EXPECT_EQ(r, Rect(4, 4, 73, 26));
}

TEST_F(LayoutTest, ShorterChildrenAreCentredWithOddDifferencesHalvedDown) {
    auto buttons = HeldBar();
    buttons[1]->SetHeight(20); // 2 shorter: down 1
    buttons[2]->SetHeight(19); // 3 shorter: down 1
    // All three fit one row here, and the band they are centred in is the tallest child's 22
    // pixels, not the 96 of the rectangle.
    TRect rows = Rect(4, 4, 196, 100);
    bar->ArrangeControls(rows, acAcross, true);
    EXPECT_EQ(buttons[0]->Top(), 4);
    EXPECT_EQ(buttons[1]->Top(), 5);
    EXPECT_EQ(buttons[2]->Top(), 5);

    // acTop centres in the rectangle's own height instead: (33 - 22) / 2 = 5, (33 - 20) / 2 = 6
    // and (33 - 19) / 2 = 7, each added to the top of 4.
    TRect row = Rect(4, 4, 196, 37); // 33 high
    bar->ArrangeControls(row, acTop, true);
    EXPECT_EQ(buttons[0]->Top(), 9);
    EXPECT_EQ(buttons[1]->Top(), 10);
    EXPECT_EQ(buttons[2]->Top(), 11);

    buttons[1]->SetWidth(20);
    TRect column = Rect(4, 4, 35, 196); // 31 wide
    bar->ArrangeControls(column, acSide, true);
    EXPECT_EQ(buttons[0]->Left(), 8);
    EXPECT_EQ(buttons[1]->Left(), 9);
}

TEST_F(LayoutTest, AlignedBarLaysOutItsButtonsAsARowOrAColumn) {
    bar = NewBar();
    auto buttons = ThreeButtons(bar);
    bar->SetGapSize(2);
    ProcessPendingMessages();
    EXPECT_EQ(Positions(buttons), (std::vector<TPoint>{{4, 4}, {29, 4}, {54, 4}}));

    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    EXPECT_EQ(Positions(buttons), (std::vector<TPoint>{{4, 4}, {4, 26}, {4, 48}}))
        << "a column has no gaps";
}

TEST_F(LayoutTest, OrderIsKeptAcrossSwitchesBetweenRowAndColumn) {
    bar = NewBar();
    // Child order C, A, B; positions A, B, C from the left.
    auto cab = NewButtons(bar, {60, 0, 30});
    TSpeedButton* a = cab[1];
    TSpeedButton* b = cab[2];
    TSpeedButton* c = cab[0];
    ProcessPendingMessages();
    EXPECT_LT(a->Left(), b->Left());
    EXPECT_LT(b->Left(), c->Left());
    EXPECT_EQ(bar->SortOrientation(), static_cast<uint8_t>(dkTop));

    // A row gives these buttons equal tops and a column equal lefts, so sorting by the new side's
    // key before they are laid out that way would meet ties, and ties do not keep their order. The
    // walk through rows, columns and floating checks that the order survives.
    for (TDockAlign dock : {dkLeft, dkTop, dkRight, dkBottom, dkFloat, dkTop}) {
        SCOPED_TRACE(static_cast<int>(dock));
        bar->SetDock(dock);
        ProcessPendingMessages();
        EXPECT_EQ(bar->SortOrientation(), static_cast<uint8_t>(dock));
        EXPECT_EQ(Listed(), (std::vector<TControl*>{a, b, c}));
        if (dock == dkLeft || dock == dkRight) {
            EXPECT_LT(a->Top(), b->Top());
            EXPECT_LT(b->Top(), c->Top());
        } else {
            EXPECT_LT(a->Left(), b->Left());
            EXPECT_LT(b->Left(), c->Left());
        }
    }
}

TEST_F(LayoutTest, EqualKeysComeOutAsTheListQuicksortLeavesThem) {
    bar = NewBar();
    // Four buttons at the same Left, in child order A, B, C, D: the partitioning quicksort
    // around the middle entry leaves them C, D, A, B.
    auto abcd = NewButtons(bar, {100, 100, 100, 100});
    ProcessPendingMessages();
    // All compares are equal, so the first partition swaps the outer pair, giving D B C A, then
    // the inner pair, giving D C B A. Each half then swaps its two entries: C D A B. The lefts
    // below step by 23, the bare button width, as no gap was set.
    EXPECT_EQ(Listed(), (std::vector<TControl*>{abcd[2], abcd[3], abcd[0], abcd[1]}));
    EXPECT_EQ(abcd[2]->Left(), 4);
    EXPECT_EQ(abcd[3]->Left(), 27);
    EXPECT_EQ(abcd[0]->Left(), 50);
    EXPECT_EQ(abcd[1]->Left(), 73);

    // Two equal keys swap.
    TestBar* other = NewBar(true, nullptr);
    other->SetDock(dkBottom);
    auto pq = NewButtons(other, {40, 40});
    ProcessPendingMessages();
    EXPECT_LT(pq[1]->Left(), pq[0]->Left());
}

TEST_F(LayoutTest, FloatingChildrenAreOrderedRowByRow) {
    bar = NewBar();
    auto buttons = ThreeButtons(bar);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    ASSERT_EQ(bar->SortOrientation(), static_cast<uint8_t>(dkFloat));
    bar->DisableAlign();
    // Row pitch 22 + 4 = 26: Top 0..25 is row 0, 26.. row 1.
    buttons[0]->SetBounds(50, 0, 23, 22);
    buttons[1]->SetBounds(10, 26, 23, 22);
    buttons[2]->SetBounds(5, 25, 23, 22);
    bar->SortControls();
    // Top alone would give 0, 2, 1 and Left alone 2, 1, 0; the row first and Left within a row
    // gives 2, 0, 1.
    EXPECT_EQ(Listed(), (std::vector<TControl*>{buttons[2], buttons[0], buttons[1]}));
}

TEST_F(LayoutTest, ColumnChildrenAreOrderedByTop) {
    bar = NewBar();
    auto buttons = ThreeButtons(bar);
    bar->SetDock(dkRight);
    ProcessPendingMessages();
    bar->DisableAlign();
    // The lefts 0, 50, 9 would sort to 0, 2, 1, so the expected 1, 2, 0 tells the two keys apart.
    buttons[0]->SetBounds(0, 90, 23, 22);
    buttons[1]->SetBounds(50, 10, 23, 22);
    buttons[2]->SetBounds(9, 40, 23, 22);
    bar->SortControls();
    EXPECT_EQ(Listed(), (std::vector<TControl*>{buttons[1], buttons[2], buttons[0]}));
}

TEST_F(LayoutTest, GapSizeSetterRealignsOnlyOnAChange) {
    bar = NewBar();
    auto buttons = ThreeButtons(bar);
    bar->SetGapSize(3);
    ProcessPendingMessages();
    EXPECT_EQ(bar->GapSize(), 3);
    EXPECT_EQ(Positions(buttons), (std::vector<TPoint>{{4, 4}, {30, 4}, {56, 4}}));

    // Under the hold a request to align is kept as csAlignmentNeeded, which shows whether a setter
    // asked for one. It must still be clear after the equal value, or the later check would prove
    // nothing.
    bar->DisableAlign();
    bar->SetGapSize(3);
    EXPECT_FALSE(bar->ControlState().Contains(csAlignmentNeeded));
    bar->SetGapSize(5);
    EXPECT_TRUE(bar->ControlState().Contains(csAlignmentNeeded));
    bar->EnableAlign();
    ProcessPendingMessages();
    EXPECT_EQ(buttons[2]->Left(), 60);
}

TEST_F(LayoutTest, SpacesSizeSetterReachesEverySpacer) {
    bar = NewBar();
    NewButtons(bar, {0});
    TkwSpace* loose = NewSpace(bar, 40);
    TkwSpace* aligned = NewSpace(bar, 0);
    aligned->SetAlign(alTop);
    ProcessPendingMessages();

    bar->SetSpacesSize(12);
    ProcessPendingMessages();
    EXPECT_EQ(bar->SpacesSize(), 12);
    for (TkwSpace* s : {loose, aligned}) {
        EXPECT_EQ(s->Width(), 12);
        EXPECT_EQ(s->Height(), 12);
    }

    bar->DisableAlign();
    bar->SetSpacesSize(12);
    EXPECT_FALSE(bar->ControlState().Contains(csAlignmentNeeded));
    bar->EnableAlign();
}

} // namespace
} // namespace kw::test
