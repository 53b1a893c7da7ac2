/*
 * Plays scripts on example forms and checks what a run leaves behind: its exit status, log,
 * written files and the live state of components and windows. Tests of a whole run go through
 * RunPlay, where errors become log lines and a status; the others hold a TPlayer, where a line
 * that cannot be carried out throws EScriptError. State is read from the player, from the controls
 * themselves or from the JSON dump. DumpState takes no player, so it describes what exists in the
 * process at that moment and must be called while the player lives.
 */
#include "tools/Player.h"

#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Window.h"
#include "tests/support/TempDir.h"
#include "tools/StateDump.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw {
namespace {

namespace fs = std::filesystem;

// Without KW_SOURCE_DIR the path is relative, so the tests must then be started in the source
// root.
fs::path ExamplesDir() {
    const char* root = std::getenv("KW_SOURCE_DIR");
    return fs::path(root ? root : ".") / "tools" / "examples";
}

// Binary, so that "\r\n" survives for the byte-for-byte comparisons. A file that cannot be opened
// reads as an empty string, which then fails the caller's check.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The component entry of a dump by name, or null.
const TJson* FindComponent(const TJson& dump, const std::string& name) {
    // The dump must have a "components" list, and its entries a "name". The result points into the
    // dump, so it is good only as long as that dump is neither destroyed nor assigned anew.
    const TJson& list = *dump.Find("components");
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i].Find("name")->AsString() == name)
            return &list[i];
    return nullptr;
}

// What is missing comes back as text in parentheses, so a comparison fails with the reason in its
// message instead of following a null pointer. Values are as a form stores them: a caption has its
// quotes, as in 'New'.
std::string Prop(const TJson& dump, const std::string& component, const std::string& prop) {
    const TJson* c = FindComponent(dump, component);
    if (!c)
        return "(no component " + component + ")";
    const TJson* p = c->Find("properties")->Find(prop);
    return p ? p->AsString() : "(no property " + prop + ")";
}

// The window entry of a dump by its handle, or null.
const TJson* FindWindow(const TJson& dump, HWND handle) {
    // The dump keeps handles as integers, so the handle is converted before it is compared.
    const TJson& list = *dump.Find("windows");
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i].Find("handle")->AsInt() == static_cast<int64_t>(handle))
            return &list[i];
    return nullptr;
}

class PlayerTest : public ::testing::Test {
  protected:
    // A folder of this process's own, so that runs side by side never share files.
    PlayerTest() : temp_("kwplay-player"), dir_(temp_.Path()) {}

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on the
        // disk before the path is given out. A second call with the same name replaces the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A whole run of the docked example with this script; gives the exit status.
    int Run(const std::string& script, TPlayOptions options = {}) {
        // The form and the script of the caller's options are replaced; the rest, such as Design
        // or DumpPath, passes through. The log is emptied before the run, so a test sees the
        // messages of its last run only.
        options.FormPath = (ExamplesDir() / "docked.dfm").string();
        options.ScriptPath = Write("script.kws", script).string();
        log_.str("");
        return RunPlay(options, log_);
    }

    // The docked example, loaded and played in-process, for looking at the state after.
    std::unique_ptr<TPlayer> Play(const std::string& script) {
        // Default options, so never in design mode. An EScriptError passes on to the test, while
        // an expect line that does not hold is counted in Failures() and play goes on. The player
        // writes to log_ and so must not outlive the fixture.
        auto player = std::make_unique<TPlayer>(TPlayOptions{}, log_);
        player->LoadFile((ExamplesDir() / "docked.dfm").string());
        player->Play(ParseScript(script));
        return player;
    }

    // Must stay above dir_: members are initialised in the order of their declaration, and dir_
    // copies the path from temp_.
    test::TempDir temp_;
    fs::path dir_;
    std::ostringstream log_;
};

struct TExample {
    const char* Script;
    const char* Dock; // ToolBar1's Dock in the dump at the end
};

