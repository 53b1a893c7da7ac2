/*
 * Checks how script text becomes a list of commands, each with an operation, its arguments and the
 * line it came from. Good lines are parsed singly and compared field by field, while bad ones are
 * set among good lines to see that the error names the right one. Other tests cover comments,
 * quoting and line ends. Commands are only parsed here, never played.
 */
#include "tools/Script.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TScriptCommand One(const std::string& line) {
    const auto commands = ParseScript(line);
    // An ASSERT cannot be used in a function that returns a value, so this records the failure and
    // goes on. The check for empty below then keeps commands[0] from reading past the end.
    EXPECT_EQ(commands.size(), 1u) << line;
    return commands.empty() ? TScriptCommand{} : commands[0];
}

// A line and the fields it must give. Fields the command does not use are listed as empty and
// compared as well, so a stray argument fails the test.
struct TGoodLine {
    const char* Text;
    TScriptOp Op;
    std::vector<int> Numbers;
    const char* Name;
};

TEST(ScriptTest, ReadsEveryCommandWithItsArguments) {
    // A drag without a step count still gives five numbers, the last being the default. A file
    // name takes the rest of the line, so "out dir/a.png" keeps its blank, whereas "hide A B" is
    // refused in the table of bad lines. Case and outer blanks do not matter for MOVE.
    const TGoodLine cases[] = {
        {"move 10 -20", TScriptOp::Move, {10, -20}, ""},
        {"down", TScriptOp::Down, {}, ""},
        {"up", TScriptOp::Up, {}, ""},
        {"click 5 6", TScriptOp::Click, {5, 6}, ""},
        {"dblclick 7 8", TScriptOp::DblClick, {7, 8}, ""},
        {"drag 1 2 3 4", TScriptOp::Drag, {1, 2, 3, 4, kDefaultDragSteps}, ""},
        {"drag 1 2 3 4 20", TScriptOp::Drag, {1, 2, 3, 4, 20}, ""},
        {"wait 250", TScriptOp::Wait, {250}, ""},
        {"activate MainForm", TScriptOp::Activate, {}, "MainForm"},
        {"activate-other", TScriptOp::ActivateOther, {}, ""},
        {"hide Form1", TScriptOp::Hide, {}, "Form1"},
        {"show Form1", TScriptOp::Show, {}, "Form1"},
        {"minimize Form1", TScriptOp::Minimize, {}, "Form1"},
        {"restore Form1", TScriptOp::Restore, {}, "Form1"},
        {"recreate Bar1", TScriptOp::Recreate, {}, "Bar1"},
        {"destroy Bar1", TScriptOp::Destroy, {}, "Bar1"},
        {"shot out dir/a.png", TScriptOp::Shot, {}, "out dir/a.png"},
        {"dump state.json", TScriptOp::Dump, {}, "state.json"},
        {"save form.dfm", TScriptOp::Save, {}, "form.dfm"},
        {"verb Bar1 0", TScriptOp::Verb, {0}, "Bar1"},
        {"  MOVE 1 2  ", TScriptOp::Move, {1, 2}, ""},
    };
    for (const TGoodLine& c : cases) {
        const TScriptCommand cmd = One(c.Text);
        EXPECT_EQ(cmd.Op, c.Op) << c.Text;
        EXPECT_EQ(cmd.Numbers, c.Numbers) << c.Text;
        EXPECT_EQ(cmd.Name, c.Name) << c.Text;
    }
}

TEST(ScriptTest, SetAndExpectKeepPathAndValueAsWritten) {
    TScriptCommand cmd = One("expect Bar1.Options = [opAllowFloat, opAutoSize]");
    EXPECT_EQ(cmd.Op, TScriptOp::Expect);
    EXPECT_EQ(cmd.Path, "Bar1.Options");
    EXPECT_EQ(cmd.Value, "[opAllowFloat, opAutoSize]");

    // Blanks around the '=' are optional, and only the first dot ends the component's name, so the
    // path may go deeper.
    cmd = One("set Bar1.Background.Style=kwdGradient");
    EXPECT_EQ(cmd.Op, TScriptOp::Set);
    EXPECT_EQ(cmd.Path, "Bar1.Background.Style");
    EXPECT_EQ(cmd.Value, "kwdGradient");

    // An '=' inside the value belongs to the value.
    cmd = One("set Form1.Caption = 'a = b'");
    EXPECT_EQ(cmd.Value, "'a = b'");
}

