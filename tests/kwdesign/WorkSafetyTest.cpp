// Nothing is lost: every action that discards changes asks first (Save / Don't save /
// Cancel), a recovery file follows the changes after an idle moment and is offered at
// the next start, the undo stack goes back and forth over named steps with the caption's
// mark following it, and the command line fails loudly for what it cannot load.

#include "kwdesign/DesignerFixture.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Window.h"
#include "tools/kwdesign/DesignSurface.h"
#include "tools/kwdesign/Prompt.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace kw::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using WorkSafetyTest = DesignerTest;

TEST_F(WorkSafetyTest, NewOpenAndCloseAskBeforeChangesAreLost) {
    Run("palette TPanel\nclick 400 300\nsave " + dir.File("a.dfm") + "\n");
    // Unchanged: no question.
    Run("new\nexpect-prompt none\nexpect-caption kwdesign - (new form)\n");
    Run("open " + dir.File("a.dfm") + "\nexpect-prompt none\n");
    ASSERT_NE(Form()->FindComponent("Panel1"), nullptr);

    // Each discarding action, cancelled, leaves the form; "Don't save" goes on without it.
    struct Case {
        const char* action;
        const char* answer;
        bool formStays;
    };
    const Case cases[] = {
        {"new", "Cancel", true},
        {"new", "Don't save", false},
        {"open a.dfm", "Cancel", true},
        {"open a.dfm", "Don't save", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " / " + c.answer);
        Run("open " + dir.File("a.dfm") + "\n" +
            (app->Surface().IsModified() ? "answer Don't save\n" : ""));
        Run("palette TPanel\nclick 600 400\nexpect-selection Panel2\n");
        Run(std::string(c.action) + "\nexpect-prompt Save the changes to " + dir.File("a.dfm") +
            "?\n");
        // While the question is open the designer's windows take no input.
        Run("palette TLabel\n");
        EXPECT_EQ(app->Surface().PickedClass(), nullptr);
        Run(std::string("answer ") + c.answer + "\nexpect-prompt none\n");
        EXPECT_EQ(Form()->FindComponent("Panel2") != nullptr, c.formStays);
        EXPECT_EQ(app->Surface().IsModified(), c.formStays);
    }
    EXPECT_EQ(ReadFile(dir.File("a.dfm")).find("Panel2"), std::string::npos);

    // "Save" saves, then goes on; the keys answer too (Escape cancels, N: don't save).
    Run("palette TPanel\nclick 600 400\nnew\nanswer Save\nexpect-prompt none\n"
        "expect-caption kwdesign - (new form)\n");
    EXPECT_NE(ReadFile(dir.File("a.dfm")).find("Panel2"), std::string::npos);
    Run("palette TPanel\nclick 600 400\nnew\nkey escape\nexpect-prompt none\n"
        "expect-modified True\nnew\nkey n\nexpect-prompt none\nexpect-modified False\n");

    // A new form without a name: Save needs one; the question stays answered, nothing lost.
    Run("palette TPanel\nclick 600 400\nnew\nanswer Save\nexpect-modified True\n");
    EXPECT_NE(app->Messages().back().find("Type a file name"), std::string::npos);

    // Closing the main window asks the same; only "Don't save" lets it close.
    SendMessageA(app->MainWindow()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Run("expect-prompt Save the changes to the new form?\nanswer Cancel\n");
    EXPECT_TRUE(app->MainWindow()->Visible());
    app->MainWindow()->Close();
    Run("answer Don't save\n");
    EXPECT_FALSE(app->MainWindow()->Visible());
}

TEST_F(WorkSafetyTest, ARecoveryFileFollowsTheChangesAndIsOfferedAtTheNextStart) {
    const std::string form = dir.File("r.dfm");
    const std::string recovery = form + ".recover";
    Run("save " + form + "\n");
    options.FormPath = form;
    Restart();
    // Written after an idle moment, not at once; each change restarts the wait.
    Run("palette TPanel\nclick 400 300\nexpect-file " + recovery + " missing\n");
    Run("wait 1500\npalette TPanel\nclick 500 300\nwait 1500\nexpect-file " + recovery +
        " missing\nwait 600\nexpect-file " + recovery + " exists\n");
    EXPECT_EQ(ReadFile(recovery), app->Surface().CurrentText());
    const std::string lost = app->Surface().CurrentText();

    // The designer ends without saving (killed): the next start offers the changes.
    Restart();
    Run("expect-prompt Changes to " + form + " were not saved\n");
    EXPECT_EQ(Form()->FindComponent("Panel1"), nullptr);
    Run("answer Recover\nexpect-modified True\nexpect-caption kwdesign - " + form + " *\n");
    EXPECT_EQ(WriteComponentText(Form()), lost);
    // Saving removes it.
    Run("key ctrl+s\nexpect-modified False\nexpect-file " + recovery + " missing\n");
    EXPECT_EQ(ReadFile(form), lost);

    // Later keeps the file for another start; Discard removes it.
    Run("palette TPanel\nclick 600 400\nwait 2100\nexpect-file " + recovery + " exists\n");
    Restart();
    Run("answer Later\nexpect-file " + recovery + " exists\nexpect-modified False\n");
    Restart();
    Run("answer Discard\nexpect-file " + recovery + " missing\n");
    EXPECT_EQ(WriteComponentText(Form()), lost);

    // Undone back to the saved form, the recovery file goes too.
    Run("palette TPanel\nclick 600 400\nwait 2100\nexpect-file " + recovery +
        " exists\n"
        "key ctrl+z\nexpect-modified False\nwait 2100\nexpect-file " +
        recovery + " missing\n");

    // "Don't save" lets the changes go, recovery file and all.
    Run("palette TPanel\nclick 600 400\nwait 2100\nnew\nanswer Don't save\nexpect-file " +
        recovery + " missing\n");
}

TEST_F(WorkSafetyTest, ANewFormsRecoveryFileLiesInTheCurrentFolder) {
    Run("palette TPanel\nclick 400 300\nwait 2100\nexpect-file untitled.dfm.recover exists\n");
    Restart();
    Run("expect-prompt Changes to a new form were not saved\nanswer Recover\n"
        "expect-caption kwdesign - (new form) *\n");
    EXPECT_NE(Form()->FindComponent("Panel1"), nullptr);
    Run("save " + dir.File("named.dfm") + "\nexpect-file untitled.dfm.recover missing\n");
}

// A bar with a tool: an empty bar grows by its border each time it is read (its preferred
// size is then the rectangle it is given), which is the bar's rule, not the stack's.
constexpr const char* kBarForm = R"(object Form1: TForm
  Left = 288
  Top = 144
  Width = 480
  Height = 320
  Caption = 'Form1'
  object kwDockBar1: TkwDockBar
    object SpeedButton1: TSpeedButton
      Left = 4
      Top = 4
    end
  end
end
)";

