// The INI text model: parsing, lookups and edits, without touching any file.

#include "kwdock/core/IniText.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kw {
namespace {

using namespace std::string_literals;

// Splits at line feeds only, so a carriage return stays part of its line and a changed line ending
// shows up as a difference. A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

const std::string kBom = "\xEF\xBB\xBF";

// Every line of before appears in after, in the same order, and a byte-order mark stays.
bool KeepsLines(const std::string& before, const std::string& after) {
    const bool bom = before.starts_with(kBom);
    if (bom != after.starts_with(kBom))
        return false;
    const std::vector<std::string> old = Lines(before.substr(bom ? kBom.size() : 0));
    const std::vector<std::string> now = Lines(after.substr(bom ? kBom.size() : 0));
    size_t j = 0;
    // Searches forward for each old line and moves past it once found. Added lines are skipped,
    // but two equal old lines need two matches, and lines that changed places fail.
    for (const std::string& line : old) {
        while (j < now.size() && now[j] != line)
            ++j;
        if (j == now.size())
            return false;
        ++j;
    }
    return true;
}

struct MalformedCase {
    const char* Name;
    std::string Text;
};

// The texts with NUL bytes use the s suffix, since a plain literal would end at the first NUL when
// turned into a string.
std::vector<MalformedCase> MalformedTexts() {
    return {
        {"empty", ""},
        {"only newline", "\n"},
        {"garbage", "%%%\n@@ ]] [[\n[\n]\n==\n=\n"},
        {"lines without '='", "[S]\nno equals here\njust words\n"},
        {"very long line", "[S]\nk=" + std::string(1 << 20, 'x') + "\n" + std::string(300000, '[')},
        {"binary with NUL", "[S]\n\0\x01\xff\xfe=\0\n\x80\x81[\0]\n"s},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=1\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"CRLF", "[S]\r\nk=1\r\n\r\n[T]\r\nx=2\r\n"},
        {"no final newline", "[S]\nk=1"},
        {"duplicate sections and keys", "[S]\nk=1\nk=2\n[s]\nk=3\n[S]\nk=4\n"},
        {"keys before any section", "k=1\n=2\n[S]\n"},
        {"unterminated header", "[S\nk=1\n"},
        {"stray carriage returns", "\r\r\n[S]\rk=1\n\r"},
    };
}

TEST(IniFileText, MalformedTextsRoundTripUnchangedAndAcceptWrites) {
    for (const MalformedCase& c : MalformedTexts()) {
        SCOPED_TRACE(c.Name);
        TIniText ini(c.Text);
        // Without an edit the text must come back byte for byte, including mixed line endings and
        // a missing final one.
        EXPECT_EQ(ini.Text(), c.Text);
        EXPECT_FALSE(ini.Find("Missing", "k"));

        // The section S exists in some texts and not in others, and New in none, so both adding to
        // a section and appending one are covered. No text has the key probe, so an edit never has
        // reason to alter an old line.
        for (const char* section : {"S", "New"}) {
            TIniText edited(c.Text);
            ASSERT_TRUE(edited.SetValue(section, "probe", "42"));
            const std::string after = edited.Text();
            // Parses the edited text anew, because a value found in the edited object alone would
            // not prove that it was written in a readable form.
            EXPECT_EQ(TIniText(after).Find(section, "probe"), "42");
            EXPECT_TRUE(KeepsLines(c.Text, after)) << after.substr(0, 200);
        }
    }
}

TEST(IniFileText, ReadsFollowSectionsKeysAndDuplicates) {
    // Each line sets up one rule. A key ends at the first "=", so url holds "a=b;c", and a ";"
    // counts as a comment only at the start of a line. Only a matching pair of quotes is removed,
    // so Lonely keeps its single one. A header may have blanks inside the brackets and text after
    // them.
    const TIniText ini("early=0\n"
                       "[Main]\n"
                       "  Width = 120  \n"
                       "Empty=\n"
                       "Quoted=\"  padded  \"\n"
                       "Single='x'\n"
                       "Lonely=\"x\n"
                       "url=a=b;c\n"
                       ";Hidden=1\n"
                       "#Hidden2=1\n"
                       "[ Other ] trailing text\n"
                       "Width=7\n"
                       "[MAIN]\n"
                       "width=999\n"
                       "Late=5\n"
                       "[Broken\n"
                       "Broken=1\n");
    // The optional keeps two results apart: an empty text means the key is there with no value,
    // nullopt that it was not found.
    struct {
        const char* Section;
        const char* Key;
        std::optional<std::string> Value;
    } const cases[] = {
        {"Main", "Width", "120"},
        {"main", "WIDTH", "120"}, // case-insensitive, first occurrence wins
        {"Main", "Empty", ""},
        {"Main", "Quoted", "  padded  "},
        {"Main", "Single", "x"},
        {"Main", "Lonely", "\"x"},
        {"Main", "url", "a=b;c"},
        {"Main", "Late", "5"}, // from the section's second occurrence
        {"Main", ";Hidden", std::nullopt},
        {"Main", "#Hidden2", std::nullopt},
        {"Other", "width", "7"},
        {"", "early", std::nullopt}, // keys before any section belong to none
        {"Main", "Broken", "1"},     // "[Broken" is not a header
        {"Broken", "Broken", std::nullopt},
        {"Mai", "Width", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.Find(c.Section, c.Key), c.Value);
    }
    EXPECT_TRUE(ini.HasSection("other"));
    EXPECT_FALSE(ini.HasSection("Broken"));
}

