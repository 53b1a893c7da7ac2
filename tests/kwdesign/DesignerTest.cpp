// The designer at work, by real mouse and key input on its windows (with the designer's
// script commands, which aim as a user does): selecting, moving and sizing on the grid,
// keys, delete, cut, copy and paste, undo and the modified flag, the inspector's editing
// and its refusals, the component editor's menu and double-click, a floating bar on the
// form, and packages that do not load.

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/controls/Placeholders.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"
#include "tools/PropertyText.h"
#include "tools/kwdesign/DesignScript.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/DesignerApp.h"
#include "tools/kwdesign/PropertyWindow.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw::test {
namespace {

// Three panels side by side on the form, 64 x 40 each, dragged out on the grid.
constexpr const char* kThreePanels = R"(
palette TPanel
drag 300 200 364 240
palette TPanel
drag 380 200 444 240
palette TPanel
drag 460 200 524 240
)";

TEST_F(DesignerTest, ClickShiftClickAndRubberBandSelect) {
    Run(kThreePanels);
    Run("expect-selection Panel3\n"
        "click-on Panel1\n"
        "expect-selection Panel1\n");
    // Shift-click adds and removes.
    InjectKey(VK_SHIFT, true);
    Run("click-on Panel2\nexpect-selection Panel1, Panel2\nclick-on Panel1\nexpect-selection "
        "Panel2\n");
    InjectKey(VK_SHIFT, false);
    // A band dragged on the form selects what it touches; a click on the form selects it.
    const TPoint a = Form()->ClientToScreen({Control("Panel2")->Left() + 10, 4});
    const TPoint b = Form()->ClientToScreen({Control("Panel3")->Left() + 10, 150});
    std::ostringstream band;
    band << "drag " << a.X << " " << a.Y << " " << b.X << " " << b.Y << "\n";
    Run(band.str() + "expect-selection Panel2, Panel3\n");
    EXPECT_EQ(OverlayChangedPixels(), 0u); // the band is gone from the screen
    Run("click 700 400\nexpect-selection Form1\n");
}

TEST_F(DesignerTest, AClickMakesTheComponentUnderThePointerOnTheGrid) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{500, 300}, {437, 251}}) {
        std::ostringstream script;
        script << "click 700 420\npalette TPanel\nclick " << x << " " << y << "\nrclick " << x
               << " " << y << "\n";
        Run(script.str());
        ASSERT_EQ(app->Surface().Selection().size(), 1u);
        auto* panel = dynamic_cast<TControl*>(app->Surface().Selection()[0]);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(
            PtInRect(Bounds(panel->ClientToScreen({0, 0}).X, panel->ClientToScreen({0, 0}).Y,
                            panel->Width(), panel->Height()),
                     {x, y}));
        EXPECT_EQ(panel->Left() % kGridSize, 0);
        EXPECT_EQ(panel->Top() % kGridSize, 0);
        Run("key escape\n");
    }
    // A label starts with its name as its caption, so it can be seen; a speed button, whose
    // style does not ask for that, stays without one.
    Run("palette TLabel\nclick 320 420\nexpect Label1.Caption = 'Label1'\n"
        "palette TSpeedButton\nclick 600 420\nexpect SpeedButton1.Caption = ''\n");
}

TEST_F(DesignerTest, MovesAndSizesOnTheGridByMouseAndByKeys) {
    Run(kThreePanels);
    TControl* panel = Control("Panel1");
    const TRect start = panel->BoundsRect();
    EXPECT_EQ(start.Left % kGridSize, 0);
    EXPECT_EQ(start.Width(), 64);
    EXPECT_EQ(start.Height(), 40);
    // Moved by 13, 7: it lands on the nearest grid point.
    const TPoint from = panel->ClientToScreen({10, 10});
    std::ostringstream move;
    move << "drag " << from.X << " " << from.Y << " " << from.X + 13 << " " << from.Y + 7 << "\n";
    Run(move.str());
    EXPECT_EQ(panel->Left(), start.Left + 16);
    EXPECT_EQ(panel->Top(), start.Top + 8);
    // The bottom-right handle sizes it, also on the grid.
    const TPoint corner = panel->ClientToScreen({panel->Width(), panel->Height()});
    std::ostringstream size;
    size << "drag " << corner.X << " " << corner.Y << " " << corner.X + 21 << " " << corner.Y + 2
         << "\n";
    Run(size.str());
    EXPECT_EQ(panel->Width(), 88);
    EXPECT_EQ(panel->Height(), 40);
    // Arrows move by a pixel, with Ctrl by a grid step; Shift sizes.
    Run("key right\nkey right\nkey ctrl+down\nkey shift+left\n");
    EXPECT_EQ(panel->Left(), start.Left + 18);
    EXPECT_EQ(panel->Top(), start.Top + 16);
    EXPECT_EQ(panel->Width(), 87);
    Run("expect-modified True\n");
}

