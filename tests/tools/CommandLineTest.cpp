#include "tools/CommandLine.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(CommandLineTest, ReadsEveryOptionInAnyOrder) {
    const TPlayOptions o =
        ParseCommandLine({"--design", "--script", "s.kws", "form.dfm", "--dump", "d.json", "--shot",
                          "s.png", "--ini-dir", "/tmp/ini", "--screen", "800x600"});
    EXPECT_EQ(o.FormPath, "form.dfm");
    EXPECT_EQ(o.ScriptPath, "s.kws");
    EXPECT_EQ(o.DumpPath, "d.json");
    EXPECT_EQ(o.ShotPath, "s.png");
    EXPECT_EQ(o.IniDir, "/tmp/ini");
    EXPECT_TRUE(o.Design);
    EXPECT_EQ(o.ScreenWidth, 800);
    EXPECT_EQ(o.ScreenHeight, 600);
}

TEST(CommandLineTest, AFormAloneKeepsTheDefaults) {
    const TPlayOptions o = ParseCommandLine({"form.dfm"});
    EXPECT_EQ(o.FormPath, "form.dfm");
    EXPECT_TRUE(o.ScriptPath.empty());
    EXPECT_FALSE(o.Design);
    EXPECT_EQ(o.ScreenWidth, 0);
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--script", "s.kws"},
        {"a.dfm", "b.dfm"},
        {"a.dfm", "--script"},
        {"a.dfm", "--verbose"},
        {"a.dfm", "--screen", "800"},
        {"a.dfm", "--screen", "0x600"},
        {"a.dfm", "--screen", "800x-1"},
        {"a.dfm", "--screen", "99999x600"},
    };
    for (const auto& args : cases)
        EXPECT_THROW(ParseCommandLine(args), EUsageError) << (args.empty() ? "" : args.back());
}

} // namespace
} // namespace kw
