// The combo box as a user picks from it: the list dropped by its button and closed by a
// pick, the arrows and first letters, typed text in the editable style, and its looks.

#include "kwdock/controls/ComboBox.h"

#include "ControlsTestSupport.h"
#include "kwdock/controls/DropDown.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/win/Keyboard.h"

namespace kw::test {
namespace {

class ComboBoxTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        combo = new TComboBox(root.get());
        combo->SetBounds(20, 20, 145, 21);
        combo->Items()->SetItems({"Apple", "Banana", "Cherry", "blueberry"});
        combo->SetParent(form);
        combo->OnChange() = [this](TObject*) { ++changes; };
        combo->OnSelect() = [this](TObject*) { ++selects; };
        ProcessPendingMessages();
    }
    void ClickButton() {
        const TRect b = combo->ButtonRect();
        const TPoint p = combo->ClientToScreen({b.Left + 5, b.Top + 5});
        InjectClick(p.X, p.Y);
    }
    TForm* form = nullptr;
    TComboBox* combo = nullptr;
    int changes = 0;
    int selects = 0;
};

TEST_F(ComboBoxTest, TheButtonDropsTheListAndAPickClosesIt) {
    int drops = 0, closes = 0;
    combo->OnDropDown() = [&](TObject*) { ++drops; };
    combo->OnCloseUp() = [&](TObject*) { ++closes; };
    ClickButton();
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(drops, 1);
    // The list opens under the box, as wide as it.
    TListBox* list = nullptr;
    for (int i = 0; i < combo->ComponentCount(); ++i)
        if (auto* d = dynamic_cast<TDropDownList*>(combo->Components(i)))
            list = d->List();
    ASSERT_NE(list, nullptr);
    const TPoint top = list->ClientToScreen({0, 0});
    EXPECT_EQ(top.X, combo->ClientToScreen({0, 0}).X);
    EXPECT_EQ(top.Y, combo->ClientToScreen({0, 0}).Y + 21);
    EXPECT_EQ(list->Items(), combo->Items()->Items());
    // A click on the third item picks it.
    const TRect item = list->ItemRect(2);
    const TPoint p = list->ClientToScreen({item.Left + 5, item.Top + 2});
    InjectClick(p.X, p.Y);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "Cherry");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(closes, 1);
    // Escape closes it without a pick.
    ClickButton();
    InjectKeyPress(VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(selects, 1);
}

TEST_F(ComboBoxTest, ArrowsAndFirstLettersChooseInAListOnlyBox) {
    combo->SetStyle(csDropDownList);
    combo->SetFocus();
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Apple");
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(combo->Text(), "Cherry");
    InjectKeyPress(VK_UP);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Letters go round the items that start with them, either case; others do nothing.
    InjectText("b");
    EXPECT_EQ(combo->Text(), "blueberry");
    InjectText("B");
    EXPECT_EQ(combo->Text(), "Banana");
    InjectText("z");
    EXPECT_EQ(combo->Text(), "Banana");
    // Nothing is typed into the text.
    InjectKeyPress(VK_BACK);
    EXPECT_EQ(combo->Text(), "Banana");
    EXPECT_EQ(selects, 6);
    // Alt+Down drops the list; a click anywhere on a list-only box does too.
    InjectKey(VK_MENU, true);
    InjectKeyPress(VK_DOWN);
    InjectKey(VK_MENU, false);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
    const TPoint p = combo->ClientToScreen({10, 10});
    InjectClick(p.X, p.Y);
    EXPECT_TRUE(combo->DroppedDown());
}

TEST_F(ComboBoxTest, TheEditableStyleTakesTypedText) {
    const TPoint p = combo->ClientToScreen({10, 10});
    InjectClick(p.X, p.Y);
    EXPECT_FALSE(combo->DroppedDown());
    InjectText("Kiwi");
    EXPECT_EQ(combo->Text(), "Kiwi");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 4);
    combo->SetItemIndex(3);
    EXPECT_EQ(combo->Text(), "blueberry");
    combo->SetItemIndex(9); // no such item
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "blueberry");
}

TEST_F(ComboBoxTest, LooksLikeASunkenBoxWithARaisedArrowButton) {
    combo->SetItemIndex(0);
    ProcessPendingMessages();
    const TPoint o = combo->ClientToScreen({0, 0});
    const TRect b = combo->ButtonRect();
    EXPECT_EQ(ScreenPixel(o.X + 40, o.Y), ColorToPixel(clBtnShadow));
    EXPECT_EQ(ScreenPixel(o.X + 40, o.Y + 10), ColorToPixel(clWindow));
    EXPECT_EQ(ScreenPixel(o.X + b.Left + 1, o.Y + b.Top + 1), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(o.X + b.Right - 1, o.Y + b.Top + 5), ColorToPixel(cl3DDkShadow));
    int arrow = 0;
    for (int y = b.Top; y < b.Bottom; ++y)
        for (int x = b.Left + 2; x < b.Right - 2; ++x)
            arrow += ScreenPixel(o.X + x, o.Y + y) == ColorToPixel(clBtnText);
    EXPECT_EQ(arrow, 7 + 5 + 3 + 1);
}

} // namespace
} // namespace kw::test
