// The bar's background as its window shows it (colour, centred, stretched and tiled
// pictures, the gradient), and which settings ask for a repaint, report a change or drop
// the gradient's colour table.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Icon.h"
#include "kwdock/gfx/Metafile.h"

#include <functional>
#include <string>
#include <vector>

namespace kw::test {
namespace {

// The fixture floats a frameless bar at an exact client size, gives its background a picture or
// gradient, and reads back the pixels of the window that was painted. Painting is driven by
// messages, so a test has to process the pending ones between a write and a look at the pixels.
// Two event counters run alongside: one counts the bar's paints, the other the background's change
// reports. The small pictures are built so that a pixel's colour tells which column, or which
// layer, it came from.
uint32_t Rgb(TColor c) {
    // System colours such as clBtnFace are turned into real colour values here, since a painted
    // pixel can only be compared with those.
    return static_cast<uint32_t>(ColorToRGB(c));
}

// The values are 0x00BBGGRR, so kFill is red 0x99, green 0x66 and blue 0x33. All four differ, so a
// wrong layer cannot pass for the right one.
constexpr TColor kFill = 0x00336699;  // the bar's colour
constexpr TColor kKey = 0x00FF0000;   // a bitmap's transparent colour (its bottom-left pixel)
constexpr TColor kInk = 0x000000C0;   // an opaque picture pixel
constexpr TColor kOther = 0x0000C000; // another one

// A bitmap whose column x has the colour 0x10 * (x + 1) in red and whose bottom-left pixel
// is the transparent colour.
std::unique_ptr<TBitmap> ColumnBitmap(int width, int height) {
    auto b = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b->Pixels().SetPixel(x, y, static_cast<uint32_t>(0x10 * (x + 1)));
    // This is written after the columns and replaces column 0 in the bottom row. A test that wants
    // column 0's own colour has to look at a higher row.
    b->Pixels().SetPixel(0, height - 1, static_cast<uint32_t>(kKey));
    return b;
}
uint32_t ColumnColor(int x) {
    return static_cast<uint32_t>(0x10 * (x + 1));
}

// An icon in one colour whose top-left pixel is transparent.
RgbaImage SolidIconImage(int width, int height, TColor color) {
    RgbaImage image;
    image.pixels = Surface(width, height, static_cast<uint32_t>(color));
    // There is one alpha byte per pixel, row by row, so index 0 is the top-left corner. The cast
    // makes the product a size_t before it is computed.
    image.alpha.assign(static_cast<std::size_t>(width) * height, 255);
    image.alpha[0] = 0;
    return image;
}
std::unique_ptr<TIcon> SolidIcon(int width, int height, TColor color) {
    auto icon = std::make_unique<TIcon>();
    icon->SetImage(SolidIconImage(width, height, color));
    return icon;
}

// An icon that records where it is drawn; its copies (a picture keeps a copy) share the log.
class RecordingIcon : public TIcon {
  public:
    explicit RecordingIcon(std::vector<TRect>* log) : log_(log) {}
    void Draw(TCanvas& canvas, const TRect& r) const override {
        log_->push_back(r);
        TIcon::Draw(canvas, r);
    }
    // The new object is again a RecordingIcon with the same log pointer, so drawing a copy that
    // starts from it still reaches the test's vector.
    std::unique_ptr<TGraphic> NewEmpty() const override {
        return std::make_unique<RecordingIcon>(log_);
    }