TEST(IniFileText, UpdateKeepsSpellingSpacingAndOtherLines) {
    TIniText ini("; settings\n[Bar]\nFloatLeft = 10\n; note\nDock=1\n");
    // Only the value is exchanged. The key keeps its capitals and the blanks around "=" stay,
    // although the call spells both names in lower case.
    EXPECT_TRUE(ini.SetValue("bar", "floatleft", "-5"));
    EXPECT_EQ(ini.Text(), "; settings\n[Bar]\nFloatLeft = -5\n; note\nDock=1\n");
    EXPECT_FALSE(ini.SetValue("BAR", "DOCK", "1")) << "same value: nothing to change";
}

TEST(IniFileText, WritesGoToTheFirstOccurrence) {
    TIniText ini("[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n");
    // The key x exists in both parts of section A. Reads take the first one, so a change to the
    // second would have no visible effect.
    EXPECT_TRUE(ini.SetValue("A", "x", "9"));
    EXPECT_TRUE(ini.SetValue("A", "z", "8")); // only in the second occurrence: updated there
    EXPECT_EQ(ini.Text(), "[A]\nx=9\n[B]\ny=2\n[a]\nx=3\nz=8\n");
}

TEST(IniFileText, NewKeyFollowsTheLastKeyOfTheFirstOccurrence) {
    TIniText ini("[A]\nx=1\n\n; about B\n[B]\n[A]\ny=2\n");
    // The new line goes directly after x=1, ahead of the blank line and the comment that belongs
    // to B. The later part of A is left alone even though its key comes last.
    EXPECT_TRUE(ini.SetValue("A", "new", "1"));
    // B has no key to follow, so the line goes right below its header.
    EXPECT_TRUE(ini.SetValue("B", "first", "2"));
    EXPECT_EQ(ini.Text(), "[A]\nx=1\nnew=1\n\n; about B\n[B]\nfirst=2\n[A]\ny=2\n");
}

