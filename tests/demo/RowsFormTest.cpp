// The demo's second form: three short bars sharing the top row, and a bar below them too
// short for its tools, which lists the rest behind its chevron.

#include "demo/DemoForm.h"
#include "demo/SavedPlaces.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/win/Desktop.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw::demo {
namespace {

std::string RowsFormText() {
    const char* root = std::getenv("KW_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(root ? root : ".") / "demo" / "forms" / "rows.dfm");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DemoRowsForm, ThreeBarsShareTheTopRowAndTheDrawingBarOverflows) {
    ResetWindowSystem();
    {
        test::TempDir ini{"kwdemo-rows"};
        SavedPlaces places(ini.Path().string());
        const std::string text = RowsFormText();
        ASSERT_FALSE(text.empty());
        auto demo = places.Open(text, true);
        demo->Form().Show();
        ProcessPendingMessages();
        TkwDockBar& file = demo->Bar("FileBar");
        TkwDockBar& edit = demo->Bar("EditBar");
        TkwDockBar& help = demo->Bar("HelpBar");
        TkwDockBar& drawing = demo->Bar("DrawingBar");
        for (TkwDockBar* bar : {&file, &edit, &help}) {
            EXPECT_EQ(bar->Top(), 0) << bar->Name();
            EXPECT_EQ(bar->DockRow(), 0) << bar->Name();
        }
        EXPECT_LE(file.Left() + file.Width(), edit.Left());
        EXPECT_LE(edit.Left() + edit.Width(), help.Left());
        EXPECT_EQ(drawing.Top(), file.Height()) << "the second row";
        ASSERT_GT(drawing.OverflowCount(), 0);

        // A hidden tool's entry reports its click in the status line, as its button would.
        const std::vector<TControl*> hidden = drawing.OverflowTools();
        drawing.ClickChevron();
        TPopupMenu* menu = drawing.OverflowMenu();
        ASSERT_TRUE(menu && menu->IsOpen());
        EXPECT_EQ(menu->Items(0).Caption(), hidden[0]->Hint());
        const TRect r = menu->ItemScreenRect(0);
        InjectClick(r.Left + 5, r.Top + 5);
        ProcessPendingMessages();
        EXPECT_NE(demo->Status()->Caption().find(hidden[0]->Hint()), std::string::npos)
            << demo->Status()->Caption();
    }
    ResetWindowSystem();
}

} // namespace
} // namespace kw::demo