  private:
    // Not owned. The vector has to outlive the icon and any copy of it that may still be drawn.
    std::vector<TRect>* log_;
};

// A floating bar without a frame (the look and sizing frame that draw none), of a given
// client size, with nothing on it but its background.
class BackgroundTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        form->Show();
        bar = NewBar();
        // With opAutoSize on, the bar would choose its own size and the client sizes asked for by
        // the tests would not hold.
        bar->SetOptions(kDefaultOptions - opAutoSize);
        bar->SetStyle(kwdWin95);
        bar->SetColor(kFill);
        paints.Attach(bar->OnPaint());
        changes.Attach(back()->OnChange());
    }
    TkwDockBack* back() const { return bar->Background(); }
    // The floating sizes are those of the whole window, so the frame is added to get the wanted
    // client area. They are written before the bar floats, so the window takes them when it does.
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    void FloatWithClient(int width, int height) {
        const TPoint f = bar->DockForm()->GetFrameSize();
        bar->SetFloatLeft(600);
        bar->SetFloatTop(300);
        bar->SetFloatWidth(width + f.X);
        bar->SetFloatHeight(height + f.Y);
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
        ASSERT_EQ(bar->ClientWidth(), width);
        ASSERT_EQ(bar->ClientHeight(), height);
    }
    void Show(TkwDockBackStyle style, const TGraphic* graphic) {
        TPicture picture;
        picture.SetGraphic(graphic);
        // The local picture dies when this method returns, so the background has to hold a copy
        // rather than the pointer.
        back()->SetPicture(&picture);
        back()->SetStyle(style);
        // This makes the repaint independent of whether the two writes above ask for one; that
        // question belongs to ChangePropagationOfEachWrite.
        bar->Invalidate();
        ProcessPendingMessages();
    }
    uint32_t Pixel(int x, int y) const { return ClientPixel(bar, x, y); }
    // Draws one row as text: a dot is the bar's colour and a # is anything else, so a failed
    // comparison shows where the picture went.
    std::string Row(int y) const {
        std::string s;
        for (int x = 0; x < bar->ClientWidth(); ++x)
            s += Pixel(x, y) == Rgb(kFill) ? '.' : '#';
        return s;
    }
    int PixelsNot(uint32_t color) const {
        int n = 0;
        for (int y = 0; y < bar->ClientHeight(); ++y)
            for (int x = 0; x < bar->ClientWidth(); ++x)
                n += Pixel(x, y) != color;
        return n;
    }
    // The first round of messages uses up paints still pending from earlier steps, and the second
    // delivers those the action asked for. Without the first, an old paint would be counted as the
    // action's. Only the paint counter is reset, so callers clear the change counter themselves.
    int PaintsAfter(const std::function<void()>& action) {
        ProcessPendingMessages();
        paints.count = 0;
        action();
        ProcessPendingMessages();
        return paints.count;
    }

    TestBar* bar = nullptr;
    EventCounter paints;
    EventCounter changes;
};

TEST_F(BackgroundTest, NewBarHasASolidBackgroundAnEmptyPictureAndAWhiteGradient) {
    EXPECT_EQ(back()->Style(), kwdSolid);
    EXPECT_EQ(back()->Picture()->Graphic(), nullptr);
    EXPECT_EQ(back()->GetGradient(), clWhite);
    FloatWithClient(30, 20);
    EXPECT_EQ(PixelsNot(Rgb(kFill)), 0);
}

TEST_F(BackgroundTest, ClippedPictureIsCentredWithTheSmallerHalfOfTheFillLeft) {
    FloatWithClient(11, 9);
    const auto picture = ColumnBitmap(4, 3);
    Show(kwdPictureClip, picture.get());
    // (11 - 4) div 2 = 3 pixels of fill on the left, 4 on the right; rows 3 to 5.
    EXPECT_EQ(Row(2), "...........");
    EXPECT_EQ(Row(3), "...####....");
    EXPECT_EQ(Row(4), "...####....");
    // Vertically (9 - 3) div 2 = 3, so the picture's last row is row 5, and its bottom-left pixel,
    // the transparent one, lands at column 3.
    EXPECT_EQ(Row(5), "....###....") << "the transparent pixel shows the bar's colour";
    EXPECT_EQ(Row(6), "...........");
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Pixel(3 + x, 4), ColumnColor(x));
}

// The division has to truncate towards zero: -5 div 2 is -2. Rounding down would give -3 and show
// columns 3 to 13 instead.
TEST_F(BackgroundTest, ClippedPictureWiderThanTheBarOverhangsTheSmallerPartLeft) {
    FloatWithClient(11, 9);
    const auto picture = ColumnBitmap(16, 3);
    Show(kwdPictureClip, picture.get());
    // (11 - 16) div 2 = -2: columns 2 to 12 of the picture show.
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(Pixel(x, 4), ColumnColor(x + 2)) << "x " << x;
}

