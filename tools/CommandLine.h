#pragma once
// The runner's command line:
//   kwplay FORM [--script FILE] [--dump OUT.json] [--shot OUT.png] [--design]
//               [--ini-dir DIR] [--screen WxH] [--strict] [--root-class CLASS]

#include "kwdock/core/Exceptions.h"

#include <string>
#include <utility>
#include <vector>

namespace kw {

struct TPlayOptions {
    std::string FormPath;
    std::string ScriptPath; // empty: no script
    std::string DumpPath;   // written once the script has run; empty: none
    std::string ShotPath;   // likewise
    bool Design = false;    // read the form in design mode
    // Classes and properties this program lacks are errors, not placeholders.
    bool Strict = false;
    std::string RootClass; // what a root of an unregistered class is read as; empty: guessed
    std::string IniDir;    // folder for bare INI file names; empty: the default
    int ScreenWidth = 0;   // 0: the window system's default screen
    int Scale = 0;         // device pixels per logical pixel; 0: the display's own
    int ScreenHeight = 0;
    // --set NAME.PROP=VALUE for Screen, Metrics and Colors, applied before the form loads.
    std::vector<std::pair<std::string, std::string>> Settings;
    bool Help = false;    // --help: print HelpText and stop
    bool Version = false; // --version: print the version and stop
};

// Exit statuses of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectFailed = 1; // the script ran, an expectation did not hold
inline constexpr int kExitError = 2;        // bad command line, unreadable form or script line

class EUsageError : public Exception {
    using Exception::Exception;
};

// The arguments after the program name. Raises EUsageError naming what is wrong.
TPlayOptions ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// The options and the script commands, for --help.
std::string HelpText();
std::string VersionText();

} // namespace kw