TEST_F(DesignerTest, DeleteCutCopyPasteAndUndo) {
    Run("palette TkwDockBar\nclick 400 300\n"
        "palette TSpeedButton\nclick-on kwDockBar1 10 10\n"
        "palette TSpeedButton\nclick-on kwDockBar1 60 10\n"
        "click-on kwDockBar1 300 10\n"
        "key ctrl+c\n");
    EXPECT_NE(DesignClipboardText().find("object kwDockBar1: TkwDockBar"), std::string::npos);
    EXPECT_NE(DesignClipboardText().find("object SpeedButton2: TSpeedButton"), std::string::npos);
    // Pasted on the form, the copy gets names of its own.
    Run("click 700 400\nkey ctrl+v\nexpect-selection kwDockBar2\n"
        "expect SpeedButton3.Parent = kwDockBar2\nexpect SpeedButton4.Parent = kwDockBar2\n"
        "expect kwDockBar2.Dock = dkTop\n");
    EXPECT_EQ(Form()->ComponentCount(), 6);
    // Undo takes the paste back; delete and its undo.
    Run("key ctrl+z\n");
    EXPECT_EQ(Form()->FindComponent("kwDockBar2"), nullptr);
    EXPECT_EQ(Form()->ComponentCount(), 3);
    Run("click-on SpeedButton1\nkey delete\n");
    EXPECT_EQ(Form()->FindComponent("SpeedButton1"), nullptr);
    Run("expect-selection Form1\nkey ctrl+z\nexpect SpeedButton1.Parent = kwDockBar1\n");
    // Cut puts it on the clipboard; pasted into the selected bar it comes back.
    Run("click-on SpeedButton2\nkey ctrl+x\n");
    EXPECT_EQ(Form()->FindComponent("SpeedButton2"), nullptr);
    Run("click-on kwDockBar1 300 10\nkey ctrl+v\nexpect SpeedButton2.Parent = kwDockBar1\n");
    // Text that is no stored component changes nothing.
    const int count = Form()->ComponentCount();
    EXPECT_THROW(app->Surface().Paste("object X: TNoSuchClass\nend\n"), std::exception);
    EXPECT_EQ(Form()->ComponentCount(), count);
    // By the keys, the error is reported.
    SetDesignClipboardText("object X: TNoSuchClass\nend\n");
    Run("click 700 400\nkey ctrl+v\n");
    EXPECT_EQ(Form()->ComponentCount(), count);
    ASSERT_FALSE(app->Messages().empty());
    EXPECT_NE(app->Messages().back().find("TNoSuchClass"), std::string::npos)
        << app->Messages().back();
}

TEST_F(DesignerTest, ModifiedFlagShowsInTheCaptionUntilSaved) {
    Run("expect-caption kwdesign - (new form)\nexpect-modified False\n");
    Run("palette TPanel\nclick 400 300\nexpect-caption kwdesign - (new form) *\n");
    const std::string file = dir.File("saved.dfm");
    Run("save " + file + "\nexpect-modified False\nexpect-caption kwdesign - " + file + "\n");
    // Opened again, with the panel.
    Run("new\nexpect-modified False\nopen " + file + "\n");
    EXPECT_NE(Form()->FindComponent("Panel1"), nullptr);
    EXPECT_EQ(app->FileName(), file);
    // The runner's state dump lists the designed form's components (and no handles).
    const std::string dump = dir.File("state.json");
    Run("click-on Panel1\ndump " + dump + "\n");
    std::ifstream in(dump);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"Panel1\""), std::string::npos);
    EXPECT_EQ(text.str().find("TGrabHandle"), std::string::npos);
}