// The 4 by 4 icon starts at column (12 - 4) div 2 = 4 and row (10 - 4) div 2 = 3. Its transparent
// corner is therefore pixel (4, 3), and row 3 shows ink only from column 5.
TEST_F(BackgroundTest, ClippedIconIsDrawnAtItsOwnSizeOverTheFill) {
    FloatWithClient(12, 10);
    const auto icon = SolidIcon(4, 4, kInk);
    Show(kwdPictureClip, icon.get());
    EXPECT_EQ(Row(2), "............");
    EXPECT_EQ(Row(3), ".....###....") << "the icon's transparent corner shows the fill";
    EXPECT_EQ(Pixel(5, 3), Rgb(kInk));
    EXPECT_EQ(Row(6), "....####....");
    EXPECT_EQ(Row(7), "............");
}

TEST_F(BackgroundTest, StretchedPictureFillsTheWholeClientArea) {
    FloatWithClient(40, 20);
    // Stretched to 40 by 20, each source pixel becomes a block of 20 by 10. The checks look at
    // opposite corners of the blocks, so a boundary that is off by one shows up.
    TBitmap bitmap(2, 2);
    bitmap.Pixels().SetPixel(0, 0, static_cast<uint32_t>(kInk));
    bitmap.Pixels().SetPixel(1, 0, static_cast<uint32_t>(kOther));
    bitmap.Pixels().SetPixel(0, 1, static_cast<uint32_t>(kKey));
    bitmap.Pixels().SetPixel(1, 1, static_cast<uint32_t>(kInk));
    Show(kwdPictureStretch, &bitmap);
    EXPECT_EQ(Pixel(0, 0), Rgb(kInk));
    EXPECT_EQ(Pixel(19, 9), Rgb(kInk));
    EXPECT_EQ(Pixel(20, 0), Rgb(kOther));
    EXPECT_EQ(Pixel(39, 9), Rgb(kOther));
    EXPECT_EQ(Pixel(0, 10), Rgb(kFill)) << "the transparent colour takes the brush";
    EXPECT_EQ(Pixel(19, 19), Rgb(kFill));
    EXPECT_EQ(Pixel(20, 10), Rgb(kInk));
    EXPECT_EQ(Pixel(39, 19), Rgb(kInk));

    // An icon's hole comes from its alpha, here at the top left, while the bitmap's came from the
    // colour of its bottom-left pixel. The fill therefore shows in a different quarter.
    const auto icon = SolidIcon(2, 2, kOther);
    Show(kwdPictureStretch, icon.get());
    EXPECT_EQ(Pixel(0, 0), Rgb(kFill)) << "the transparent quarter";
    EXPECT_EQ(Pixel(19, 9), Rgb(kFill));
    EXPECT_EQ(Pixel(20, 0), Rgb(kOther));
    EXPECT_EQ(Pixel(0, 10), Rgb(kOther));
    EXPECT_EQ(Pixel(39, 19), Rgb(kOther));
}

TEST_F(BackgroundTest, PatternTilesColumnByColumnAndOverhangs) {
    // Tiles of 32 start at 0, 32, 64 and 96 across and at 0 and 32 down, which makes eight. The
    // last column has only 4 visible pixels and the last row 8, yet their rectangles keep the full
    // size.
    FloatWithClient(100, 40);
    std::vector<TRect> drawn;
    RecordingIcon icon(&drawn);
    icon.SetImage(SolidIconImage(32, 32, kInk));
    Show(kwdPicturePattern, &icon);
    const std::vector<TRect> expected = {Bounds(0, 0, 32, 32),  Bounds(0, 32, 32, 32),
                                         Bounds(32, 0, 32, 32), Bounds(32, 32, 32, 32),
                                         Bounds(64, 0, 32, 32), Bounds(64, 32, 32, 32),
                                         Bounds(96, 0, 32, 32), Bounds(96, 32, 32, 32)};
    // Show may lead to more than one paint, so the log can hold several rounds of tiles. This has
    // to stop the test when there are too few, because the iterator below would otherwise point
    // before the start of the vector.
    ASSERT_GE(drawn.size(), expected.size());
    // The last paint's tiles.
    const std::vector<TRect> last(drawn.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                  drawn.end());
    EXPECT_EQ(last, expected);
    EXPECT_EQ(Pixel(99, 39), Rgb(kInk)) << "the last tiles are drawn whole";
    EXPECT_EQ(Pixel(96, 32), Rgb(kFill)) << "each tile's transparent corner";
    EXPECT_EQ(Pixel(97, 32), Rgb(kInk));

    // Rows repeat every 2 pixels, so row 39 is a tile's bottom row and row 0 a top row. In row 39
    // each third pixel, starting at 0, is the transparent one and shows the fill.
    const auto bitmap = ColumnBitmap(3, 2);
    Show(kwdPicturePattern, bitmap.get());
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(Pixel(x, 0), ColumnColor(x % 3)) << "x " << x;
        EXPECT_EQ(Pixel(x, 39), x % 3 == 0 ? Rgb(kFill) : ColumnColor(x % 3)) << "x " << x;
    }
}

