/*
 * Feeds faulty stored forms to ReadComponentText and checks both what is raised and what is left
 * behind. A table of texts, each with its expected line and message, drives one parameterised
 * test, in which an owner already holds a component that has to survive the failed read. The plain
 * tests after it cover the size limit, the deepest nesting still accepted and failed reads into an
 * existing form. They all run on StreamTest, which registers the test classes first and compares
 * the count of live components when the test ends.
 */
#include "StreamTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextTree.h"

#include <gtest/gtest.h>
#include <ostream>

namespace kw::streamtest {
namespace {

struct ErrorCase {
    const char* what;
    std::string text;
    // Counted from 1. It is expected twice, from e.Line() and in the "Line N: " prefix of the
    // message.
    int line;
    // The text after the "Line N: " prefix, compared whole. When it is empty, as for the bad
    // picture data, only the property path "Error reading B.Glyph.Data: " is looked for.
    std::string message;
};

// Names the case in test listings (instead of a dump of the struct's bytes).
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.what;
}

// A body placed on line 4, inside a button inside a panel inside the form, so that
// three components exist when it fails.
std::string InButton(const std::string& body) {
    return "object F: TTestForm\n  object P: TTestPanel\n    object B: TTestButton\n" + body +
           "    end\n  end\nend\n";
}

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "object C" + std::to_string(i) + ": TTestPanel\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    return text;
}