TEST_F(DesignerTest, TheDesignedFormsCloseBoxLeavesItWhereItIs) {
    SendMessageA(Form()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ProcessPendingMessages();
    EXPECT_TRUE(Form()->Visible());
    EXPECT_EQ(app->Prompt(), nullptr);
}

TEST_F(DesignerTest, InspectorEditsThroughThePropertyEditors) {
    Run("palette TPanel\nclick 400 300\n");
    // An integer by typing; bad text is refused with a message and the value stays.
    Run("inspect Width\ntype abc\nkey enter\n"
        "expect-message 'abc' is not a valid value for Width: a whole number is expected\n"
        "expect Panel1.Width = 185\n"
        "inspect Width\ntype 200\nkey enter\nexpect Panel1.Width = 200\nexpect-value Width = "
        "200\n");
    EXPECT_EQ(app->Inspector().Message(), "");
    // Colours by name, sets and enumerations, strings, events by handler name.
    Run("inspect Color\ntype clRed\nkey enter\nexpect Panel1.Color = clRed\n"
        "inspect Color\ntype notacolour\nkey enter\nexpect-message a colour name\n"
        "inspect BevelOuter\ndropdown\npick bvLowered\nexpect Panel1.BevelOuter = bvLowered\n"
        "inspect Caption\ntype Hello\nkey enter\nexpect Panel1.Caption = 'Hello'\n"
        "inspect OnClick\ntype 1bad\nkey enter\nexpect-message identifier\n"
        "inspect Name\ntype Panel 2\nkey enter\nexpect-selection Panel1\n");
    EXPECT_NE(app->Inspector().Message(), "");
    // A boolean toggles by a double-click on its value.
    const int row = app->Inspector().RowOf("ParentColor");
    const TPoint p = app->Inspector().ValuePoint(row);
    std::ostringstream dbl;
    dbl << "inspect ParentColor\ndblclick " << p.X << " " << p.Y << "\n";
    Run(dbl.str() + "expect Panel1.ParentColor = True\n");
    // A nested class expands; its properties edit in place; a font is set by its name.
    Run("inspect Font\ntype Courier\nkey enter\nexpect Panel1.Font.Name = 'Courier'\n"
        "expand Font\ninspect Font.Size\ntype 12\nkey enter\nexpect Panel1.Font.Size = 12\n");
    // A changed property can be undone.
    Run("key ctrl+z\nexpect Panel1.Font.Size = 12\n"); // the edit box has the keys
    Run("click-on Panel1\nkey ctrl+z\nexpect Panel1.Font.Size = 8\n");
}

TEST_F(DesignerTest, ComponentEditorMenuAndDoubleClick) {
    Run("palette TkwDockBar\nclick 400 300\n"
        "palette TPanel\nclick 400 300\n"
        "rclick-on Panel1\n"
        "expect-menu &Delete, Bring to &Front, Send to &Back\n"
        "menu Delete\n");
    EXPECT_EQ(Form()->FindComponent("Panel1"), nullptr);
    // The form itself cannot be deleted from its menu.
    Run("rclick 700 400\nexpect-menu &Delete, Bring to &Front, Send to &Back\n");
    EXPECT_FALSE(app->VerbMenu()->Items(0).Enabled());
    Run("key escape\n");
    // The bar's verb from the menu by mouse; the spacer lands in the bar.
    Run("rclick-on kwDockBar1 8 2\nmenu Add Space\nexpect-selection kwSpace1\n"
        "expect kwSpace1.Parent = kwDockBar1\n");
    // A double-click runs the editor's Edit: the default event gets a handler.
    Run("dblclick-on kwDockBar1 300 10\nexpect kwDockBar1.OnClick = kwDockBar1Click\n");
    EXPECT_EQ(app->Surface().Designer().ShownMethod(), "kwDockBar1Click");
}

TEST_F(DesignerTest, AFloatingBarStaysOnTheFormAndSetsItsFloatingPlace) {
    Run("palette TkwDockBar\nclick 400 300\n"
        "inspect Dock\ndropdown\npick dkFloat\n"
        "expect kwDockBar1.Parent = Form1\nexpect kwDockBar1.Align = alNone\n");
    TControl* bar = Control("kwDockBar1");
    const TPoint from = bar->ClientToScreen({bar->Width() / 2, bar->Height() / 2});
    std::ostringstream move;
    move << "drag " << from.X << " " << from.Y << " " << from.X + 40 << " " << from.Y + 80 << "\n";
    Run(move.str() + "expect kwDockBar1.Parent = Form1\n");
    EXPECT_EQ(Value("kwDockBar1", "FloatLeft"), std::to_string(bar->Left()));
    EXPECT_EQ(Value("kwDockBar1", "FloatTop"), std::to_string(bar->Top()));
    EXPECT_GT(bar->Top(), 40);
}

TEST(DesignerPackagesTest, PackagesThatDoNotLoadAreReportedAndSkipped) {
    TempDir dir{"kwdesign-packages"};
    {
        TIniFile ini(dir.File("kwdesign.ini"));
        ini.WriteString("Packages", "Package1", KW_NO_ENTRY_PACKAGE);
        ini.WriteString("Packages", "Package2", KW_PACKAGE_LIBRARY);
    }
    TDesignOptions options;
    options.Packages = {dir.File("libmissing.so"), KW_FAILING_PACKAGE};
    options.IniFile = dir.File("kwdesign.ini");
    std::ostringstream log;
    TDesignerApp app(options, log);
    EXPECT_TRUE(app.StartFailed());
    ASSERT_EQ(app.Messages().size(), 3u) << log.str();
    EXPECT_NE(app.Messages()[0].find("Cannot load package " + dir.File("libmissing.so")),
              std::string::npos);
    EXPECT_NE(app.Messages()[1].find("failed to register"), std::string::npos);
    EXPECT_NE(app.Messages()[2].find("has no entry point KwRegisterPackage"), std::string::npos);
    // The good package from the list is there, on its page.
    EXPECT_NE(app.PalettePageOf(*FindClass("TkwDockBar")), -1);
    EXPECT_EQ(FindClass("TFailingPanel"), nullptr);
}

TEST_F(DesignerTest, TheStandardControlsAreOnThePaletteWithGlyphsOfTheirOwn) {
    std::vector<std::vector<uint32_t>> seen;
    for (const TClassInfo* cls : StandardControlClasses()) {
        EXPECT_NE(app->PaletteButton(*cls), nullptr) << cls->Name();
        const TBitmap* glyph = ComponentGlyph(*cls);
        ASSERT_NE(glyph, nullptr) << cls->Name();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < glyph->Height(); ++y)
            for (int x = 0; x < glyph->Width(); ++x)
                pixels.push_back(glyph->Pixels().Pixel(x, y));
        for (const auto& other : seen)
            EXPECT_NE(pixels, other) << cls->Name() << " looks like another class";
        seen.push_back(pixels);
    }
    // Dropped on the form, a button and a check box are named and captioned by their class.
    Run("palette TButton\nclick 320 300\nexpect Button1.Caption = 'Button1'\n"
        "palette TCheckBox\nclick 320 360\nexpect CheckBox1.Caption = 'CheckBox1'\n");
}

} // namespace
} // namespace kw::test