TEST_F(BackgroundTest, GradientRunsFromItsColourTowardsTheBarsColour) {
    // At 128 pixels wide the last column shows entry 127, which stops just short of the end
    // colour. For kFill's red, 0x99 or 153, that is 255 - 102 * 127 / 128 = 255 - 101 = 154.
    FloatWithClient(128, 10);
    back()->SetGradient(clWhite);
    back()->SetStyle(kwdGradient);
    ProcessPendingMessages();
    // Entry 127 of a table from S to E is S - (S - E) * 127 / 128 in every channel.
    const auto lastEntry = [](TColor end) {
        const uint32_t e = Rgb(end);
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const int s = 255;
            const int c = static_cast<int>((e >> shift) & 0xFF);
            out |= static_cast<uint32_t>(s - (s - c) * 127 / 128) << shift;
        }
        return out;
    };
    EXPECT_EQ(Pixel(0, 5), Rgb(clWhite));
    EXPECT_EQ(Pixel(127, 5), lastEntry(kFill));
    EXPECT_EQ(Pixel(127, 0), Pixel(127, 9)) << "bands run the full height";

    // The far end comes from the bar's colour, so writing that colour must renew the gradient too.
    // Towards black each channel ends at 255 - 255 * 127 / 128 = 255 - 253 = 2.
    bar->SetColor(clBlack);
    ProcessPendingMessages();
    EXPECT_EQ(Pixel(0, 5), Rgb(clWhite));
    EXPECT_EQ(Pixel(127, 5), 0x020202u) << "the new colour reaches the right end";

    back()->SetGradient(clRed);
    ProcessPendingMessages();
    EXPECT_EQ(Pixel(0, 5), Rgb(clRed));
}

TEST_F(BackgroundTest, DefaultGradientRunsFromWhiteTowardsTheButtonFace) {
    // Only the bar's colour is replaced here; the gradient's start colour keeps its initial white.
    bar->SetColor(clBtnFace);
    FloatWithClient(128, 10);
    back()->SetStyle(kwdGradient);
    ProcessPendingMessages();
    EXPECT_EQ(Pixel(0, 0), Rgb(clWhite));
    const uint32_t face = Rgb(clBtnFace);
    const uint32_t right = Pixel(127, 0);
    for (int shift : {0, 8, 16}) {
        const int f = static_cast<int>((face >> shift) & 0xFF);
        EXPECT_EQ(static_cast<int>((right >> shift) & 0xFF), 255 - (255 - f) * 127 / 128);
    }
}

TEST_F(BackgroundTest, WhatIsNotABitmapOrIconLeavesOnlyTheFill) {
    FloatWithClient(20, 12);
    TMetafile metafile;
    metafile.SetSize(8, 8);
    // The rectangle is painted in ink, so a metafile that did get drawn would show up against the
    // fill.
    metafile.AddRect(Rect(0, 0, 8, 8), kInk);
    const TBitmap empty;
    struct Case {
        const char* name;
        const TGraphic* graphic;
    };
    for (const Case& c :
         {Case{"metafile", &metafile}, Case{"empty bitmap", &empty}, Case{"no graphic", nullptr}})
        for (TkwDockBackStyle style : {kwdPictureClip, kwdPictureStretch, kwdPicturePattern}) {
            SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(static_cast<int>(style)));
            Show(style, c.graphic);
            EXPECT_EQ(PixelsNot(Rgb(kFill)), 0);
        }
}

