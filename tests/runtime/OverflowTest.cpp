// opOverflow: a docked bar too short for its tools hides the rest behind a chevron, at every
// length in both orientations; the chevron's menu lists them and runs their clicks; a
// floating bar wraps and never shows the chevron.

#include "DockBarTestSupport.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/win/Input.h"

#include <set>
#include <string>
#include <vector>

namespace kw::test {
namespace {

class OverflowTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        form->SetBounds(100, 100, 600, 500);
        form->Show();
        panel = new TPanel(form);
        // With no bevel the panel's whole area is left for the bar, so the bar's length can follow
        // the panel's size pixel for pixel.
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(0, 0, 500, 400);
        panel->SetParent(form);
        bar = NewBar(true, panel);
        bar->SetOptions(bar->Options() + opOverflow);
        // Ascending lefts make creation order and bar order the same; CheckInvariant relies on
        // that when it compares against `tools`.
        tools = NewButtons(bar, {0, 30, 60, 90, 120, 150});
        for (size_t i = 0; i < tools.size(); ++i)
            tools[i]->SetHint("Tool " + std::to_string(i));
        ProcessPendingMessages();
    }
    // The tools drawn on the bar: inside its client area and not pushed past its end.
    std::vector<TControl*> Shown() const {
        // Hiding shows as a position: an overflowed tool lies past the bar's end, so comparing its
        // corner with both sizes serves rows and columns alike. At length 0 nothing counts as
        // shown.
        std::vector<TControl*> shown;
        for (TSpeedButton* t : tools)
            if (t->Left() < bar->Width() && t->Top() < bar->Height())
                shown.push_back(t);
        return shown;
    }
    void CheckInvariant(bool row) {
        // Shown tools come first, then the menu's list, and the whole must equal `tools`. That
        // rules out a lost, doubled or reordered tool, and means the hidden ones are the tail of
        // the bar.
        std::vector<TControl*> all = Shown();
        const std::vector<TControl*> listed = bar->OverflowTools();
        all.insert(all.end(), listed.begin(), listed.end());
        EXPECT_EQ(all, std::vector<TControl*>(tools.begin(), tools.end()))
            << "shown and listed are all the tools, in order";
        const TRect chevron = bar->ChevronRect();
        const bool chevronShown = chevron.Width() > 0 && chevron.Height() > 0;
        // A bar of no length has nowhere to show the chevron.
        const int length = row ? bar->Width() : bar->Height();
        if (length > 0 || chevronShown) {
            EXPECT_EQ(!listed.empty(), chevronShown)
                << "the chevron shows exactly when something is hidden";
        }
        if (chevronShown) {
            TRect inside;
            // IntersectRect clips the chevron to the client area; equality with the original means
            // that nothing was cut off.
            EXPECT_TRUE(IntersectRect(inside, chevron, bar->GetClientRect()) && inside == chevron)
                << "the chevron lies on the bar";
        }
        for (TControl* t : Shown()) {
            TRect common;
            // Without a chevron its rectangle is empty and intersects nothing, so this check then
            // holds by itself.
            EXPECT_FALSE(IntersectRect(common, t->BoundsRect(), chevron)) << "under the chevron";
            EXPECT_GE(row ? t->Left() : t->Top(), 0);
            // Ending exactly at the bar's length is allowed; one pixel more would mean a tool
            // drawn partly cut off.
            EXPECT_LE(row ? t->Left() + t->Width() : t->Top() + t->Height(),
                      row ? bar->Width() : bar->Height());
        }
        for (TControl* t : listed)
            EXPECT_GE(row ? t->Left() : t->Top(), row ? bar->Width() : bar->Height())
                << "a hidden tool lies past the bar's end";
    }

    TPanel* panel = nullptr;
    TestBar* bar = nullptr;
    std::vector<TSpeedButton*> tools;
};

TEST_F(OverflowTest, ShownPlusListedAreAllToolsAtEveryLengthInBothOrientations) {
    for (TDockAlign edge : {dkTop, dkLeft}) {
        const bool row = edge == dkTop;
        SCOPED_TRACE(row ? "row" : "column");
        bar->SetDock(edge);
        ProcessPendingMessages();
        // Measured after the new dock has taken effect and while the panel is still large. The
        // result is the length at which all six tools fit without a chevron.
        const TRect preferred =
            bar->CalcPreferredSize(Rect(0, 0, bar->Width(), bar->Height()), row ? acTop : acSide);
        const int full = row ? preferred.Width() : preferred.Height();
        std::set<int> lengths;
        // Starts 5 pixels above the full length to cover the roomy case, then shrinks by single
        // pixels to 0, so the points where a further tool drops out or the chevron loses its room
        // are all crossed.
        for (int size = full + 5; size >= 0; --size) {
            if (row)
                panel->SetWidth(size);
            else
                panel->SetHeight(size);
            ProcessPendingMessages();
            const int length = row ? bar->Width() : bar->Height();
            // Records the bar's real length, not the panel's. The loop after this one then proves
            // that no length from 0 to `full` was skipped, which would otherwise go unnoticed.
            lengths.insert(length);
            SCOPED_TRACE(length);
            CheckInvariant(row);
            if (length >= full) {
                EXPECT_EQ(bar->OverflowCount(), 0);
            }
        }
        for (int length = 0; length <= full; ++length)
            EXPECT_TRUE(lengths.count(length)) << "never measured at " << length;
        // The row pass leaves the panel 0 wide; the column pass needs its room back.
        panel->SetBounds(0, 0, 500, 400);
    }
}