TEST(ScriptTest, CommentsAndBlankLinesAreSkippedButCountAsLines) {
    const auto commands = ParseScript("# a script\n\n  move 1 2   # to the corner\n\tup\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Line, 3);
    EXPECT_EQ(commands[0].Numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(commands[1].Line, 4);
    EXPECT_EQ(commands[1].Op, TScriptOp::Up);
}

TEST(ScriptTest, HashInStringsAndCharacterCodesIsNoComment) {
    // The first '#' is inside quotes and stays; the second is outside them, after a blank, and
    // begins a comment.
    EXPECT_EQ(One("set F.Caption = 'a # b' # why").Value, "'a # b'");
    // Followed by digits, '#' is a character code, both at the start of a value and right after a
    // closing quote.
    EXPECT_EQ(One("set F.Caption = #65'b'").Value, "#65'b'");
    EXPECT_EQ(One("set F.Caption = 'x'#13'y'").Value, "'x'#13'y'");
}

struct TBadLine {
    const char* Text;
    const char* Message; // part of the error message
};

TEST(ScriptTest, LinesThatCannotBeReadNameTheirLine) {
    // Messages are matched in part, so some entries give only a fragment. 99999999999 does not fit
    // in a 32-bit int and must still be reported as out of range, not wrapped to a smaller number.
    // In the drag with 5000 steps the count is fine and the coordinate is at fault.
    const TBadLine cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"move 1", "usage: move X Y"},
        {"move 1 2 3", "usage: move X Y"},
        {"move 1 x", "'x' is not a whole number"},
        {"click 1.5 2", "'1.5' is not a whole number"},
        {"down 1", "usage: down"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [STEPS]"},
        {"drag 1 2 3 4 0", "step count '0' is out of range (1..10000)"},
        {"drag 0 0 10 10 100000000", "step count '100000000' is out of range (1..10000)"},
        {"drag 0 0 1000000 0 5000", "coordinate '1000000' is out of range (-32767..32767)"},
        {"move 99999999999 0", "coordinate '99999999999' is out of range"},
        {"wait -1", "wait '-1' is out of range (0..86400000)"},
        {"wait 99999999999", "out of range"},
        {"verb Bar1 -1", "verb index '-1' is out of range"},
        {"drag-edge F middle 1 2", "'middle' is no edge"},
        {"drag-caption F 1", "usage: drag-caption NAME DX DY [STEPS]"},
        {"click-close", "usage: click-close NAME"},
        {"clear-events now", "usage: clear-events"},
        {"set Bar1.Dock dkLeft", "usage: set NAME.PROP = VALUE"},
        {"set", "usage: set NAME.PROP = VALUE"},
        {"expect Bar1 = 3", "is not NAME.PROP"},
        {"expect Bar1..Dock = dkTop", "is not NAME.PROP"},
        {"expect .Dock = dkTop", "is not NAME.PROP"},
        {"expect Bar1.Dock =", "no value after '='"},
        {"activate", "usage: activate NAME"},
        {"hide A B", "usage: hide NAME"},
        {"shot", "usage: shot FILE.png"},
        {"verb Bar1", "usage: verb NAME INDEX"},
    };
    for (const TBadLine& c : cases) {
        try {
            // The bad line is third in the text but would be the second command, so a parser that
            // counted commands instead of lines would report 2. This failure does not end the
            // loop, and the remaining cases still run.
            ParseScript(std::string("move 0 0\n# fine so far\n") + c.Text + "\nup\n");
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EScriptError& e) {
            EXPECT_EQ(e.Line(), 3) << c.Text;
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos)
                << c.Text << ": " << e.what();
        }
    }
}

TEST(ScriptTest, WindowsLineEndsAndAMissingLastNewlineAreFine) {
    const auto commands = ParseScript("move 1 2\r\nup");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].Op, TScriptOp::Up);
    EXPECT_EQ(commands[1].Line, 2);
}

} // namespace
} // namespace kw
