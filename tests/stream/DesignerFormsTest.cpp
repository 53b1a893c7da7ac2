/*
 * Reads form files from the data directory beside the source into the test components and checks
 * what arrives. One test goes through the values of a complete form, another reads an inherited
 * form both on its own and into an instance that already has part of the components. The last one
 * reads forms with a class or property that is not known here and expects an error that names the
 * line.
 */
#include "StreamTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/stream/TextForm.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kw::streamtest {
namespace {

// The path is built from the place of this source, so the working directory does not matter, but
// the source tree has to be present when the tests run.
std::string DataFile(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

using DesignerForms = StreamTest;

TEST_F(DesignerForms, MainFormReads) {
    TOwnedPtr<TComponent> root(ReadComponentTextFile(DataFile("main_form.dfm"), nullptr));
    auto* form = As<TTestForm>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClientWidth(), 536);
    EXPECT_EQ(form->ClientHeight(), 348);
    EXPECT_EQ(form->Font()->Charset(), DEFAULT_CHARSET);
    auto* bar = As<TTestPanel>(form->FindComponent("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Tag(), -1);
    // The pieces of the stored caption have to be joined without anything between them, while the
    // line break and the quote that belong to the text are kept.
    EXPECT_EQ(bar->Caption(), "A caption that the designer split because it is longer than sixty"
                              "-four characters, with a line break\r\nand a quote: '");
    EXPECT_EQ(bar->Color(), 0x00E0E0E0);
    EXPECT_EQ(bar->Options(), (TTestOptions{TTestOption::toFloat, TTestOption::toSideDock,
                                            TTestOption::toAutoSize, TTestOption::toSave}));
    EXPECT_EQ(bar->Background()->Opacity(), 128);
    EXPECT_EQ(bar->TitleFont()->Charset(), ANSI_CHARSET);
    EXPECT_EQ(bar->TitleFont()->Style(), TFontStyles{fsBold});
    auto* button = As<TTestButton>(form->FindComponent("SpeedButton1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), bar);
    // Text is held as UTF-8, here two characters of three bytes each with a space between them.
    EXPECT_EQ(button->Caption(), "\xE2\x82\xAC \xE2\x98\xBA");
    EXPECT_EQ(button->Color(), 0x00E0E0E0);
    // The binary block is checked by its length in bytes, not in hex digits.
    EXPECT_EQ(button->Data().size(), 34u);
    EXPECT_EQ(button->Left(), 4); // ExplicitLeft is the designer's, not the button's
    auto* timer = As<TTestTimer>(form->FindComponent("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 500);
    // A reference to another component is stored as a name and has to end up as the pointer to
    // that very instance.
    EXPECT_EQ(bar->Buddy(), timer);
    // Only the name of the handler is checked, as no method of that name is defined here.
    EXPECT_EQ(timer->OnTimer.HandlerName(), "Timer1Timer");
}

TEST_F(DesignerForms, InheritedFormReadsAloneAndIntoItsAncestor) {
    // Without an instance to fill, the reader creates the root itself and the caller owns the
    // result.
    TOwnedPtr<TComponent> alone(ReadComponentTextFile(DataFile("inherited_form.dfm"), nullptr));
    EXPECT_EQ(alone->ComponentCount(), 3);

    // Into an instance that has the ancestor's bar already: the bar is reused.
    TOwnedPtr<TTestForm> form(new TTestForm(nullptr));
    auto* bar = new TTestPanel(form.get());
    // The name is what links this panel to the entry in the file. Without it the reader could not
    // match the two.
    bar->SetName("ToolBar1");
    bar->SetParent(form.get());
    ReadOptions options;
    // Makes the reader fill this form instead of creating one. The form keeps its own owning
    // pointer, so the result of the call below is not taken into a second one.
    options.Root = form.get();
    ReadComponentTextFile(DataFile("inherited_form.dfm"), nullptr, options);
    // The same three components as when read alone. A second ToolBar1 would have made it four.
    EXPECT_EQ(form->ComponentCount(), 3);
    // The stored properties are applied to the panel that was there before, so it is now hidden.
    EXPECT_FALSE(bar->Visible());
    auto* frame = As<TTestPanel>(form->FindComponent("Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Parent(), bar);
    EXPECT_EQ(frame->Top(), 8);
}

TEST_F(DesignerForms, FormsWithWhatWeDoNotHaveFailCleanly) {
    struct Case {
        const char* file;
        int line;
        const char* message;
    };
    // The first entry fails at an object's class and the second at a property. The line is checked
    // both as a number and within the message, so the two have to agree.
    const Case cases[] = {
        {"unknown_classes.dfm", 14, "Line 14: Class TImage not found"},
        {"collections.dfm", 12, "Line 12: Error reading Header.Sections: Unknown property"},
    };
    for (const Case& c : cases) {
        try {
            ReadComponentTextFile(DataFile(c.file), nullptr);
            // Reached only if the form was read without an error, which would be a failure here.
            ADD_FAILURE() << c.file;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.file;
            EXPECT_EQ(e.Message(), c.message) << c.file;
        }
    }
}

} // namespace
} // namespace kw::streamtest
