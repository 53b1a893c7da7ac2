// A floating window made while its form has a window is owned by that window, which takes
// it down when the form's window is made anew; the hook brings it back for the new one.

#include "DockBarTestSupport.h"

namespace kw::test {
namespace {

class FloatingOwnerTest : public DockBarTest {};

TEST_F(FloatingOwnerTest, AFloatingWindowRemadeWhileDockedComesBackWhenTheFormIsRemade) {
    form->Show();
    TestBar* bar = NewBar();
    ThreeButtons(bar);
    bar->SetFloatWidth(120);
    bar->SetFloatHeight(60);
    // Floated once without opSizeable; a change of it makes the floating window anew, now
    // owned by the form's window.
    bar->SetOptions(bar->Options() - opSizeable);
    bar->SetDock(dkFloat);
    bar->SetDock(dkBottom);
    bar->SetOptions(bar->Options() + opSizeable);
    bar->SetDock(dkFloat);
    ProcessPendingMessages();
    TDockForm* f = bar->DockForm();
    ASSERT_TRUE(f->HandleAllocated() && IsWindowVisible(f->Handle()));
    form->RecreateWnd();
    ProcessPendingMessages();
    AdvanceClock(1000);
    ProcessPendingMessages();
    EXPECT_TRUE(f->Visible());
    EXPECT_TRUE(f->HandleAllocated() && IsWindowVisible(f->Handle()))
        << "the floating window shows again for the form's new window";
}

} // namespace
} // namespace kw::test
