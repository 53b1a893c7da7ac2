// The input controls by real mouse and key input: the edit box's typing and caret, the
// list box's selection and scrolling, the scroll bar's arrows, track and thumb, the tab
// control's tabs.

#include "ControlsTestSupport.h"
#include "kwdock/controls/Clipbrd.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/controls/TabControl.h"
#include "kwdock/gfx/Color.h"

#include <string>

namespace kw::test {
namespace {

class InputControlsTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
    }
    TPoint Screen(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    void ClickOn(TControl* c, int x, int y) {
        const TPoint p = Screen(c, x, y);
        InjectClick(p.X, p.Y);
    }
    TForm* form = nullptr;
};

TEST_F(InputControlsTest, EditTakesTypedTextAtTheCaret) {
    auto* edit = new TEdit(root.get());
    edit->SetBounds(10, 10, 150, 21);
    edit->SetParent(form);
    int changes = 0;
    edit->OnChange() = [&](TObject*) { ++changes; };
    ClickOn(edit, 5, 10);
    ASSERT_TRUE(edit->Focused());
    InjectText("hello");
    EXPECT_EQ(edit->Text(), "hello");
    EXPECT_EQ(edit->SelStart(), 5);
    InjectKeyPress(VK_LEFT);
    InjectKeyPress(VK_LEFT);
    InjectText("X");
    EXPECT_EQ(edit->Text(), "helXlo");
    InjectKeyPress(VK_BACK);
    InjectKeyPress(VK_DELETE);
    EXPECT_EQ(edit->Text(), "helo");
    InjectKeyPress(VK_HOME);
    InjectText("\xC3\xA9"); // a two-byte character goes in and out whole
    EXPECT_EQ(edit->Text(), "\xC3\xA9helo");
    InjectKeyPress(VK_BACK);
    EXPECT_EQ(edit->Text(), "helo");
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(changes, 10); // one per typed or removed character
    // Enter and Escape are left to the box's owner.
    UINT seen = 0;
    edit->OnKeyDown() = [&](TObject*, UINT& key, TShiftState) { seen = key; };
    InjectKeyPress(VK_RETURN);
    EXPECT_EQ(seen, VK_RETURN);
    EXPECT_EQ(edit->Text(), "helo");
    // Read-only and length limit.
    edit->SetMaxLength(5);
    InjectKeyPress(VK_END);
    InjectText("ab");
    EXPECT_EQ(edit->Text(), "heloa");
    edit->SetReadOnly(true);
    InjectKeyPress(VK_BACK);
    EXPECT_EQ(edit->Text(), "heloa");
    // A selected text is replaced by what is typed, or removed.
    edit->SetReadOnly(false);
    edit->SetMaxLength(0);
    edit->SelectAll();
    EXPECT_TRUE(edit->AllSelected());
    InjectText("xy");
    EXPECT_EQ(edit->Text(), "xy");
    EXPECT_FALSE(edit->AllSelected());
    edit->SelectAll();
    InjectKeyPress(VK_LEFT); // a caret move keeps the text
    EXPECT_FALSE(edit->AllSelected());
    EXPECT_EQ(edit->Text(), "xy");
    edit->SelectAll();
    InjectKeyPress(VK_BACK);
    EXPECT_EQ(edit->Text(), "");
    // Set by the program: the caret goes to the end, the box is not modified by the user.
    edit->SetModified(false);
    edit->SetText("abc");
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_FALSE(edit->Modified());
}

// Ctrl (or Shift) held around a key press.
void PressWith(UINT modifier, UINT key) {
    InjectKey(modifier, true);
    InjectKeyPress(key);
    InjectKey(modifier, false);
}

TEST_F(InputControlsTest, EditCopiesCutsAndPastesThroughTheClipboard) {
    auto* edit = new TEdit(root.get());
    edit->SetBounds(10, 10, 150, 21);
    edit->SetParent(form);
    ClickOn(edit, 5, 10);
    ASSERT_TRUE(edit->Focused());
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT)); // a reset window system has none

    // Copy takes the selection only, and leaves the text.
    edit->SetText("dock.ini");
    PressWith(VK_CONTROL, 'C');
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    edit->SelectAll();
    PressWith(VK_CONTROL, 'C');
    EXPECT_EQ(Clipboard()->AsText(), "dock.ini");
    EXPECT_EQ(edit->Text(), "dock.ini");

    // Paste at the caret, no control character typed along with it.
    InjectKeyPress(VK_HOME);
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "dock.inidock.ini");
    EXPECT_EQ(edit->SelStart(), 8);
    PressWith(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(edit->Text(), "dock.inidock.inidock.ini");

    // Cut empties the box; a paste replaces the selection with the first line only.
    edit->SelectAll();
    PressWith(VK_CONTROL, 'X');
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(Clipboard()->AsText(), "dock.inidock.inidock.ini");
    Clipboard()->SetAsText("one\ntwo");
    edit->SetText("old");
    edit->SelectAll();
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "one");

    // As much as MaxLength leaves room for, cut at a character start.
    edit->SetMaxLength(5);
    Clipboard()->SetAsText("\xC3\xA9\xC3\xA9");
    InjectKeyPress(VK_END);
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "one\xC3\xA9");

    // A read-only box copies but neither cuts nor pastes.
    edit->SetReadOnly(true);
    edit->SelectAll();
    PressWith(VK_CONTROL, 'X');
    EXPECT_EQ(edit->Text(), "one\xC3\xA9");
    EXPECT_EQ(Clipboard()->AsText(), "\xC3\xA9\xC3\xA9");
    PressWith(VK_CONTROL, 'C');
    EXPECT_EQ(Clipboard()->AsText(), "one\xC3\xA9");
    Clipboard()->SetAsText("new");
    PressWith(VK_CONTROL, 'V');
    EXPECT_EQ(edit->Text(), "one\xC3\xA9");
}

