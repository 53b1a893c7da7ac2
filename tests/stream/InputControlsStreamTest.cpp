// The edit box and the scroll bar in stored forms: written and read back with their
// published properties.

#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Edit.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

// Builds a form in code with an edit box and a vertical scroll bar, writes it to text, looks for
// two telling lines, then reads the text into a second form and compares the properties. The
// control classes are registered before any of this, and both forms are freed before the window
// system is reset at the end.
TEST(InputControlsStreamTest, StoredFormsHoldTheNewControls) {
    ResetWindowSystem();
    RegisterControlClasses();
    TOwnedPtr<TComponent> form(new TForm(nullptr));
    auto* edit = new TEdit(form.get());
    edit->SetName("Edit1");
    edit->SetParent(static_cast<TWinControl*>(form.get()));
    edit->SetText("it's");
    edit->SetMaxLength(12);
    auto* bar = new TScrollBar(form.get());
    bar->SetName("Bar1");
    bar->SetParent(static_cast<TWinControl*>(form.get()));
    bar->SetKind(sbVertical);
    bar->SetPosition(30);
    form->SetName("Form1");
    const std::string text = WriteComponentText(form.get());
    EXPECT_NE(text.find("Text = 'it''s'"), std::string::npos) << text;
    EXPECT_NE(text.find("Kind = sbVertical"), std::string::npos) << text;
    TComponent* copy = ReadComponentText(text, nullptr);
    auto* readEdit = dynamic_cast<TEdit*>(copy->FindComponent("Edit1"));
    auto* readBar = dynamic_cast<TScrollBar*>(copy->FindComponent("Bar1"));
    ASSERT_NE(readEdit, nullptr);
    ASSERT_NE(readBar, nullptr);
    EXPECT_EQ(readEdit->Text(), "it's");
    EXPECT_EQ(readEdit->MaxLength(), 12);
    EXPECT_EQ(readBar->Kind(), sbVertical);
    EXPECT_EQ(readBar->Position(), 30);
    // The height was never set here, so the copy is compared with the original, not with a number;
    // bar must still be alive.
    EXPECT_EQ(readBar->Height(), bar->Height());
    copy->Free();
    form.reset();
    ResetWindowSystem();
}

} // namespace
} // namespace kw::test