TEST_F(WorkSafetyTest, UndoAndRedoWalkANamedStackAndTheCaptionFollows) {
    std::ofstream(dir.File("bar.dfm")) << kBarForm;
    Run("open " + dir.File("bar.dfm") + "\n");
    const std::string start = app->Surface().CurrentText();
    // Each kind of change is a step with its name.
    struct Step {
        std::string script;
        std::string name;
    };
    const Step steps[] = {
        {"palette TSpeedButton\nclick-on kwDockBar1 60 10\n", "Place TSpeedButton"},
        {"palette TPanel\ndrag 300 200 364 240\n", "Place TPanel"},
        {"drag 330 220 362 252\n", "Move"},
        {"key shift+right\n", "Size"},
        {"inspect Width\ntype 100\nkey enter\nclick-on Panel1\n", "Width"},
        {"key ctrl+c\nkey ctrl+v\n", "Paste"},
        {"key delete\n", "Delete"},
        {"rclick-on kwDockBar1 2 2\nmenu Add Space\n", "Add Space"},
        {"click-on Panel1\nkey ctrl+x\n", "Cut"},
    };
    std::vector<std::string> texts = {start};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Run(s.script);
        EXPECT_EQ(app->Surface().UndoName(), s.name);
        texts.push_back(app->Surface().CurrentText());
    }
    auto* undoButton = app->MainWindow()->FindComponent("UndoButton");
    EXPECT_EQ(static_cast<TControl*>(undoButton)->Hint(), "Undo Cut");
    const std::string end = WriteComponentText(Form());
    EXPECT_EQ(end, texts.back());

    // Back to the start byte for byte, each step on the way as it was; then forward again
    // by both redo keys.
    for (size_t i = texts.size() - 1; i > 0; --i) {
        Run("key ctrl+z\n");
        EXPECT_TRUE(WriteComponentText(Form()) == texts[i - 1])
            << i << " " << FirstDifference(WriteComponentText(Form()), texts[i - 1]);
    }
    EXPECT_FALSE(app->Surface().CanUndo());
    Run("expect-modified False\nexpect-caption kwdesign - " + dir.File("bar.dfm") +
        "\nkey ctrl+z\n");
    EXPECT_EQ(WriteComponentText(Form()), start);
    for (size_t i = 1; i < texts.size(); ++i) {
        Run(i % 2 ? "key ctrl+y\n" : "key ctrl+shift+z\n");
        EXPECT_TRUE(WriteComponentText(Form()) == texts[i])
            << i << " " << FirstDifference(WriteComponentText(Form()), texts[i]);
    }
    EXPECT_EQ(app->Surface().RedoName(), "");

    // The mark follows the stack: saved, changed, undone to the saved state, redone.
    Run("palette TPanel\nclick 310 400\n");
    Run("save " + dir.File("u.dfm") +
        "\nkey left\nexpect-modified True\n"
        "key ctrl+z\nexpect-modified False\nexpect-caption kwdesign - " +
        dir.File("u.dfm") + "\nkey ctrl+y\nexpect-modified True\n");
    // Undone past the save and changed otherwise: the saved state is out of reach.
    Run("key ctrl+z\nkey ctrl+z\npalette TLabel\nclick 500 420\nexpect-modified True\n"
        "key ctrl+z\nexpect-modified True\n");
    EXPECT_TRUE(app->Surface().CanRedo());
    // A new change drops what was undone.
    Run("palette TLabel\nclick 500 420\n");
    EXPECT_FALSE(app->Surface().CanRedo());
}