std::vector<ErrorCase> Cases() {
    return {
        {"unknown class",
         "object F: TTestForm\n  object P: TTestPanel\n  end\n  object X: TFoo\n  end\nend\n", 4,
         "Class TFoo not found"},
        {"unknown root class", "object F: TFooForm\nend\n", 1, "Class TFooForm not found"},
        {"unknown property", InButton("      Bogus = 1\n"), 4,
         "Error reading B.Bogus: Unknown property"},
        {"unknown nested property", InButton("      Font.Bogus = 1\n"), 4,
         "Error reading B.Font.Bogus: Unknown property"},
        {"no nested object", InButton("      Left.X = 1\n"), 4,
         "Error reading B.Left.X: Unknown property"},
        {"integer as string", InButton("      Left = 'x'\n"), 4,
         "Invalid value for property Left: an integer expected, but a string found"},
        {"integer as decimal", InButton("      Width = 1.5\n"), 4,
         "Invalid value for property Width: an integer expected, but a decimal number found"},
        {"integer as list", InButton("      Width = (1 2)\n"), 4,
         "Invalid value for property Width: an integer expected, but a list found"},
        {"integer as collection", InButton("      Width = <\n        item\n        end>\n"), 4,
         "Invalid value for property Width: an integer expected, but a collection found"},
        {"boolean as integer", InButton("      Visible = 1\n"), 4,
         "Invalid value for property Visible: True or False expected, but an integer found"},
        {"string as identifier", InButton("      Caption = Foo\n"), 4,
         "Invalid value for property Caption: a string expected, but the identifier Foo found"},
        {"event as string", InButton("      OnClick = 'Click'\n"), 4,
         "Invalid value for property OnClick: a handler name expected, but a string found"},
        {"binary as string", InButton("      Data = 'x'\n"), 4,
         "Invalid value for property Data: a binary value expected, but a string found"},
        {"object given a value", InButton("      Font = 1\n"), 4,
         "Property Font is an object: its properties are set one by one (Font.Name = ...)"},
        {"enum as integer",
         "object F: TTestForm\n  object P: TTestPanel\n    Align = 3\n  end\nend\n", 3,
         "Invalid value for property Align: an identifier expected, but an integer found"},
        {"unknown enum value",
         "object F: TTestForm\n  object P: TTestPanel\n    Align = taMiddle\n  end\nend\n", 3,
         "Invalid value taMiddle for property Align (TTestAlign: taNone, taTop, taBottom, taLeft, "
         "taRight)"},
        {"set as identifier",
         "object F: TTestForm\n  object P: TTestPanel\n    Options = toFloat\n  end\nend\n", 3,
         "Invalid value for property Options: a set expected, but the identifier toFloat found"},
        {"unknown set element",
         "object F: TTestForm\n  object P: TTestPanel\n    Options = [toFloat, toFly]\n  "
         "end\nend\n",
         3, "Invalid set element toFly for property Options"},
        {"unknown colour", InButton("      Font.Color = clNoSuch\n"), 4,
         "Invalid colour clNoSuch for property Font.Color"},
        {"above maximum",
         "object F: TTestForm\n  object P: TTestPanel\n    BorderWidth = 101\n  end\nend\n", 3,
         "Value 101 for property BorderWidth is out of range (0..100)"},
        {"below minimum",
         "object F: TTestForm\n  object P: TTestPanel\n    Spaces = -1\n  end\nend\n", 3,
         "Value -1 for property Spaces is out of range (0..65535)"},
        {"beyond 32 bits", InButton("      Left = 2147483648\n"), 4,
         "Value 2147483648 for property Left is out of range (-2147483648..2147483647)"},
        {"charset beyond a byte", InButton("      Font.Charset = 256\n"), 4,
         "Value 256 for property Font.Charset is out of range (0..255)"},
        {"nested range",
         "object F: TTestForm\n  object P: TTestPanel\n    Background.Opacity = 256\n  end\nend\n",
         3, "Value 256 for property Background.Opacity is out of range (0..255)"},
        {"unterminated string", InButton("      Caption = 'abc\n"), 4, "Unterminated string"},
        {"unterminated object", "object F: TTestForm\n  object P: TTestPanel\n    Left = 1\n", 2,
         "Object P, begun on line 2, is not terminated: 'end' expected, but the file ends on "
         "line 3"},
        {"unterminated list", InButton("      DesignSize = (\n        1\n"), 4,
         "List is not terminated: ')' expected"},
        {"nesting too deep", Nested(70), 65, "Nesting too deep (more than 64 levels)"},
        {"lists nested too deep", InButton("      DesignSize = " + std::string(70, '(') + "\n"), 4,
         "Nesting too deep (more than 64 levels)"},
        {"duplicate name", InButton("    end\n    object B: TTestButton\n"), 5,
         "A component named B already exists"},
        {"bad binary digit", InButton("      Data = {0G}\n"), 4,
         "Invalid binary value: 'G' is not a hexadecimal digit"},
        {"odd binary digits", InButton("      Data = {\n        ABC}\n"), 5,
         "Invalid binary value: odd number of hexadecimal digits"},
        {"unterminated binary", "object F: TTestForm\n  Data = {\n    AB01\n", 2,
         "Unterminated binary value"},
        {"binary cut by the next line", InButton("      Data = {AB\n"), 5,
         "Invalid binary value: 'n' is not a hexadecimal digit"},
        {"bad picture data", InButton("      Glyph.Data = {\n        0354787A}\n"), 4, ""},
        {"unresolved reference",
         "object F: TTestForm\n  object P: TTestPanel\n    Buddy = Nobody\n  end\nend\n", 3,
         "Component Nobody not found (property Buddy)"},
        {"control in a timer",
         "object F: TTestForm\n  object T: TTestTimer\n    object B: TTestButton\n"
         "    end\n  end\nend\n",
         3, "T cannot hold controls"},
        {"missing equals", InButton("      Left 5\n"), 4, "'=' expected but the number 5 found"},
        {"bad character", InButton("      Left = @\n"), 4,
         "Invalid character '@': it cannot start a token"},
        {"bad character code", InButton("      Caption = #1114112\n"), 4,
         "Invalid character code #1114112"},
        {"lone surrogate", InButton("      Caption = 'a'#56832\n"), 4,
         "Invalid character code #56832"},
        {"number too large", InButton("      Left = 99999999999999999999\n"), 4,
         "Number too large"},
        {"not a form", "TPF0\x0ATTestForm", 1, "'object' expected but identifier TPF0 found"},
        {"text after the end", "object F: TTestForm\nend\nobject G: TTestForm\nend\n", 3,
         "Unexpected identifier object after the last 'end'"},
        {"property after children",
         "object F: TTestForm\n  object P: TTestPanel\n  end\n  Left = 1\nend\n", 4,
         "'end' expected but identifier Left found"},
    };
}

