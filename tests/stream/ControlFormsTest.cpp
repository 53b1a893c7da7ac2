/*
 * Writes forms of ordinary controls as text, reads them back and compares, both as whole texts and
 * property by property. The fixture resets the window system around each test and registers the
 * control classes, which the reader needs to create components by name. One group of tests starts
 * from a form built in code, the others from form text written out in the test, including one
 * whose glyph bytes are made from a bitmap. Where a round trip is checked, the second text has to
 * equal the first, and selected properties are then read from the copy, since equal texts alone
 * would not show a value that both writes lost.
 */
#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/controls/ExtCtrls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Win.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

// Stored forms of the platform's own controls: a form, panels, speed buttons, fonts.
class ControlForms : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        RegisterControlClasses();
    }
    void TearDown() override {
        // Messages still queued are handled before the window system is reset. The forms of the
        // test body are already gone here, because their owning pointers end with it.
        ProcessPendingMessages();
        ResetWindowSystem();
    }
};

// Builds the sample form. The form owns every component, while the parents are nested: Bar on the
// form, Group on Bar and the three buttons on Group. The names are needed to find the components
// again in the copy and in the written text.
TOwnedPtr<TForm> BuildToolForm() {
    TOwnedPtr<TForm> form(new TForm(nullptr));
    form->SetName("ToolForm");
    form->SetBounds(100, 80, 400, 300);
    form->SetCaption("Tools");
    form->Font()->SetName("Tahoma");
    auto* bar = new TPanel(form.get());
    bar->SetName("Bar");
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, 400, 32);
    bar->SetAlign(alTop);
    bar->Font()->SetHeight(-13); // its own font
    auto* group = new TPanel(form.get());
    group->SetName("Group");
    group->SetParent(bar);
    group->SetBounds(4, 2, 120, 28);
    group->SetParentColor(true);
    TBitmap glyph(4, 4);
    glyph.Canvas().SetPixels(2, 2, clBlue);
    for (int i = 0; i < 3; ++i) {
        auto* b = new TSpeedButton(form.get());
        b->SetName("Speed" + std::to_string(i + 1));
        b->SetParent(group);
        // The buttons are 23 wide and 24 apart, at 0, 24 and 48, which leaves one pixel between
        // them.
        b->SetBounds(i * 24, 2, 23, 22);
        // A speed button stays down only as a member of a group, so the index has to be set before
        // SetDown.
        b->SetGroupIndex(1);
        if (i == 0) {
            b->SetDown(true);
            b->SetGlyph(&glyph);
        }
    }
    return form;
}

TEST_F(ControlForms, PanelsSpeedButtonsAndFontsRoundTrip) {
    TOwnedPtr<TForm> form = BuildToolForm();
    const std::string first = WriteComponentText(form.get());
    TOwnedPtr<TComponent> copy(ReadComponentText(first, nullptr));
    EXPECT_EQ(WriteComponentText(copy.get()), first);

    auto* bar = dynamic_cast<TPanel*>(copy->FindComponent("Bar"));
    auto* speed = dynamic_cast<TSpeedButton*>(copy->FindComponent("Speed1"));
    ASSERT_TRUE(bar && speed);
    EXPECT_EQ(bar->Parent(), copy.get());
    EXPECT_EQ(bar->Font()->Height(), -13);
    // All components have the same owner, so the parent shows whether the nesting itself was read
    // back.
    EXPECT_EQ(speed->Parent(), copy->FindComponent("Group"));
    EXPECT_TRUE(speed->Down());
    EXPECT_EQ(speed->Glyph()->Width(), 4);
}

TEST_F(ControlForms, ParentRuleAndDefaults) {
    TOwnedPtr<TForm> form = BuildToolForm();
    const std::string text = WriteComponentText(form.get());
    // Cuts out the part from one object's header to the next. This gives the properties of Bar
    // alone, because a component's properties come before its nested objects.
    const std::string bar =
        text.substr(text.find("object Bar"), text.find("object Group") - text.find("object Bar"));
    const std::string group = text.substr(text.find("object Group"),
                                          text.find("object Speed1") - text.find("object Group"));
    // The bar's own font is written with ParentFont = False; the group takes colour
    // and font from its parent and writes neither.
    EXPECT_NE(bar.find("    Font.Height = -13\n"), std::string::npos) << bar;
    EXPECT_NE(bar.find("    ParentFont = False\n"), std::string::npos) << bar;
    // The line break and the six spaces are part of the search, since "Color =" alone would also
    // be found in "ParentColor =".
    EXPECT_EQ(group.find("\n      Color ="), std::string::npos) << group;
    // The dot matters in the same way: it finds Font.Height and the like but not ParentFont.
    EXPECT_EQ(group.find("Font."), std::string::npos) << group;
    // As defaults are left out, this line also shows that True is not the default of a panel.
    EXPECT_NE(group.find("ParentColor = True\n"), std::string::npos) << group;
    // Properties holding their defaults are left out.
    EXPECT_EQ(bar.find("BevelWidth"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("Enabled"), std::string::npos) << bar;
    EXPECT_NE(bar.find("    Align = alTop\n"), std::string::npos) << bar;
}

TEST_F(ControlForms, FormsAcceptClientSizeAndFontSettings) {
    // An unknown property ends the reading with an error, so getting through this text already
    // shows that each of the settings is accepted, including those not checked below. The size is
    // given for the client area and not for the outer window.
    TOwnedPtr<TComponent> root(ReadComponentText(R"(object F: TForm
  Left = 10
  Top = 10
  ClientWidth = 300
  ClientHeight = 200
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -12
  Font.Name = 'Arial'
  PixelsPerInch = 96
  TextHeight = 15
end
)",
                                                 nullptr));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Font()->Name(), "Arial");
    EXPECT_EQ(form->Font()->Height(), -12);
}

} // namespace
} // namespace kw

namespace kw {
namespace {

// Two capital digits for each byte, the high half first, so 0x4D gives "4D". There are no spaces
// or line breaks.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST_F(ControlForms, GlyphDataIsABitmapStreamAsTheIdeWritesIt) {
    // A 4 x 2 24-bit glyph: a length, then the BMP file, as a form from the IDE holds it.
    TBitmap image(4, 2);
    // The marked pixel is in the last column of the last row, so swapped rows or a wrong row
    // length would move it and fail the comparison.
    image.Pixels().SetPixel(3, 1, 0x00FF00);
    const std::vector<uint8_t> bmp = image.SaveToBytes();
    ASSERT_EQ(bmp[0], 'B');
    const std::vector<uint8_t> stream = WithLength(bmp);
    // The digits stand in one long line, so the reader must not depend on the line breaks of the
    // usual layout.
    const std::string text = "object F: TForm\n  object SpeedButton1: TSpeedButton\n"
                             "    Glyph.Data = {\n      " +
                             Hex(stream) + "}\n  end\nend\n";
    TOwnedPtr<TComponent> form(ReadComponentText(text, nullptr));
    auto* button = dynamic_cast<TSpeedButton*>(form->FindComponent("SpeedButton1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Glyph()->Pixels(), image.Pixels());

    // Written back in the same layout, and a button without a glyph writes none.
    const std::string written = WriteComponentText(form.get());
    // Compares the first 64 digits, which are 32 bytes, so a line break in the data after them
    // does not matter.
    EXPECT_NE(written.find("Glyph.Data = {\n      " + Hex(stream).substr(0, 64)), std::string::npos)
        << written;
    button->SetGlyph(nullptr);
    EXPECT_EQ(WriteComponentText(form.get()).find("Glyph"), std::string::npos);
}

} // namespace
} // namespace kw
