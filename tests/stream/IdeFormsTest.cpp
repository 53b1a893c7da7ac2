// Whole forms as the platform's IDE writes them, read into components and written back.

#include "StreamTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Color.h"
#include "platform/stream/TextForm.h"

#include <gtest/gtest.h>

namespace kw::streamtest {
namespace {

class IdeForms : public StreamTest {};

TEST_F(IdeForms, ReadsBomDesignTimePpiUnicodeNamesCodePageTextAndCtrlZ) {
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
    EXPECT_EQ(form->Caption(), "Cadastro de usu\xC3\xA1rios");
    auto* button = As<TTestButton>(form->FindComponent("ButtonDin\xC3\xA2mico"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption(), "Din\xC3\xA2mico\xE2\x80\xA6");

    // Written back in ASCII, and read again to the same text.
    const std::string written = WriteComponentText(form);
    EXPECT_NE(written.find("Caption = 'Cadastro de usu'#225'rios'"), std::string::npos) << written;
    EXPECT_NE(written.find("object ButtonDin\xC3\xA2mico: TTestButton"), std::string::npos);
    TOwnedPtr<TComponent> again(ReadComponentText(written, nullptr));
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(IdeForms, StandardColourNamesReadAndWriteByName) {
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
        EXPECT_EQ(e.Message(), "Line 2: Error reading Form1.Position: Unknown property");
    }
}

} // namespace
} // namespace kw::streamtest