TEST_F(WorkSafetyTest, TheStackHoldsTheLastTwoHundredSteps) {
    Run("palette TPanel\nclick 400 300\n");
    const int left = Control("Panel1")->Left();
    std::string keys;
    for (size_t i = 0; i < TDesignSurface::kUndoLimit + 20; ++i)
        keys += "key right\n";
    Run(keys);
    EXPECT_EQ(app->Surface().UndoCount(), TDesignSurface::kUndoLimit);
    std::string undo;
    for (size_t i = 0; i < TDesignSurface::kUndoLimit + 5; ++i)
        undo += "key ctrl+z\n";
    Run(undo);
    // The oldest steps (the placing among them) fell off the bottom.
    EXPECT_EQ(Control("Panel1")->Left(), left + 20);
    EXPECT_TRUE(app->Surface().IsModified());
}

// The program itself: help, version, and what it cannot load ends it with status 1.
TEST(KwdesignCommandLineTest, HelpVersionAndLoadFailures) {
    TempDir dir{"kwdesign-cli"};
    auto run = [&](const std::string& args) {
        const std::string out = dir.File("out.txt");
        const int status = std::system((std::string(KW_KWDESIGN) + " --ini " +
                                        dir.File("none.ini") + " " + args + " > " + out + " 2>&1")
                                           .c_str());
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out));
    };
    auto [help, helpText] = run("--help");
    EXPECT_EQ(help, 0);
    EXPECT_NE(helpText.find("usage: kwdesign"), std::string::npos);
    EXPECT_NE(helpText.find("Ctrl+Shift+Z"), std::string::npos);
    auto [version, versionText] = run("--version");
    EXPECT_EQ(version, 0);
    EXPECT_EQ(versionText.rfind("kwdesign ", 0), 0u) << versionText;

    const std::string missing = dir.File("libnothere.so");
    auto [pkg, pkgText] = run("--package " + missing + " --shot " + dir.File("s.png"));
    EXPECT_EQ(pkg, 1);
    EXPECT_NE(pkgText.find(missing), std::string::npos) << pkgText;

    const std::string bad = dir.File("bad.dfm");
    std::ofstream(bad) << "object Form1: TForm\n  Left = \n";
    for (const std::string& form : {bad, dir.File("none.dfm")}) {
        auto [status, text] = run("--shot " + dir.File("s.png") + " " + form);
        EXPECT_EQ(status, 1) << form;
        EXPECT_NE(text.find(form), std::string::npos) << text;
    }
    auto [usage, usageText] = run("--bogus");
    EXPECT_EQ(usage, 2);
    EXPECT_NE(usageText.find("unknown option --bogus"), std::string::npos);
}

} // namespace
} // namespace kw::test
