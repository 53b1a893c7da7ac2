// Bounds routing through SetBounds, the edge alignment and deferred realignment.

#include "ControlsTestSupport.h"

#include <functional>

namespace kw::test {
namespace {

// Records every SetBounds request before applying it.
template <class Base> class BoundsSpy : public Base {
  public:
    using Base::Base;
    // One entry per call, the test's own placing call included, so the request under test sits at
    // index 1.
    std::vector<TRect> requests;
    // The request is stored before the base class acts on it, so `requests` shows what was asked
    // for even where the control ends up with other bounds.
    void SetBounds(int left, int top, int width, int height) override {
        requests.push_back(Bounds(left, top, width, height));
        Base::SetBounds(left, top, width, height);
    }
};

// One setter and the rectangle it must produce; `write` takes a plain TControl so that the same
// case runs on a graphic and on a windowed control.
struct BoundsCase {
    const char* name;
    std::function<void(TControl&)> write;
    TRect expected; // what SetBounds is asked for, from (1, 2, 30, 40)
};

class BoundsRoutingTest : public ControlsTest, public ::testing::WithParamInterface<BoundsCase> {};

// Runs one setter on both kinds of control. Each spy must hold exactly two requests, the placing
// call and one from the setter. A setter that wrote a field directly would leave one, and one that
// changed several edges by separate calls would leave more. Neither control has a parent, so no
// alignment pass adds requests.
TEST_P(BoundsRoutingTest, EverySetterGoesThroughSetBounds) {
    const BoundsCase& c = GetParam();
    auto* graphic = new BoundsSpy<TGraphicControl>(root.get());
    auto* windowed = new BoundsSpy<TPanel>(root.get());
    for (TControl* ctl : {static_cast<TControl*>(graphic), static_cast<TControl*>(windowed)}) {
        ctl->SetBounds(1, 2, 30, 40);
        c.write(*ctl);
        EXPECT_EQ(ctl->BoundsRect(), c.expected) << c.name;
    }
    ASSERT_EQ(graphic->requests.size(), 2u);
    EXPECT_EQ(graphic->requests[1], c.expected);
    ASSERT_EQ(windowed->requests.size(), 2u);
    EXPECT_EQ(windowed->requests[1], c.expected);
}

// The single setters change one value of (1, 2, 30, 40) and must pass on the other three.
// SetBoundsRect takes edges, not extents: Rect(3, 4, 13, 24) has to arrive as width 13 - 3 = 10
// and height 24 - 4 = 20.
INSTANTIATE_TEST_SUITE_P(
    Setters, BoundsRoutingTest,
    ::testing::Values(
        BoundsCase{"Left", [](TControl& c) { c.SetLeft(7); }, Bounds(7, 2, 30, 40)},
        BoundsCase{"Top", [](TControl& c) { c.SetTop(8); }, Bounds(1, 8, 30, 40)},
        BoundsCase{"Width", [](TControl& c) { c.SetWidth(9); }, Bounds(1, 2, 9, 40)},
        BoundsCase{"Height", [](TControl& c) { c.SetHeight(10); }, Bounds(1, 2, 30, 10)},
        BoundsCase{"BoundsRect", [](TControl& c) { c.SetBoundsRect(Rect(3, 4, 13, 24)); },
                   Bounds(3, 4, 10, 20)}),
    [](const auto& p) { return std::string(p.param.name); });

// The setters must go through the virtual call, or Square could not hold its size. SetWidth(40)
// still gives 10 by 10, and the 40 by 3 rectangle from (5, 7) to (45, 10) keeps only its corner.
TEST_F(BoundsRoutingTest, AnOverrideThatChangesTheRequestWins) {
    struct Square : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void SetBounds(int l, int t, int, int) override {
            TGraphicControl::SetBounds(l, t, 10, 10);
        }
    };
    auto* s = new Square(root.get());
    s->SetWidth(40);
    s->SetBoundsRect(Rect(5, 7, 45, 10));
    EXPECT_EQ(s->BoundsRect(), Bounds(5, 7, 10, 10));
}

// Bounds travel both ways: a control's SetBounds moves its window, and a window moved directly
// updates the control.
TEST_F(BoundsRoutingTest, WindowedBoundsReachTheWindowAndComeBack) {
    TForm* form = NewForm(50, 60, 300, 200);
    auto* panel = new TPanel(root.get());
    panel->SetParent(form);
    form->Show();
    panel->SetBounds(10, 20, 100, 50);
    TRect r;
    GetWindowRect(panel->Handle(), r);
    // A child's bounds are relative to its parent's client area while GetWindowRect answers in
    // screen coordinates, hence the client origin added to (10, 20).
    const TPoint origin = form->ClientOrigin();
    EXPECT_EQ(r, Bounds(origin.X + 10, origin.Y + 20, 100, 50));
    // The window system moves the window: the control reads its bounds back.
    SetWindowPos(panel->Handle(), 0, 15, 25, 80, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(panel->BoundsRect(), Bounds(15, 25, 80, 40));
    // Moving the child must leave the form's own window where NewForm put it.
    GetWindowRect(form->Handle(), r);
    EXPECT_EQ(r, Bounds(50, 60, 300, 200));
}

// --- Edge alignment ---------------------------------------------------------------------

struct Child {
    // Set by the test before the child gets its parent, so it has no effect until a pass runs.
    TAlign align;
    // The bounds before the pass. They matter twice: the edge facing the alignment decides the
    // order among children of the same kind, and the extent across that edge is kept as the
    // child's thickness.
    TRect bounds;
    bool visible = true;
};

// A set of children and where one pass over a 100 by 100 panel must put them. `expected` follows
// the order of `children`, not the order of placing, and `remaining` is the rectangle the pass
// hands back.
struct AlignCase {
    const char* name;
    std::vector<Child> children;
    std::vector<TRect> expected; // by child index
    TRect remaining;
};

class EdgeAlignTest : public ControlsTest, public ::testing::WithParamInterface<AlignCase> {};

// Builds the children of a case under a panel without bevels, runs one pass by hand and compares
// every child and the rest.
TEST_P(EdgeAlignTest, PlacesChildrenAndHandsBackTheRest) {
    const AlignCase& c = GetParam();
    auto* panel = new CountingPanel(root.get());
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 100, 100);
    // Without this, each SetParent would run a pass at once and overwrite the starting bounds that
    // decide the order. In TopByRisingTop the first child would already sit at top 0 when the
    // second arrives with top 5, and the two would come out swapped.
    panel->DisableAlign(); // place the children first, align once below
    std::vector<TControl*> kids;
    for (const Child& ch : c.children) {
        auto* k = new TGraphicControl(root.get());
        k->SetBoundsRect(ch.bounds);
        k->SetVisible(ch.visible);
        k->SetAlign(ch.align);
        k->SetParent(panel);
        kids.push_back(k);
    }
    // RunAlign calls AlignControls directly, so the pass runs although alignment is still
    // disabled.
    const TRect remaining = panel->RunAlign(panel->ClientRect());
    EXPECT_EQ(remaining, c.remaining);
    for (size_t i = 0; i < kids.size(); ++i)
        EXPECT_EQ(kids[i]->BoundsRect(), c.expected[i]) << "child " << i;
    // Balances the DisableAlign above, after the checks, so that a pass it may set off cannot
    // affect them.
    panel->EnableAlign();
}

// In TopByRisingTop the second child starts at 5, above the first at 50, so it takes 0 to 20 and
// the first takes 20 to 30. Bottom and right go by the far edge: bottoms of 90 and 95 put the
// second child lowest. In the mixed case top and bottom take the full width first, leaving 100 -
// 10 - 12 = 78 for the sides, and the client gets 100 - 15 - 5 = 80 across. The client does not
// use up the rest: its own rectangle is what comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeAlignTest,
    ::testing::Values(
        AlignCase{"TopByRisingTop",
                  {{alTop, Bounds(0, 50, 10, 10)}, {alTop, Bounds(0, 5, 10, 20)}},
                  {Bounds(0, 20, 100, 10), Bounds(0, 0, 100, 20)},
                  Rect(0, 30, 100, 100)},
        AlignCase{"BottomByFallingBottomEdge",
                  {{alBottom, Bounds(0, 80, 10, 10)}, {alBottom, Bounds(0, 75, 10, 20)}},
                  {Bounds(0, 70, 100, 10), Bounds(0, 80, 100, 20)},
                  Rect(0, 0, 100, 70)},
        AlignCase{"LeftByRisingLeft",
                  {{alLeft, Bounds(40, 0, 10, 10)}, {alLeft, Bounds(30, 0, 20, 10)}},
                  {Bounds(20, 0, 10, 100), Bounds(0, 0, 20, 100)},
                  Rect(30, 0, 100, 100)},
        AlignCase{"RightByFallingRightEdge",
                  {{alRight, Bounds(60, 0, 10, 10)}, {alRight, Bounds(70, 0, 25, 10)}},
                  {Bounds(65, 0, 10, 100), Bounds(75, 0, 25, 100)},
                  Rect(0, 0, 65, 100)},
        AlignCase{"TopsBeforeSidesThenClient",
                  {{alClient, Bounds(0, 0, 5, 5)},
                   {alLeft, Bounds(0, 0, 15, 5)},
                   {alRight, Bounds(0, 0, 5, 5)},
                   {alBottom, Bounds(0, 0, 5, 12)},
                   {alTop, Bounds(0, 0, 5, 10)}},
                  {Bounds(15, 10, 80, 78), Bounds(0, 10, 15, 78), Bounds(95, 10, 5, 78),
                   Bounds(0, 88, 100, 12), Bounds(0, 0, 100, 10)},
                  Rect(15, 10, 95, 88)},
        AlignCase{"HiddenAndFreeChildrenStay",
                  {{alTop, Bounds(3, 3, 5, 10), false}, {alNone, Bounds(7, 8, 9, 10)}},
                  {Bounds(3, 3, 5, 10), Bounds(7, 8, 9, 10)},
                  Rect(0, 0, 100, 100)},
        AlignCase{"EqualTopsKeepChildOrder",
                  {{alTop, Bounds(0, 0, 5, 10)}, {alTop, Bounds(0, 0, 5, 20)}},
                  {Bounds(0, 0, 100, 10), Bounds(0, 10, 100, 20)},
                  Rect(0, 30, 100, 100)}),
    [](const auto& p) { return std::string(p.param.name); });

