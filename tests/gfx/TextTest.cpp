/*
 * Checks text drawing and measuring from two sides. The canvas tests draw on a white surface and
 * compare the bounding box of the changed pixels with what the canvas measured. The engine tests
 * ask the shared FontEngine directly which file a font name leads to, which cached face it returns
 * and how wide and high its text is. Many expected values are exact, so they depend on the font
 * files the engine finds.
 */
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/FontEngine.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kw {
namespace {

constexpr uint32_t kBack = 0xFFFFFF;

// The bounding box of every pixel that is not the background; empty when none.
TRect InkBox(const Surface& s) {
    // Starts inside out, so the first ink pixel sets all four sides. A blank 120 x 40 surface
    // leaves (120, 40, 0, 0), which counts as empty.
    TRect box{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if ((s.Pixel(x, y) & 0xFFFFFF) != kBack) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

class TextTest : public ::testing::Test {
  protected:
    // Must stay declared before the canvas, which is built on it: members are made in this order
    // and destroyed in reverse.
    Surface surface{120, 40, kBack};
    TCanvas canvas{surface};
    void SetUp() override {
        // With a solid brush TextOut would also fill the background, and InkBox would find the
        // filled box instead of the glyphs.
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetColor(clBlack);
    }
};

TEST_F(TextTest, TextLiesInsideItsMeasuredBox) {
    struct Case {
        const char* name;
        TFontStyles style;
        int height;
        const char* text;
    } cases[] = {
        {"MS Sans Serif", {}, -11, "Hg"},
        {"Small Fonts", {fsBold}, -9, "Quarn"},
        {"Arial", {fsItalic}, -16, "jWfy"},
        {"Courier New", {fsUnderline}, -13, "Ag_j"},
        {"No Such Font", {fsStrikeOut}, 14, "ÅÉjq"},
    };
    for (const auto& c : cases) {
        // Wipes the previous case's text, which would otherwise widen the ink box.
        surface.Fill(kBack);
        canvas.Font().SetName(c.name);
        canvas.Font().SetStyle(c.style);
        canvas.Font().SetHeight(c.height);
        const int w = canvas.TextWidth(c.text), h = canvas.TextHeight(c.text);
        canvas.TextOut(10, 7, c.text);
        const TRect ink = InkBox(surface);
        ASSERT_FALSE(IsRectEmpty(ink)) << c.name;
        EXPECT_GE(ink.Left, 10) << c.name;
        EXPECT_GE(ink.Top, 7) << c.name;
        EXPECT_LE(ink.Right, 10 + w) << c.name;
        EXPECT_LE(ink.Bottom, 7 + h) << c.name;
        // The text really fills most of its box, not a corner of it.
        EXPECT_GE(ink.Width(), w / 2) << c.name;
        EXPECT_GE(ink.Height(), h / 2) << c.name;
        // TextOut leaves the pen at the end of the text on the same top line, so a following text
        // can continue there.
        EXPECT_EQ(canvas.PenPos(), Point(10 + w, 7));
    }
}

TEST_F(TextTest, MeasuresGrowWithTextAndSize) {
    canvas.Font().SetHeight(-11);
    const int small = canvas.TextWidth("Dock bar");
    EXPECT_GT(small, canvas.TextWidth("Dock"));
    EXPECT_EQ(canvas.TextWidth(""), 0);
    const int h11 = canvas.TextHeight("x");
    canvas.Font().SetHeight(-22);
    // Twice the height should give about twice the width. Asking only for more than one and a half
    // times leaves room for rounding to whole pixels: from 40 it must pass 60.
    EXPECT_GT(canvas.TextWidth("Dock bar"), small * 3 / 2);
    EXPECT_GT(canvas.TextHeight("x"), h11 * 3 / 2);
    // Positive heights are the whole cell.
    canvas.Font().SetHeight(20);
    EXPECT_NEAR(canvas.TextHeight("x"), 20, 1);
    canvas.Font().SetStyle({fsBold});
    EXPECT_GT(canvas.TextWidth("mmmm"), 0);
}

TEST_F(TextTest, SolidBrushFillsTheTextBoxFirst) {
    // Setting a colour also turns the clear brush from SetUp solid again.
    canvas.Brush().SetColor(clRed);
    canvas.Font().SetColor(clBlue);
    canvas.TextOut(5, 5, "ab");
    const TSize size = canvas.TextExtent("ab");
    EXPECT_EQ(InkBox(surface), Bounds(5, 5, size.cx, size.cy));
    // The corner has the brush's red, 0x0000FF, and not the blue of the text.
    EXPECT_EQ(surface.Pixel(5, 5), 0x0000FFu);
}

TEST_F(TextTest, TextRectDrawsNothingOutsideItsRectangle) {
    canvas.Font().SetHeight(-20);
    // The text starts at x = 4, left of the rectangle, and runs on past its right side, so both
    // edges have to clip.
    canvas.TextRect(Rect(10, 5, 20, 30), 4, 5, "WWWWWW");
    const TRect ink = InkBox(surface);
    ASSERT_FALSE(IsRectEmpty(ink));
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 20);
}

TEST_F(TextTest, TextUsesTheFontColourWithAntialiasedEdges) {
    canvas.Font().SetColor(clRed);
    // Large enough for the stem to cover whole pixels. Thin strokes might leave only blended edge
    // pixels, and the exact colour would never appear.
    canvas.Font().SetHeight(-30);
    canvas.TextOut(0, 0, "I");
    bool solid = false;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            solid = solid || (surface.Pixel(x, y) & 0xFFFFFF) == 0x0000FF;
    EXPECT_TRUE(solid);
}

// Leaves only the file name, as the folder of the fonts differs between machines.
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

TEST(FontEngine, NamesResolveToMetricCompatibleFamiliesWithDejaVuForTheRest) {
    FontEngine& fe = FontEngine::Instance();
    // Names are matched without regard to case. Where a family has no file for a style, the
    // upright or regular file is expected and the style is made from it. Names without a match end
    // at a DejaVu face.
    struct Case {
        const char* name;
        TFontStyles style;
        const char* file;
    } cases[] = {
        {"Arial", {}, "LiberationSans-Regular.ttf"},
        {"arial", {fsBold}, "LiberationSans-Bold.ttf"},
        {"Helvetica", {fsItalic}, "LiberationSans-Italic.ttf"},
        {"Times New Roman", {fsBold, fsItalic}, "LiberationSerif-BoldItalic.ttf"},
        {"Courier New", {}, "LiberationMono-Regular.ttf"},
        {"Tahoma", {}, "tahoma.ttf"},
        {"Tahoma", {fsBold}, "tahomabd.ttf"},
        {"Tahoma", {fsItalic}, "tahoma.ttf"}, // slanted from the upright face
        {"MS Sans Serif", {}, "ms_sans_serif.ttf"},
        {"MS Sans Serif", {fsBold}, "ms_sans_serif.ttf"}, // emboldened
        {"Small Fonts", {}, "small_fonts.ttf"},
        {"Calibri", {}, "Carlito-Regular.ttf"},
        {"Cambria", {fsBold}, "Caladea-Bold.ttf"},
        {"Unheard Of", {}, "DejaVuSans.ttf"},
        {"Unheard Of", {fsBold}, "DejaVuSans-Bold.ttf"},
        {"Consolas", {}, "DejaVuSansMono.ttf"},
        {"Georgia", {}, "DejaVuSerif.ttf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileName(fe.ResolveFile(c.name, c.style)), c.file) << c.name;
    // Same settings give the same cached face.
    EXPECT_EQ(&fe.Font("Arial", {}, -11), &fe.Font("Arial", {}, -11));
    // Addresses are compared, not contents. Both names lead to the same file, so they must share
    // one face.
    EXPECT_EQ(&fe.Font("Arial", {}, -11), &fe.Font("Helvetica", {}, -11));
}

TEST(FontEngine, TextMeasuresAsTheOriginalFontsDo) {
    // Widths the platform's own fonts give these strings at 96 dpi.
    FontEngine& fe = FontEngine::Instance();
    struct Case {
        const char* name;
        int height;
        TFontStyles style;
        const char* text;
        int width;
    } cases[] = {
        {"MS Sans Serif", -11, {}, "Elevation (degrees)", 91},
        {"MS Sans Serif", -11, {}, "Save to file: (click button to browse for file)", 200},
        {"MS Sans Serif", -13, {}, "Area:", 32},
        {"Tahoma", -12, {}, "Pedido", 37},
        {"Arial", -16, {fsBold}, "Conhecimento N\u00BA", 134},
        {"Arial", -11, {fsBold}, "Banco/Conta de", 85},
    };
    // TextWidth takes code points, so the text is decoded first: the sign after "Conhecimento N"
    // is two bytes but one character to measure.
    for (const Case& c : cases)
        EXPECT_EQ(fe.Font(c.name, c.style, c.height).TextWidth(DecodeUtf8(c.text)), c.width)
            << c.name << ' ' << c.height << ' ' << c.text;
}

TEST(FontEngine, BitmapFacesServeTheirOwnSizesAndHandLargerTextOn) {
    FontEngine& fe = FontEngine::Instance();
    struct Case {
        // Heights -11 and -12 share the 13-pixel cell, while -13 already takes the 16-pixel one.
        // The positive 13 asks for the whole cell and so gets the same size as -11.
        int height, ascent, cell;
    } cases[] = {{-11, 11, 13}, {-12, 11, 13}, {-13, 13, 16}, {-16, 16, 20}, {13, 11, 13}};
    for (const Case& c : cases) {
        SizedFont& f = fe.Font("MS Sans Serif", {}, c.height);
        EXPECT_EQ(f.Ascent(), c.ascent) << c.height;
        EXPECT_EQ(f.Height(), c.cell) << c.height;
    }
    // Far above its largest size the bitmap face gives way to a scalable one.
    EXPECT_EQ(&fe.Font("MS Sans Serif", {}, -32), &fe.Font("Arial", {}, -32));
    // A bold drawn from a regular face is one pixel wider per character.
    const std::u32string text = U"Bold";
    EXPECT_EQ(fe.Font("MS Sans Serif", {fsBold}, -11).TextWidth(text),
              fe.Font("MS Sans Serif", {}, -11).TextWidth(text) + 4);
}

TEST(FontEngine, Utf8DecodingWithLatin1Fallback) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
    // Three bytes give 4, 6 and 6 bits: 0x2, 0x02 and 0x2C make 0x20AC.
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), U"\u20AC");
    // 0xE9 would begin a three-byte sequence, but 't' cannot continue one, so the byte stands for
    // itself.
    EXPECT_EQ(DecodeUtf8("\xE9t\xE9"), U"\u00E9t\u00E9"); // Latin-1 bytes
    EXPECT_EQ(DecodeUtf8("\xC3"), U"\u00C3");             // cut short
    // Decoded plainly this would be U+0000 in two bytes where one is enough. Such a form is
    // refused and each byte is taken as a character.
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), U"\u00C0\u0080");   // overlong
}

} // namespace
} // namespace kw