namespace kw::test {
namespace {

TEST(DesignerForeignFormsTest, OpensWithPlaceholdersSavesBackTheSameAndRefusesWhenStrict) {
    TempDir dir{"kwdesign-foreign"};
    const std::string text = "object Form1: TForm1\r\n  Caption = 'Foreign'\r\n"
                             "  ClientHeight = 120\r\n  ClientWidth = 200\r\n"
                             "  object Grid1: TVendorGrid\r\n    Left = 8\r\n    Top = 8\r\n"
                             "    Width = 120\r\n    Height = 60\r\n    FixedCols = 0\r\n"
                             "  end\r\nend\r\n";
    const std::string path = dir.File("foreign.dfm");
    std::ofstream(path, std::ios::binary) << text;
    for (bool strict : {false, true}) {
        TDesignOptions options;
        options.IniFile = dir.File("kwdesign.ini");
        options.FormPath = path;
        options.Strict = strict;
        std::ostringstream log;
        TDesignerApp app(options, log);
        if (strict) {
            ASSERT_FALSE(app.Messages().empty()) << log.str();
            EXPECT_NE(app.Messages().back().find("Class TForm1 not found"), std::string::npos)
                << app.Messages().back();
            continue;
        }
        EXPECT_TRUE(app.Messages().empty()) << log.str();
        EXPECT_NE(log.str().find("foreign.dfm:5: warning: Class TVendorGrid not found"),
                  std::string::npos)
            << log.str();
        auto* grid = dynamic_cast<TUnknownControl*>(app.Surface().Form()->FindComponent("Grid1"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->WrittenClassName(), "TVendorGrid");
        app.SaveForm(dir.File("saved.dfm"));
        std::ifstream in(dir.File("saved.dfm"), std::ios::binary);
        std::ostringstream saved;
        saved << in.rdbuf();
        EXPECT_EQ(saved.str(), text);
    }
}

} // namespace
} // namespace kw::test
