/*
 * Checks how ParseCommandLine turns an argument list, without a program name, into a TPlayOptions,
 * and which lists it refuses with EUsageError. The accepted cases read the fields of the returned
 * struct; file names are compared as text only. The help and version texts are matched by
 * fragments, so their other wording can change freely.
 */
#include "tools/CommandLine.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(CommandLineTest, ReadsEveryOptionInAnyOrder) {
    const TPlayOptions o = ParseCommandLine(
        {"--design", "--script", "s.kws", "form.dfm", "--dump", "d.json", "--shot", "s.png",
         "--ini-dir", "/tmp/ini", "--screen", "800x600", "--strict", "--root-class", "TFrame"});
    EXPECT_EQ(o.FormPath, "form.dfm");
    EXPECT_EQ(o.ScriptPath, "s.kws");
    EXPECT_EQ(o.DumpPath, "d.json");
    EXPECT_EQ(o.ShotPath, "s.png");
    EXPECT_EQ(o.IniDir, "/tmp/ini");
    EXPECT_TRUE(o.Design);
    EXPECT_EQ(o.ScreenWidth, 800);
    EXPECT_EQ(o.ScreenHeight, 600);
    EXPECT_TRUE(o.Strict);
    EXPECT_EQ(o.RootClass, "TFrame");
}

TEST(CommandLineTest, AFormAloneKeepsTheDefaults) {
    const TPlayOptions o = ParseCommandLine({"form.dfm"});
    EXPECT_EQ(o.FormPath, "form.dfm");
    EXPECT_TRUE(o.ScriptPath.empty());
    EXPECT_FALSE(o.Design);
    EXPECT_FALSE(o.Strict);
    EXPECT_TRUE(o.RootClass.empty());
    // Zero stands for "no size given": --screen itself refuses a width of 0, as the case "0x600"
    // below shows.
    EXPECT_EQ(o.ScreenWidth, 0);
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
    // By cause: no form at all, two forms, an option at the end without its value, an unknown
    // option, then sizes with no height, a zero, a negative and a too large number.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--script", "s.kws"},
        {"a.dfm", "b.dfm"},
        {"a.dfm", "--script"},
        {"a.dfm", "--verbose"},
        {"a.dfm", "--root-class"},
        {"a.dfm", "--screen", "800"},
        {"a.dfm", "--screen", "0x600"},
        {"a.dfm", "--screen", "800x-1"},
        {"a.dfm", "--screen", "99999x600"},
    };
    // The first case is an empty list, on which back() would be undefined, so the message is
    // chosen first.
    for (const auto& args : cases)
        EXPECT_THROW(ParseCommandLine(args), EUsageError) << (args.empty() ? "" : args.back());
}

TEST(CommandLineTest, HelpAndVersionNeedNoForm) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).Help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
    const std::string help = HelpText();
    // Every command of the script language is listed with its arguments.
    for (const char* usage :
         {"drag X1 Y1 X2 Y2 [STEPS]", "drag-edge NAME EDGE DX DY [STEPS]", "click-close NAME",
          "expect-events", "log-events", "key [ctrl+][shift+][alt+]KEY", "verb NAME INDEX", "--set",
          "--ini-dir DIR"})
        EXPECT_NE(help.find(usage), std::string::npos) << usage;
    EXPECT_EQ(VersionText().rfind("kwplay ", 0), 0u);
}

TEST(CommandLineTest, SettingsBeforeTheFormAreNamedAndChecked) {
    const TPlayOptions o = ParseCommandLine(
        {"f.dfm", "--set", "Metrics.SM_CXFRAME=5", "--set", "Screen.NewStyleControls = False"});
    ASSERT_EQ(o.Settings.size(), 2u);
    EXPECT_EQ(o.Settings[0], (std::pair<std::string, std::string>{"Metrics.SM_CXFRAME", "5"}));
    // The argument has spaces around its "="; the value comes out without them.
    EXPECT_EQ(o.Settings[1].second, "False");
    // Refused in turn: a name without its group, a setting without a value, and a property of a
    // component, which is no setting.
    for (const char* bad : {"SM_CXFRAME=5", "Metrics.SM_CXFRAME", "Bar1.Dock=dkLeft"})
        EXPECT_THROW(ParseCommandLine({"f.dfm", "--set", bad}), EUsageError) << bad;
}

} // namespace
} // namespace kw