TEST_F(PlayerTest, ExamplesPlayWithEveryExpectationHolding) {
    const TExample examples[] = {
        {"docked.kws", "dkTop"},           {"drag-left.kws", "dkLeft"},
        {"float.kws", "dkFloat"},          {"dblclick.kws", "dkFloat"},
        {"hide-with-form.kws", "dkFloat"}, {"cancel-drag.kws", "dkTop"},
    };
    for (const TExample& e : examples) {
        TPlayOptions options;
        options.FormPath = (ExamplesDir() / "docked.dfm").string();
        options.ScriptPath = (ExamplesDir() / e.Script).string();
        // Each example writes over the same dump, so it is read before the next one runs.
        options.DumpPath = (dir_ / "dump.json").string();
        log_.str("");
        EXPECT_EQ(RunPlay(options, log_), kExitOk) << e.Script << ":\n" << log_.str();
        const std::string dump = ReadAll(options.DumpPath);
        // A search in the text, so it relies on the single space TJson writes after a colon, as in
        // "Dock": "dkLeft".
        EXPECT_NE(dump.find("\"Dock\": \"" + std::string(e.Dock) + "\""), std::string::npos)
            << e.Script;
    }
}

TEST_F(PlayerTest, AFailedExpectationIsReportedAndTheScriptRunsOn) {
    const fs::path dump = dir_ / "after.json";
    EXPECT_EQ(Run("expect ToolBar1.Dock = dkleft\n"
                  "expect ToolBar1.BoundsRect = (0,0,472,30)\n"
                  "dump " +
                  dump.string() + "\n"),
              kExitExpectFailed);
    EXPECT_NE(log_.str().find("kwplay: " + (dir_ / "script.kws").string() +
                              ":1: expect ToolBar1.Dock = dkLeft failed: actual dkTop"),
              std::string::npos)
        << log_.str();
    EXPECT_EQ(log_.str().find(":2:"), std::string::npos) << "line 2 holds";
    EXPECT_TRUE(fs::exists(dump));
}

TEST_F(PlayerTest, ALineThatCannotBeCarriedOutStopsTheRunWithItsLine) {
    // Each script line is paired with a part of its message. Every case starts from a freshly
    // loaded form, with ToolBar1 docked and no designer; that is why ToolBar1.DockForm has no
    // window and verb is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"expect Nobody.Dock = dkTop", "no component named Nobody"},
        {"expect ToolBar1.Nope = 1", "has no property Nope"},
        {"set ToolBar1.Dock = dkMiddle", "not a value of Dock"},
        {"set ToolBar1.Parent = MainForm", "can be checked, not set"},
        {"expect ToolBar1.BoundsRect = 0 0 1 1", "not a rectangle"},
        {"recreate NewButton", "has no window"},
        {"verb ToolBar1 0", "not loaded in design mode"},
        {"destroy ToolBar1.DockForm", "goes with its bar: destroy the bar instead"},
        {"drag-edge ToolBar1.DockForm left 1 1", "ToolBar1.DockForm has no window on the screen"},
        {"expect ToolBar1.HitTest(1) = HTCLIENT", "HitTest wants two whole numbers"},
        {"expect ToolBar1.HitTest(1, 1) = HTSOMEWHERE", "is no hit-test code"},
        {"key Hyper", "no key named 'Hyper'"},
        {"expect Designer.Selection = nil", "not loaded in design mode"},
        {"expect Metrics.SM_NOTHING = 1", "no system metric SM_NOTHING"},
        {"click-chevron NewButton", "NewButton is not a dock bar"},
        {"click-chevron ToolBar1", "ToolBar1 shows no chevron"},
        {"jump", "unknown command"},
    };
    for (const auto& [line, message] : cases) {
        const fs::path dump = dir_ / "never.json";
        EXPECT_EQ(Run("move 1 1\n" + line + "\ndump " + dump.string() + "\n"), kExitError) << line;
        EXPECT_NE(log_.str().find("script.kws:2: "), std::string::npos)
            << line << ": " << log_.str();
        EXPECT_NE(log_.str().find(message), std::string::npos) << line << ": " << log_.str();
        EXPECT_FALSE(fs::exists(dump)) << line;
    }
}

TEST_F(PlayerTest, FormsThatCannotBeReadAreErrors) {
    TPlayOptions options;
    options.FormPath = (dir_ / "missing.dfm").string();
    EXPECT_EQ(RunPlay(options, log_), kExitError);
    // A value that cannot be read is a warning by default and an error with --strict.
    options.FormPath = Write("bad.dfm", "object F: TForm\n  Left = 'x'\nend\n").string();
    log_.str("");
    // ScriptPath is empty here: the run loads the form, plays nothing and ends normally despite
    // the warning.
    EXPECT_EQ(RunPlay(options, log_), kExitOk);
    EXPECT_NE(log_.str().find("bad.dfm:2: warning: "), std::string::npos) << log_.str();
    options.Strict = true;
    log_.str("");
    EXPECT_EQ(RunPlay(options, log_), kExitError);
    EXPECT_NE(log_.str().find("bad.dfm:2:"), std::string::npos) << log_.str();
    EXPECT_EQ(log_.str().find("warning"), std::string::npos) << log_.str();
    options.FormPath = Write("panel.dfm", "object P: TPanel\nend\n").string();
    log_.str("");
    // Strict is still set from above; the root is a panel, and a run needs a form.
    EXPECT_EQ(RunPlay(options, log_), kExitError);
    EXPECT_NE(log_.str().find("not a form"), std::string::npos) << log_.str();
}

