// F9 runs the form being designed in a window of its own at run time: its bar floats and
// docks for real, the designed form stays as it was, nothing is saved, and closing the
// running form returns to the designer.

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"
#include "tools/kwdesign/DesignSurface.h"

namespace kw::test {
namespace {

using RunFormTest = DesignerTest;

TEST_F(RunFormTest, F9RunsTheFormAtRunTimeAndClosingItReturns) {
    Run("palette TkwDockBar\nclick 400 300\npalette TSpeedButton\nclick-on kwDockBar1 10 10\n"
        "palette TSpeedButton\nclick-on kwDockBar1 40 10\nsave " +
        dir.File("run.dfm") + "\n");
    const std::string designed = WriteComponentText(Form());
    Run("click-on kwDockBar1 300 10\nkey f9\n");
    TCustomForm* running = app->RunningForm();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, Form());
    EXPECT_FALSE(running->Designing());
    EXPECT_TRUE(running->Visible());
    auto* bar = dynamic_cast<TWinControl*>(running->FindComponent("kwDockBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->Designing());
    EXPECT_EQ(bar->ControlCount(), 2);

    // A double-click on the bar's border floats it, as in any application.
    const TPoint p = bar->ClientToScreen({bar->Width() - 20, 2});
    Run("dblclick " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\n");
    EXPECT_NE(bar->Parent(), running);
    // The designed form is untouched and nothing was written.
    EXPECT_EQ(WriteComponentText(Form()), designed);
    EXPECT_FALSE(app->Surface().IsModified());

    // F9 again brings the same form up; its close box frees it.
    Run("click-on kwDockBar1 300 10\nkey f9\n");
    EXPECT_EQ(app->RunningForm(), running);
    SendMessageA(running->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ProcessPendingMessages();
    EXPECT_EQ(app->RunningForm(), nullptr);
    EXPECT_TRUE(Form()->Visible());
    // Running again after a change shows the change.
    Run("palette TPanel\nclick 500 400\nkey f9\n");
    ASSERT_NE(app->RunningForm(), nullptr);
    EXPECT_NE(app->RunningForm()->FindComponent("Panel1"), nullptr);
}

} // namespace
} // namespace kw::test
