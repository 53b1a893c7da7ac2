// Popup menus and drop-down lists: drawn at the point asked for, above every window,
// driven by the pointer and the keys (arrows, Enter, access keys, Escape), closed by a
// press outside; the chosen item's handler runs once the menu is closed.

#include "ControlsTestSupport.h"
#include "kwdock/controls/DropDown.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/gfx/Color.h"

#include <string>

namespace kw::test {
namespace {

TEST(AccessMarksTest, StripsMarksAndFindsTheKey) {
    struct Case {
        std::string caption;
        std::string text;
        int index;
        char key;
    };
    for (const Case& c : std::vector<Case>{{"Add &Space", "Add Space", 4, 'S'},
                                           {"&delete", "delete", 0, 'D'},
                                           {"Fish && Chips", "Fish & Chips", -1, 0},
                                           {"A&&B &c", "A&B c", 4, 'C'},
                                           {"Trailing&", "Trailing&", -1, 0}}) {
        SCOPED_TRACE(c.caption);
        int index = -2;
        EXPECT_EQ(StripAccessMarks(c.caption, &index), c.text);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(TMenuItem(c.caption).AccessKey(), c.key);
    }
}

class PopupMenuTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        menu = new TPopupMenu(root.get());
        menu->Add("&Open", [this] { chosen += "open;"; });
        menu->Add("-");
        menu->Add("&Close", [this] { chosen += "close;"; });
        menu->Add("&Gone", [this] { chosen += "gone;"; }).SetEnabled(false);
    }
    TPoint Middle(int item) {
        const TRect r = menu->ItemScreenRect(item);
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }
    TForm* form = nullptr;
    TPopupMenu* menu = nullptr;
    std::string chosen;
};

TEST_F(PopupMenuTest, OpensAtThePointAboveTheFormAndChoosesByClick) {
    int popups = 0;
    menu->OnPopup() = [&](TObject*) { ++popups; };
    menu->Popup(200, 150);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(popups, 1);
    const TRect first = menu->ItemScreenRect(0);
    EXPECT_EQ(first.Left, 203); // inside the menu's 3-pixel frame
    EXPECT_EQ(first.Top, 153);
    // The pointer highlights an item; the separator and a disabled item do not light up.
    InjectMouseMove(Middle(0).X, Middle(0).Y);
    EXPECT_EQ(menu->HotItem(), 0);
    EXPECT_EQ(ScreenPixel(first.Left + 2, first.Top + 2), ColorToPixel(clHighlight));
    InjectMouseMove(Middle(1).X, Middle(1).Y);
    EXPECT_EQ(menu->HotItem(), -1);
    InjectClick(Middle(3).X, Middle(3).Y);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(chosen, "");
    InjectClick(Middle(2).X, Middle(2).Y);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(chosen, "close;");
    // Near the screen's edge the menu moves to stay on it.
    menu->Popup(1020, 760);
    EXPECT_LE(menu->ItemScreenRect(0).Right, 1024);
    EXPECT_LE(menu->ItemScreenRect(3).Bottom, 768);
}

TEST_F(PopupMenuTest, KeysMoveChooseAndClose) {
    menu->Popup(200, 150);
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(menu->HotItem(), 0);
    InjectKeyPress(VK_DOWN); // over the separator
    EXPECT_EQ(menu->HotItem(), 2);
    InjectKeyPress(VK_DOWN); // past the disabled item, round to the top
    EXPECT_EQ(menu->HotItem(), 0);
    InjectKeyPress(VK_UP);
    EXPECT_EQ(menu->HotItem(), 2);
    InjectKeyPress(VK_RETURN);
    EXPECT_EQ(chosen, "close;");
    menu->Popup(200, 150);
    InjectKeyPress('O'); // the access key
    EXPECT_EQ(chosen, "close;open;");
    EXPECT_FALSE(menu->IsOpen());
    menu->Popup(200, 150);
    InjectKeyPress('G'); // a disabled item's key does nothing
    EXPECT_TRUE(menu->IsOpen());
    InjectKeyPress(VK_ESCAPE);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(chosen, "close;open;");
}

TEST_F(PopupMenuTest, APressOutsideClosesWithoutAChoiceAndReachesNothing) {
    auto* button = new TSpeedButton(root.get());
    button->SetBounds(10, 10, 23, 22);
    button->SetParent(form);
    int clicks = 0;
    button->OnClick() = [&](TObject*) { ++clicks; };
    menu->Popup(300, 300);
    const TPoint b = button->ClientToScreen({5, 5});
    InjectClick(b.X, b.Y);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(chosen, "");
    InjectClick(b.X, b.Y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupMenuTest, AHandlerMayFreeTheMenu) {
    menu->Clear();
    menu->Add("&Free", [this] { FreeAndNil(menu); });
    menu->Popup(200, 150);
    InjectKeyPress('F');
    EXPECT_EQ(menu, nullptr);
}

TEST_F(PopupMenuTest, DropDownListPicksByClickOrEnter) {
    auto* list = new TDropDownList(root.get());
    std::string picked;
    list->OnPick() = [&](int index, const std::string& text) {
        picked += std::to_string(index) + text + ";";
    };
    std::vector<std::string> values;
    for (char c = 'a'; c <= 'l'; ++c)
        values.push_back(std::string(1, c));
    list->DropDown(150, 120, 80, values, 2, 5);
    ASSERT_TRUE(list->IsOpen());
    EXPECT_EQ(list->Height(), 5 * list->List()->ItemHeight() + 4);
    EXPECT_TRUE(list->List()->ScrollBar()->Visible());
    // The pointer moves the selection; a release over an item picks it.
    const TRect item = list->List()->ItemRect(4);
    const TPoint p = list->List()->ClientToScreen({item.Left + 10, item.Top + 4});
    InjectMouseMove(p.X, p.Y);
    EXPECT_EQ(list->List()->ItemIndex(), 4);
    InjectClick(p.X, p.Y);
    EXPECT_EQ(picked, "4e;");
    EXPECT_FALSE(list->IsOpen());
    // The scroll bar works inside the open list; the keys select; Enter picks.
    list->DropDown(150, 120, 80, values, 0, 5);
    TScrollBar* bar = list->List()->ScrollBar();
    const TPoint down = bar->ClientToScreen({bar->Width() / 2, bar->Height() - 3});
    InjectClick(down.X, down.Y);
    EXPECT_EQ(list->List()->TopIndex(), 1);
    EXPECT_TRUE(list->IsOpen());
    InjectKeyPress(VK_END);
    InjectKeyPress(VK_RETURN);
    EXPECT_EQ(picked, "4e;11l;");
    // Escape and a press outside pick nothing.
    list->DropDown(150, 120, 80, values, 0, 5);
    InjectKeyPress(VK_ESCAPE);
    EXPECT_FALSE(list->IsOpen());
    list->DropDown(150, 120, 80, values, 0, 5);
    InjectClick(20, 20);
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(picked, "4e;11l;");
}

} // namespace
} // namespace kw::test
