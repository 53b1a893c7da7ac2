#pragma once
// kwdesign's scripts: the runner's script language (pointer, wait, set, expect, shot,
// dump, save), read by the runner's parser, plus the designer's own commands, which aim at
// the designer's windows the way a user does (each one ends in real mouse or key input):
//   rclick X Y                 right-click at a screen point
//   key [ctrl+][shift+][alt+]KEY   a key press (left, delete, enter, escape, a letter ...)
//   type TEXT                  typed characters
//   palette CLASS              a click on the class's palette button (its tab first)
//   click-on NAME [DX DY], rclick-on ..., dblclick-on ...
//                              at a point of a component of the form being designed:
//                              DX, DY from its top-left corner (default: its centre)
//   inspect PROP, expand PROP  a click on the inspector row's name / expand box
//   dropdown                   a click on the edited row's drop-down button
//   pick VALUE                 a click on a value of the open drop-down list
//   menu CAPTION               a click on an item of the open popup menu ('&' optional)
//   new, open FILE             a new form; a stored form opened
//   expect-selection NAME[, NAME...], expect-modified True|False, expect-caption TEXT,
//   expect-message TEXT, expect-value PROP = TEXT, expect-menu CAPTION[, CAPTION...]
//   answer CAPTION             a click on an answer of the open question ('&' optional)
//   expect-prompt TEXT|none    the open question holds the text (or none is open)
//   expect-file FILE exists|missing
//   filter TEXT|none           the inspector's filter box emptied and TEXT typed
//   wheel NOTCHES              the mouse wheel turned at the pointer (positive: away)
//   expect-hint TEXT|none, expect-status TEXT|none
//                              the hint shown; the status line holds the text

#include "tools/Script.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class TDesignerApp;
class TComponent;
struct TDesignOptions;

struct TDesignCommand {
    int Line = 0;
    std::string Verb;               // a designer command; empty for a runner command
    TScriptCommand Base;            // the runner command when Verb is empty
    std::vector<std::string> Words; // after the command word
    std::string Rest;               // the line after the command word, as written
};

// Raises EScriptError for the first line that is no command.
std::vector<TDesignCommand> ParseDesignScript(std::string_view text);

class TDesignPlayer {
  public:
    TDesignPlayer(TDesignerApp& app, std::ostream& log) : app_(app), log_(log) {}
    // Raises EScriptError (with the line) for a command that cannot be carried out;
    // failed expectations are reported and counted.
    void Play(const std::vector<TDesignCommand>& commands);
    void Execute(const TDesignCommand& command);
    int Failures() const { return failures_; }

  private:
    void ExecuteBase(const TScriptCommand& cmd);
    void ExecuteDesign(const TDesignCommand& cmd);
    TComponent& Need(std::string_view name) const;
    void Check(int line, const std::string& what, const std::string& expected,
               const std::string& actual);

    TDesignerApp& app_;
    std::ostream& log_;
    int failures_ = 0;
};

// kwdesign [--package PATH]... [--ini FILE] [--script FILE] [--shot OUT.png]
//          [--headless | --desktop] [--screen WxH] [FORM]
// Raises EUsageError.
TDesignOptions ParseDesignCommandLine(const std::vector<std::string>& args);
std::string DesignUsageText();
std::string DesignHelpText();
std::string DesignVersionText();
// The exit status of a run whose package or form did not load.
inline constexpr int kExitStartFailed = 1;
// A headless run: the designer, the script, the screenshot; kExitOk, kExitExpectFailed
// or kExitError.
int RunDesignScript(const TDesignOptions& options, std::ostream& log);

} // namespace kw
