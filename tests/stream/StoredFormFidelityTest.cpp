// Stored forms of other programs: read leniently with what no class knows kept, written
// back byte for byte, and changed one line at a time.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Placeholders.h"
#include "kwdock/core/Events.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/Win.h"
#include "kwdock/win/Window.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

// Each test starts from a reset window system with the control classes registered, so forms can be
// read by class name and shown without windows left over from the test before.
class StoredFormFidelity : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        RegisterControlClasses();
    }
    void TearDown() override {
        // Queued messages are handled before the reset, while the windows they were sent to can
        // still exist; keep this order.
        ProcessPendingMessages();
        ResetWindowSystem();
    }

    // Reads with unknown classes and properties allowed. No owner is passed, so the returned
    // pointer is what frees the root. Without a list the warnings are not handed back.
    static TOwnedPtr<TComponent> Lenient(const std::string& text,
                                         std::vector<TReadWarning>* warnings = nullptr) {
        ReadOptions options;
        options.Lenient = true;
        // The text itself is passed to the reader, so this name serves as a label: it begins the
        // text of a warning, as in "test.dfm:7: warning: ...".
        options.FileName = "test.dfm";
        options.Warnings = warnings;
        return TOwnedPtr<TComponent>(ReadComponentText(text, nullptr, options));
    }
};

// Builds an expected text from a known one. The text is taken by value, so the caller's copy stays
// as it was, and the first match alone is replaced: the pattern must be long enough to hit the
// intended lines.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE records the failure but lets the function go on, and replace() at npos would
    // throw, so a missing pattern returns the text unchanged.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A 4 x 2 two-colour bitmap as the platform's forms hold it: its length, then the file.
// Read, it becomes an image that would be saved as 24 bits.
const char* const kPaletteGlyph =
    "        46000000424D46000000000000003E0000002800000004000000020000000100\n"
    "        010000000000080000000000000000000000020000000200000000000000FFFF\n"
    "        FF0050000000A0000000}\n";

const std::string kForeignForm = std::string(R"(object Main1: TMainForm1
  Left = 8
  Top = 8
  Caption = 'Fidelity'
  ClientHeight = 200
  ClientWidth = 300
  Shiny = True
  OnCreate = Main1Create
  object Fancy1: TFancyPanel
    Left = 10
    Top = 20
    Width = 150
    Height = 60
    Glow = clRed
    object Button1: TSpeedButton
      Left = 4
      Top = 4
      Glyph.Data = {
)") + kPaletteGlyph + R"(    end
  end
  object Source1: TDataSource
    DataSet = Table1
    Left = 200
    Top = 10
  end
end
)";

TEST_F(StoredFormFidelity, LenientReadKeepsUnknownClassesAndPropertiesAndListsEachOnce) {
    // A strict read has to throw, so reaching the line after it is itself the failure.
    try {
        TOwnedPtr<TComponent> strict(ReadComponentText(kForeignForm, nullptr));
        ADD_FAILURE() << "a strict read took an unknown class";
    } catch (const EReadError& e) {
        // Lines count from 1, and the root's class is named on the first.
        EXPECT_EQ(e.Line(), 1);
        EXPECT_NE(std::string(e.what()).find("Class TMainForm1 not found"), std::string::npos);
    }

    std::vector<TReadWarning> warnings;
    TOwnedPtr<TComponent> root = Lenient(kForeignForm, &warnings);
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Fidelity");
    auto* fancy = dynamic_cast<TUnknownControl*>(form->FindComponent("Fancy1"));
    ASSERT_NE(fancy, nullptr);
    EXPECT_EQ(fancy->WrittenClassName(), "TFancyPanel");
    // Rect takes edges, not sizes: left 10 plus width 150 gives right 160, and top 20 plus height
    // 60 gives bottom 80.
    EXPECT_EQ(fancy->BoundsRect(), Rect(10, 20, 160, 80));
    auto* button = dynamic_cast<TSpeedButton*>(form->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), fancy);
    EXPECT_EQ(button->Glyph()->Width(), 4);
    auto* source = dynamic_cast<TUnknownComponent*>(form->FindComponent("Source1"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->WrittenClassName(), "TDataSource");

    // The warnings are expected in file order. Glow and DataSet have no entry: they belong to
    // classes that were themselves not found, and the one warning for the class covers them.
    struct Expected {
        int line;
        const char* text;
    } expected[] = {
        {1, "Class TMainForm1 not found: read as a TForm"},
        {7, "Unknown property Shiny of TForm"},
        {8, "Handler Main1Create is not registered"},
        {9, "Class TFancyPanel not found: kept as a TUnknownControl"},
        {24, "Class TDataSource not found: kept as a TUnknownComponent"},
    };
    // This must be an ASSERT, since the loop uses the index of one list to read the other.
    ASSERT_EQ(warnings.size(), std::size(expected));
    for (size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i].Line, expected[i].line) << warnings[i].Text();
        // rfind with position 0 can match at the very start alone, so this is a prefix test: the
        // warning may say more after the expected words.
        EXPECT_EQ(warnings[i].Text().rfind("test.dfm:" + std::to_string(expected[i].line) +
                                               ": warning: " + expected[i].text,
                                           0),
                  0u)
            << warnings[i].Text();
    }

    // Everything comes back as it was, the palette bitmap's bytes included.
    EXPECT_EQ(WriteComponentText(form), kForeignForm);
}

