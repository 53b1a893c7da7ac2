/*
 * Pins down how a TColor is laid out and how it converts to RGB, to a pixel and to text and back.
 * A plain colour has red in the low byte; a system colour has 0x80 in the top byte and an index
 * into the system table below it. That table is shared, so the fixture resets it after each test.
 */
#include "kwdock/gfx/Color.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/win/SysColors.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

class ColorTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetSysColors(); }
};

TEST_F(ColorTest, ValuesFollowTheByteOrderAndSystemIndexes) {
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(static_cast<uint32_t>(clWindowFrame), 0x80000006u);
    EXPECT_EQ(static_cast<uint32_t>(clCaptionText), 0x80000009u);
    EXPECT_EQ(static_cast<uint32_t>(clBtnShadow), 0x80000010u);
    EXPECT_EQ(static_cast<uint32_t>(clBtnHighlight), 0x80000014u);
    EXPECT_EQ(static_cast<uint32_t>(clInfoBk), 0x80000018u);
}

TEST_F(ColorTest, ColorToRgbReadsThePresentSystemTable) {
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
    SetSysColor(COLOR_BTNFACE, 0x123456);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x123456);
    EXPECT_EQ(ColorToRGB(0x00ABCDEF), 0x00ABCDEF);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    // ColorToRGB passes clNone through, but a pixel needs a real colour, and it becomes white.
    EXPECT_EQ(ColorToPixel(clNone), 0xFFFFFFu);
}

TEST_F(ColorTest, NamesAndHexRoundTrip) {
    struct Case {
        TColor color;
        const char* text;
    } cases[] = {
        {clBtnFace, "clBtnFace"},  {clWhite, "clWhite"},
        {clNone, "clNone"},        {cl3DDkShadow, "cl3DDkShadow"},
        {0x00123456, "$00123456"}, {static_cast<TColor>(0x80000030u), "$80000030"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.color), c.text);
        EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
    }
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_EQ(StringToColor("255"), clRed);
    // This is 0x8000000F read as a signed 32-bit number, so the sign bit of a system colour
    // survives decimal text.
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
    EXPECT_FALSE(IdentToColor("clNoSuchColour").has_value());
}

TEST_F(ColorTest, MalformedTextIsAConvertError) {
    // "$100000000" and "4294967296" are both 2 to the power 32, one more than 32 bits can hold.
    for (const char* bad : {"", "$", "clNoSuch", "$1G", "12x", "$100000000", "-$10", "4294967296"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

} // namespace
} // namespace kw
