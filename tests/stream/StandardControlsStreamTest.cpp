// The standard controls in stored forms: written with what differs from their defaults,
// read back the same, and read as the platform's own files have them.

#include "kwdock/controls/BitBtn.h"
#include "kwdock/controls/Button.h"
#include "kwdock/controls/CheckBox.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/GroupBox.h"
#include "kwdock/controls/Image.h"
#include "kwdock/controls/Shapes.h"
#include "kwdock/controls/StaticText.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

class StandardControlsStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        RegisterControlClasses();
    }
    void TearDown() override { ResetWindowSystem(); }
    template <class T> T* Add(TComponent* form, TWinControl* parent, const char* name) {
        auto* c = new T(form);
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }
    template <class T> T* Find(TComponent* form, const char* name) {
        return dynamic_cast<T*>(form->FindComponent(name));
    }
};

TEST_F(StandardControlsStreamTest, EachControlIsWrittenAndReadBackWithItsProperties) {
    TOwnedPtr<TComponent> owner(new TForm(nullptr));
    auto* form = static_cast<TForm*>(owner.get());
    form->SetName("Form1");
    auto* ok = Add<TButton>(form, form, "OkButton");
    ok->SetCaption("&OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* bit = Add<TBitBtn>(form, form, "CloseButton");
    bit->SetKind(bkCancel);
    bit->SetLayout(blGlyphTop);
    bit->SetNumGlyphs(2);
    bit->Glyph()->SetSize(32, 16);
    auto* group = Add<TGroupBox>(form, form, "Group");
    group->SetCaption("Wrap");
    auto* box = Add<TCheckBox>(form, group, "WrapBox");
    box->SetAllowGrayed(true);
    box->SetState(cbGrayed);
    box->SetAlignment(taLeftJustify);
    auto* radio = Add<TRadioButton>(form, group, "Radio");
    radio->SetChecked(true);
    auto* text = Add<TStaticText>(form, form, "Info");
    text->SetBorderStyle(sbsSingle);
    text->SetCaption("it's");
    auto* image = Add<TImage>(form, form, "Picture1");
    image->SetStretch(true);
    image->SetProportional(true);
    image->Picture()->Bitmap().SetSize(3, 2);
    auto* bevel = Add<TBevel>(form, form, "Line");
    bevel->SetShape(TBevelShape::bsTopLine);
    bevel->SetStyle(TBevelStyle::bsRaised);
    auto* shape = Add<TShape>(form, form, "Dot");
    shape->SetShape(stCircle);
    shape->Brush()->SetColor(clRed);
    shape->Pen()->SetWidth(3);

    const std::string text1 = WriteComponentText(form);
    for (const char* expected : {"object OkButton: TButton", "Default = True",
                                 "ModalResult = 1",          "Kind = bkCancel",
                                 "Layout = blGlyphTop",      "NumGlyphs = 2",
                                 "Glyph.Data = {",           "State = cbGrayed",
                                 "AllowGrayed = True",       "Alignment = taLeftJustify",
                                 "Checked = True",           "BorderStyle = sbsSingle",
                                 "Caption = 'it''s'",        "Picture.Data = {",
                                 "Stretch = True",           "Shape = bsTopLine",
                                 "Style = bsRaised",         "Shape = stCircle",
                                 "Brush.Color = clRed",      "Pen.Width = 3"})
        EXPECT_NE(text1.find(expected), std::string::npos) << expected << '\n' << text1;
    // Defaults stay out.
    EXPECT_EQ(text1.find("Cancel = False"), std::string::npos) << text1;
    EXPECT_EQ(text1.find("Center = False"), std::string::npos) << text1;

    TOwnedPtr<TComponent> copy(ReadComponentText(text1, nullptr));
    auto* ok2 = Find<TButton>(copy.get(), "OkButton");
    auto* bit2 = Find<TBitBtn>(copy.get(), "CloseButton");
    auto* box2 = Find<TCheckBox>(copy.get(), "WrapBox");
    auto* radio2 = Find<TRadioButton>(copy.get(), "Radio");
    auto* text2 = Find<TStaticText>(copy.get(), "Info");
    auto* image2 = Find<TImage>(copy.get(), "Picture1");
    auto* bevel2 = Find<TBevel>(copy.get(), "Line");
    auto* shape2 = Find<TShape>(copy.get(), "Dot");
    ASSERT_TRUE(ok2 && bit2 && box2 && radio2 && text2 && image2 && bevel2 && shape2);
    EXPECT_TRUE(ok2->Default());
    EXPECT_EQ(ok2->ModalResult(), mrOk);
    EXPECT_EQ(bit2->Kind(), bkCancel);
    EXPECT_EQ(bit2->Caption(), "Cancel");
    EXPECT_TRUE(bit2->Cancel());
    EXPECT_EQ(bit2->NumGlyphs(), 2);
    EXPECT_EQ(bit2->Glyph()->Width(), 32);
    EXPECT_EQ(box2->State(), cbGrayed);
    EXPECT_EQ(box2->Parent()->Name(), "Group");
    EXPECT_TRUE(radio2->Checked());
    EXPECT_EQ(text2->BorderStyle(), sbsSingle);
    EXPECT_EQ(text2->Caption(), "it's");
    EXPECT_TRUE(image2->Stretch());
    EXPECT_EQ(image2->Picture()->Width(), 3);
    EXPECT_EQ(bevel2->Style(), TBevelStyle::bsRaised);
    EXPECT_EQ(shape2->Shape(), stCircle);
    EXPECT_EQ(shape2->Brush()->Color(), clRed);
    EXPECT_EQ(shape2->Pen()->Width(), 3);
    // Written again, the copy gives the same text.
    EXPECT_EQ(WriteComponentText(copy.get()), text1);
}

TEST_F(StandardControlsStreamTest, StoredFormsLeaveOutWhatAKindGives) {
    // As the platform writes them: a kind without its caption or result, another with a
    // caption of its own before the kind, two checked radio buttons in one parent.
    const std::string text = "object Form1: TForm\n"
                             "  object Ok: TBitBtn\n"
                             "    Kind = bkOK\n"
                             "  end\n"
                             "  object Quit: TBitBtn\n"
                             "    Caption = 'Leave'\n"
                             "    Kind = bkClose\n"
                             "  end\n"
                             "  object A: TRadioButton\n"
                             "    Checked = True\n"
                             "  end\n"
                             "  object B: TRadioButton\n"
                             "    Checked = True\n"
                             "  end\n"
                             "  object Hint: TStaticText\n"
                             "    Caption = 'Wide enough'\n"
                             "  end\n"
                             "end\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* ok = Find<TBitBtn>(form.get(), "Ok");
    auto* quit = Find<TBitBtn>(form.get(), "Quit");
    ASSERT_TRUE(ok && quit);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(quit->Caption(), "Leave");
    EXPECT_FALSE(Find<TRadioButton>(form.get(), "A")->Checked());
    EXPECT_TRUE(Find<TRadioButton>(form.get(), "B")->Checked());
    // Auto-sized once loaded.
    EXPECT_GT(Find<TStaticText>(form.get(), "Hint")->Width(), 50);
}

} // namespace
} // namespace kw::test