TEST_F(StoredFormFidelity, RootsOfOtherClassesAreFormsFramesOrDataModules) {
    // The first three leave the choice to the reader: OldCreateOrder with a bare size gives a data
    // module, TabOrder on a root gives a frame, and a Caption gives a form. The last names TForm
    // in the option, which decides the class although the text holds nothing but a Height.
    struct Case {
        const char* text;
        const char* rootClass; // the option; empty: told from the properties
        const char* expected;
    } cases[] = {
        {"object D: TMyData\n  OldCreateOrder = False\n  Height = 150\n  Width = 215\nend\n", "",
         "TDataModule"},
        {"object F: TMyFrame\n  Left = 0\n  Top = 0\n  Width = 320\n  TabOrder = 0\nend\n", "",
         "TFrame"},
        {"object F: TMyForm\n  Caption = 'x'\nend\n", "", "TForm"},
        {"object D: TMyData\n  Height = 150\nend\n", "TForm", "TForm"},
    };
    for (const Case& c : cases) {
        ReadOptions options;
        options.Lenient = true;
        options.RootClass = c.rootClass;
        TOwnedPtr<TComponent> root(ReadComponentText(c.text, nullptr, options));
        // The object is of the substitute class, while the text written from it still names the
        // class that was read, such as TMyData.
        EXPECT_EQ(root->ClassName(), c.expected) << c.text;
        EXPECT_EQ(WriteComponentText(root.get()), c.text);
    }
}

// What designers write for themselves, in the spellings real files have.
const std::string kDesignerForm =
    "\xEF\xBB\xBF"
    "object Form1: TForm\r\n"
    "  Left =  8\r\n"
    "  Top = 8\r\n"
    "  ClientHeight = 200\r\n"
    "  ClientWidth = 300\r\n"
    "  Color = $000000FF\r\n"
    "  Caption = 'Cr'#233'dito '#8364'  \xE9t\xE9'\r\n"
    "  Font.Height = -11\r\n"
    "  OldCreateOrder = False\r\n"
    "  LCLVersion = '2.2.6.0'\r\n"
    "  DesignSize = (\r\n"
    "    300\r\n"
    "    200)\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object Panel1: TPanel\r\n"
    "    Left = 10\r\n"
    "    Top = 10\r\n"
    "    Width = 185\r\n"
    "    Height = 41\r\n"
    "    Caption = \r\n"
    "      'A caption long enough to be written on two lines, as the de' +\r\n"
    "      'signer does'\r\n"
    "    ExplicitLeft = 10\r\n"
    "    ExplicitTop = 10\r\n"
    "    ExplicitWidth = 185\r\n"
    "    ExplicitHeight = 41\r\n"
    "    inherited Button1: TSpeedButton\r\n"
    "      Left = 4\r\n"
    "      Top = 4\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Timer1: TTimer\r\n"
    "    Interval = 500\r\n"
    "    Left = 40\r\n"
    "    Top = 120\r\n"
    "  end\r\n"
    "end\r\n"
    "\x1A";