TEST_F(PlayerTest, ForeignFormsOpenWithWarningsAndSaveBackWhatTheScriptChanged) {
    // The first file has "\r\n" line ends and the other two "\n"; a save has to keep those of the
    // file it read. The line the script adds is given with the same ending as its file.
    struct Case {
        const char* name;
        const char* text;
        const char* change; // a script line, the line it adds to the file and where
        const char* added;
        const char* before;
    } cases[] = {
        {"data.dfm",
         "object Data1: TData1\r\n  OldCreateOrder = False\r\n  Height = 150\r\n"
         "  Width = 215\r\n  object Query1: TQuery\r\n    Left = 24\r\n    Top = 16\r\n"
         "  end\r\nend\r\n",
         "set Data1.Tag = 7", "  Tag = 7\r\n", "  object Query1"},
        {"frame.dfm",
         "object Frame1: TFrame1\n  Left = 0\n  Top = 0\n  Width = 200\n  Height = 90\n"
         "  TabOrder = 0\n  object Grid1: TStringGrid\n    Left = 8\n    Top = 8\n"
         "    Width = 120\n    Height = 60\n  end\nend\n",
         "set Frame1.Tag = 7", "  Tag = 7\n", "  Left = 0"},
        {"form.dfm",
         "object Form1: TForm1\n  Left = 10\n  Top = 10\n  Caption = 'Form1'\n"
         "  ClientHeight = 120\n  ClientWidth = 200\n  Position = poScreenCenter\n"
         "  OnCreate = FormCreate\nend\n",
         "set Form1.Tag = 7", "  Tag = 7\n", "  Left = 10"},
    };
    for (const Case& c : cases) {
        TPlayOptions options;
        options.FormPath = Write(c.name, c.text).string();
        const fs::path same = dir_ / (std::string("same-") + c.name);
        const fs::path changed = dir_ / (std::string("changed-") + c.name);
        // Saved once before the change and once after it, in one run: the first copy shows that
        // loading and saving alone alters nothing, the second that the change adds its own line
        // and touches no other.
        options.ScriptPath = Write("script.kws", "save " + same.string() + "\n" + c.change +
                                                     "\nsave " + changed.string() + "\n")
                                 .string();
        log_.str("");
        EXPECT_EQ(RunPlay(options, log_), kExitOk) << c.name << ": " << log_.str();
        EXPECT_NE(log_.str().find(std::string(c.name) + ":1: warning: Class "), std::string::npos)
            << log_.str();
        EXPECT_EQ(ReadAll(same), c.text) << c.name;
        std::string expected = c.text;
        // For frame.dfm the new line goes in front of "  Left = 0", directly below the object
        // line. find gives the first match, which in these texts belongs to the root.
        expected.insert(expected.find(c.before), c.added);
        EXPECT_EQ(ReadAll(changed), expected) << c.name;
        // Strict, the unknown root class is an error again.
        options.Strict = true;
        log_.str("");
        EXPECT_EQ(RunPlay(options, log_), kExitError) << c.name;
        EXPECT_NE(log_.str().find("not found"), std::string::npos) << log_.str();
    }
}

TEST_F(PlayerTest, SetTakesStoredFormValuesIncludingNestedOnes) {
    auto player = Play("set ToolBar1.Dock = dkLeft\n"
                       "set ToolBar1.Background.Style = kwdGradient\n"
                       "set ToolBar1.Options = [opAllowFloat]\n");
    EXPECT_EQ(player->Failures(), 0);
    // The script never set Align; it follows Dock. The nested value on the next line is read by a
    // path that begins with the form's name, which the script left out.
    EXPECT_EQ(player->ValueOf("ToolBar1.Align"), "alLeft");
    EXPECT_EQ(player->ValueOf("MainForm.ToolBar1.Background.Style"), "kwdGradient");
    EXPECT_EQ(player->ValueOf("ToolBar1.Options"), "[opAllowFloat]");
}

