// Constructs that forms written by the platform's IDE carry: suffixed numbers, a byte
// order mark, names beyond ASCII, a trailing Ctrl-Z, strings in a code page.

#include "kwdock/core/Exceptions.h"
#include "kwdock/stream/CodePage.h"
#include "kwdock/stream/TextTree.h"
#include "kwdock/stream/TextValues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kw {
namespace {

using ::testing::HasSubstr;
using V = TTextValue::Type;

// Feeds small stored forms in text to ParseTextForm and checks the tree, the values and the error
// messages that come back. The tests write their text inline or wrap a body with Form, and ValueOf
// looks a property up in the parsed tree, failing the test with an exception when it is missing.
// The last tests also depend on the stored-form code page, a setting shared between tests, which
// their fixture puts back to cp1252.
const TTextValue& ValueOf(const TTextObject& obj, const std::string& name) {
    for (const TTextProperty& p : obj.Properties)
        if (p.Name == name)
            return p.Value;
    throw std::runtime_error("no property " + name);
}

std::string Form(const std::string& body) {
    return "object Form1: TForm1\n" + body + "end\n";
}

TEST(IdeSyntax, WholeNumbersWithADateCurrencyOrSingleSuffixAreDecimals) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"34700d", 34700},     {"0c", 0},       {"10000c", 10000}, {"7s", 7}, {"-3d", -3},
                 {"34700.5d", 34700.5}, {"1.0E5c", 1e5}, {"+2D", 2},        {"5S", 5}, {"12C", 12}};
    for (const Case& c : cases) {
        const TTextObject root = ParseTextForm(Form(std::string("  Value = ") + c.text + "\n"));
        const TTextValue& v = ValueOf(root, "Value");
        // The suffix makes the kind Float even for a whole number: 7s gives 7.0, not an integer.
        EXPECT_EQ(v.Kind, V::Float) << c.text;
        EXPECT_DOUBLE_EQ(v.Float, c.value) << c.text;
    }
    // A hexadecimal number's d and c are digits.
    EXPECT_EQ(ValueOf(ParseTextForm(Form("  Hex = $1d\n")), "Hex").Int, 0x1D);
}

TEST(IdeSyntax, InvalidNumbersQuoteTheirText) {
    // The message quotes the whole run, not just the part up to the first bad character: 7sx is
    // quoted in full, and so are the two-byte letters after 12.
    struct Case {
        const char* value;
        const char* message;
    } cases[] = {{"34700x", "Line 2: Invalid number '34700x'"},
                 {"7sx", "Line 2: Invalid number '7sx'"},
                 {"1.5dd", "Line 2: Invalid number '1.5dd'"},
                 {"$FFG", "Line 2: Invalid number '$FFG'"},
                 {"12e", "Line 2: Invalid number '12e'"},
                 {"12\xC3\xA9t\xC3\xA9", "Line 2: Invalid number '12\xC3\xA9t\xC3\xA9'"}};
    for (const Case& c : cases) {
        try {
            ParseTextForm(Form(std::string("  Value = ") + c.value + "\n"));
            ADD_FAILURE() << c.value;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(IdeSyntax, ByteOrderMarkAtTheStartIsSkippedAndElsewhereNamed) {
    const TTextObject root = ParseTextForm("\xEF\xBB\xBFobject Form1: TForm1\n  Left = 1\nend\n");
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(ValueOf(root, "Left").Int, 1);

    // The literal after Left is split before the 1, since a hexadecimal escape takes in as many
    // hex digits as follow it.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"\xEF\xBB\xBF\xEF\xBB\xBFobject F: T\nend\n", "Line 1: Byte order mark"},
        {"object F: T\n  Left = \xEF\xBB\xBF"
         "1\nend\n",
         "Line 2: Byte order mark (#239#187#191) where a token should start"},
        {"\xFF\xFEo\0b\0", "Line 1: UTF-16 byte order mark"},
        {"object F: T\n  Left = \xC2\xA7\nend\n", "Line 2: Character U+00A7 ('\xC2\xA7') cannot "
                                                  "start a token"},
        {"object F: T\n  Left = \xE9\nend\n", "Line 2: Invalid character #233: it cannot start "
                                              "a token"},
    };
    for (const Case& c : cases) {
        try {
            ParseTextForm(c.text);
            ADD_FAILURE() << c.message;
        } catch (const EReadError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.message));
        }
    }
}

TEST(IdeSyntax, NamesWithLettersBeyondAsciiAreUtf8Identifiers) {
    const TTextObject root =
        ParseTextForm("object Form1: TForm1\n"
                      "  object ButtonDin\xC3\xA2mico: TButton\n"
                      "    OnClick = ButtonDin\xC3\xA2micoClick\n"
                      "  end\n"
                      "  object strngfldqrytemp\xE5\xAE\xA1\xE6\xA0\xB8: TField\n"
                      "    DataSet = qry.\xC3\xA9t\xC3\xA9\n"
                      "  end\n"
                      "end\n");
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Name, "ButtonDin\xC3\xA2mico");
    EXPECT_EQ(ValueOf(root.Children[0], "OnClick").Text, "ButtonDin\xC3\xA2micoClick");
    EXPECT_EQ(root.Children[1].Name, "strngfldqrytemp\xE5\xAE\xA1\xE6\xA0\xB8");
    EXPECT_EQ(ValueOf(root.Children[1], "DataSet").Text, "qry.\xC3\xA9t\xC3\xA9");
}