TEST_F(StoredFormFidelity, DesignerPropertiesCrLfCodePageAndInheritedComeBackByteForByte) {
    // Strict reads keep them too: a designer's properties are no substitution.
    std::vector<TReadWarning> warnings;
    // The text mixes a byte order mark, CR LF breaks, uneven spacing, a caption split over two
    // lines, an inherited child with no ancestor given and a closing 0x1A byte. Each of them has
    // to survive the round trip.
    TOwnedPtr<TComponent> root = Lenient(kDesignerForm, &warnings);
    // The message is evaluated when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front().Text();
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    // In memory the caption is UTF-8, whatever its spelling in the file: #233 and the raw byte E9
    // both become C3 A9, and #8364 becomes E2 82 AC. The literal is broken before "dito" because d
    // is a hex digit and would be taken into the escape.
    EXPECT_EQ(form->Caption(), "Cr\xC3\xA9"
                               "dito \xE2\x82\xAC  \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->TextHeight(), 13);
    EXPECT_EQ(WriteComponentText(form), kDesignerForm);
    TOwnedPtr<TComponent> strict(ReadComponentText(kDesignerForm, nullptr));
    EXPECT_EQ(WriteComponentText(strict.get()), kDesignerForm);
}

TEST_F(StoredFormFidelity, AChangeRewritesOnlyItsOwnLines) {
    // The steps below build on each other: expected carries every earlier edit along, so a later
    // change that disturbed an earlier one would show up as well.
    TOwnedPtr<TComponent> root = Lenient(kDesignerForm);
    auto* form = static_cast<TForm*>(root.get());
    auto* panel = static_cast<TPanel*>(form->FindComponent("Panel1"));
    auto* button = static_cast<TSpeedButton*>(form->FindComponent("Button1"));

    // One property, one line, in the file's line breaks; the rest stays as it was spelled.
    form->SetCaption("Plain");
    std::string expected = Replaced(kDesignerForm, "'Cr'#233'dito '#8364'  \xE9t\xE9'", "'Plain'");
    EXPECT_EQ(WriteComponentText(form), expected);

    // Moving a control rewrites its Left and Top.
    button->SetBounds(6, 7, button->Width(), button->Height());
    // The six-space indent singles out Button1 from the panel and the form. Its width and height
    // were passed back unchanged, so no lines for them may appear.
    expected = Replaced(expected, "      Left = 4\r\n      Top = 4\r\n",
                        "      Left = 6\r\n      Top = 7\r\n");
    EXPECT_EQ(WriteComponentText(form), expected);

    // A property the file lacked is added where its class declares it.
    panel->SetTag(5);
    // Tag goes in front of Left, which is its place in the order of the class's properties, and
    // not at the end of the block.
    expected = Replaced(expected, "    Left = 10\r\n    Top = 10\r\n    Width",
                        "    Tag = 5\r\n    Left = 10\r\n    Top = 10\r\n    Width");
    EXPECT_EQ(WriteComponentText(form), expected);

    // A component made after reading is written as a new one is, in the file's line breaks.
    auto* added = new TSpeedButton(form);
    // The form owns the new button and frees it; the panel is its parent, which decides where its
    // block is nested in the text.
    added->SetName("Added1");
    added->SetParent(panel);
    added->SetBounds(30, 4, 23, 22);
    // The new block follows Button1, the panel's earlier child, and stays inside the panel.
    expected =
        Replaced(expected, "      Top = 7\r\n    end\r\n",
                 "      Top = 7\r\n    end\r\n"
                 "    object Added1: TSpeedButton\r\n      Left = 30\r\n      Top = 4\r\n"
                 "      Width = 23\r\n      Height = 22\r\n      Caption = ''\r\n    end\r\n");
    EXPECT_EQ(WriteComponentText(form), expected);

    // Set back, a value is written as it was read.
    form->SetCaption("Cr\xC3\xA9"
                     "dito \xE2\x82\xAC  \xC3\xA9t\xC3\xA9");
    // A search is enough here: the moved button, the Tag and the added button are still in the
    // text, so it does not equal the original.
    EXPECT_NE(WriteComponentText(form).find("'Cr'#233'dito '#8364'  \xE9t\xE9'"),
              std::string::npos);
}

TEST_F(StoredFormFidelity, AFormWrittenByThisWriterIsWrittenTheSameAfterReading) {
    TOwnedPtr<TForm> form(new TForm(nullptr));
    form->SetName("Made");
    form->SetCaption("Made in code");
    auto* panel = new TPanel(form.get());
    panel->SetName("Panel1");
    panel->SetParent(form.get());
    // This text is the reference for both halves of the test: reading it back must reproduce it,
    // and the foreign form must arrive at it as well.
    const std::string written = WriteComponentText(form.get());
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    EXPECT_EQ(WriteComponentText(again.get()), written);

    // A foreign form, once what was read is forgotten, is written in this writer's layout.
    TOwnedPtr<TComponent> foreign(ReadComponentText(
        "object Made: TForm\r\n  Caption =   'Made in code'\r\n  object Panel1: TPanel\r\n"
        "  end\r\nend\r\n",
        nullptr));
    // Without this call the CR LF breaks and the extra spaces after "Caption =" would be written
    // back as they were read.
    ForgetStoredText(foreign.get());
    // The foreign text gives the form no position or size, so they are copied from the made form
    // to leave layout as the one thing compared.
    static_cast<TForm*>(foreign.get())
        ->SetBounds(form->Left(), form->Top(), form->Width(), form->Height());
    EXPECT_EQ(WriteComponentText(foreign.get()), written);
}

// --- The form's own properties --------------------------------------------------------

TEST_F(StoredFormFidelity, PositionPlacesTheFormWhenItIsFirstShown) {
    // The test screen is 1024 by 768 and the form 200 by 100, so the centred cases expect left
    // (1024 - 200) / 2 = 412 and top (768 - 100) / 2 = 334.
    struct Case {
        const char* position;
        TPoint expected;
    } cases[] = {
        {"poDesigned", {8, 8}},
        {"poScreenCenter", {(1024 - 200) / 2, (768 - 100) / 2}},
        {"poDesktopCenter", {(1024 - 200) / 2, (768 - 100) / 2}},
        {"poMainFormCenter", {(1024 - 200) / 2, (768 - 100) / 2}}, // no main form: the screen
    };
    for (const Case& c : cases) {
        TOwnedPtr<TComponent> root(ReadComponentText(
            std::string("object F: TForm\n  Left = 8\n  Top = 8\n  Width = 200\n  Height = 100\n"
                        "  Position = ") +
                c.position + "\nend\n",
            nullptr));
        auto* form = static_cast<TForm*>(root.get());
        // Reading must leave the stored position alone, even for a centred form, since placing
        // belongs to the first Show.
        EXPECT_EQ(form->Left(), 8) << "placed before it is shown: " << c.position;
        form->Show();
        EXPECT_EQ(TPoint(form->Left(), form->Top()), c.expected) << c.position;
        // The form is moved by hand and shown a second time; if Show placed it again, Left would
        // be back at 412 or 8 instead of 1.
        form->SetBounds(1, 2, 200, 100);
        form->Hide();
        form->Show();
        EXPECT_EQ(form->Left(), 1) << "placed once: " << c.position;
    }
}

TEST_F(StoredFormFidelity, LifeCycleEventsComeAtTheirMoments) {
    // Handlers stay registered after the test: what they touch outlives it.
    static std::vector<std::string> log;
    // Static like the log, so the handlers can use it without a capture. Both are set anew below
    // because they keep their values if the test is run again in one process.
    static bool allowClose = false;
    log.clear();
    allowClose = false;
    // Handlers are registered before the form is read, because the reader looks them up by name.
    RegisterHandler("FidelityCreate", std::function<void(TObject*)>([](TObject* sender) {
                        // Everything read has loaded by now.
                        TComponent* p = static_cast<TForm*>(sender)->FindComponent("P");
                        // P stands after OnCreate in the text, so "loaded" proves that the event
                        // waits for the children and is not fired when its line is read.
                        log.push_back(std::string("create ") +
                                      (p && !p->Loading() ? "loaded" : "early"));
                    }));
    // "whole" means that P can still be found, so OnDestroy runs before the form gives up its
    // components.
    RegisterHandler("FidelityDestroy", std::function<void(TObject*)>([](TObject* sender) {
                        log.push_back(
                            std::string("destroy ") +
                            (static_cast<TForm*>(sender)->FindComponent("P") ? "whole" : "gutted"));
                    }));
    RegisterHandler("FidelityCloseQuery",
                    std::function<void(TObject*, bool&)>([](TObject*, bool& canClose) {
                        log.push_back("query");
                        canClose = allowClose;
                    }));
    RegisterHandler("FidelityShow",
                    std::function<void(TObject*)>([](TObject*) { log.push_back("show"); }));
    TOwnedPtr<TComponent> root(ReadComponentText(R"(object F: TForm
  OnCloseQuery = FidelityCloseQuery
  OnCreate = FidelityCreate
  OnDestroy = FidelityDestroy
  OnShow = FidelityShow
  object P: TPanel
  end
end
)",
                                                 nullptr));
    auto* form = static_cast<TForm*>(root.get());
    EXPECT_EQ(log, std::vector<std::string>{"create loaded"});
    form->Show();
    // allowClose is still false, so the query handler turns this Close down and the form stays
    // visible.
    form->Close();
    EXPECT_TRUE(form->Visible()) << "the query refused";
    allowClose = true;
    form->Close();
    EXPECT_FALSE(form->Visible());
    root.reset();
    // There are two queries for two calls of Close, one refused and one granted. Freeing the form
    // adds "destroy" but asks no further question.
    EXPECT_EQ(log, (std::vector<std::string>{"create loaded", "show", "query", "query",
                                             "destroy whole"}));
}

