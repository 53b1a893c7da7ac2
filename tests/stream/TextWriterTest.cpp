/*
 * Writes components built in code and compares the text, first as a whole form and then rule by
 * rule: which properties are left out, how parent colours and fonts are treated, and how
 * components without a name appear. Further tests call the formatting functions for colours,
 * strings, binary blocks and named integers directly. The expected texts fix indentation, order
 * and line breaks, so a change of the stored form shows up here.
 */
#include "StreamTestSupport.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextValues.h"

#include <gtest/gtest.h>

namespace kw::streamtest {
namespace {

using TextWriter = StreamTest;

// The form of the examples: a bar with a button, and a timer.
struct SampleForm {
    // Must stay the first member: the initialisers below run in declaration order and pass
    // form.get() as owner. The form frees the three components, so the plain pointers are valid
    // only while it lives.
    TOwnedPtr<TTestForm> form{new TTestForm(nullptr)};
    TTestPanel* bar = new TTestPanel(form.get());
    TTestButton* button = new TTestButton(form.get());
    TTestTimer* timer = new TTestTimer(form.get());

    SampleForm() {
        form->SetName("MainForm");
        form->SetLeft(100);
        form->SetTop(50);
        form->SetWidth(400);
        form->SetHeight(300);
        form->SetCaption("Demo");
        form->SetClientWidth(392);
        form->SetClientHeight(273);
        form->OnCreate.Bind("FormCreate");
        bar->SetName("ToolBar1");
        bar->SetParent(form.get());
        bar->SetWidth(400);
        bar->SetHeight(30);
        bar->SetColor(clGray);
        bar->SetAlign(TTestAlign::taTop);
        bar->SetOptions({TTestOption::toFloat, TTestOption::toAutoSize});
        bar->Background()->SetStyle(TTestBackStyle::bsTiled);
        bar->TitleFont()->SetName("Small Fonts");
        // The timer still has no name here. That does no harm, as the reference is to the
        // component and its name is looked up on writing.
        bar->SetBuddy(timer);
        bar->OnDocked.Bind("ToolBar1Docked");
        button->SetName("Button1");
        button->SetParent(bar);
        button->SetLeft(4);
        button->SetTop(2);
        button->SetWidth(23);
        button->SetHeight(22);
        button->SetCaption("It's");
        button->SetParentColor(true);
        button->SetDown(true);
        button->SetGroupIndex(1);
        button->SetData({0x01, 0xAB});
        button->OnClick.Bind("Button1Click");
        timer->SetName("Timer1");
        timer->SetInterval(250);
        timer->SetEnabled(false);
        timer->SetTarget(button);
        timer->OnTimer.Bind("Timer1Timer");
    }
};

// Button1 stands inside ToolBar1 because that is its parent, though the form owns both; the timer
// has no parent and stands directly in the form. Properties do not follow the order in which
// SampleForm sets them: OnClick is bound last but written before Down. Button1 has no Color line
// because ParentColor is True.
TEST_F(TextWriter, WritesTheFormNestedByParentageInDeclarationOrder) {
    SampleForm s;
    EXPECT_EQ(WriteComponentText(s.form.get()), R"(object MainForm: TTestForm
  Left = 100
  Top = 50
  Width = 400
  Height = 300
  Caption = 'Demo'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  ClientWidth = 392
  ClientHeight = 273
  OnCreate = FormCreate
  object ToolBar1: TTestPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 30
    Color = clGray
    Align = taTop
    Options = [toFloat, toAutoSize]
    Background.Style = bsTiled
    TitleFont.Charset = DEFAULT_CHARSET
    TitleFont.Color = clWindowText
    TitleFont.Height = -9
    TitleFont.Name = 'Small Fonts'
    Buddy = Timer1
    OnDocked = ToolBar1Docked
    object Button1: TTestButton
      Left = 4
      Top = 2
      Width = 23
      Height = 22
      Caption = 'It''s'
      ParentColor = True
      OnClick = Button1Click
      Down = True
      GroupIndex = 1
      Data = {01AB}
    end
  end
  object Timer1: TTestTimer
    Enabled = False
    Interval = 250
    Target = Button1
    OnTimer = Timer1Timer
  end
end
)");
}

TEST_F(TextWriter, DefaultsAreLeftOutAndNoDefaultIsAlwaysWritten) {
    TOwnedPtr<TTestPanel> panel(new TTestPanel(nullptr));
    panel->SetName("P");
    // No default: the four bounds appear even at 0; everything else holds its default.
    const std::string fresh = "object P: TTestPanel\n  Left = 0\n  Top = 0\n  Width = 0\n"
                              "  Height = 0\n  TitleFont.Charset = DEFAULT_CHARSET\n"
                              "  TitleFont.Color = clWindowText\n  TitleFont.Height = -9\n"
                              "  TitleFont.Name = 'Small Fonts'\nend\n";
    // Also shows that a panel without a parent writes neither Font nor ParentFont, while TitleFont
    // is written even when nobody has changed it.
    EXPECT_EQ(WriteComponentText(panel.get()), fresh);

    struct Case {
        const char* line;
        std::function<void(TTestPanel&)> change;
    };
    // Each change moves one property off its default. Zero and empty values are among them on
    // purpose: Options, BorderWidth and Opacity have other defaults, so [] and 0 must be written.
    const Case cases[] = {
        {"  Tag = 7\n", [](TTestPanel& p) { p.SetTag(7); }},
        {"  Caption = 'x'\n", [](TTestPanel& p) { p.SetCaption("x"); }},
        {"  Visible = False\n", [](TTestPanel& p) { p.SetVisible(false); }},
        {"  Options = []\n", [](TTestPanel& p) { p.SetOptions({}); }},
        {"  BorderWidth = 0\n", [](TTestPanel& p) { p.SetBorderWidth(0); }},
        {"  Spaces = 65535\n", [](TTestPanel& p) { p.SetSpaces(65535); }},
        {"  Background.Opacity = 0\n", [](TTestPanel& p) { p.Background()->SetOpacity(0); }},
        {"  TitleFont.Style = [fsBold, fsStrikeOut]\n",
         [](TTestPanel& p) {
             p.TitleFont()->SetStyle({fsBold, fsStrikeOut});
         }},
    };
    for (const Case& c : cases) {
        TOwnedPtr<TTestPanel> p(new TTestPanel(nullptr));
        p->SetName("P");
        c.change(*p);
        const std::string text = WriteComponentText(p.get());
        EXPECT_NE(text.find(c.line), std::string::npos) << c.line << text;
        // Together with the search above this proves that the change added its own line and
        // nothing else: the text grows by exactly that length.
        EXPECT_EQ(text.size(), fresh.size() + std::string(c.line).size()) << text;
    }
}

TEST_F(TextWriter, ParentRuleLeavesColorAndFontOutWhileTakenFromTheParent) {
    TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
    auto* panel = new TTestPanel(form.get());
    panel->SetName("P");
    panel->SetParent(form.get());
    form->SetColor(clRed);
    form->Font()->SetName("Arial");
    panel->SetParentColor(true);
    ASSERT_EQ(panel->Color(), clRed);
    ASSERT_EQ(panel->Font()->Name(), "Arial");

    auto panelText = [&] {
        const std::string all = WriteComponentText(form.get());
        // Cuts off the lines of the form itself, whose own Color and Font would otherwise be found
        // by the searches below.
        return all.substr(all.find("object P"));
    };
    std::string text = panelText();
    // The two leading spaces matter: "ParentColor = True" contains "Color =" too, but not with
    // spaces before it. The same holds for "Font." and the TitleFont lines.
    EXPECT_EQ(text.find("  Color ="), std::string::npos) << text;
    EXPECT_EQ(text.find("    Font."), std::string::npos) << text;
    EXPECT_NE(text.find("    ParentColor = True\n"), std::string::npos) << text;

    // Its own colour and font are written, and ParentFont = False with them.
    panel->SetColor(clRed);
    // The colour set above equals the parent's, yet it counts as the panel's own. Changing the
    // height likewise detaches the font, which keeps the name Arial it had from the form.
    panel->Font()->SetHeight(-20);
    text = panelText();
    EXPECT_NE(text.find("    Color = clRed\n"), std::string::npos) << text;
    // False is the default of ParentColor, so it is left out, whereas ParentFont defaults to True
    // and its False has to be written.
    EXPECT_EQ(text.find("ParentColor"), std::string::npos) << text;
    EXPECT_NE(text.find("    Font.Height = -20\n    Font.Name = 'Arial'\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("    ParentFont = False\n"), std::string::npos) << text;
}

// A colour with a name is written by it; others get $ and eight digits, zeros in front included,
// so 0x00123456 becomes $00123456.
TEST_F(TextWriter, ColoursByNameOrEightHexDigits) {
    EXPECT_EQ(FormatTextColor(clBtnFace), "clBtnFace");
    EXPECT_EQ(FormatTextColor(0x00123456), "$00123456");
    EXPECT_EQ(FormatTextColor(static_cast<TColor>(0x80000040)), "$80000040");
}

TEST_F(TextWriter, StringsQuoteCodeAndBreakLongLines) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string a64(64, 'a');
    // Length is counted in characters of the string, not of the output: 64 still fit on the line
    // and 65 do not. In the last case 63 letters and the first #10 fill the 64, so the second #10
    // goes to the next line. The literal with \x9F is split before the e, as e is a hexadecimal
    // digit and would be read as part of the escape.
    const Case cases[] = {
        {"", "''"},
        {"It's", "'It''s'"},
        {"a\r\nb", "'a'#13#10'b'"},
        {"\t", "#9"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "'Gr'#246#223'e'"},
        // Beyond the 16-bit range as a surrogate pair, as 16-bit readers take it.
        {"\xF0\x9F\x98\x80", "#55357#56832"},
        // Not UTF-8: from the code page (cp1252 unless set), as the reader takes it.
        {"bad\xFFz", "'bad'#255'z'"},
        {a64, "'" + a64 + "'"},
        // Over 64 characters: on the next line, two deeper, broken every 64.
        {a64 + "b", "\n    '" + a64 + "' +\n    'b'"},
        {std::string(63, 'a') + "\n\n", "\n    '" + std::string(63, 'a') + "'#10 +\n    #10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTextString(c.in, 2), c.out) << c.in;
}

TEST_F(TextWriter, BinaryBlocksWrapAtSixtyFourHexDigits) {
    EXPECT_EQ(FormatTextBinary(std::vector<uint8_t>{0x0A, 0xFF}, 2), "{0AFF}");
    std::vector<uint8_t> bytes(40, 0x11);
    // 40 bytes are 80 digits, so they start on a line of their own, two deeper than the given
    // indent, and split into 64 and 16.
    EXPECT_EQ(FormatTextBinary(bytes, 2),
              "{\n    " + std::string(64, '1') + "\n    " + std::string(16, '1') + "}");
}

TEST_F(TextWriter, IntegerNamesForCharsetAndCursors) {
    EXPECT_EQ(IntegerToIdent("Charset", 1), "DEFAULT_CHARSET");
    EXPECT_EQ(IntegerToIdent("DragCursor", -12), "crDrag");
    // A number without a name gives no result, and neither does an identifier for a property that
    // has no named values, such as Left below.
    EXPECT_EQ(IntegerToIdent("Charset", 3), std::nullopt);
    // Property and identifier are both matched without regard to case.
    EXPECT_EQ(IdentToInteger("cursor", "crhandpoint"), -21);
    EXPECT_EQ(IdentToInteger("Left", "crDrag"), std::nullopt);
}

TEST_F(TextWriter, UnnamedComponentsAndReferencesToThem) {
    TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
    form->SetName("F");
    auto* timer = new TTestTimer(form.get());
    timer->SetTarget(form.get());
    const std::string text = WriteComponentText(form.get());
    // Without a name only the class is written, the form that the parser reads back as an empty
    // name. The unnamed timer can still refer to a component that has one.
    EXPECT_NE(text.find("  object TTestTimer\n    Target = F\n  end\n"), std::string::npos) << text;
}

} // namespace
} // namespace kw::streamtest