TEST_F(PlayerTest, DumpShowsADragInProgressAndNothingLeftAfterIt) {
    // There is no "up" at the end, so the button is still held and the drag goes on while the
    // state is dumped.
    auto player = Play("move 450 128\ndown\nmove 360 280\n");
    auto* bar = dynamic_cast<TWinControl*>(player->FindByName("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    TJson dump = DumpState();
    EXPECT_EQ(dump.Find("capture")->AsInt(), static_cast<int64_t>(bar->WindowHandle()));
    EXPECT_EQ(dump.Find("captureControl")->AsString(), "ToolBar1");
    EXPECT_GT(dump.Find("overlayChangedPixels")->AsInt(), 0) << "the drag outline";

    // A further Play continues from the state the last one left: this releases the button at 360,
    // 280 and drops the bar there.
    player->Play(ParseScript("up\n"));
    dump = DumpState();
    // No capture is written as null, not as handle 0.
    EXPECT_TRUE(dump.Find("capture")->IsNull());
    EXPECT_EQ(dump.Find("overlayChangedPixels")->AsInt(), 0);
    EXPECT_EQ(Prop(dump, "ToolBar1", "Dock"), "dkFloat");
}

TEST_F(PlayerTest, DumpDescribesComponentsAndWindows) {
    // Presses on the docked bar at 450, 128 and releases it at 360, 280, away from the form's
    // edges, which makes it float. Many tests here begin with this drag.
    auto player = Play("drag 450 128 360 280\n");
    const TJson dump = DumpState();
    const TJson* button = FindComponent(dump, "NewButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Find("class")->AsString(), "TSpeedButton");
    EXPECT_EQ(button->Find("owner")->AsString(), "MainForm");
    EXPECT_EQ(button->Find("parent")->AsString(), "ToolBar1");
    EXPECT_EQ(Prop(dump, "NewButton", "Caption"), "'New'");
    EXPECT_TRUE(button->Find("handle")->IsNull()) << "a graphic control has no window";

    const TJson* form = FindComponent(dump, "MainForm");
    ASSERT_NE(form, nullptr);
    // Rectangles are compared by their written text. A top-level form has its bounds in screen
    // coordinates already, so both entries must agree.
    EXPECT_EQ(form->Find("screenRect")->Write(), form->Find("bounds")->Write());

    auto* bar = dynamic_cast<TkwDockBar*>(player->FindByName("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->DockForm(), nullptr);
    // The bar keeps its own window inside that of its DockForm, so there are two entries to look
    // up: this outer one, and the bar's below, whose parent is this one.
    const TJson* floating = FindWindow(dump, bar->DockForm()->WindowHandle());
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->Find("control")->AsString(), "TDockForm");
    EXPECT_TRUE(floating->Find("topmost")->AsBool());
    EXPECT_TRUE(floating->Find("visible")->AsBool());
    // 0 is the front: the floating window lies before the main form, which has 1.
    EXPECT_EQ(floating->Find("z")->AsInt(), 0);
    EXPECT_EQ(floating->Find("state")->AsString(), "normal");
    const TJson* main = FindWindow(dump, player->Form()->WindowHandle());
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->Find("topmost")->AsBool());
    EXPECT_EQ(main->Find("z")->AsInt(), 1);
    // The floating window is active; its form's caption is drawn active with it.
    EXPECT_TRUE(floating->Find("active")->AsBool());
    EXPECT_FALSE(main->Find("active")->AsBool());
    EXPECT_TRUE(main->Find("captionActive")->AsBool());
    const TJson* barWindow = FindWindow(dump, bar->WindowHandle());
    ASSERT_NE(barWindow, nullptr);
    EXPECT_EQ(barWindow->Find("parent")->AsInt(),
              static_cast<int64_t>(bar->DockForm()->WindowHandle()));
    EXPECT_EQ(dump.Find("screen")->Write(), "[\n  1024,\n  768\n]\n") << "the default screen";
}

TEST_F(PlayerTest, WindowCommandsActAsTheUserAndTheWindowSystemWould) {
    // The drag leaves the floating window active, so the main form is activated before the checks
    // begin.
    auto player = Play("drag 450 128 360 280\nactivate MainForm\n");
    const HWND main = player->Form()->WindowHandle();
    EXPECT_EQ(GetActiveWindow(), main);

    player->Play(ParseScript("activate-other\n"));
    // Another application is active now, so this one has no active window at all, and the dump
    // says the same of the whole application.
    EXPECT_EQ(GetActiveWindow(), HWND{0});
    EXPECT_FALSE(DumpState().Find("applicationActive")->AsBool());

    player->Play(ParseScript("minimize MainForm\n"));
    EXPECT_TRUE(IsIconic(main));
    // A refused command leaves the player usable: the next script restores the very window this
    // one could not activate.
    EXPECT_THROW(player->Play(ParseScript("activate MainForm\n")), EScriptError)
        << "a minimised window offers nothing to press on";
    player->Play(ParseScript("restore MainForm\n"));
    EXPECT_FALSE(IsIconic(main));

    auto* bar = dynamic_cast<TWinControl*>(player->FindByName("ToolBar1"));
    // Kept as a number to compare with later. recreate replaces the window under the same control,
    // so `bar` stays valid while this handle goes dead.
    const HWND before = bar->WindowHandle();
    player->Play(ParseScript("recreate ToolBar1\nexpect ToolBar1.HandleAllocated = True\n"));
    EXPECT_NE(bar->WindowHandle(), before);
    EXPECT_FALSE(IsWindow(before));

    player->Play(ParseScript("destroy CutButton\n"));
    EXPECT_EQ(player->FindByName("CutButton"), nullptr);
    // The component must be gone from the dump too, not only from the lookup by name.
    EXPECT_EQ(FindComponent(DumpState(), "CutButton"), nullptr);
    EXPECT_EQ(player->Failures(), 0);
}

TEST_F(PlayerTest, DestroyingTheFormLeavesNothingToSave) {
    auto player = Play("destroy MainForm\n");
    // The player notices that its form was destroyed by the script and gives null, so save is
    // refused with an error instead of reaching for a freed form.
    EXPECT_EQ(player->Form(), nullptr);
    EXPECT_THROW(player->Play(ParseScript("save " + (dir_ / "f.dfm").string() + "\n")),
                 EScriptError);
}

TEST_F(PlayerTest, SaveShotAndDumpWriteTheirFiles) {
    const fs::path saved = dir_ / "saved.dfm";
    const fs::path shot = dir_ / "shot.png";
    const fs::path dump = dir_ / "dump.json";
    // Released at 130, 300, by the form's left edge, the bar docks there; the saved form is
    // checked for dkLeft below.
    EXPECT_EQ(Run("drag 450 128 130 300\nsave " + saved.string() + "\nshot " + shot.string() +
                  "\ndump " + dump.string() + "\n"),
              kExitOk)
        << log_.str();
    const std::string form = ReadAll(saved);
    EXPECT_EQ(form.rfind("object MainForm: TForm\n", 0), 0u) << form;
    // Four spaces of indent: a property of an object one level inside the form, not of the form
    // itself.
    EXPECT_NE(form.find("    Dock = dkLeft\n"), std::string::npos) << form;
    EXPECT_EQ(ReadAll(shot).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(ReadAll(dump).front(), '{');
}

TEST_F(PlayerTest, CommandLineOptionsSetTheScreenTheIniFolderAndTheFiles) {
    TPlayOptions options;
    options.ScreenWidth = 800;
    options.ScreenHeight = 600;
    options.IniDir = (dir_ / "ini").string();
    options.DumpPath = (dir_ / "end.json").string();
    options.ShotPath = (dir_ / "end.png").string();
    fs::create_directories(options.IniDir);
    // Run replaces only the form and script paths, so the screen size, the folder and the two
    // output files set above take effect. opAutoSave is what makes the bar write its place.
    EXPECT_EQ(Run("set ToolBar1.Options = [opAllowFloat, opAutoSave]\n", options), kExitOk)
        << log_.str();
    const std::string dump = ReadAll(options.DumpPath);
    EXPECT_NE(dump.find("\"screen\": [\n    800,\n    600\n  ]"), std::string::npos) << dump;
    EXPECT_TRUE(fs::exists(options.ShotPath));
    // The bar saves its place when it is destroyed at the end of the run.
    bool wroteIni = false;
    // The name of the INI file is not fixed here: any file in the folder with a section for the
    // bar will do.
    for (const auto& entry : fs::directory_iterator(options.IniDir))
        wroteIni |= ReadAll(entry.path()).find("[ToolBar1]") != std::string::npos;
    EXPECT_TRUE(wroteIni);
}

// The INI folder is a file: the bar cannot save its place when the form is freed. The run
// ends normally, prints the error and says so in its status.
TEST_F(PlayerTest, ABarThatCannotSaveItsPlaceIsAnErrorNotACrash) {
    TPlayOptions options;
    options.IniDir = Write("not-a-folder", "x").string();
    EXPECT_EQ(Run("set ToolBar1.Options = [opAllowFloat, opAutoSave]\n", options), kExitError);
    EXPECT_NE(log_.str().find("kwplay: Cannot write INI file"), std::string::npos) << log_.str();
    EXPECT_NE(log_.str().find("not-a-folder"), std::string::npos) << log_.str();
}

TEST_F(PlayerTest, DesignModeReadsTheFormAsTheDesignerWould) {
    TPlayOptions options;
    options.Design = true;
    // Built by hand, since the fixture's Play has default options and design mode must be in the
    // options before the form is loaded.
    TPlayer player(options, log_);
    player.LoadFile((ExamplesDir() / "docked.dfm").string());
    ASSERT_NE(player.FindByName("ToolBar1"), nullptr);
    EXPECT_TRUE(player.FindByName("ToolBar1")->Designing());
    EXPECT_TRUE(player.Form()->Designing());
    EXPECT_TRUE(player.Form()->Showing());
    // Outside the designer the bar hooks its form; inside it does not.
    const std::string dump = DumpState().Write();
    EXPECT_EQ(dump.find("TkwDockFormSub"), std::string::npos);
}

TEST_F(PlayerTest, InDesignModeVerbRunsTheComponentEditorsCommandAtTheMouse) {
    TPlayOptions options;
    options.Design = true;
    TPlayer player(options, log_);
    player.LoadFile((ExamplesDir() / "docked.dfm").string());
    auto* bar = dynamic_cast<TControl*>(player.FindByName("ToolBar1"));
    auto* open = dynamic_cast<TControl*>(player.FindByName("OpenButton"));
    auto* save = dynamic_cast<TControl*>(player.FindByName("SaveButton"));
    ASSERT_TRUE(bar && open && save);
    // Over the right half of OpenButton: the spacer goes in after it.
    const TPoint mouse = bar->ClientToScreen({open->Left() + 30, 15});
    // The command inserts at the mouse, so the move has to come before the verb.
    player.Play(ParseScript("move " + std::to_string(mouse.X) + " " + std::to_string(mouse.Y) +
                            "\nverb ToolBar1 0\n"));
    // The form has kwSpace1 already.
    auto* space = dynamic_cast<TControl*>(player.FindByName("kwSpace2"));
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->Parent(), bar);
    EXPECT_TRUE(space->Designing());
    // Together the two checks place the spacer: it starts no earlier than OpenButton ends and ends
    // no later than SaveButton starts.
    EXPECT_LE(open->BoundsRect().Right, space->Left());
    EXPECT_LE(space->BoundsRect().Right, save->Left());

    // Caught by hand because the message is checked too; ADD_FAILURE reports the case where
    // nothing is thrown. Commands count from 0, so an editor with one command has 0 but not 1.
    try {
        player.Play(ParseScript("verb ToolBar1 1\n"));
        ADD_FAILURE() << "a command the editor does not have";
    } catch (const EScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("ToolBar1 has no command 1 (it has 1)"),
                  std::string::npos)
            << e.what();
    }
    // The refused command must not have added another spacer.
    EXPECT_EQ(player.FindByName("kwSpace3"), nullptr);
}

TEST_F(PlayerTest, EveryOutputNamesAFileThatCannotBeWrittenAlike) {
    const std::string missing = (dir_ / "no-such-folder").string();
    const std::string expected = "kwplay: cannot write " + missing + "/x: no folder " + missing;
    TPlayOptions options;
    options.ShotPath = missing + "/x";
    EXPECT_EQ(Run("", options), kExitError);
    EXPECT_EQ(log_.str(), expected + "\n");
    // Emptied so that the bad ShotPath is not carried into the run that tests the dump.
    options = {};
    options.DumpPath = missing + "/x";
    EXPECT_EQ(Run("", options), kExitError);
    EXPECT_EQ(log_.str(), expected + "\n");
    EXPECT_EQ(Run("save " + missing + "/x\n"), kExitError);
    EXPECT_EQ(log_.str(), "kwplay: " + (dir_ / "script.kws").string() + ":1: cannot write " +
                              missing + "/x: no folder " + missing + "\n");
    EXPECT_EQ(Run("dump " + dir_.string() + "\n"), kExitError);
    EXPECT_NE(log_.str().find("cannot write " + dir_.string() + ": it is a folder"),
              std::string::npos)
        << log_.str();
}

TEST_F(PlayerTest, FormMessagesNameTheFileAndTheLineOnce) {
    TPlayOptions options;
    options.FormPath = Write("bad.dfm", "\xEF\xBB\xBFobject F: TForm\n  object B: TkwDockBar\n"
                                        "    Dock = dkSideways\n  end\nend\n")
                           .string();
    options.Strict = true;
    EXPECT_EQ(RunPlay(options, log_), kExitError);
    const std::string message = log_.str();
    EXPECT_EQ(message.rfind("kwplay: " + options.FormPath + ":3: ", 0), 0u) << message;
    // The place stands in front as file and line; the message itself must not repeat it.
    EXPECT_EQ(message.find("Line 3"), std::string::npos) << message;
    EXPECT_NE(message.find("dkSideways"), std::string::npos) << message;

    options.FormPath = dir_.string();
    log_.str("");
    EXPECT_EQ(RunPlay(options, log_), kExitError);
    EXPECT_EQ(log_.str(), "kwplay: " + dir_.string() + ": it is a folder, not a file\n");
    options.FormPath = (dir_ / "missing.dfm").string();
    log_.str("");
    EXPECT_EQ(RunPlay(options, log_), kExitError);
    EXPECT_EQ(log_.str().rfind("kwplay: " + options.FormPath + ": cannot open it", 0), 0u);
}

// The log's handlers are the runner's own: a saved form holds no trace of them, and the
// dump shows the events unassigned.
TEST_F(PlayerTest, LoggedEventsStayOutOfSavedFormsAndTheDump) {
    const fs::path saved = dir_ / "saved.dfm";
    auto player = Play("drag 450 128 360 280\nsave " + saved.string() + "\n");
    // Properties are indented, so a stored event would show as a space followed by "On". The
    // example form assigns no events of its own, so one found here would come from the runner.
    EXPECT_EQ(ReadAll(saved).find(" On"), std::string::npos) << ReadAll(saved);
    // This dump is the player's own, since its "events" list is read too: it shows that events
    // were logged although OnDocked reads as nil.
    const TJson dump = player->Dump();
    EXPECT_EQ(Prop(dump, "ToolBar1", "OnDocked"), "nil");
    EXPECT_GT(dump.Find("events")->Size(), 0u);
    // A handler the script binds by name replaces nothing of the form's.
    player->Play(ParseScript("set ToolBar1.OnDocked = SomeHandler\nexpect ToolBar1.OnDocked = "
                             "SomeHandler\n"));
    EXPECT_EQ(player->Failures(), 0);
}

TEST_F(PlayerTest, SettingsAreCheckedAndPutBackAfterTheRun) {
    {
        // The inner block ends the player's life before the last check: its destruction is what
        // puts the settings back.
        TPlayOptions options;
        options.Settings = {{"Metrics.SM_CXFRAME", "7"}, {"Screen.NewStyleControls", "False"}};
        TPlayer player(options, log_);
        player.LoadFile((ExamplesDir() / "docked.dfm").string());
        EXPECT_EQ(player.ValueOf("Metrics.SM_CXFRAME"), "7");
        EXPECT_EQ(player.ValueOf("Screen.NewStyleControls"), "False");
        // Each line is played alone, since the first error would end a common script. They cover
        // an unknown metric, a negative size, a colour given as another system colour, an attempt
        // to set the cursor and an unknown cursor name.
        for (const char* bad : {"set Metrics.SM_NOTHING = 1", "set Metrics.SM_CXFRAME = -1",
                                "set Colors.clBtnFace = clBtnShadow", "set Screen.Cursor = crDrag",
                                "expect Screen.Cursor = crNothing"})
            EXPECT_THROW(player.Play(ParseScript(bad)), EScriptError) << bad;
    }
    // Read from the global state, not through a player: the False set above must not leak into
    // later tests.
    EXPECT_TRUE(NewStyleControls());
}

TEST_F(PlayerTest, MonitorsCanBeSetAndAFloatingBarLeavesOneThatGoesAway) {
    // Rectangles are left, top, right, bottom, so the second monitor spans 1024 to 2048 and the
    // virtual screen is 2048 wide. A FloatLeft of 1700 puts the bar on that second monitor.
    auto player = Play("set Screen.Monitors = ((0, 0, 1024, 768), (1024, 0, 2048, 768))\n"
                       "drag 450 128 360 280\n"
                       "set ToolBar1.FloatLeft = 1700\n");
    EXPECT_EQ(player->ValueOf("Screen.MonitorCount"), "2");
    EXPECT_EQ(player->ValueOf("Metrics.SM_CXVIRTUALSCREEN"), "2048");
    EXPECT_EQ(player->ValueOf("Screen.Monitors"), "((0, 0, 1024, 768), (1024, 0, 2048, 768))");
    ASSERT_EQ(player->ValueOf("ToolBar1.FloatLeft"), "1700");
    player->Play(ParseScript("set Screen.Monitors = ((0, 0, 1024, 768))\n"
                             "expect ToolBar1.FloatLeft = 828\n"
                             "expect Screen.Monitors = ( (0,0,1024,768) )\n"));
    // Refused are an empty list, a rectangle not wrapped in a list, a trailing comma and a monitor
    // of no width. The last two values follow from the list of monitors and cannot be set
    // themselves.
    for (const char* bad :
         {"set Screen.Monitors = ()", "set Screen.Monitors = (0, 0, 10, 10)",
          "set Screen.Monitors = ((0, 0, 10, 10),)", "set Screen.Monitors = ((0, 0, 0, 10))",
          "set Screen.MonitorCount = 2", "set Metrics.SM_CXVIRTUALSCREEN = 10"})
        EXPECT_THROW(player->Play(ParseScript(bad)), EScriptError) << bad;
}

TEST_F(PlayerTest, APartTheWindowDoesNotHaveIsAnError) {
    // The options leave out the close box and are set before the drag, so the bar already has them
    // when it starts to float.
    auto player = Play("set ToolBar1.Options = [opAllowFloat, opCaption]\ndrag 450 128 360 280\n");
    ASSERT_EQ(player->ValueOf("ToolBar1.Dock"), "dkFloat");
    try {
        player->Play(ParseScript("click-close ToolBar1.DockForm\n"));
        ADD_FAILURE() << "a floating window without a close box";
    } catch (const EScriptError& e) {
        // what() is the bare message; the file and line seen in the log of a whole run are put in
        // front by the runner.
        EXPECT_EQ(std::string(e.what()),
                  "ToolBar1.DockForm's window has no HTCLOSE part that a press reaches");
    }
    // The refused click must not have hidden the bar by another way.
    EXPECT_EQ(player->ValueOf("ToolBar1.Visible"), "True");
}

TEST_F(PlayerTest, TheRowsExampleChecksRowsAndTheChevron) {
    TPlayOptions options;
    options.FormPath = (ExamplesDir() / "rows.dfm").string();
    options.ScriptPath = (ExamplesDir() / "rows.kws").string();
    EXPECT_EQ(RunPlay(options, log_), kExitOk) << log_.str();

    // The run above has freed its form, so the form is loaded again in a player that stays, to
    // look at the menu the click leaves open.
    auto player = std::make_unique<TPlayer>(TPlayOptions{}, log_);
    player->LoadFile((ExamplesDir() / "rows.dfm").string());
    player->Play(ParseScript("click-chevron Bar3\n"));
    auto* bar = dynamic_cast<TkwDockBar*>(player->Form()->FindComponent("Bar3"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->OverflowMenu(), nullptr);
    EXPECT_TRUE(bar->OverflowMenu()->IsOpen()) << "the click reached the chevron";
    // The menu has one entry for each tool that does not fit: 2, the same number OverflowCount
    // gives below.
    EXPECT_EQ(bar->OverflowMenu()->Count(), 2);
    EXPECT_EQ(player->ValueOf("Bar3.OverflowCount"), "2");
}

TEST_F(PlayerTest, WaitMovesTheClockOn) {
    auto player = Play("wait 300\nwait 20\n");
    // 300 + 20. The sum is exact only because the clock starts at 0 with a new player, whatever
    // earlier tests have waited, and loading the form does not move it.
    EXPECT_EQ(DumpState().Find("clock")->AsInt(), 320);
}

} // namespace
} // namespace kw