// The inset is 8 on each side, so the aligned child is 100 - 16 = 84 wide. The rest starts below
// it at 8 + 10 = 18 and ends at 60 - 8 = 52.
TEST_F(EdgeAlignTest, PanelInsetsByBorderWidthAndBevels) {
    auto* panel = new CountingPanel(root.get());
    panel->SetBounds(0, 0, 100, 60);
    panel->SetBorderWidth(4);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2); // outer raised + inner lowered: 4 + 2 + 2 on each side
    auto* top = new TGraphicControl(root.get());
    top->SetBounds(0, 0, 10, 10);
    top->SetAlign(alTop);
    top->SetParent(panel);
    EXPECT_EQ(top->BoundsRect(), Bounds(8, 8, 84, 10));
    // The whole client rectangle goes in; the panel takes off its border and bevels itself during
    // the pass.
    EXPECT_EQ(panel->RunAlign(panel->ClientRect()), Rect(8, 18, 92, 52));
}

// Compares with the client width rather than the form's width, since the frame is not available to
// children.
TEST_F(EdgeAlignTest, AlignedChildFollowsItsParentsSize) {
    TForm* form = NewForm();
    form->Show();
    auto* bar = new TPanel(root.get());
    bar->SetAlign(alTop);
    bar->SetParent(form);
    EXPECT_EQ(bar->Width(), form->ClientWidth());
    form->SetWidth(form->Width() + 50);
    EXPECT_EQ(bar->Width(), form->ClientWidth());
    // Top to left swaps the extents, then the parent gives the full height.
    bar->SetAlign(alLeft);
    // The test gives the bar no size. 41 is the height it was created with, which top alignment
    // leaves alone and the swap turns into the width.
    EXPECT_EQ(bar->Width(), 41);
    EXPECT_EQ(bar->Height(), form->ClientHeight());
}

