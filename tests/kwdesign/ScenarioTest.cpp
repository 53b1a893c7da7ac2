// The example script, played on the real designer with the dock bar package loaded from
// its shared library: what the screenshots show is checked on the screen at the points
// that matter (the verb menu with its access key, the handles around the selected bar,
// the grid, the palette page's glyph, the drop-down list of Dock), the shots hold the same
// pixels, and the saved form reads back with the layout that was built.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/DropDown.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/TabControl.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/PackageLibrary.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"
#include "support/TempDir.h"
#include "tools/kwdesign/DesignScript.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/DesignerApp.h"
#include "tools/kwdesign/PropertyWindow.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw::test {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder the script's files go to is the current one while it runs.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& p) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(p);
    }
    ~InFolder() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

class ScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* source = std::getenv("KW_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        script = std::string(source) + "/tools/kwdesign/examples/build-bar.kws";
        options.Packages = {KW_PACKAGE_LIBRARY};
        options.IniFile = dir.File("kwdesign.ini");
    }

    // The shot file agrees with the screen at the point.
    void ExpectShotPixel(const RgbaImage& shot, TPoint p) {
        EXPECT_EQ(shot.pixels.Pixel(p.X, p.Y), ScreenPixel(p.X, p.Y)) << p.X << "," << p.Y;
    }

    TempDir dir{"kwdesign-scenario"};
    std::string script;
    TDesignOptions options;
};