TEST_F(OverflowTest, WithoutTheOptionOrFloatingThereIsNoChevron) {
    panel->SetWidth(80);
    ProcessPendingMessages();
    ASSERT_GT(bar->OverflowCount(), 0);
    bar->SetOptions(bar->Options() - opOverflow);
    ProcessPendingMessages();
    EXPECT_EQ(bar->OverflowCount(), 0);
    EXPECT_EQ(bar->ChevronRect(), TRect{});
    // Without the option tool 3 starts 69 pixels after the border and ends 92 after it, across the
    // end of a bar on an 80 pixel panel.
    EXPECT_EQ(tools[3]->Left(), bar->BorderWidth() + 3 * 23) << "placed as before, cut off";

    bar->SetOptions(bar->Options() + opOverflow);
    // A width of 70 cannot hold six 23 pixel tools, 138 in all, so the floating bar must wrap. The
    // option is on again, so the missing chevron is due to floating alone.
    bar->SetFloatWidth(70);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    EXPECT_EQ(bar->OverflowCount(), 0);
    EXPECT_EQ(bar->ChevronRect(), TRect{});
    EXPECT_GT(tools.back()->Top(), tools.front()->Top()) << "a floating bar wraps";
}

TEST_F(OverflowTest, TheChevronsMenuListsTheHiddenToolsAndRunsTheirClicks) {
    panel->SetWidth(100);
    ProcessPendingMessages();
    const std::vector<TControl*> hidden = bar->OverflowTools();
    // The checks below use entry 0, the last but one and the last; three hidden tools make these
    // three different entries, with tools 4 and 5 at the end.
    ASSERT_GE(hidden.size(), 3u);
    tools[5]->SetCaption("&Last");
    tools[4]->SetEnabled(false);
    TBitmap red;
    red.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            red.Pixels().SetPixel(x, y, 0x0000FFu);
    red.Pixels().SetPixel(0, 15, 0xFFFFFFu); // the transparent colour, as buttons read it
    tools[5]->SetGlyph(&red);
    std::vector<std::string> clicked;
    for (TSpeedButton* t : tools)
        t->OnClick() = [&clicked](TObject* s) {
            // The hint is recorded because SetUp gave each tool a different one, and it stays in
            // place on the tool that also has a caption.
            clicked.push_back(static_cast<TControl*>(s)->Hint());
        };

    // A press on the chevron opens the menu rather than starting a drag.
    const TRect chevron = bar->ChevronRect();
    const TPoint at =
        bar->ClientToScreen(TPoint{chevron.Left + chevron.Width() / 2, chevron.Top + 3});
    InjectClick(at.X, at.Y);
    AdvanceClock(1000);
    EXPECT_FALSE(gDragging);
    TPopupMenu* menu = bar->OverflowMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsOpen());
    ASSERT_EQ(menu->Count(), static_cast<int>(hidden.size()));
    for (int i = 0; i < menu->Count(); ++i) {
        const auto* tool = static_cast<TControl*>(hidden[static_cast<size_t>(i)]);
        EXPECT_EQ(menu->Items(i).Caption(),
                  tool->Caption().empty() ? tool->Hint() : tool->Caption());
        EXPECT_EQ(menu->Items(i).Enabled(), tool->Enabled());
    }
    EXPECT_EQ(menu->Items(menu->Count() - 1).Caption(), "&Last") << "a caption wins over a hint";
    ASSERT_NE(menu->Items(menu->Count() - 1).Glyph(), nullptr) << "the tool's glyph comes along";
    EXPECT_EQ(menu->Items(0).Glyph(), nullptr);
    ProcessPendingMessages();
    const TRect last = menu->ItemScreenRect(menu->Count() - 1);
    EXPECT_EQ(ComposeScreen().Pixel(last.Left + 10, last.Top + 10) & 0xFFFFFFu, 0x0000FFu)
        << "the glyph is drawn before the caption";
    EXPECT_FALSE(menu->Items(menu->Count() - 2).Enabled());

    // A click on a disabled entry does nothing; on another it runs that tool's OnClick.
    const TRect disabled = menu->ItemScreenRect(menu->Count() - 2);
    // The menu has to stay open after this click, because the next one uses the same open menu.
    InjectClick(disabled.Left + 5, disabled.Top + 5);
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(menu->IsOpen());
    const TRect first = menu->ItemScreenRect(0);
    InjectClick(first.Left + 5, first.Top + 5);
    AdvanceClock(1000);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(clicked, std::vector<std::string>{static_cast<TControl*>(hidden[0])->Hint()});

    // When everything fits, the chevron is gone and clicking it opens nothing.
    panel->SetWidth(500);
    ProcessPendingMessages();
    EXPECT_EQ(bar->OverflowCount(), 0);
    bar->ClickChevron();
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(OverflowTest, AToolFreedWhileTheMenuIsOpenIsNotClicked) {
    panel->SetWidth(100);
    ProcessPendingMessages();
    bar->ClickChevron();
    TPopupMenu* menu = bar->OverflowMenu();
    ASSERT_TRUE(menu && menu->IsOpen());
    int clicks = 0;
    tools.back()->OnClick() = [&clicks](TObject*) { ++clicks; };
    const int last = menu->Count() - 1;
    // The rectangle is read before the tool goes, so the click lands where its entry was, however
    // the menu reacts to the loss.
    const TRect r = menu->ItemScreenRect(last);
    tools.back()->Free();
    // Free has destroyed the object; dropping the pointer keeps `tools` from holding a dangling
    // entry.
    tools.pop_back();
    InjectClick(r.Left + 5, r.Top + 5);
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace kw::test
