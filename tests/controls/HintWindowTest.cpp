// The application's hint: shown after the pointer rests on a control with ShowHint and a
// Hint, below the pointer, above everything and without taking the activation; gone when
// the pointer moves on, at a press, or after a while; a control without ShowHint shows
// none.

#include "kwdock/controls/HintWindow.h"

#include "ControlsTestSupport.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Window.h"

namespace kw::test {
namespace {

class HintWindowTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 300, 200);
        form->Show();
        open = Button("Open", true, 10);
        quiet = Button("Quiet", false, 60);
        plain = Button("", true, 110);
        InjectMouseMove(400, 400);
    }
    void TearDown() override {
        FreeHintWindow();
        ControlsTest::TearDown();
    }
    TSpeedButton* Button(const std::string& hint, bool show, int left) {
        auto* b = new TSpeedButton(root.get());
        b->SetParent(form);
        b->SetBounds(left, 10, 40, 22);
        b->SetHint(hint);
        b->SetShowHint(show);
        return b;
    }
    TPoint Over(TControl* c) { return c->ClientToScreen({c->Width() / 2, c->Height() / 2}); }
    void MoveTo(TControl* c) {
        const TPoint p = Over(c);
        InjectMouseMove(p.X, p.Y);
    }
    std::string Shown() {
        THintWindow* w = ShownHintWindow();
        return w ? w->HintText() : "(none)";
    }
    TForm* form = nullptr;
    TSpeedButton* open = nullptr;
    TSpeedButton* quiet = nullptr;
    TSpeedButton* plain = nullptr;
};

TEST_F(HintWindowTest, ShownAfterTheRestBelowThePointerWithoutTakingTheActivation) {
    MoveTo(open);
    AdvanceClock(kHintPause - 20);
    EXPECT_EQ(Shown(), "(none)");
    AdvanceClock(40);
    ASSERT_EQ(Shown(), "Open");
    THintWindow* w = ShownHintWindow();
    const TPoint p = Over(open);
    EXPECT_EQ(w->Left(), p.X);
    EXPECT_GT(w->Top(), p.Y);
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    // On the screen: the pale fill with a black frame, above the form.
    EXPECT_EQ(ScreenPixel(w->Left(), w->Top()) & 0xFFFFFF, ColorToRGB(clBlack) & 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(w->Left() + 1, w->Top() + 1) & 0xFFFFFF, ColorToRGB(clInfoBk) & 0xFFFFFF);
    // It goes by itself after a while.
    AdvanceClock(kHintHidePause + 20);
    EXPECT_EQ(Shown(), "(none)");
}

TEST_F(HintWindowTest, GoneWhenThePointerMovesOnOrAButtonGoesDown) {
    MoveTo(open);
    AdvanceClock(kHintPause + 20);
    ASSERT_EQ(Shown(), "Open");
    // No ShowHint, or no text: nothing, however long the pointer rests.
    for (TControl* c : {static_cast<TControl*>(quiet), static_cast<TControl*>(plain)}) {
        MoveTo(c);
        EXPECT_EQ(Shown(), "(none)");
        AdvanceClock(kHintPause * 2);
        EXPECT_EQ(Shown(), "(none)");
    }
    MoveTo(open);
    AdvanceClock(kHintPause + 20);
    ASSERT_EQ(Shown(), "Open");
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_EQ(Shown(), "(none)");
    InjectMouseButton(MouseButton::Left, false);
    AdvanceClock(kHintPause * 2);
    EXPECT_EQ(Shown(), "(none)") << "a press ends the hint until the pointer moves on";
}

TEST_F(HintWindowTest, FromOneHintToTheNextTheShortPause) {
    auto* save = Button("Save", true, 160);
    MoveTo(open);
    AdvanceClock(kHintPause + 20);
    ASSERT_EQ(Shown(), "Open");
    MoveTo(save);
    EXPECT_EQ(Shown(), "(none)");
    AdvanceClock(kHintShortPause + 20);
    EXPECT_EQ(Shown(), "Save");
    // A freed control takes its hint with it.
    MoveTo(open);
    open->Free();
    AdvanceClock(kHintPause * 2);
    EXPECT_NE(Shown(), "Open");
}

} // namespace
} // namespace kw::test
