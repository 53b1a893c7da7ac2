// Pages of a page control: the tabs follow the pages, a click on a tab shows its page and
// hides the others, pages come, go and hide their tabs, and the shown page fills the frame.

#include "kwdock/controls/PageControl.h"

#include "ControlsTestSupport.h"
#include "kwdock/controls/Button.h"

namespace kw::test {
namespace {

class PageControlTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        pages = new TPageControl(root.get());
        pages->SetBounds(10, 10, 300, 200);
        pages->SetParent(form);
        for (const char* caption : {"General", "Colours", "About"}) {
            auto* sheet = new TTabSheet(root.get());
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
            sheets.push_back(sheet);
        }
        pages->OnChange() = [this](TObject*) { ++changes; };
        ProcessPendingMessages();
    }
    void ClickTab(int index) {
        const TRect tab = pages->TabRect(index);
        const TPoint p = pages->ClientToScreen({tab.Left + 5, tab.Top + 8});
        InjectClick(p.X, p.Y);
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const TTabSheet* s : sheets)
            shown.push_back(s->Visible());
        return shown;
    }
    TForm* form = nullptr;
    TPageControl* pages = nullptr;
    std::vector<TTabSheet*> sheets;
    int changes = 0;
};

TEST_F(PageControlTest, TabsFollowThePagesAndTheFirstPageShows) {
    EXPECT_EQ(pages->Tabs(), (std::vector<std::string>{"General", "Colours", "About"}));
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // The page fills the frame below the tabs.
    EXPECT_EQ(sheets[0]->BoundsRect(), Rect(2, TTabControl::kTabHeight + 2, 298, 198));
    EXPECT_EQ(sheets[2]->BoundsRect(), sheets[0]->BoundsRect());
    sheets[1]->SetCaption("Colors");
    EXPECT_EQ(pages->Tabs()[1], "Colors");
    EXPECT_EQ(sheets[2]->PageIndex(), 2);
}

TEST_F(PageControlTest, AClickOnATabShowsItsPage) {
    auto* button = new TButton(root.get());
    button->SetParent(sheets[2]);
    ClickTab(2);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_EQ(pages->TabIndex(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(button->Showing());
    EXPECT_EQ(changes, 1);
    ClickTab(2); // the same tab: no change
    EXPECT_EQ(changes, 1);
    // The program's own choice raises no OnChange.
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_FALSE(button->Showing());
    EXPECT_EQ(changes, 1);
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(changes, 3);
}

TEST_F(PageControlTest, HiddenTabsAndPagesThatGoLeaveTheNextOneShown) {
    pages->SetActivePage(sheets[1]);
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pages->Tabs(), (std::vector<std::string>{"General", "About"}));
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_EQ(pages->TabIndex(), 1);
    pages->SetActivePage(sheets[1]); // a page without a tab is not shown
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    sheets[2]->Free();
    sheets.pop_back();
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(pages->Tabs(), (std::vector<std::string>{"General"}));
    sheets[0]->SetParent(nullptr);
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_EQ(pages->TabIndex(), -1);
    sheets[0]->Free();
}

TEST_F(PageControlTest, TheSelectedTabStandsOutOfTheRow) {
    pages->SetActivePage(sheets[1]);
    ProcessPendingMessages();
    const TRect selected = pages->TabRect(1);
    const TRect other = pages->TabRect(0);
    const TPoint o = pages->ClientToScreen({0, 0});
    // The selected tab reaches the top and covers the frame below it; the others sit lower.
    EXPECT_EQ(ScreenPixel(o.X + selected.Left + 6, o.Y), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(o.X + other.Left + 6, o.Y + 2), ColorToPixel(clBtnHighlight));
    EXPECT_NE(ScreenPixel(o.X + other.Left + 6, o.Y), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(o.X + selected.Left + 6, o.Y + TTabControl::kTabHeight - 2),
              ColorToPixel(clBtnFace));
}

} // namespace
} // namespace kw::test