TEST_F(StoredFormFidelity, MenuScaledAndFormStyleAreKept) {
    // Menu names a component that is declared further down, so the reference can be resolved only
    // after Menu1 has been read.
    const std::string text = R"(object F: TForm
  ClientHeight = 240
  ClientWidth = 400
  FormStyle = fsStayOnTop
  Menu = Menu1
  PixelsPerInch = 120
  object P: TPanel
    Left = 10
    Top = 20
    Width = 100
    Height = 50
  end
  object Menu1: TPopupMenu
  end
end
)";
    TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
    auto* form = static_cast<TForm*>(root.get());
    // Designed at 120 pixels per inch: scaled to the screen's 96.
    EXPECT_EQ(form->ClientWidth(), 320);
    // Sizes are multiplied by 96 / 120: 400 becomes 320 and 240 becomes 192.
    EXPECT_EQ(form->ClientHeight(), 192);
    // The panel scales from 10, 20, 100, 50 to 8, 16, 80, 40, which gives right 88 and bottom 56.
    // A panel that is not found yields an empty rectangle and a failed check instead of a call
    // through null.
    EXPECT_EQ(form->FindComponent("P")
                  ? static_cast<TPanel*>(form->FindComponent("P"))->BoundsRect()
                  : TRect{},
              Rect(8, 16, 88, 56));
    // Its sizes are the screen's now; unchanged, it is written as read, and a change to
    // anything else is one line; once a size changes it is written anew at the screen's
    // density, so that no size is written in the wrong units.
    EXPECT_EQ(form->PixelsPerInch(), 96);
    EXPECT_EQ(WriteComponentText(form), text);
    auto* panel = static_cast<TPanel*>(form->FindComponent("P"));
    panel->SetTag(3);
    // Tag is not a size, so the lines around it keep their values for 120 pixels per inch.
    EXPECT_EQ(WriteComponentText(form),
              Replaced(text, "    Left = 10\n", "    Tag = 3\n    Left = 10\n"));
    panel->SetLeft(9);
    const std::string changed = WriteComponentText(form);
    // With the sizes now in screen units, a PixelsPerInch line of 120 would have them scaled a
    // second time on the next read.
    EXPECT_EQ(changed.find("PixelsPerInch"), std::string::npos) << changed;
    EXPECT_NE(changed.find("    Left = 9\n    Top = 16\n    Width = 80\n    Height = 40\n"),
              std::string::npos)
        << changed;
    // The menu is a reference, cleared when the menu goes.
    ASSERT_NE(form->Menu(), nullptr);
    EXPECT_EQ(form->Menu()->Name(), "Menu1");
    form->Show();
    // fsStayOnTop shows itself as the topmost bit of the window's extended style.
    EXPECT_NE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The form has to drop its pointer when the menu is freed, or Menu() would return a dead
    // object.
    form->FindComponent("Menu1")->Free();
    EXPECT_EQ(form->Menu(), nullptr);
    // Not scaled when Scaled is false.
    TOwnedPtr<TComponent> unscaled(ReadComponentText(
        "object G: TForm\n  ClientWidth = 400\n  PixelsPerInch = 120\n  Scaled = False\nend\n",
        nullptr));
    // With scaling the width would have come out as 320.
    EXPECT_EQ(static_cast<TForm*>(unscaled.get())->ClientWidth(), 400);
}

} // namespace
} // namespace kw