TEST_F(InputControlsTest, EditPaintsTextAndCaretWithTheFocusOnly) {
    auto* edit = new TEdit(root.get());
    edit->SetBounds(10, 10, 150, 21);
    edit->SetParent(form);
    edit->SetText("W");
    ProcessPendingMessages();
    // Inked pixels inside the border, up to where the caret stands after a click there.
    auto countText = [&] {
        int n = 0;
        for (int y = 3; y < 18; ++y)
            for (int x = 3; x < 40; ++x)
                n += ScreenPixel(Screen(edit, x, y).X, Screen(edit, x, y).Y) !=
                     ColorToPixel(clWindow);
        return n;
    };
    const int unfocused = countText();
    EXPECT_GT(unfocused, 5); // the letter
    ClickOn(edit, 100, 10);
    ProcessPendingMessages();
    EXPECT_TRUE(edit->Focused());
    EXPECT_GT(countText(), unfocused); // and the caret
    EXPECT_EQ(ScreenPixel(Screen(edit, 140, 10).X, Screen(edit, 140, 10).Y),
              ColorToPixel(clWindow));
}

TEST_F(InputControlsTest, ListBoxSelectsByMouseAndKeysAndScrolls) {
    auto* list = new TListBox(root.get());
    list->SetBounds(10, 10, 120, 4 * 16 + 4);
    list->SetParent(form);
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i)
        items.push_back("item" + std::to_string(i));
    list->SetItems(items);
    int clicks = 0;
    list->OnClick() = [&](TObject*) { ++clicks; };
    EXPECT_EQ(list->VisibleRows(), 4);
    EXPECT_TRUE(list->ScrollBar()->Visible());
    ClickOn(list, 20, 2 + 16 + 8);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    ClickOn(list, 20, 2 + 16 + 8); // the same item again: no new selection
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(list->Focused());
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 2);
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 3);
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(list->TopIndex(), 1); // scrolled to keep it in view
    InjectKeyPress(VK_END);
    EXPECT_EQ(list->ItemIndex(), 9);
    EXPECT_EQ(list->TopIndex(), 6);
    InjectKeyPress(VK_HOME);
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_EQ(clicks, 6);
    // The scroll bar's down arrow scrolls without selecting.
    TScrollBar* bar = list->ScrollBar();
    ClickOn(bar, 8, bar->Height() - 4);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->ItemAtPos({20, 2 + 8}), 1);
    // The selected row is drawn highlighted; fewer items hide the bar.
    list->SetItemIndex(1);
    ProcessPendingMessages();
    const TPoint row = Screen(list, 60, 2 + 8);
    EXPECT_EQ(ScreenPixel(row.X, row.Y), ColorToPixel(clHighlight));
    list->SetItems({"a", "b"});
    EXPECT_FALSE(list->ScrollBar()->Visible());
    EXPECT_EQ(list->ItemIndex(), 1);
    list->SetItems({"a"});
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(InputControlsTest, ScrollBarArrowsTrackAndThumb) {
    auto* bar = new TScrollBar(root.get());
    bar->SetParent(form);
    bar->SetBounds(10, 10, 200, 16);
    bar->SetParams(0, 0, 100);
    bar->SetPageSize(10);
    bar->SetLargeChange(10);
    std::vector<int> positions;
    bar->OnChange() = [&](TObject*) { positions.push_back(bar->Position()); };
    ClickOn(bar, 199 - 4, 8); // the forward arrow
    ClickOn(bar, 199 - 4, 8);
    ClickOn(bar, 4, 8);   // back
    ClickOn(bar, 150, 8); // the track after the thumb: a page on
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 1, 11}));
    // The thumb follows the pointer to the far end, where the position is Max - PageSize + 1.
    const TRect thumb = bar->ThumbRect();
    const TPoint from = Screen(bar, thumb.Left + 2, 8);
    InjectMouseMove(from.X, from.Y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(from.X + 300, from.Y);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(bar->Position(), 91);
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position(), 91);
    bar->SetPosition(-5);
    EXPECT_EQ(bar->Position(), 0);
    // A vertical bar swaps its sides.
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->Width(), 16);
    EXPECT_EQ(bar->Height(), 200);
}

TEST_F(InputControlsTest, TabControlSelectsTheTabClicked) {
    auto* tabs = new TTabControl(root.get());
    tabs->SetParent(form);
    tabs->SetBounds(10, 10, 300, 100);
    tabs->SetTabs({"One", "Two", "Three"});
    EXPECT_EQ(tabs->TabIndex(), 0);
    int changes = 0;
    tabs->OnChange() = [&](TObject*) { ++changes; };
    const TRect second = tabs->TabRect(1);
    ClickOn(tabs, second.Left + 4, second.Top + 8);
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(changes, 1);
    ClickOn(tabs, second.Left + 4, second.Top + 8);
    EXPECT_EQ(changes, 1);
    ClickOn(tabs, 150, 60); // the page is no tab
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(tabs->IndexOfTabAt({second.Right + 200, 5}), -1);
    // Children sit on the page, below the tabs.
    auto* panel = new TPanel(root.get());
    panel->SetAlign(alClient);
    panel->SetParent(tabs);
    EXPECT_EQ(panel->Top(), TTabControl::kTabHeight + 2);
    tabs->SetTabs({});
    EXPECT_EQ(tabs->TabIndex(), -1);
}

} // namespace
} // namespace kw::test