TEST(IdeSyntax, TrailingCtrlZIsTheEndOfTheFile) {
    for (const char* tail : {"\x1A", "\r\n\x1A", "\x1A\x1A\r\n"}) {
        const TTextObject root = ParseTextForm(std::string("object F: T\r\nend\r\n") + tail);
        EXPECT_EQ(root.Name, "F");
    }
    // Anywhere else it is a character like any other.
    EXPECT_THROW(ParseTextForm("object F: T\n  \x1A\nLeft = 1\nend\n"), EReadError);
}

TEST(IdeSyntax, UnterminatedObjectNamesWhereItBeginsAndWhereTheFileEnds) {
    try {
        // The one 'end' closes P, so F is the object left open. The text has four lines and an
        // empty fifth; the last line break doesn't count as a sixth.
        ParseTextForm("object F: T\n  object P: TPanel\n    Left = 1\n  end\n\n");
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), 1);
        EXPECT_EQ(e.Message(), "Line 1: Object F, begun on line 1, is not terminated: 'end' "
                               "expected, but the file ends on line 5");
    }
}

// TearDown runs after a failed test too, so a code page set in one test can't reach the next; the
// first test relies on this when it expects cp1252 at its start.
class CodePageStrings : public ::testing::Test {
  protected:
    void TearDown() override { SetStoredFormCodePage("cp1252"); }

    // The value is given as the form would hold it, with its quotes and # codes. Text is copied
    // out before the temporary tree is gone.
    std::string Caption(const std::string& value) {
        return ValueOf(ParseTextForm(Form("  Caption = " + value + "\n")), "Caption").Text;
    }
};

TEST_F(CodePageStrings, RawBytesThatAreNotUtf8ComeFromTheApplicationsCodePage) {
    EXPECT_EQ(StoredFormCodePage(), "cp1252");
    // UTF-8 and character codes as they are.
    EXPECT_EQ(Caption("'Gr\xC3\xB6\xC3\x9F"
                      "e'#8364"),
              "Gr\xC3\xB6\xC3\x9F"
              "e\xE2\x82\xAC");
    // cp1252: e acute, the euro sign at $80, an undefined byte ($81) as U+FFFD.
    EXPECT_EQ(Caption("'caf\xE9 \x80\x81'"), "caf\xC3\xA9 \xE2\x82\xAC\xEF\xBF\xBD");

    SetStoredFormCodePage("GBK");
    // Two bytes make one character here: C9 F3 and BA CB become two characters of three UTF-8
    // bytes each.
    EXPECT_EQ(Caption("'\xC9\xF3\xBA\xCB'"), "\xE5\xAE\xA1\xE6\xA0\xB8");
    SetStoredFormCodePage("cp1256");
    EXPECT_EQ(Caption("'\xC7\xE1'"), "\xD8\xA7\xD9\x84");
    // A code page cut short at the end of the string.
    SetStoredFormCodePage("GBK");
    // C9 opens a pair but the string ends there, so it becomes U+FFFD; the closing quote is not
    // taken as its second byte.
    EXPECT_EQ(Caption("'a\xC9'"), "a\xEF\xBF\xBD");
}

TEST_F(CodePageStrings, UnknownCodePageIsRefusedAndKeepsTheOldOne) {
    SetStoredFormCodePage("cp1251");
    // A refused name must leave the setting alone, so cp1251 is still in force after the
    // exception.
    EXPECT_THROW(SetStoredFormCodePage("no-such-code-page"), EConvertError);
    EXPECT_EQ(StoredFormCodePage(), "cp1251");
}

TEST_F(CodePageStrings, WriterWritesAsciiAndCodesThatReadBackTheSame) {
    const std::string texts[] = {"caf\xC3\xA9", "\xE5\xAE\xA1\xE6\xA0\xB8 ok", "It's\r\n",
                                 "\xF0\x9F\x98\x80", "caf\xE9"};
    for (const std::string& text : texts) {
        const std::string written = FormatTextString(text, 2);
        // char may be signed, so the cast is needed: without it, bytes from 128 up could be
        // negative and pass.
        for (char c : written)
            EXPECT_TRUE(static_cast<unsigned char>(c) < 128) << written;
        const std::string back = Caption(written);
        // The lone byte E9 isn't UTF-8, so it is read through cp1252 and comes back as C3 A9; the
        // other texts return unchanged.
        EXPECT_EQ(back, text == "caf\xE9" ? "caf\xC3\xA9" : text) << written;
    }
}

} // namespace
} // namespace kw