// --- Deferred realignment ---------------------------------------------------------------

TEST_F(ControlsTest, RealignmentWhileDisabledRunsOnceAfterEnable) {
    // Two DisableAlign calls need two EnableAlign calls. The three insertions, the move, the
    // hiding and the explicit Realign made in between are all folded into a single pass.
    auto* panel = new CountingPanel(root.get());
    panel->DisableAlign();
    panel->DisableAlign();
    std::vector<TGraphicControl*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(new TGraphicControl(root.get()));
        kids.back()->SetParent(panel);
    }
    kids[0]->SetLeft(30);
    kids[1]->SetVisible(false);
    panel->Realign();
    EXPECT_EQ(panel->alignCalls, 0);
    panel->EnableAlign();
    EXPECT_EQ(panel->alignCalls, 0); // still disabled once
    panel->EnableAlign();
    EXPECT_EQ(panel->alignCalls, 1);
    panel->EnableAlign(); // unbalanced: nothing more
    panel->DisableAlign();
    panel->EnableAlign(); // nothing was asked for
    EXPECT_EQ(panel->alignCalls, 1);
}

// A change made to either the child or its parent, given both so that one signature fits all
// cases.
struct RealignCase {
    const char* name;
    std::function<void(TControl& child, TWinControl& parent)> act;
};

class RealignTriggerTest : public ControlsTest,
                           public ::testing::WithParamInterface<RealignCase> {};

