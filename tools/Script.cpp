/*
 * Turns the text of a script into a list of commands whose arguments are checked for number and
 * form. ParseScript cuts the text into lines, ParseScriptLine drops comments and blanks, and
 * TLineParser finds the command by its first word and fills in the fields that it uses. One table
 * of commands serves the lookup, the usage in error messages and the help text. The first bad line
 * raises EScriptError with its line number, so a caller gets the whole script or nothing.
 */
#include "tools/Script.h"

#include "kwdock/core/Strings.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kw {

namespace {

// One row per command. The views point at string literals, so they stay valid for the whole run.
struct TOpSpelling {
    std::string_view Word;
    TScriptOp Op;
    std::string_view Usage; // the command with its arguments
    std::string_view Help;  // what it does, for --help
};

// A new command needs a row here, a larger array size and a case in TLineParser::Parse; without
// the case its arguments would be dropped unchecked. The help lists the commands in the order of
// the rows.
constexpr std::array<TOpSpelling, 31> kOps{{
    {"move", TScriptOp::Move, "move X Y", "moves the pointer to a screen point"},
    {"down", TScriptOp::Down, "down", "presses the left button"},
    {"up", TScriptOp::Up, "up", "releases the left button"},
    {"click", TScriptOp::Click, "click X Y", "moves, presses and releases"},
    {"dblclick", TScriptOp::DblClick, "dblclick X Y", "two clicks: the second is a double-click"},
    {"drag", TScriptOp::Drag, "drag X1 Y1 X2 Y2 [STEPS]",
     "presses at the start, moves in STEPS steps (8), releases"},
    {"wait", TScriptOp::Wait, "wait MS", "moves the clock on; timers fire"},
    {"set", TScriptOp::Set, "set NAME.PROP = VALUE",
     "sets a published property or a setting (Screen.*, Metrics.*, Colors.*)"},
    {"expect", TScriptOp::Expect, "expect NAME.PROP = VALUE",
     "checks a property, a run-time value or HitTest(X, Y)"},
    {"activate", TScriptOp::Activate, "activate NAME", "presses the window's caption"},
    {"activate-other", TScriptOp::ActivateOther, "activate-other",
     "another application becomes active"},
    {"hide", TScriptOp::Hide, "hide NAME", "hides a form or control"},
    {"show", TScriptOp::Show, "show NAME", "shows a form or control"},
    {"minimize", TScriptOp::Minimize, "minimize NAME", "the window's minimise command"},
    {"restore", TScriptOp::Restore, "restore NAME", "the window's restore command"},
    {"recreate", TScriptOp::Recreate, "recreate NAME", "gives a windowed control a new window"},
    {"destroy", TScriptOp::Destroy, "destroy NAME", "frees a component"},
    {"shot", TScriptOp::Shot, "shot FILE.png", "writes a screenshot"},
    {"dump", TScriptOp::Dump, "dump FILE.json", "writes the state dump"},
    {"save", TScriptOp::Save, "save FILE", "writes the form back as a stored form"},
    {"verb", TScriptOp::Verb, "verb NAME INDEX", "with --design: runs an editor command"},
    {"click-caption", TScriptOp::ClickCaption, "click-caption NAME",
     "clicks the window's title bar"},
    {"dblclick-caption", TScriptOp::DblClickCaption, "dblclick-caption NAME",
     "double-clicks the window's title bar"},
    {"click-close", TScriptOp::ClickClose, "click-close NAME", "clicks the window's close box"},
    {"click-chevron", TScriptOp::ClickChevron, "click-chevron NAME",
     "clicks a dock bar's overflow chevron, which opens the menu of its hidden tools"},
    {"drag-caption", TScriptOp::DragCaption, "drag-caption NAME DX DY [STEPS]",
     "drags the window by its title bar"},
    {"drag-edge", TScriptOp::DragEdge, "drag-edge NAME EDGE DX DY [STEPS]",
     "sizes the window by an edge: left, right, top, bottom, topleft, topright, "
     "bottomleft, bottomright"},
    {"key", TScriptOp::Key, "key [ctrl+][shift+][alt+]KEY",
     "presses and releases a key (Escape, Enter, Tab, Space, arrows, Home, End, F1..F12, "
     "A..Z, 0..9) with the modifiers held, on the focused or active window"},
    {"expect-events", TScriptOp::ExpectEvents, "expect-events [NAME.EVENT, ...]",
     "checks the events raised since the last check (none when the list is empty)"},
    {"clear-events", TScriptOp::ClearEvents, "clear-events", "empties the event log"},
    {"log-events", TScriptOp::LogEvents, "log-events all | default | EVENT, ...",
     "chooses the events logged (OnDocked or Bar1.OnDocked); the default leaves out "
     "OnMouseMove, OnPaint and OnResize"},
}};

// The spellings that end up in TScriptCommand::Edge. The message in Parse and the help of
// drag-edge repeat them, so a change here belongs there too.
constexpr std::array<std::string_view, 8> kEdges{
    "left", "right", "top", "bottom", "topleft", "topright", "bottomleft", "bottomright",
};

// The carriage return counts as a blank because ParseScript cuts at the line feed: in a file with
// CR LF line ends each line would otherwise keep a stray character at its end.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns a part of the same buffer without copying; a text of blanks alone comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The line without its comment: a `#` outside quotes at the start or after a blank,
// unless a digit follows (then it is a character code of a stored-form string: #13).
std::string_view StripComment(std::string_view line) {
    // A quote doubled inside a string flips the flag twice, so the text after it still counts as
    // quoted. With a quote left open, no later # starts a comment.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\'')
            quoted = !quoted;
        else if (c == '#' && !quoted && (i == 0 || IsBlank(line[i - 1])) &&
                 !(i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9'))
            return line.substr(0, i);
    }
    return line;
}

// Quotes mean nothing here: 'a b' is two words. Commands that take free text therefore cut it from
// the line itself instead of using these words.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        const size_t start = i;
        while (i < s.size() && !IsBlank(s[i]))
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Parses a single line and is then thrown away. It holds a view of the text, which has to outlive
// it, while the command it returns gets its own strings.
class TLineParser {
  public:
    TLineParser(std::string_view text, int line) : text_(text), line_(line) {}

    // Fills Numbers in a fixed order for each command, and the code that plays the commands reads
    // them by index without checking the size. Changing the order or count here means changing
    // PlayPointerCommand as well.
    TScriptCommand Parse() {
        const std::vector<std::string_view> words = Words(text_);
        // Lines reach here trimmed and not empty, so there is a first word.
        TScriptCommand cmd;
        cmd.Line = line_;
        cmd.Text = std::string(text_);
        cmd.Op = FindOp(words[0]);
        const std::string usage = Usage(cmd.Op);
        // The command word is not counted, so the arguments are words[1] to words[args].
        const size_t args = words.size() - 1;
        // Has to run before any argument is read, since the cases below index words without a
        // check of their own.
        auto expectArgs = [&](size_t lo, size_t hi) {
            if (args < lo || args > hi)
                Fail("usage: " + usage);
        };
        auto coordinate = [&](size_t i) {
            return Number(words[i], usage, -kMaxCoordinate, kMaxCoordinate, "coordinate");
        };
        // The step count may be left out. The default then takes its place, so Numbers has the
        // same length either way. At least 1 is required because a drag of 0 steps would press and
        // release without moving.
        auto steps = [&](size_t i) {
            return i < words.size() ? Number(words[i], usage, 1, kMaxDragSteps, "step count")
                                    : kDefaultDragSteps;
        };
        switch (cmd.Op) {
        case TScriptOp::Down:
        case TScriptOp::Up:
        case TScriptOp::ActivateOther:
        case TScriptOp::ClearEvents:
            expectArgs(0, 0);
            break;
        case TScriptOp::Move:
        case TScriptOp::Click:
        case TScriptOp::DblClick:
            expectArgs(2, 2);
            cmd.Numbers = {coordinate(1), coordinate(2)};
            break;
        case TScriptOp::Drag:
            expectArgs(4, 5);
            // Stores the two end points as written. For drag 10 10 50 30 the numbers are 10, 10,
            // 50, 30 and the default step count; PlayPointerCommand works out the distance of 40
            // and 20.
            cmd.Numbers = {coordinate(1), coordinate(2), coordinate(3), coordinate(4), steps(5)};
            break;
        case TScriptOp::Wait:
            expectArgs(1, 1);
            // The lower bound of 0 matters because the value is later cast to an unsigned number,
            // where -1 would become a very long wait.
            cmd.Numbers = {Number(words[1], usage, 0, kMaxWaitMs, "wait")};
            break;
        case TScriptOp::Set:
        case TScriptOp::Expect:
            ParseAssignment(cmd, usage);
            break;
        case TScriptOp::Activate:
        case TScriptOp::Hide:
        case TScriptOp::Show:
        case TScriptOp::Minimize:
        case TScriptOp::Restore:
        case TScriptOp::Recreate:
        case TScriptOp::Destroy:
        case TScriptOp::ClickCaption:
        case TScriptOp::DblClickCaption:
        case TScriptOp::ClickClose:
        case TScriptOp::ClickChevron:
        // A combination such as ctrl+shift+A has no blanks and so is one word. Its parts are not
        // checked here.
        case TScriptOp::Key:
            expectArgs(1, 1);
            cmd.Name = std::string(words[1]);
            break;
        case TScriptOp::DragCaption:
            expectArgs(3, 4);
            cmd.Name = std::string(words[1]);
            // The distances share the limits of coordinates and may be negative, for a drag to the
            // left or upwards.
            cmd.Numbers = {coordinate(2), coordinate(3), steps(4)};
            break;
        case TScriptOp::DragEdge: {
            expectArgs(4, 5);
            cmd.Name = std::string(words[1]);
            bool known = false;
            for (std::string_view e : kEdges)
                if (SameText(e, words[2])) {
                    // Keeps the table's spelling, so TopLeft is stored as topleft and later code
                    // can compare it exactly.
                    cmd.Edge = std::string(e);
                    known = true;
                }
            if (!known)
                Fail("'" + std::string(words[2]) +
                     "' is no edge: left, right, top, bottom, topleft, topright, bottomleft or "
                     "bottomright");
            cmd.Numbers = {coordinate(3), coordinate(4), steps(5)};
            break;
        }
        // An empty list is an error for log-events but has a meaning for expect-events, which
        // shares the line below: no events are expected.
        case TScriptOp::LogEvents:
            if (args == 0)
                Fail("usage: " + usage);
            [[fallthrough]];
        case TScriptOp::ExpectEvents:
            // The text starts with the command word, since it was trimmed before, so its length is
            // where the arguments begin.
            cmd.Value = std::string(Trim(text_.substr(words[0].size())));
            break;
        case TScriptOp::Shot:
        case TScriptOp::Dump:
        case TScriptOp::Save:
            // Just the presence of a name is checked, as a file name may consist of several words.
            if (args == 0)
                Fail("usage: " + usage);
            // The file is the rest of the line, so names with blanks work.
            cmd.Name = std::string(Trim(text_.substr(words[0].size())));
            break;
        case TScriptOp::Verb:
            expectArgs(2, 2);
            cmd.Name = std::string(words[1]);
            cmd.Numbers = {Number(words[2], usage, 0, kMaxVerbIndex, "verb index")};
            break;
        }
        return cmd;
    }

  private:
    // Adds the number of the line to the message, so the callers do not have to.
    [[noreturn]] void Fail(const std::string& message) const { throw EScriptError(message, line_); }

    // Compares whole words and ignores case: Move is found, mov is not.
    TScriptOp FindOp(std::string_view word) const {
        for (const TOpSpelling& s : kOps)
            if (SameText(s.Word, word))
                return s.Op;
        Fail("unknown command '" + std::string(word) + "'");
    }

    // Parse passes an operation that FindOp took from the same table, so the empty result is not
    // reached from there.
    static std::string Usage(TScriptOp op) {
        for (const TOpSpelling& s : kOps)
            if (s.Op == op)
                return std::string(s.Usage);
        return {};
    }

    // A whole number within [lo, hi]; anything else fails with the bounds named.
    int Number(std::string_view word, const std::string& usage, int lo, int hi,
               std::string_view what) const {
        // Reads into 64 bits so that a number too large for int is still recognised and reported
        // with the allowed range instead of being cut short.
        int64_t value = 0;
        const char* end = word.data() + word.size();
        const auto [ptr, ec] = std::from_chars(word.data(), end, value);
        if (ec == std::errc::result_out_of_range ||
            (ec == std::errc() && ptr == end && (value < lo || value > hi)))
            Fail(std::string(what) + " '" + std::string(word) + "' is out of range (" +
                 std::to_string(lo) + ".." + std::to_string(hi) + ")");
        // Also catches words that only begin as a number: for 12x reading stops at the x, before
        // the end. A leading plus is refused too, as from_chars does not take one.
        if (ec != std::errc() || ptr != end)
            Fail("'" + std::string(word) + "' is not a whole number (usage: " + usage + ")");
        return static_cast<int>(value);
    }

    void ParseAssignment(TScriptCommand& cmd, const std::string& usage) const {
        // The text starts with the command word; the assignment is what follows it.
        const size_t gap = text_.find_first_of(" \t");
        if (gap == std::string_view::npos)
            Fail("usage: " + usage);
        const std::string_view rest = Trim(text_.substr(gap));
        // The first = divides the line, so a value may contain more of them: set Bar1.Caption =
        // 'a=b' gives the path Bar1.Caption and the value 'a=b'.
        const size_t eq = rest.find('=');
        if (eq == std::string_view::npos)
            Fail("usage: " + usage);
        // Blanks between brackets have to go before the checks below, which refuse any blank left
        // in the path.
        const std::string path = WithoutBlanksInBrackets(Trim(rest.substr(0, eq)));
        const std::string_view value = Trim(rest.substr(eq + 1));
        // The path needs a name before the first dot and something after the last. Form1, .Left,
        // Form1. and Form1..Left are all refused.
        const size_t dot = path.find('.');
        if (dot == std::string_view::npos || dot == 0 || path.back() == '.' ||
            path.find("..") != std::string::npos || path.find_first_of(" \t") != std::string::npos)
            Fail("'" + std::string(path) + "' is not NAME.PROP (usage: " + usage + ")");
        if (value.empty())
            Fail("no value after '=' (usage: " + usage + ")");
        cmd.Path = path;
        // Stays as written, quotes included, since its meaning depends on the type of the
        // property, which is not known here.
        cmd.Value = std::string(value);
    }

    // "Bar1.HitTest(4, 5)" reads as "Bar1.HitTest(4,5)": blanks between brackets go.
    static std::string WithoutBlanksInBrackets(std::string_view path) {
        std::string out;
        int depth = 0;
        for (const char c : path) {
            // A bracket changes the depth before the test, but is no blank and so is kept in any
            // case. Blanks outside the brackets stay for ParseAssignment to refuse.
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (depth > 0 && IsBlank(c))
                continue;
            out += c;
        }
        return out;
    }

    std::string_view text_;
    int line_;
};

} // namespace

// Nullopt stands for a line with nothing to do, blank or just a comment; a line that is wrong
// raises instead.
std::optional<TScriptCommand> ParseScriptLine(std::string_view text, int line) {
    const std::string_view body = Trim(StripComment(text));
    if (body.empty())
        return std::nullopt;
    return TLineParser(body, line).Parse();
}

std::vector<TScriptCommand> ParseScript(std::string_view text) {
    // A byte order mark left in place would stick to the first word and make it an unknown
    // command.
    if (text.starts_with(kScriptByteOrderMark))
        text.remove_prefix(kScriptByteOrderMark.size());
    std::vector<TScriptCommand> commands;
    int line = 0;
    size_t pos = 0;
    // The position may equal the size: after a final line feed that gives one more, empty line,
    // which yields no command. Empty text takes the same way and returns an empty list.
    while (pos <= text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string_view raw =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // The number goes up for blank and comment lines too, so messages name the line that an
        // editor shows.
        if (auto cmd = ParseScriptLine(raw, ++line))
            commands.push_back(std::move(*cmd));
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return commands;
}

std::string ScriptCommandHelp() {
    // The usage in a column of its own, what it does beside it, wrapped at 80 columns.
    constexpr size_t kColumn = 36;
    constexpr size_t kWidth = 80;
    std::string text;
    for (const TOpSpelling& op : kOps) {
        std::string line = "  " + std::string(op.Usage);
        // A usage of more than 32 characters would leave less than two blanks before the help
        // column, so it gets a line to itself and the help starts below. The 33 characters of
        // drag-edge with its arguments are such a case.
        if (line.size() + 2 > kColumn) {
            text += line + "\n";
            line.clear();
        }
        line.resize(kColumn, ' ');
        std::string_view help = op.Help;
        while (!help.empty()) {
            size_t cut = help.size();
            if (kColumn + cut > kWidth) {
                // 44 characters remain beside the column. The search starts at index 44, so a
                // piece ending there fills the line to just 80. If there is no blank up to that
                // point, the rest goes out uncut.
                cut = help.rfind(' ', kWidth - kColumn);
                if (cut == std::string_view::npos)
                    cut = help.size();
            }
            text += line + std::string(help.substr(0, cut)) + "\n";
            // Skips the blank at the cut as well. The minimum is for the last piece, where cut + 1
            // would go past the end.
            help.remove_prefix(std::min(help.size(), cut + 1));
            // Further lines of the same help get an empty usage column.
            line.assign(kColumn, ' ');
        }
    }
    return text;
}

} // namespace kw
