// The scripts in tests/tools/scripts, one for each thing a script can reach: each is
// played as kwplay plays it and must end with the status and message given here.

#include "support/TempDir.h"
#include "tools/Player.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    const char* root = std::getenv("KW_SOURCE_DIR");
    return fs::path(root ? root : ".");
}

struct TScriptCase {
    const char* Script;
    const char* Form; // in the scripts' folder, or "docked" for the runner's example
    bool Design;
    int Status;
    const char* Message; // what the log must hold; empty: nothing at all
};

TEST(ScriptsTest, EachScriptEndsAsItShould) {
    const TScriptCase cases[] = {
        {"floating-window.kws", "docked", false, kExitOk, ""},
        {"window-parts.kws", "docked", false, kExitOk, ""},
        {"events.kws", "autosave.dfm", false, kExitOk, ""},
        {"keyboard.kws", "keys.dfm", false, kExitOk, ""},
        {"focus.kws", "focus.dfm", false, kExitOk, ""},
        {"keyboard-bar.kws", "docked", false, kExitOk, ""},
        {"recreate-owned.kws", "rows.dfm", false, kExitOk, ""},
        {"design.kws", "docked", true, kExitOk, ""},
        {"settings.kws", "docked", false, kExitOk, ""},
        {"frame-metrics.kws", "docked", false, kExitOk, ""},
        {"messages.kws", "docked", false, kExitError,
         "messages.kws:4: 'dkSideways' is not a value of Dock: TDockAlign is one of dkFloat, "
         "dkTop, dkBottom, dkLeft, dkRight\n"},
        {"bounds.kws", "docked", false, kExitError,
         "bounds.kws:2: coordinate '1000000' is out of range (-32767..32767)\n"},
    };
    const fs::path scripts = SourceDir() / "tests" / "tools" / "scripts";
    for (const TScriptCase& c : cases) {
        const test::TempDir ini("kwplay-scripts");
        TPlayOptions options;
        options.FormPath = std::string(c.Form) == "docked"
                               ? (SourceDir() / "tools" / "examples" / "docked.dfm").string()
                               : (scripts / c.Form).string();
        options.ScriptPath = (scripts / c.Script).string();
        options.Design = c.Design;
        options.IniDir = ini.Path().string();
        std::ostringstream log;
        EXPECT_EQ(RunPlay(options, log), c.Status) << c.Script << ":\n" << log.str();
        if (*c.Message)
            EXPECT_EQ(log.str(), "kwplay: " + (scripts / c.Message).string()) << c.Script;
        else
            EXPECT_EQ(log.str(), "") << c.Script;
    }
}

// A bar that saved its place in one run takes it in the next.
TEST(ScriptsTest, ASavedPlaceIsTakenOnTheNextRun) {
    const test::TempDir ini("kwplay-scripts");
    TPlayOptions options;
    options.FormPath = (SourceDir() / "tests" / "tools" / "scripts" / "autosave.dfm").string();
    options.IniDir = ini.Path().string();
    options.ScriptPath = ini.File("first.kws");
    std::ofstream(options.ScriptPath) << "set ToolBar1.Dock = dkLeft\n";
    std::ostringstream log;
    ASSERT_EQ(RunPlay(options, log), kExitOk) << log.str();
    options.ScriptPath = ini.File("second.kws");
    std::ofstream(options.ScriptPath) << "expect ToolBar1.Dock = dkLeft\n"
                                         "expect ToolBar1.Align = alLeft\n";
    EXPECT_EQ(RunPlay(options, log), kExitOk) << log.str();
}

} // namespace
} // namespace kw
