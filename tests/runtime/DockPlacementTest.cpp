// Dock placement: every transition of SetDock, the floating size and its threshold,
// placement while loading and in the form designer, and values above dkRight.

#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/stream/TextForm.h"

namespace kw::test {
namespace {

// Places dock bars and reads back what each placement left behind: alignment, parent, bounds, the
// edge recorded in LastDock and the number of OnDocked events. BarWithButtons supplies a bar
// already connected to the shared counter, so a test interested only in later events zeroes
// docked.count first. Where a check concerns the layout after queued messages have run,
// ProcessPendingMessages comes between the placement and the check.
class DockPlacementTest : public DockBarTest {
  protected:
    // A floating window shows only over a shown form.
    void SetUp() override {
        // The form comes from the base fixture, so that set-up has to run before Show is called on
        // it.
        DockBarTest::SetUp();
        form->Show();
    }
    // Bars taken straight from NewBar are not attached to the counter, so tests that check
    // docked.count get their bar here.
    TestBar* BarWithButtons() {
        TestBar* bar = NewBar();
        ThreeButtons(bar);
        docked.Attach(bar->OnDocked());
        return bar;
    }
    // GoogleTest builds a new fixture object for each test, so the count starts afresh every time
    // and needs no reset in SetUp.
    EventCounter docked;
};

TEST_F(DockPlacementTest, EdgeToEdgeWithAStoredWidth) {
    TestBar* bar = BarWithButtons();
    // With opAutoSize off, the stored 40 stays visible in Width instead of being replaced by a
    // size fitted to the buttons.
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    bar->SetDockWidth(40);
    bar->SetDock(dkLeft);
    EXPECT_EQ(bar->Align(), alLeft);
    EXPECT_EQ(bar->Width(), 40);
    // LastDock holds the edge the bar came from, not the one it now stands on: the bar started at
    // dkTop and went to dkLeft.
    EXPECT_EQ(bar->LastDock(), dkTop);
    EXPECT_EQ(docked.count, 1);
    EXPECT_EQ(docked.lastSender, bar);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_FALSE(bar->Docking());
}

TEST_F(DockPlacementTest, EdgeWithoutAStoredSizeTakesThePreferredSizePlusTheBorderTwice) {
    struct Case {
        const char* name;
        TDockAlign from, to;
        int expected; // preferred thickness (31 across a column, 30 down a row) + 8
    };
    const Case cases[] = {{"to the left", dkTop, dkLeft, 39},
                          {"to the right", dkBottom, dkRight, 39},
                          {"to the bottom", dkLeft, dkBottom, 38},
                          {"to the top", dkRight, dkTop, 38}};
    TestBar* bar = BarWithButtons();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    // One bar runs through all four cases, so each case first moves it to its own starting edge;
    // without that, LastDock would show the previous case's target.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetDock(c.from);
        // Both stored sizes are cleared after the move to the starting edge and before the move
        // under test, so the second SetDock finds nothing stored. Going left, the width then
        // becomes 31 + 8 = 39; going to the bottom, the height becomes 30 + 8 = 38.
        bar->SetDockWidth(0);
        bar->SetDockHeight(0);
        bar->SetDock(c.to);
        const bool side = c.to == dkLeft || c.to == dkRight;
        EXPECT_EQ(side ? bar->Width() : bar->Height(), c.expected);
        // The computed thickness is applied to the bar but not written back as a stored size, so a
        // later placement computes it again.
        EXPECT_EQ(side ? bar->DockWidth() : bar->DockHeight(), 0) << "not recorded";
        EXPECT_EQ(bar->LastDock(), c.from);
    }
}

TEST_F(DockPlacementTest, AFloatingBarWhoseDockPanelIsFreedDocksOnItsForm) {
    auto* panel = new TPanel(form);
    panel->SetBounds(0, 0, 200, 150);
    panel->SetParent(form);
    TestBar* bar = NewBar(true, panel);
    ThreeButtons(bar);
    ASSERT_EQ(bar->DockParent(), panel);
    // Floating moves the bar out of the panel and into its own window, so freeing the panel does
    // not take the bar along as a child.
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    FreeAndNil(panel);
    // DockParent must let go of the freed panel at once; the docking below would otherwise use a
    // dangling pointer.
    EXPECT_EQ(bar->DockParent(), form);

    bar->SetDock(dkTop);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Parent(), form) << "not left in its hidden floating window";
    EXPECT_EQ(bar->Align(), alTop);
    EXPECT_TRUE(bar->Showing());
    EXPECT_FALSE(bar->DockForm()->Visible());
}

