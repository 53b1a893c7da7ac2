#include "tools/Script.h"

#include "platform/core/Strings.h"

#include <array>
#include <charconv>

namespace kw {

namespace {

struct TOpSpelling {
    std::string_view Word;
    TScriptOp Op;
};

constexpr std::array<TOpSpelling, 21> kOps{{
    {"move", TScriptOp::Move},
    {"down", TScriptOp::Down},
    {"up", TScriptOp::Up},
    {"click", TScriptOp::Click},
    {"dblclick", TScriptOp::DblClick},
    {"drag", TScriptOp::Drag},
    {"wait", TScriptOp::Wait},
    {"set", TScriptOp::Set},
    {"expect", TScriptOp::Expect},
    {"activate", TScriptOp::Activate},
    {"activate-other", TScriptOp::ActivateOther},
    {"hide", TScriptOp::Hide},
    {"show", TScriptOp::Show},
    {"minimize", TScriptOp::Minimize},
    {"restore", TScriptOp::Restore},
    {"recreate", TScriptOp::Recreate},
    {"destroy", TScriptOp::Destroy},
    {"shot", TScriptOp::Shot},
    {"dump", TScriptOp::Dump},
    {"save", TScriptOp::Save},
    {"verb", TScriptOp::Verb},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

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

class TLineParser {
  public:
    TLineParser(std::string_view text, int line) : text_(text), line_(line) {}

    TScriptCommand Parse() {
        const std::vector<std::string_view> words = Words(text_);
        // Lines reach here trimmed and not empty, so there is a first word.
        TScriptCommand cmd;
        cmd.Line = line_;
        cmd.Text = std::string(text_);
        cmd.Op = FindOp(words[0]);
        const std::string usage = Usage(cmd.Op);
        const size_t args = words.size() - 1;
        auto expectArgs = [&](size_t lo, size_t hi) {
            if (args < lo || args > hi)
                Fail("usage: " + usage);
        };
        auto number = [&](size_t i) { return Number(words[i], usage); };
        switch (cmd.Op) {
        case TScriptOp::Down:
        case TScriptOp::Up:
        case TScriptOp::ActivateOther:
            expectArgs(0, 0);
            break;
        case TScriptOp::Move:
        case TScriptOp::Click:
        case TScriptOp::DblClick:
            expectArgs(2, 2);
            cmd.Numbers = {number(1), number(2)};
            break;
        case TScriptOp::Drag:
            expectArgs(4, 5);
            cmd.Numbers = {number(1), number(2), number(3), number(4),
                           args == 5 ? number(5) : kDefaultDragSteps};
            if (cmd.Numbers[4] < 1)
                Fail("a drag needs at least 1 step");
            break;
        case TScriptOp::Wait:
            expectArgs(1, 1);
            cmd.Numbers = {number(1)};
            if (cmd.Numbers[0] < 0)
                Fail("cannot wait a negative time");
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
            expectArgs(1, 1);
            cmd.Name = std::string(words[1]);
            break;
        case TScriptOp::Shot:
        case TScriptOp::Dump:
        case TScriptOp::Save:
            if (args == 0)
                Fail("usage: " + usage);
            // The file is the rest of the line, so names with blanks work.
            cmd.Name = std::string(Trim(text_.substr(words[0].size())));
            break;
        case TScriptOp::Verb:
            expectArgs(2, 2);
            cmd.Name = std::string(words[1]);
            cmd.Numbers = {number(2)};
            break;
        }
        return cmd;
    }

  private:
    [[noreturn]] void Fail(const std::string& message) const { throw EScriptError(message, line_); }

    TScriptOp FindOp(std::string_view word) const {
        for (const TOpSpelling& s : kOps)
            if (SameText(s.Word, word))
                return s.Op;
        Fail("unknown command '" + std::string(word) + "'");
    }

    static std::string Usage(TScriptOp op) {
        switch (op) {
        case TScriptOp::Move:
            return "move X Y";
        case TScriptOp::Click:
            return "click X Y";
        case TScriptOp::DblClick:
            return "dblclick X Y";
        case TScriptOp::Drag:
            return "drag X1 Y1 X2 Y2 [STEPS]";
        case TScriptOp::Wait:
            return "wait MS";
        case TScriptOp::Set:
            return "set NAME.PROP = VALUE";
        case TScriptOp::Expect:
            return "expect NAME.PROP = VALUE";
        case TScriptOp::Shot:
            return "shot FILE.png";
        case TScriptOp::Dump:
            return "dump FILE.json";
        case TScriptOp::Save:
            return "save FILE";
        case TScriptOp::Verb:
            return "verb NAME INDEX";
        default:
            for (const TOpSpelling& s : kOps)
                if (s.Op == op)
                    return std::string(s.Word) + (op == TScriptOp::Down || op == TScriptOp::Up ||
                                                          op == TScriptOp::ActivateOther
                                                      ? ""
                                                      : " NAME");
            return {};
        }
    }

    int Number(std::string_view word, const std::string& usage) const {
        int value = 0;
        const char* end = word.data() + word.size();
        const auto [ptr, ec] = std::from_chars(word.data(), end, value);
        if (ec != std::errc() || ptr != end)
            Fail("'" + std::string(word) + "' is not a whole number (usage: " + usage + ")");
        return value;
    }

    void ParseAssignment(TScriptCommand& cmd, const std::string& usage) const {
        // The text starts with the command word; the assignment is what follows it.
        const size_t gap = text_.find_first_of(" \t");
        if (gap == std::string_view::npos)
            Fail("usage: " + usage);
        const std::string_view rest = Trim(text_.substr(gap));
        const size_t eq = rest.find('=');
        if (eq == std::string_view::npos)
            Fail("usage: " + usage);
        const std::string_view path = Trim(rest.substr(0, eq));
        const std::string_view value = Trim(rest.substr(eq + 1));
        const size_t dot = path.find('.');
        if (dot == std::string_view::npos || dot == 0 || path.back() == '.' ||
            path.find("..") != std::string_view::npos ||
            path.find_first_of(" \t") != std::string_view::npos)
            Fail("'" + std::string(path) + "' is not NAME.PROP (usage: " + usage + ")");
        if (value.empty())
            Fail("no value after '=' (usage: " + usage + ")");
        cmd.Path = std::string(path);
        cmd.Value = std::string(value);
    }

    std::string_view text_;
    int line_;
};

} // namespace

std::vector<TScriptCommand> ParseScript(std::string_view text) {
    std::vector<TScriptCommand> commands;
    int line = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string_view raw =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        ++line;
        const std::string_view body = Trim(StripComment(raw));
        if (!body.empty())
            commands.push_back(TLineParser(body, line).Parse());
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return commands;
}

} // namespace kw
