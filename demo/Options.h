#pragma once
// The demo's command line.

#include "kwdock/core/Exceptions.h"

#include <string>
#include <vector>

namespace kw::demo {

// A command line the demo does not understand.
class EArgumentError : public Exception {
  public:
    using Exception::Exception;
};

// Live: each window of the demo an X11 window of its own; Desktop: the whole screen in one.
enum class RunMode { Auto, Headless, Live, Desktop };

struct Options {
    RunMode Mode = RunMode::Auto;
    std::string OutDir = "out/demo";
    std::string FormFile; // empty: the stored form built into the program
    std::string IniDir;   // where the bars' places are kept; empty: the default folder
    bool Fresh = false;   // start from the form's places, not the saved ones
    int Scale = 1;        // device pixels per logical pixel of the headless screenshots
    bool Help = false;
};

// Raises EArgumentError (with the offending argument named) for anything it does not know.
Options ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

} // namespace kw::demo
