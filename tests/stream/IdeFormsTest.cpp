// Whole forms as the platform's IDE writes them, read into components and written back.

#include "StreamTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Icon.h"
#include "kwdock/gfx/JpegImage.h"
#include "kwdock/gfx/Metafile.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/gfx/PngImage.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/stream/TextValues.h"

#include <gtest/gtest.h>

namespace kw::streamtest {
namespace {

class IdeForms : public StreamTest {};

TEST_F(IdeForms, ReadsBomDesignTimePpiUnicodeNamesCodePageTextAndCtrlZ) {
    // Mixes two encodings on purpose: the caption of the form has the single byte E1, which is not
    // valid UTF-8 there, while the component's name and the button's caption are UTF-8. The text
    // also starts with a byte order mark and ends with Ctrl+Z.
    const std::string text = "\xEF\xBB\xBF"
                             "object Cadastro: TTestForm\r\n"
                             "  PixelsPerInch = 96\r\n"
                             "  DesignTimePPI = 120\r\n"
                             "  Caption = 'Cadastro de usu\xE1rios'\r\n"
                             "  object ButtonDin\xC3\xA2mico: TTestButton\r\n"
                             "    Caption = 'Din\xC3\xA2mico'#8230\r\n"
                             "  end\r\n"
                             "end\r\n"
                             "\x1A";
    TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
    auto* form = As<TTestForm>(root.get());
    ASSERT_NE(form, nullptr);
    // The single byte E1 is taken as a code page character and becomes the two UTF-8 bytes C3 A1.
    EXPECT_EQ(form->Caption(), "Cadastro de usu\xC3\xA1rios");
    auto* button = As<TTestButton>(form->FindComponent("ButtonDin\xC3\xA2mico"));
    ASSERT_NE(button, nullptr);
    // #8230 is a character code: 8230 is U+2026, the ellipsis, which takes three bytes in UTF-8.
    EXPECT_EQ(button->Caption(), "Din\xC3\xA2mico\xE2\x80\xA6");

    // Written back as read, byte for byte; a caption set anew is written in ASCII.
    EXPECT_EQ(WriteComponentText(form), text);
    // Only the changed caption loses its original spelling. It is written with #225, which is the
    // decimal form of E1, while the lines around it, the byte order mark and the final Ctrl+Z stay
    // as they were read.
    form->SetCaption("Cadastro de usu\xC3\xA1rios!");
    const std::string old = "Caption = 'Cadastro de usu\xE1rios'";
    std::string expected = text;
    expected.replace(expected.find(old), old.size(), "Caption = 'Cadastro de usu'#225'rios!'");
    EXPECT_EQ(WriteComponentText(form), expected);

    // A form made in code: the UTF-8 name makes it a UTF-8 file with its byte order mark;
    // ASCII needs none.
    TOwnedPtr<TComponent> made(new TTestForm(nullptr));
    made->SetName("Cadastro");
    auto* b = new TTestButton(made.get());
    b->SetName("ButtonDin\xC3\xA2mico");
    b->SetParentComponent(made.get());
    const std::string written = WriteComponentText(made.get());
    EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF"
                                    "object Cadastro: TTestForm"))
        << written;
    // With the name in plain letters the same form has no byte order mark, so the mark is decided
    // anew at each writing.
    b->SetName("ButtonDinamico");
    EXPECT_TRUE(WriteComponentText(made.get()).starts_with("object Cadastro: TTestForm"));
    b->SetName("ButtonDin\xC3\xA2mico");
    // The text made from code has to survive a round trip as well, mark included.
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(IdeForms, StandardColourNamesReadAndWriteByName) {
    // The plain values have blue in the high byte and red in the low one, so 0xF0CAA6 is blue F0,
    // green CA, red A6. The values from 0x8000001A on are system colours: the top bit marks them
    // and the low byte is the index.
    struct Case {
        const char* name;
        TColor value;
    } cases[] = {
        {"clMoneyGreen", 0xC0DCC0},
        {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0},
        {"clHotLight", static_cast<TColor>(0x8000001A)},
        {"clGradientActiveCaption", static_cast<TColor>(0x8000001B)},
        {"clGradientInactiveCaption", static_cast<TColor>(0x8000001C)},
        {"clMenuHighlight", static_cast<TColor>(0x8000001D)},
        {"clMenuBar", static_cast<TColor>(0x8000001E)},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string("object F: TTestForm\n  Color = ") + c.name + "\nend\n";
        TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
        EXPECT_EQ(As<TTestForm>(root.get())->Color(), c.value) << c.name;
        // The name has to come back and not the number, even though only the value is checked in
        // the component.
        EXPECT_NE(WriteComponentText(root.get()).find(std::string("Color = ") + c.name),
                  std::string::npos)
            << c.name;
    }
    // The system ones resolve to a colour of their own.
    EXPECT_NE(ColorToRGB(clMenuHighlight), 0);
    EXPECT_NE(ColorToRGB(clMenuBar), ColorToRGB(clMenuHighlight));
}

TEST_F(IdeForms, UnknownPropertyNamesItsComponent) {
    try {
        ReadComponentText("object Form1: TTestForm\n  Position = poScreenCenter\nend\n", nullptr);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        // The message joins the component's name and the property, and the line is that of the
        // property, not of the object.
        EXPECT_EQ(e.Message(), "Line 2: Error reading Form1.Position: Unknown property");
    }
}

TEST_F(IdeForms, PictureDataOfEachGraphicClassReadsAndWritesBackTheSame) {
    TBitmap image(5, 3);
    image.Pixels().SetPixel(4, 2, 0x00FF00);
    std::vector<std::unique_ptr<TGraphic>> graphics;
    // The three PNG classes are listed separately because the data starts with the class name, and
    // each name has to come back as it was.
    graphics.push_back(std::make_unique<TBitmap>());
    graphics.push_back(std::make_unique<TPngImage>());
    graphics.push_back(std::make_unique<TPNGObject>());
    graphics.push_back(std::make_unique<TPortableNetworkGraphic>());
    graphics.push_back(std::make_unique<TJPEGImage>());
    // Runs before the icon and the metafile are added. Those two are filled in their own way, the
    // icon from the pixels and the metafile from a drawn line.
    for (const auto& g : graphics)
        g->Assign(&image);
    auto icon = std::make_unique<TIcon>();
    icon->SetImage({image.Pixels(), {}});
    graphics.push_back(std::move(icon));
    auto meta = std::make_unique<TMetafile>();
    // The size is set to that of the bitmap, so the width and height checks below hold for every
    // entry.
    meta->SetSize(5, 3);
    meta->AddLine({0, 0}, {4, 2}, clRed);
    graphics.push_back(std::move(meta));

    for (const auto& graphic : graphics) {
        SCOPED_TRACE(graphic->ClassName());
        TPicture picture;
        picture.SetGraphic(graphic.get());
        // The data is formatted with the indent that the property has in this text, so the same
        // string can be searched for in the written form.
        const std::string text = "object F: TTestForm\n  object B: TTestButton\n    Glyph.Data = " +
                                 FormatTextBinary(picture.SaveToData(), 4) + "\n  end\nend\n";
        TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
        TPicture* glyph = As<TTestButton>(root->FindComponent("B"))->Glyph();
        ASSERT_NE(glyph->Graphic(), nullptr);
        // Checks the class and not only the size, since another class could hold an image of the
        // same 5 x 3.
        EXPECT_EQ(glyph->Graphic()->ClassName(), graphic->ClassName());
        EXPECT_EQ(glyph->Width(), 5);
        EXPECT_EQ(glyph->Height(), 3);
        const std::string written = WriteComponentText(root.get());
        // Compares the stored bytes and not the pixels, so the check also suits JPEG, whose
        // compression loses detail.
        EXPECT_NE(written.find("Glyph.Data = " + FormatTextBinary(picture.SaveToData(), 4)),
                  std::string::npos);
    }
}

TEST_F(IdeForms, PictureErrorsNameTheComponentAndNoBinary) {
    // A glyph stream (a length and a BMP) where a picture's class name should be.
    const std::string text = "object F: TTestForm\n  object B: TTestButton\n"
                             "    Glyph.Data = {DE010000424DDE01000000000000}\n  end\nend\n";
    try {
        ReadComponentText(text, nullptr);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        // The whole message is compared, which also shows that none of the unreadable bytes are
        // quoted in it. The name is the full path from the component through Glyph to Data.
        EXPECT_EQ(e.Message(), "Line 3: Error reading B.Glyph.Data: Invalid picture data: it does "
                               "not start with the name of a graphic class");
    }
}

} // namespace
} // namespace kw::streamtest