// Each change must cause exactly one pass: none would leave aligned siblings out of place, two
// would do the work twice. The child itself has no alignment, so the parent may not skip the pass
// on that ground.
TEST_P(RealignTriggerTest, OnePassPerChange) {
    auto* panel = new CountingPanel(root.get());
    auto* child = new TGraphicControl(root.get());
    child->SetBounds(1, 1, 10, 10);
    child->SetParent(panel);
    // Inserting the child has already caused a pass, which must not count towards the change under
    // test.
    panel->alignCalls = 0;
    GetParam().act(*child, *panel);
    EXPECT_EQ(panel->alignCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RealignTriggerTest,
    ::testing::Values(
        RealignCase{"Added",
                    [](TControl& c, TWinControl& p) {
                        // Owned by the child's owner, the fixture's root, which frees it at
                        // tear-down.
                        auto* other = new TGraphicControl(c.Owner());
                        other->SetParent(&p);
                    }},
        RealignCase{"Removed", [](TControl& c, TWinControl&) { c.SetParent(nullptr); }},
        RealignCase{"Moved", [](TControl& c, TWinControl&) { c.SetLeft(5); }},
        RealignCase{"Resized", [](TControl& c, TWinControl&) { c.SetHeight(20); }},
        RealignCase{"Hidden", [](TControl& c, TWinControl&) { c.Hide(); }},
        RealignCase{"ParentResized", [](TControl&, TWinControl& p) { p.SetWidth(300); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Setting values that are already in force must be recognised as no change; otherwise a pass that
// re-applies bounds would ask for further passes.
TEST_F(ControlsTest, UnchangedBoundsDoNotRealign) {
    auto* panel = new CountingPanel(root.get());
    auto* child = new TGraphicControl(root.get());
    child->SetParent(panel);
    child->SetBounds(1, 2, 3, 4);
    panel->alignCalls = 0;
    child->SetBounds(1, 2, 3, 4);
    child->SetVisible(true);
    EXPECT_EQ(panel->alignCalls, 0);
}

// --- What a parent counts of its children's changes -----------------------------------

TEST_F(ControlsTest, ParentsCountTheChangesOfTheirChildren) {
    // Whether the change must move the parent's two stamps, and how many aligned children the
    // parent must report afterwards.
    struct Case {
        const char* name;
        std::function<void(TControl& child, TWinControl& parent)> act;
        bool layout, list;
        int aligned;
    };
    // Moves, resizes, hiding and alignment move the layout stamp alone; adding, removing and
    // restacking move both. The child is the panel's only one, so bringing it to front or sending
    // it to back counts even though nothing can change places.
    const Case cases[] = {
        {"same bounds", [](TControl& c, TWinControl&) { c.SetBounds(1, 1, 10, 10); }, false, false,
         0},
        {"same visibility", [](TControl& c, TWinControl&) { c.SetVisible(true); }, false, false, 0},
        {"same Align", [](TControl& c, TWinControl&) { c.SetAlign(alNone); }, false, false, 0},
        {"moved", [](TControl& c, TWinControl&) { c.SetLeft(5); }, true, false, 0},
        {"resized", [](TControl& c, TWinControl&) { c.SetHeight(20); }, true, false, 0},
        {"hidden", [](TControl& c, TWinControl&) { c.Hide(); }, true, false, 0},
        {"aligned", [](TControl& c, TWinControl&) { c.SetAlign(alClient); }, true, false, 1},
        {"to front", [](TControl& c, TWinControl&) { c.BringToFront(); }, true, true, 0},
        {"to back", [](TControl& c, TWinControl&) { c.SendToBack(); }, true, true, 0},
        {"removed", [](TControl& c, TWinControl&) { c.SetParent(nullptr); }, true, true, 0},
        {"added",
         [](TControl& c, TWinControl& p) {
             // The alignment is set before the parent, so the parent has to count an aligned child
             // at insertion and not only when SetAlign is called.
             auto* other = new TGraphicControl(c.Owner());
             other->SetAlign(alTop);
             other->SetParent(&p);
         },
         true, true, 1},
        {"moved by its window",
         [](TControl& c, TWinControl&) {
             // Bypasses the control's own setters. The cast holds because the child is created as
             // a TPanel below.
             SetWindowPos(static_cast<TWinControl&>(c).Handle(), 0, 7, 7, 10, 10,
                          SWP_NOZORDER | SWP_NOACTIVATE);
         },
         true, false, 0},
    };
    TForm* form = NewForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = new TPanel(root.get());
        panel->SetParent(form);
        TControl* child = new TPanel(root.get());
        child->SetBounds(1, 1, 10, 10);
        child->SetParent(panel);
        // Only a difference from these values is checked, not its size, so a change may move a
        // stamp by more than one.
        const uint64_t layout = panel->ChildLayoutStamp();
        const uint64_t list = panel->ChildListStamp();
        c.act(*child, *panel);
        EXPECT_EQ(panel->ChildLayoutStamp() != layout, c.layout);
        EXPECT_EQ(panel->ChildListStamp() != list, c.list);
        EXPECT_EQ(panel->AlignedChildCount(), c.aligned);
        // Each case starts with a new panel, so counts and stamps do not carry over into the next.
        panel->Free();
    }
}

} // namespace
} // namespace kw::test