TEST_F(DockPlacementTest, FirstFloatSizesTheWindowFromTheDockedRow) {
    TestBar* bar = BarWithButtons();
    // Neither dimension is set yet, which puts the sum below the threshold of 30 and makes the
    // first float compute a size.
    ASSERT_EQ(bar->FloatWidth() + bar->FloatHeight(), 0);
    bar->SetDock(dkFloat);
    // FloatWidth and FloatHeight include the window frame, so the frame is added to the docked row
    // of three buttons, 77 by 30.
    const TPoint f = bar->DockForm()->GetFrameSize();
    EXPECT_EQ(bar->FloatWidth(), 77 + f.X);
    EXPECT_EQ(bar->FloatHeight(), 30 + f.Y);
    EXPECT_EQ(bar->Parent(), bar->DockForm());
    EXPECT_EQ(bar->Align(), alClient);
    EXPECT_TRUE(bar->DockForm()->Visible());
    // OnDocked reports docking at an edge; going to dkFloat does not raise it, although LastDock
    // still records the edge left behind.
    EXPECT_EQ(docked.count, 0);
    EXPECT_EQ(bar->LastDock(), dkTop);
    EXPECT_TRUE(bar->Docking()) << "a floating placement leaves the flag set";
    // The size is checked again once queued messages have run, because a late alignment could wrap
    // the row or resize the window.
    ProcessPendingMessages();
    EXPECT_EQ(bar->FloatWidth(), 77 + f.X) << "one row fits the window it was sized for";
    EXPECT_EQ(bar->FloatHeight(), 30 + f.Y);
}

TEST_F(DockPlacementTest, FloatWithoutAutoSizeKeepsTheWindowSize) {
    TestBar* bar = BarWithButtons();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    bar->SetDock(dkFloat);
    // With opAutoSize off, even an unset size of 0 by 0 is left alone, and the window is shown all
    // the same.
    EXPECT_EQ(bar->FloatWidth(), 0);
    EXPECT_EQ(bar->FloatHeight(), 0);
    EXPECT_TRUE(bar->DockForm()->Visible());
    EXPECT_EQ(bar->Parent(), bar->DockForm());
}

TEST_F(DockPlacementTest, FloatSizeCountsAsUnsetBelowThirty) {
    struct Case {
        int width, height;
        bool reset;
    };
    // The threshold applies to the sum of width and height, not to each one: 20 + 9 = 29 resets,
    // while 20 + 10 = 30 keeps the size. The pairs with a zero show that one empty dimension alone
    // does not force a reset.
    const Case cases[] = {{20, 9, true}, {20, 10, false}, {0, 29, true}, {30, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + c.height);
        TestBar* bar = NewBar();
        // Without arrangement the bar measures as its own size, and a floating window
        // keeps its client size: the window's width shows whether it was reset.
        bar->SetOptions(Without(bar->Options(), opAutoAlign));
        bar->DockForm()->SetBounds(10, 10, c.width, c.height);
        // Read before floating, because the bar is aligned to the window's client area afterwards
        // and its width would no longer be the measured one.
        const int barWidth = bar->Width();
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
        const TPoint f = bar->DockForm()->GetFrameSize();
        EXPECT_EQ(bar->FloatWidth(), c.reset ? barWidth + f.X : c.width);
        bar->Free();
    }
}

TEST_F(DockPlacementTest, FloatingToAnEdgeHidesTheWindowBeforeLeavingIt) {
    TestBar* bar = BarWithButtons();
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    // Floating was itself a change of parent; clearing the list makes the first entry below the
    // one caused by leaving the window.
    bar->parentChanges.clear();
    bar->SetDock(dkBottom);
    ASSERT_FALSE(bar->parentChanges.empty());
    EXPECT_EQ(bar->parentChanges.front().parent, form);
    // The entry keeps the window's visibility at the moment the parent changed, so it proves the
    // order: hide first, then move the bar. Checking Visible afterwards would pass with either
    // order.
    EXPECT_FALSE(bar->parentChanges.front().dockFormVisible);
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_FALSE(bar->DockForm()->Visible());
    // Only edges enter LastDock, so moving from dkFloat to dkBottom leaves the dkTop recorded when
    // the bar began to float.
    EXPECT_EQ(bar->LastDock(), dkTop) << "unchanged by leaving the floating window";
    EXPECT_EQ(docked.count, 1);
    ProcessPendingMessages();
    EXPECT_EQ(bar->Height(), 30);
}

