#pragma once
// The runner's script language: one command a line, `#` starting a comment. Parsing only
// checks the form of each line; names and values are checked when the line is played.

#include "kwdock/core/Exceptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class TScriptOp : uint8_t {
    Move,            // move X Y
    Down,            // down
    Up,              // up
    Click,           // click X Y
    DblClick,        // dblclick X Y
    Drag,            // drag X1 Y1 X2 Y2 [STEPS]
    Wait,            // wait MS
    Set,             // set NAME.PROP = VALUE
    Expect,          // expect NAME.PROP = VALUE
    Activate,        // activate NAME
    ActivateOther,   // activate-other
    Hide,            // hide NAME
    Show,            // show NAME
    Minimize,        // minimize NAME
    Restore,         // restore NAME
    Recreate,        // recreate NAME
    Destroy,         // destroy NAME
    Shot,            // shot FILE.png
    Dump,            // dump FILE.json
    Save,            // save FILE
    Verb,            // verb NAME INDEX
    ClickCaption,    // click-caption NAME
    DblClickCaption, // dblclick-caption NAME
    ClickClose,      // click-close NAME
    ClickChevron,    // click-chevron NAME
    DragCaption,     // drag-caption NAME DX DY [STEPS]
    DragEdge,        // drag-edge NAME EDGE DX DY [STEPS]
    Key,             // key KEYNAME
    ExpectEvents,    // expect-events [NAME.EVENT, ...]
    ClearEvents,     // clear-events
    LogEvents,       // log-events all | default | EVENT, ...
};

struct TScriptCommand {
    TScriptOp Op = TScriptOp::Move;
    int Line = 0;
    std::vector<int> Numbers; // coordinates, steps, milliseconds or the verb index
    std::string Name;         // component name, the file of shot, dump and save, or the key
    std::string Edge;         // drag-edge: left, right, top, bottom, topleft, ...
    std::string Path;         // set and expect: the dotted property path, NAME first
    std::string Value;        // set and expect: the value as written; expect-events: the list
    std::string Text;         // the line as written, without its comment
};

// A line that cannot be read, or a command that cannot be carried out.
class EScriptError : public Exception {
  public:
    EScriptError(const std::string& message, int line) : Exception(message), line_(line) {}
    int Line() const { return line_; }

  private:
    int line_;
};

// Steps of a drag when the script gives none.
inline constexpr int kDefaultDragSteps = 8;
// Bounds of a script's numbers: coordinates and distances stay within the window system's
// 16-bit points, drags within a number of steps that plays in well under a second, waits
// within a day of the virtual clock.
inline constexpr int kMaxCoordinate = 32767;
inline constexpr int kMaxDragSteps = 10000;
inline constexpr int kMaxWaitMs = 86'400'000;
inline constexpr int kMaxVerbIndex = 1000;

inline constexpr std::string_view kScriptByteOrderMark = "\xEF\xBB\xBF";

// One line (without its line break): nothing for a blank or comment line, EScriptError
// when it is not a command.
std::optional<TScriptCommand> ParseScriptLine(std::string_view text, int line);

// Raises EScriptError for the first line that is not a command. A UTF-8 byte order mark
// at the start is skipped. For a script in memory; files are read a line at a time
// (ScriptFile.h).
std::vector<TScriptCommand> ParseScript(std::string_view text);

// One line per command: its usage and what it does.
std::string ScriptCommandHelp();

} // namespace kw