// Which writes repaint, report a change (Changed, the OnChange event) or drop the gradient's
// colour table.
TEST_F(BackgroundTest, ChangePropagationOfEachWrite) {
    FloatWithClient(30, 20);
    const auto bitmap = ColumnBitmap(4, 4);
    TPicture picture;
    picture.SetGraphic(bitmap.get());
    struct Case {
        const char* name;
        std::function<void()> write;
        bool repaints, changed, dropsTable;
    };
    // A picture write is not compared with the present value, so even assigning the background's
    // own picture repaints and reports. The gradient's colour repaints and drops the table but
    // reports nothing, and a change made inside the picture goes unnoticed.
    const Case cases[] = {
        {"Style, new value", [&] { back()->SetStyle(kwdPictureClip); }, true, true, true},
        {"Style, same value", [&] { back()->SetStyle(kwdSolid); }, false, false, false},
        {"Picture", [&] { back()->SetPicture(&picture); }, true, true, false},
        {"Picture, its own", [&] { back()->SetPicture(back()->Picture()); }, true, true, false},
        {"Gradient, new value", [&] { back()->SetGradient(clRed); }, true, false, true},
        {"Gradient, same value", [&] { back()->SetGradient(clWhite); }, false, false, false},
        {"picture changed in place", [&] { back()->Picture()->Bitmap().SetSize(5, 5); }, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from solid and white, whatever the one before it left behind. The "same
        // value" rows depend on this, and the table is built afterwards because these two writes
        // may drop it.
        back()->SetStyle(kwdSolid);
        back()->SetGradient(clWhite);
        back()->Gradient().GetColor(0); // builds the table
        ASSERT_TRUE(back()->Gradient().HasColorTable());
        // Cleared only now, because putting the style back can itself report a change.
        changes.count = 0;
        changes.lastSender = nullptr;
        const int repaints = PaintsAfter(c.write);
        EXPECT_EQ(repaints > 0, c.repaints);
        EXPECT_EQ(changes.count, c.changed ? 1 : 0);
        EXPECT_EQ(changes.lastSender, c.changed ? back() : nullptr);
        EXPECT_EQ(back()->Gradient().HasColorTable(), !c.dropsTable);
    }
}

TEST_F(BackgroundTest, AssignCopiesStyleAndPictureButNeverTheGradient) {
    FloatWithClient(30, 20);
    TkwDockBack source(bar);
    const auto bitmap = ColumnBitmap(6, 3);
    TPicture picture;
    picture.SetGraphic(bitmap.get());
    source.SetPicture(&picture);
    source.SetGradient(clRed);

    // The same style: the picture comes over without a repaint or a change report.
    back()->Gradient().GetColor(0);
    changes.count = 0;
    // The source is a local object, so the bar has to copy from it and not adopt it.
    EXPECT_EQ(PaintsAfter([&] { bar->SetBackground(&source); }), 0);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(back()->Picture()->Width(), 6);
    EXPECT_EQ(back()->GetGradient(), clWhite);
    EXPECT_TRUE(back()->Gradient().HasColorTable());

    // Another style: as writing Style.
    source.SetStyle(kwdPictureClip);
    EXPECT_GT(PaintsAfter([&] { back()->Assign(&source); }), 0);
    // The counter was last cleared before the first assignment, which reported nothing, so this
    // single report belongs to the change of style.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(back()->Style(), kwdPictureClip);
    EXPECT_EQ(back()->GetGradient(), clWhite);
    EXPECT_FALSE(back()->Gradient().HasColorTable());
    EXPECT_NE(bar->Background(), &source) << "the bar keeps its own object";
}

TEST_F(BackgroundTest, AssignFromAnotherKindOfObjectIsAConversionError) {
    TFont font;
    EXPECT_THROW(back()->Assign(&font), EConvertError);
}

} // namespace
} // namespace kw::test
