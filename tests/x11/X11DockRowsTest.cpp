// Shared rows and the overflow chevron live, with the real pointer through XTest: a bar
// dragged below the top row opens a new row, and the chevron's menu, a window of the
// desktop, runs a hidden tool's click.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/runtime/kwDockBr.h"
#include "x11/X11FormSupport.h"

#ifdef KW_HAVE_X11

namespace kw::test {
namespace {

class X11DockRowsTest : public X11FormTest {
  protected:
    // A bar docked at the top with `tools` speed buttons and the given extra options.
    TkwDockBar* NewBar(int tools, TOptions extra) {
        auto* bar = new TkwDockBar(form);
        bar->SetParent(form);
        bar->SetOptions(bar->Options() + opShareRow + extra);
        bar->DisableAlign();
        for (int i = 0; i < tools; ++i) {
            auto* b = new TSpeedButton(form);
            b->SetBounds(i * 25, 0, 23, 22);
            b->SetHint("Tool " + std::to_string(i));
            b->SetParent(bar);
        }
        bar->EnableAlign();
        bar->SetDock(dkTop);
        return bar;
    }
    TPoint OnScreen(TControl* c, int x, int y) const { return c->ClientToScreen(TPoint{x, y}); }
    void DragTo(TPoint from, TPoint to) {
        user->Move(from.X, from.Y);
        Pump(20);
        user->Button(true);
        Pump(20);
        for (int step = 1; step <= 6; ++step) {
            user->Move(from.X + (to.X - from.X) * step / 6, from.Y + (to.Y - from.Y) * step / 6);
            Pump(20);
        }
        user->Button(false);
        Pump(50);
    }
};

TEST_F(X11DockRowsTest, ADragOpensANewRowAndTheChevronsMenuRunsAHiddenTool) {
    TkwDockBar* a = NewBar(3, {});
    TkwDockBar* b = NewBar(3, {});
    TkwDockBar* c = NewBar(12, TOptions{opOverflow});
    ShowForm();
    ASSERT_TRUE(PumpUntil([&] { return a->Top() == 0 && b->Top() == 0 && c->Top() == 0; }))
        << "three bars in the top row";
    ASSERT_TRUE(PumpUntil([&] { return c->OverflowCount() > 0; })) << "the last is squeezed";

    // b by its left border to below the row: a new row.
    DragTo(OnScreen(b, 2, b->Height() / 2), OnScreen(b, 20, b->Height() + 12));
    ASSERT_TRUE(PumpUntil([&] { return b->DockRow() == 1; }));
    EXPECT_EQ(b->Top(), a->Height());
    EXPECT_EQ(c->DockRow(), 0);
    EXPECT_FALSE(gDragging);

    // c may still be too short: make it so by narrowing the form, then open its chevron.
    form->SetWidth(260);
    ASSERT_TRUE(PumpUntil([&] { return c->OverflowCount() > 0; }));
    std::vector<std::string> clicked;
    const std::vector<TControl*> hidden = c->OverflowTools();
    for (TControl* t : hidden)
        t->OnClick() = [&clicked](TObject* s) {
            clicked.push_back(static_cast<TControl*>(s)->Hint());
        };
    const TRect chevron = c->ChevronRect();
    const TPoint at = OnScreen(c, chevron.Left + chevron.Width() / 2, chevron.Top + 4);
    user->Move(at.X, at.Y);
    Pump(20);
    user->Button(true);
    user->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return c->OverflowMenu() && c->OverflowMenu()->IsOpen(); }));
    TPopupMenu* menu = c->OverflowMenu();
    ASSERT_EQ(menu->Count(), static_cast<int>(hidden.size()));
    const TRect item = menu->ItemScreenRect(0);
    Pump(50);
    user->Move(item.Left + 8, item.Top + item.Height() / 2);
    Pump(20);
    user->Button(true);
    user->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<std::string>{hidden[0]->Hint()});
    EXPECT_FALSE(menu->IsOpen());
}

} // namespace
} // namespace kw::test

#endif
