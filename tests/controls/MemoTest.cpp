// The memo as a user types in it: lines, the caret through wrapped rows, Enter and
// Backspace across lines, read-only, scroll bars that follow the caret, and its pixels.

#include "kwdock/controls/Memo.h"

#include "ControlsTestSupport.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/win/Keyboard.h"

namespace kw::test {
namespace {

class MemoTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        memo = new TMemo(root.get());
        memo->SetBounds(10, 10, 200, 100);
        memo->SetParent(form);
        memo->OnChange() = [this](TObject*) { ++changes; };
        ProcessPendingMessages();
    }
    void ClickAt(int x, int y) {
        const TPoint p = memo->ClientToScreen({x, y});
        InjectClick(p.X, p.Y);
    }
    TForm* form = nullptr;
    TMemo* memo = nullptr;
    int changes = 0;
};

TEST_F(MemoTest, TypingEnterAndBackspaceEditTheLines) {
    ClickAt(20, 10);
    ASSERT_TRUE(memo->Focused());
    InjectText("one");
    InjectKeyPress(VK_RETURN);
    InjectText("two");
    EXPECT_EQ(memo->Lines()->Items(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\n");
    EXPECT_EQ(memo->CaretPos(), (TPoint{3, 1}));
    // Home, then Backspace joins the line to the one above.
    InjectKeyPress(VK_HOME);
    InjectKeyPress(VK_BACK);
    EXPECT_EQ(memo->Lines()->Items(), (std::vector<std::string>{"onetwo"}));
    EXPECT_EQ(memo->CaretPos(), (TPoint{3, 0}));
    // Delete at the end of a line joins the next one.
    InjectKeyPress(VK_RETURN);
    InjectKeyPress(VK_UP);
    InjectKeyPress(VK_END);
    InjectKeyPress(VK_DELETE);
    EXPECT_EQ(memo->Lines()->Items(), (std::vector<std::string>{"onetwo"}));
    EXPECT_TRUE(memo->Modified());
    EXPECT_EQ(changes, 10); // one per typed, joined or split line
    // Enter, arrows and Tab are the memo's, not the form's; Tab only with WantTabs.
    EXPECT_EQ(memo->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 1);
    EXPECT_EQ(memo->Perform(CM_WANTSPECIALKEY, VK_DOWN, 0), 1);
    EXPECT_EQ(memo->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
    memo->SetWantReturns(false);
    EXPECT_EQ(memo->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
    InjectKeyPress(VK_RETURN);
    EXPECT_EQ(memo->Lines()->Count(), 1);
}

TEST_F(MemoTest, ReadOnlyMovesTheCaretButKeepsTheText) {
    memo->Lines()->SetText("fixed\r\ntext");
    memo->SetReadOnly(true);
    changes = 0;
    ClickAt(20, 10);
    InjectText("x");
    InjectKeyPress(VK_BACK);
    InjectKeyPress(VK_DELETE);
    InjectKeyPress(VK_RETURN);
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(memo->Lines()->Items(), (std::vector<std::string>{"fixed", "text"}));
    EXPECT_EQ(memo->CaretPos().Y, 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(MemoTest, LongLinesWrapAtWordsAndTheCaretWalksTheRows) {
    memo->Lines()->SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    const int wrapped = memo->RowCount();
    EXPECT_GE(wrapped, 2);
    memo->SetWordWrap(false);
    EXPECT_EQ(memo->RowCount(), 1);
    memo->SetWordWrap(true);
    // Down from the start moves into the second row of the same line.
    memo->SetFocus();
    memo->SetCaretPos({0, 0});
    InjectKeyPress(VK_DOWN);
    EXPECT_EQ(memo->CaretPos().Y, 0);
    EXPECT_GT(memo->CaretPos().X, 0);
    // Every row begins after a space: words are not cut.
    const std::string& line = memo->Lines()->Strings(0);
    EXPECT_EQ(line[static_cast<size_t>(memo->CaretPos().X) - 1], ' ');
}

TEST_F(MemoTest, TheVerticalBarFollowsTheCaretAndScrollsTheRows) {
    memo->SetScrollBars(ssVertical);
    ASSERT_NE(memo->VerticalBar(), nullptr);
    EXPECT_EQ(memo->HorizontalBar(), nullptr);
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    memo->Lines()->SetText(text);
    ProcessPendingMessages();
    EXPECT_EQ(memo->VerticalBar()->Kind(), sbVertical);
    EXPECT_EQ(memo->VerticalBar()->Left() + memo->VerticalBar()->Width(), memo->Width() - 2);
    memo->SetFocus();
    InjectKey(VK_CONTROL, true);
    InjectKeyPress(VK_END);
    InjectKey(VK_CONTROL, false);
    EXPECT_EQ(memo->CaretPos().Y, 29);
    EXPECT_EQ(memo->TopRow(), 30 - memo->VisibleRows());
    EXPECT_EQ(memo->VerticalBar()->Position(), memo->TopRow());
    // The bar's own arrow scrolls the text.
    const TPoint arrow = memo->VerticalBar()->ClientToScreen({8, 4});
    InjectClick(arrow.X, arrow.Y);
    EXPECT_EQ(memo->TopRow(), 29 - memo->VisibleRows());
    // The bar is the memo's own: not stored, gone with the style.
    EXPECT_TRUE(memo->GetChildren(root.get()).empty());
    memo->SetScrollBars(ssNone);
    EXPECT_EQ(memo->VerticalBar(), nullptr);
    EXPECT_EQ(memo->ControlCount(), 0);
}

TEST_F(MemoTest, LooksSunkenWithTheLinesInside) {
    memo->Lines()->SetText("Hello\r\nworld");
    ProcessPendingMessages();
    const TPoint o = memo->ClientToScreen({0, 0});
    EXPECT_EQ(ScreenPixel(o.X + 50, o.Y), ColorToPixel(clBtnShadow));
    EXPECT_EQ(ScreenPixel(o.X + 50, o.Y + 1), ColorToPixel(cl3DDkShadow));
    EXPECT_EQ(ScreenPixel(o.X + 50, o.Y + 99), ColorToPixel(clBtnHighlight));
    auto ink = [&](int top) {
        int n = 0;
        for (int y = top; y < top + 13; ++y)
            for (int x = 2; x < 60; ++x)
                n += ScreenPixel(o.X + x, o.Y + y) == ColorToPixel(clWindowText);
        return n;
    };
    EXPECT_GT(ink(2), 15);  // the first line
    EXPECT_GT(ink(15), 15); // the second, one row below
    EXPECT_EQ(ink(28), 0);
}

} // namespace
} // namespace kw::test