TEST_F(ScenarioTest, BuildsABarByMouseAndTheShotsShowIt) {
    InFolder folder(dir.Path());
    std::ostringstream log;
    const std::vector<TDesignCommand> commands = ParseDesignScript(ReadText(script));
    {
        TDesignerApp app(options, log);
        TDesignPlayer player(app, log);
        for (const TDesignCommand& cmd : commands) {
            player.Execute(cmd);
            if (!cmd.Verb.empty() || cmd.Base.Op != TScriptOp::Shot)
                continue;
            const RgbaImage shot = LoadPng(dir.File(cmd.Base.Name));
            SCOPED_TRACE(cmd.Base.Name);
            if (cmd.Base.Name == "kwdesign-menu.png") {
                // The menu opens at the pointer with the bar's command first, its access
                // key underlined: a run of text-coloured pixels under the caption.
                TPopupMenu* menu = app.VerbMenu();
                ASSERT_TRUE(menu->IsOpen());
                const TRect item = menu->ItemScreenRect(0);
                auto* bar =
                    static_cast<TControl*>(app.Surface().Form()->FindComponent("kwDockBar1"));
                const TPoint clicked = bar->ClientToScreen({26, 2});
                EXPECT_EQ(item.Left - 3, clicked.X);
                EXPECT_EQ(item.Top - 3, clicked.Y);
                EXPECT_EQ(ScreenPixel(item.Left + 4, item.Top + 2), ColorToPixel(clMenu));
                int longestRun = 0;
                for (int y = item.Top + item.Height() / 2; y < item.Bottom; ++y) {
                    int run = 0;
                    for (int x = item.Left + 20; x < item.Right; ++x) {
                        run = ScreenPixel(x, y) == ColorToPixel(clMenuText) ? run + 1 : 0;
                        longestRun = std::max(longestRun, run);
                    }
                }
                EXPECT_GE(longestRun, 5);
                ExpectShotPixel(shot, {item.Left + 4, item.Top + 2});
            } else if (cmd.Base.Name == "kwdesign-bar.png") {
                TCustomForm* form = app.Surface().Form();
                auto* bar = static_cast<TControl*>(form->FindComponent("kwDockBar1"));
                ASSERT_EQ(app.Surface().Selection(), std::vector<TComponent*>{bar});
                EXPECT_EQ(app.Inspector().Inspected(), bar);
                // Handles in the middle of the bar's bottom edge and its right edge.
                const TPoint topLeft = bar->ClientToScreen({0, 0});
                const TPoint bottomMiddle{topLeft.X + bar->Width() / 2, topLeft.Y + bar->Height()};
                const TPoint rightMiddle{topLeft.X + bar->Width() - 1,
                                         topLeft.Y + bar->Height() / 2};
                EXPECT_EQ(ScreenPixel(bottomMiddle.X, bottomMiddle.Y), ColorToPixel(clNavy));
                EXPECT_EQ(ScreenPixel(rightMiddle.X, rightMiddle.Y), ColorToPixel(clNavy));
                ExpectShotPixel(shot, bottomMiddle);
                // The grid below the bar: a dot every 8 pixels, the form's colour between.
                const TPoint grid = form->ClientToScreen({8 * 10, 8 * 10});
                EXPECT_EQ(ScreenPixel(grid.X, grid.Y), ColorToPixel(clBlack));
                EXPECT_EQ(ScreenPixel(grid.X + 4, grid.Y + 4), ColorToPixel(form->Color()));
                EXPECT_EQ(ScreenPixel(grid.X + 8, grid.Y), ColorToPixel(clBlack));
                ExpectShotPixel(shot, grid);
                // The palette shows the bar's page with the bar's glyph (teal buttons).
                EXPECT_EQ(app.Palette()->Tabs()[static_cast<size_t>(app.Palette()->TabIndex())],
                          "Quarn");
                TSpeedButton* button = app.PaletteButton(bar->ClassType());
                ASSERT_NE(button, nullptr);
                const TRect r =
                    Bounds(button->ClientToScreen({0, 0}).X, button->ClientToScreen({0, 0}).Y,
                           button->Width(), button->Height());
                int teal = 0;
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x)
                        teal += ScreenPixel(x, y) == ColorToPixel(clTeal);
                EXPECT_GT(teal, 30);
            } else if (cmd.Base.Name == "kwdesign-dock.png") {
                // The list of the Dock property's editor, sorted, the present value selected.
                TDropDownList* list = app.Inspector().DropDown();
                ASSERT_TRUE(list->IsOpen());
                EXPECT_EQ(list->List()->Items(),
                          (std::vector<std::string>{"dkBottom", "dkFloat", "dkLeft", "dkRight",
                                                    "dkTop"}));
                EXPECT_EQ(list->List()->ItemIndex(), 4);
                const TRect item = list->List()->ItemRect(4);
                const TPoint p = list->List()->ClientToScreen({item.Right - 4, item.Top + 2});
                EXPECT_EQ(ScreenPixel(p.X, p.Y), ColorToPixel(clHighlight));
                ExpectShotPixel(shot, p);
            }
        }
        EXPECT_EQ(player.Failures(), 0) << log.str();
    }
    // The saved form, read by the host with the package loaded again.
    ASSERT_TRUE(std::filesystem::exists(dir.File("build-bar.dfm")));
    ResetWindowSystem();
    LoadPackageLibrary(KW_PACKAGE_LIBRARY);
    TComponent* form = ReadComponentTextFile(dir.File("build-bar.dfm"), nullptr);
    static_cast<TCustomForm*>(form)->Show();
    ProcessPendingMessages();
    auto* bar = static_cast<TWinControl*>(form->FindComponent("kwDockBar1"));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> order;
    for (int i = 0; i < bar->ControlCount(); ++i)
        order.push_back(bar->Controls(i)->Name() + "@" + std::to_string(bar->Controls(i)->Top()));
    EXPECT_EQ(bar->Align(), alLeft);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"SpeedButton1@4", "SpeedButton2@36",
                                               "SpeedButton3@58", "kwSpace1@26"}));
    form->Free();
    UnloadPackageLibraries();
    ResetWindowSystem();
}

TEST(DesignScriptTest, LinesThatAreNoCommandsAreNamed) {
    struct Case {
        std::string text;
        int line;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"palette\n", 1, "a name after the command"},
        {"click 1 2\n\nkey ctrl+nokey\n", 3, "unknown key 'nokey'"},
        {"rclick 1 x\n", 1, "'x' is not a number"},
        {"# fine\nfrobnicate 1\n", 2, "frobnicate"},
        {"expect-value Dock\n", 1, "expect-value PROP = TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseDesignScript(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // Runner commands and designer commands mix; comments go.
    const auto commands = ParseDesignScript("click 1 2 # here\nmenu Add &Space\nkey shift+left\n");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].Base.Op, TScriptOp::Click);
    EXPECT_EQ(commands[1].Verb, "menu");
    EXPECT_EQ(commands[1].Rest, "Add &Space");
    EXPECT_EQ(commands[2].Line, 3);
}

} // namespace
} // namespace kw::test