TEST_F(DockPlacementTest, FloatingAgainShowsTheWindowAgain) {
    TestBar* bar = BarWithButtons();
    bar->SetDock(dkLeft);
    bar->SetDock(dkFloat);
    ASSERT_EQ(bar->LastDock(), dkLeft);
    // Dock still reads dkFloat after the window is hidden by hand, so the next write repeats the
    // current value and must still show the window.
    bar->DockForm()->Hide();
    bar->SetDock(dkFloat);
    EXPECT_TRUE(bar->DockForm()->Visible());
    EXPECT_EQ(bar->LastDock(), dkLeft);
    // The single event belongs to the move to dkLeft; neither write of dkFloat adds one.
    EXPECT_EQ(docked.count, 1);
}

TEST_F(DockPlacementTest, WritingTheCurrentEdgeRepeatsThePlacement) {
    TestBar* bar = BarWithButtons();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    // With no stored height, the repeated placement falls back to 30 + 8 = 38, a visible sign that
    // SetDock did not return early on an equal value.
    bar->SetDockHeight(0);
    bar->SetDock(dkTop);
    EXPECT_EQ(bar->Height(), 38) << "re-sized";
    EXPECT_EQ(docked.count, 1);
    EXPECT_EQ(bar->LastDock(), dkTop);
    bar->SetDock(dkTop);
    EXPECT_EQ(docked.count, 2);
}

TEST_F(DockPlacementTest, ValuesAboveRightKeepThePlacement) {
    TestBar* bar = BarWithButtons();
    bar->SetDock(dkLeft);
    ProcessPendingMessages();
    docked.count = 0;
    const TRect before = bar->BoundsRect();
    // Both values lie above dkRight, one just past the enumerators and one far away.
    for (int value : {5, 200}) {
        SCOPED_TRACE(value);
        bar->SetDock(static_cast<TDockAlign>(value));
        EXPECT_EQ(bar->Dock(), dkLeft);
        EXPECT_EQ(bar->Align(), alLeft);
        // LastDock was dkTop after the move to dkLeft. The out-of-range write runs as a placement
        // at the current edge, so it records dkLeft, and it raises OnDocked once per value.
        EXPECT_EQ(bar->LastDock(), dkLeft);
        EXPECT_EQ(bar->BoundsRect(), before);
        EXPECT_FALSE(bar->Docking());
    }
    EXPECT_EQ(docked.count, 2);

    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    bar->SetDock(static_cast<TDockAlign>(7));
    EXPECT_EQ(bar->Dock(), dkFloat);
    EXPECT_EQ(bar->Parent(), bar->DockForm());
    EXPECT_EQ(bar->LastDock(), dkLeft);
    // An out-of-range value raises OnDocked even while the bar floats, unlike a write of dkFloat:
    // two events from the loop and one from this write.
    EXPECT_EQ(docked.count, 3);
}

TEST_F(DockPlacementTest, WhileLoadingOnlyTheValueIsRecorded) {
    TestBar* bar = BarWithButtons();
    bar->SetDock(dkBottom);
    ProcessPendingMessages();
    docked.count = 0;
    const TRect before = bar->BoundsRect();
    bar->BeginLoading();
    bar->SetDock(dkLeft);
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_EQ(bar->LastDock(), dkBottom);
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_EQ(bar->BoundsRect(), before);
    // The flag stays set while the placement is outstanding; alignment and bounds still belong to
    // dkBottom until Loaded carries it out.
    EXPECT_TRUE(bar->Docking());
    EXPECT_EQ(docked.count, 0);
    bar->Loaded();
    EXPECT_EQ(bar->Align(), alLeft);
    EXPECT_EQ(docked.count, 1);
}