class TextReadError : public StreamTest, public ::testing::WithParamInterface<ErrorCase> {};

// The read gets a form that already owns a timer, so a failure has something to damage. Afterwards
// the live count, the owner's list and the timer's flags have to be as they were.
TEST_P(TextReadError, RaisesWithLineAndMessageAndFreesWhatItMade) {
    const ErrorCase& c = GetParam();
    TOwnedPtr<TTestForm> owner(new TTestForm(nullptr));
    auto* keep = new TTestTimer(owner.get());
    keep->SetName("Keep");
    // Taken after owner and keep exist, so the comparison below covers just what the read makes,
    // for instance F, P and B in the InButton cases.
    const int liveBefore = LiveCount();
    try {
        TComponent* root = ReadComponentText(c.text, owner.get());
        // Not fatal, so the checks below still run and report a component that was left in the
        // owner.
        ADD_FAILURE() << "read " << root->Name();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), c.line) << e.Message();
        if (!c.message.empty())
            EXPECT_EQ(e.Message(), "Line " + std::to_string(c.line) + ": " + c.message);
        else
            EXPECT_NE(e.Message().find("Error reading B.Glyph.Data: "), std::string::npos)
                << e.Message();
    }
    EXPECT_EQ(LiveCount(), liveBefore);
    // Fatal, because Components(0) on the next line needs an element to be there.
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), keep);
    // "-" means that no state flag is set: the read must not leave a component it did not make
    // marked as loading.
    EXPECT_EQ(StateFlags(*keep), "-");
}

INSTANTIATE_TEST_SUITE_P(Cases, TextReadError, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& param) {
                             // Test names take only letters, digits and underscores, so "beyond 32
                             // bits" becomes beyond_32_bits. Keep the names distinct after this
                             // replacement too, since googletest refuses duplicates.
                             std::string name = param.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

using TextReadLimits = StreamTest;

TEST_F(TextReadLimits, RefusesFormsOverSixteenMebibytes) {
    std::string text = "object F: TTestForm\n  Caption = '";
    // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217. The string is not closed either,
    // so getting the size message shows that the length is checked before the text is parsed.
    text.resize(kMaxTextFormSize + 1, 'x');
    try {
        ReadComponentText(text, nullptr);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stored form too large: 16777217 bytes (at most 16777216)");
        // The error belongs to no line, hence 0 here and no "Line N: " in front of the message.
        EXPECT_EQ(e.Line(), 0);
    }
}

// The form is level 1 and Nested(63) adds C0 to C62 as levels 2 to 64, so this is the last depth
// that is accepted.
TEST_F(TextReadLimits, SixtyFourLevelsAreFine) {
    TOwnedPtr<TComponent> root(
        ReadComponentText("object F: TTestForm\n" + Nested(63) + "end\n", nullptr));
    TComponent* deepest = root->FindComponent("C62");
    ASSERT_NE(deepest, nullptr);
    int depth = 0;
    // Climbs from C62 to the form and counts both ends: 63 panels + 1 form = 64.
    for (auto* c = As<TTestControl>(deepest); c; c = c->Parent())
        ++depth;
    EXPECT_EQ(depth, 64);
}

TEST_F(TextReadLimits, FailingIntoAnExistingRootKeepsItAndEndsItsLoading) {
    TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
    ReadOptions options;
    options.Root = form.get();
    EXPECT_THROW(ReadComponentText(
                     "object F: TTestForm\n  object P: TTestPanel\n    Bogus = 1\n  end\nend\n",
                     nullptr, options),
                 EReadError);
    // P was already made when its property failed. It has to be gone again, while the form, which
    // belongs to the caller, stays and is no longer loading.
    EXPECT_EQ(form->ComponentCount(), 0);
    EXPECT_EQ(StateFlags(*form), "-");
    try {
        // A second read into the same form: the class named in the text must suit the given root,
        // and the mismatch is reported on the line of the root.
        ReadComponentText("object F: TTestPanel\nend\n", nullptr, options);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Line 1: Cannot read a TTestPanel into a TTestForm");
    }
}

} // namespace
} // namespace kw::streamtest