// A blank line sets the new section apart, unless the text already ends with one or holds nothing
// but a byte-order mark. The line ending is taken from the existing lines, so a CRLF file gets
// CRLF in the blank line as well.
TEST(IniFileText, NewSectionIsAppendedInTheFileStyle) {
    struct {
        const char* Name;
        const char* Before;
        const char* After;
    } const cases[] = {
        {"empty", "", "[S]\nk=v\n"},
        {"separated by a blank line", "[A]\nx=1\n", "[A]\nx=1\n\n[S]\nk=v\n"},
        {"after a blank line", "[A]\nx=1\n\n", "[A]\nx=1\n\n[S]\nk=v\n"},
        {"no final newline", "[A]\nx=1", "[A]\nx=1\n\n[S]\nk=v\n"},
        {"CRLF", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[S]\nk=v\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniText ini(c.Before);
        EXPECT_TRUE(ini.SetValue("S", "k", "v"));
        EXPECT_EQ(ini.Text(), c.After);
    }
}

// A written file ends with a line ending, and the line that ended the file without one
// takes the file's own.
TEST(IniFileText, WritesEndEveryLineInTheFileStyle) {
    // The last line k=v has no ending of its own. It must receive one before anything follows, or
    // the new text would be joined to it as "k=vnew=1".
    struct {
        const char* Name;
        const char* Before;
        const char* Section;
        const char* Key;
        const char* After;
    } const cases[] = {
        {"CRLF, new key", "[S]\r\nk=v", "S", "new", "[S]\r\nk=v\r\nnew=1\r\n"},
        {"CRLF, last key rewritten", "[S]\r\nk=v", "S", "k", "[S]\r\nk=1\r\n"},
        {"CRLF, new section", "[S]\r\nk=v", "T", "k", "[S]\r\nk=v\r\n\r\n[T]\r\nk=1\r\n"},
        {"LF, new key", "[S]\nk=v", "S", "new", "[S]\nk=v\nnew=1\n"},
        {"LF, last key rewritten", "[S]\nk=v", "S", "k", "[S]\nk=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniText ini(c.Before);
        EXPECT_EQ(ini.Text(), c.Before) << "unchanged until written";
        EXPECT_TRUE(ini.SetValue(c.Section, c.Key, "1"));
        EXPECT_EQ(ini.Text(), c.After);
    }
    // The deleted line is the unterminated one. What remains already ends in CRLF, so nothing is
    // added.
    TIniText erased("[A]\r\nx=1\r\n[S]\r\nk=v");
    EXPECT_TRUE(erased.DeleteKey("S", "k"));
    EXPECT_EQ(erased.Text(), "[A]\r\nx=1\r\n[S]\r\n");
}

// The empty name gets a real header "[]". Without it the key would stand before any section and
// could not be found.
TEST(IniFileText, EmptySectionNameIsASection) {
    TIniText ini;
    EXPECT_TRUE(ini.SetValue("", "Dock", "3"));
    EXPECT_EQ(ini.Text(), "[]\nDock=3\n");
    EXPECT_EQ(TIniText(ini.Text()).Find("", "Dock"), "3");
}

TEST(IniFileText, ValuesReadBackAsWritten) {
    // Reading trims blanks and strips one matching pair of quotes, so values with either at their
    // ends come back unchanged only if writing protects them. Text such as ";semi" or "[x]" needs
    // care only at the start of a line, not after "=".
    const std::string values[] = {
        "",      " lead", "trail ", "\tboth\t", "\"quoted\"", "'single'", "\"", "\"half",
        "a = b", ";semi", "#hash",  "[x]",      "\0nul\0"s,   " ",        "''",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        TIniText ini("[S]\nk=old\n");
        ini.SetValue("S", "k", value);
        EXPECT_EQ(TIniText(ini.Text()).Find("S", "k"), value);
    }
}

TEST(IniFileText, EraseSectionRemovesEveryOccurrence) {
    // The comment lies between the header of A and that of B, so it counts as part of A and goes
    // with it.
    TIniText ini("[A]\nx=1\n; a's comment\n[B]\ny=2\n[a]\nz=3\n");
    EXPECT_TRUE(ini.EraseSection("A"));
    EXPECT_EQ(ini.Text(), "[B]\ny=2\n");
    EXPECT_FALSE(ini.EraseSection("A"));
}

TEST(IniFileText, DeleteKeyRemovesEveryDuplicate) {
    TIniText ini("[A]\nx=1\nX=2\ny=3\n[B]\nx=4\n[A]\nx=5\n");
    EXPECT_TRUE(ini.DeleteKey("a", "x"));
    // Both spellings of x go, in each part of A, while the x in B stays. A header remains even
    // when its last key is gone, as the final "[A]" shows.
    EXPECT_EQ(ini.Text(), "[A]\ny=3\n[B]\nx=4\n[A]\n");
    EXPECT_FALSE(ini.Find("A", "x"));
    EXPECT_FALSE(ini.DeleteKey("A", "x"));
}

// An empty result means the name is accepted; otherwise it is the text of the complaint. Names
// with blanks at either end are refused because reading trims them, while blanks inside are kept.
// A value may hold any of the special characters but no line break.
TEST(IniFileText, NamesThatCannotReadBackAreRejected) {
    EXPECT_EQ(TIniText::CheckSectionName(""), "");
    EXPECT_EQ(TIniText::CheckSectionName("Tool Bar 1"), "");
    EXPECT_EQ(TIniText::CheckKeyName(""), "");
    EXPECT_EQ(TIniText::CheckKeyName("Float Left"), "");
    EXPECT_EQ(TIniText::CheckValue("any [text] = ; #"), "");
    for (const char* bad : {"a]b", "a\nb", "a\rb", " a", "a "})
        EXPECT_NE(TIniText::CheckSectionName(bad), "") << bad;
    for (const char* bad : {"a=b", "a\nb", "[a", ";a", "#a", " a", "a\t"})
        EXPECT_NE(TIniText::CheckKeyName(bad), "") << bad;
    for (const char* bad : {"a\nb", "a\r"})
        EXPECT_NE(TIniText::CheckValue(bad), "") << bad;
}

// The whole text has to be one number. Leading zeros do not change the base, so "007" is 7, and a
// sign must stand directly before the digits. The NUL after 5 counts as a further character, so
// that text is refused instead of being read as 5.
TEST(IniFileText, ParseDecimalIntAcceptsOnlyPlainIntegersInRange) {
    struct {
        std::string Text;
        std::optional<int> Value;
    } const cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"  17\t", 17},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"- 1", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // a non-ASCII digit
        {"5\0"s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseDecimalInt(c.Text), c.Value);
    }
}

} // namespace
} // namespace kw