TEST_F(DockPlacementTest, StoredFormPlacesTheBarOnceLoaded) {
    // The reader creates objects from the class names in the text, so the classes must be
    // registered before it runs, as must the handler that OnDocked names.
    RegisterControlClasses();
    RegisterDockBarClasses();
    int dockedCount = 0;
    RegisterHandler("BarDocked", std::function<void(TObject*)>([&](TObject*) { ++dockedCount; }));
    const std::string text = "object Form1: TForm\n"
                             "  Left = 10\n"
                             "  Top = 10\n"
                             "  Width = 400\n"
                             "  Height = 300\n"
                             "  object Bar1: TkwDockBar\n"
                             "    Dock = dkLeft\n"
                             "    OnDocked = BarDocked\n"
                             "    object Button1: TSpeedButton\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
    auto* bar = dynamic_cast<TkwDockBar*>(root->FindComponent("Bar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Dock(), dkLeft);
    EXPECT_EQ(bar->Align(), alLeft);
    // The reader's write recorded dkTop; Loaded's placement then records dkLeft itself.
    EXPECT_EQ(bar->LastDock(), dkLeft);
    EXPECT_EQ(dockedCount, 1) << "only Loaded's placement raises it";
    // The bar goes before its handler is unregistered, and both go before dockedCount, which the
    // handler captures by reference, leaves scope.
    root.reset();
    UnregisterHandler("BarDocked");
}

TEST_F(DockPlacementTest, DesignedBarFloatsOnItsForm) {
    // Design mode is switched on before the bar is created, so the bar belongs to a designed form
    // from the start.
    form->SetDesigning(true);
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetDock(dkFloat);
    // In the designer a floating bar stays a child of the form with alNone, free to stand anywhere
    // on it, and its own window is not used.
    EXPECT_EQ(bar->Parent(), form);
    EXPECT_EQ(bar->Align(), alNone);
    EXPECT_FALSE(bar->DockForm()->Visible());
    // Asks Windows itself, since the Visible property alone would not reveal a window shown behind
    // its back.
    EXPECT_FALSE(IsWindowVisible(bar->DockForm()->WindowHandle()));
}

TEST_F(DockPlacementTest, FloatingKeepsTheWindowOfAHiddenBarHidden) {
    TestBar* bar = BarWithButtons();
    bar->Hide();
    bar->SetDock(dkFloat);
    EXPECT_FALSE(bar->DockForm()->Visible()) << "no empty floating window";
    // The window follows the bar's visibility while it floats, so showing the bar is enough and no
    // second SetDock is needed.
    bar->Show();
    EXPECT_TRUE(bar->DockForm()->Visible());
}

TEST_F(DockPlacementTest, ResetFloatSizeNeedsAutoSize) {
    TestBar* bar = BarWithButtons();
    bar->SetOptions(Without(bar->Options(), opAutoSize));
    bar->ReSetFloatSize();
    EXPECT_EQ(bar->FloatWidth(), 0);
    EXPECT_EQ(bar->FloatHeight(), 0);
    bar->SetOptions(With(bar->Options(), opAutoSize));
    // The position 33, 44 must survive the reset, while the 5 by 5 size must give way to the
    // measured row plus the frame.
    bar->DockForm()->SetBounds(33, 44, 5, 5);
    bar->ReSetFloatSize();
    const TPoint f = bar->DockForm()->GetFrameSize();
    EXPECT_EQ(bar->DockForm()->BoundsRect(), Bounds(33, 44, 77 + f.X, 30 + f.Y));
}

// A placement costs a few alignment passes of the bar, however many tools it holds.
TEST_F(DockPlacementTest, AlignmentPassesDoNotGrowWithTheNumberOfTools) {
    std::vector<std::vector<int>> counts;
    for (int tools : {10, 1000}) {
        TestBar* bar = NewBar();
        NewButtons(bar, std::vector<int>(static_cast<size_t>(tools), 0));
        std::vector<int> passes;
        for (TDockAlign dock : {dkLeft, dkFloat, dkTop}) {
            // The counter is cleared before each SetDock and read after the queued messages, so
            // passes that were put off count towards the placement that caused them.
            bar->alignPasses = 0;
            bar->SetDock(dock);
            ProcessPendingMessages();
            passes.push_back(bar->alignPasses);
            EXPECT_LE(bar->alignPasses, 8) << tools << " tools, dock " << static_cast<int>(dock);
        }
        counts.push_back(passes);
        // Freed so that the bar with 1000 tools does not share the form with the one before it.
        bar->Free();
    }
    // Compares the passes for left, float and top one by one: 10 and 1000 tools must need exactly
    // the same number, not just stay under the limit of 8.
    EXPECT_EQ(counts[0], counts[1]);
    RecordProperty("AlignmentPassesLeftFloatTop", std::to_string(counts[0][0]) + "," +
                                                      std::to_string(counts[0][1]) + "," +
                                                      std::to_string(counts[0][2]));
}

} // namespace
} // namespace kw::test
