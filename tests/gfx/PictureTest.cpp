/*
 * Checks bitmaps and metafiles on their own, then the picture that holds one graphic at a time.
 * Formats are tested by saving, loading back and comparing, and the broken inputs are made by
 * cutting or editing valid bytes or by spelling them out. Failed loads must leave the earlier
 * content in place. The PictureTest fixture counts change notifications, and the expected counts
 * are running totals, so adding or moving a call in those tests shifts the later numbers.
 */
#include "kwdock/gfx/Picture.h"

#include "GfxTestUtil.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/Font.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/Icon.h"
#include "kwdock/gfx/Metafile.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/win/DeviceContext.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace kw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Bitmap, TransparentColourDefaultsToTheBottomLeftPixel) {
    TBitmap b(3, 2);
    b.Pixels().SetPixel(0, 1, 0x123456);
    // With two rows the bottom-left pixel is 0, 1. The colour is looked up when asked for, so
    // repainting that pixel changes the answer below.
    EXPECT_EQ(b.TransparentColor(), 0x123456);
    b.Pixels().SetPixel(0, 1, 0x654321);
    EXPECT_EQ(b.TransparentColor(), 0x654321);
    b.SetTransparentColor(clRed);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clRed);
    // clDefault gives up the fixed colour and goes back to reading the corner pixel.
    b.SetTransparentColor(clDefault);
    EXPECT_EQ(b.TransparentColor(), 0x654321);
}

TEST(Bitmap, CanvasFollowsTheSizeAndSetSizeKeepsPixels) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(2, 2);
    b.Canvas().Brush().SetColor(clRed);
    // The rectangle is larger than the bitmap on purpose; filling must stop at its edges.
    b.Canvas().FillRect(Rect(0, 0, 10, 10));
    b.SetSize(4, 3);
    EXPECT_EQ(b.Pixels().Pixel(1, 1), 0x0000FFu);
    // Pixels gained by growing start out white, while the old ones keep their red.
    EXPECT_EQ(b.Pixels().Pixel(3, 2), 0xFFFFFFu);
    // The same canvas is used after the resize: its brush is still red, and its clip must have
    // grown for 3, 2 to be reached.
    b.Canvas().FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(b.Pixels().Pixel(3, 2), 0x0000FFu);
    EXPECT_EQ(b.Canvas().ClipRect(), Rect(0, 0, 4, 3));
}

TEST(Bitmap, DrawCopiesScaledOrLeavesOutTheTransparentColour) {
    TBitmap b(2, 1);
    b.Pixels().SetPixel(0, 0, 0x0000FF);
    b.Pixels().SetPixel(1, 0, 0xFF0000);
    Surface s(4, 2, 0);
    TCanvas canvas(s);
    canvas.StretchDraw(Rect(0, 0, 4, 2), b);
    EXPECT_THAT(test::Art(s, 0, {{0x0000FF, 'R'}, {0xFF0000, 'B'}}), ElementsAre("RRBB", "RRBB"));
    s.Fill(0);
    b.SetTransparent(true); // red, the bottom-left colour, is left out
    canvas.Draw(1, 1, b);
    EXPECT_THAT(test::Art(s, 0, {{0x0000FF, 'R'}, {0xFF0000, 'B'}}), ElementsAre("....", "..B."));
}

TEST(Bitmap, UnscaledDrawCopiesWhatLiesInTheClipAndLeavesOutTheTransparentColour) {
    constexpr uint32_t kKey = 0x00FF00;
    constexpr uint32_t kBack = 0xAAAAAA;
    TBitmap b(6, 5);
    // Every third diagonal has the key colour. The other pixels hold a different multiple of
    // 0x010203 each, at most 30 times it, so no byte carries into the next, and a copy shifted by
    // one pixel cannot pass for the right one.
    const auto source = [](int x, int y) {
        return (x + y) % 3 == 0 ? kKey : static_cast<uint32_t>(0x010203 * (x + 1 + y * 6));
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            b.Pixels().SetPixel(x, y, source(x, y));
    b.SetTransparentColor(static_cast<TColor>(kKey));
    const struct {
        bool keyed;
        TPoint at; // context coordinates
    } cases[] = {
        {false, {2, 1}}, {true, {2, 1}}, {true, {-3, -2}}, {false, {6, 5}}, {true, {1, 6}}};
    // The origin is added to drawing positions, while the clip is already in surface coordinates:
    // drawing at 2, 1 puts the bitmap's first pixel at 3, 1 on the surface.
    const TPoint origin{1, 0};
    const TRect clip = Rect(2, 1, 9, 7); // surface coordinates
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyed << " at " << c.at.X << ", " << c.at.Y);
        Surface s(10, 8, kBack);
        const HDC dc = CreateSurfaceDC(&s);
        GetDeviceContext(dc)->origin = origin;
        GetDeviceContext(dc)->clip = clip;
        {
            // The inner scope ends the canvas before the context it draws on is deleted.
            TCanvas canvas(dc);
            b.SetTransparent(c.keyed);
            canvas.Draw(c.at.X, c.at.Y, b);
        }
        DeleteDC(dc);
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                // This maps a surface pixel back to the bitmap by undoing the origin and the
                // position. For a draw at 2, 1, surface pixel 3, 1 gives 0, 0.
                const int bx = x - origin.X - c.at.X;
                const int by = y - origin.Y - c.at.Y;
                const bool covered =
                    PtInRect(clip, {x, y}) && bx >= 0 && by >= 0 && bx < 6 && by < 5;
                const bool shown = covered && !(c.keyed && source(bx, by) == kKey);
                ASSERT_EQ(s.Pixel(x, y), shown ? source(bx, by) : kBack) << "at " << x << ", " << y;
            }
    }
}

TEST(Bitmap, LoadsBmpAndPngAndRejectsOthers) {
    TBitmap b;
    // The helper takes 0xRRGGBB, while a surface keeps red in the low byte, so red goes in as
    // 0xFF0000 and is read as 0x0000FF.
    b.LoadFromBytes(test::BmpBytes(2, 1, 24, {}, [](int x, int) { return x ? 0xFF0000u : 0u; }));
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Pixels().Pixel(1, 0), 0x0000FFu);
    b.LoadFromBytes(EncodePng(Surface(5, 4, 0x00FF00)));
    EXPECT_EQ(b.Width(), 5);
    EXPECT_THAT(
        [&] {
            b.LoadFromBytes(std::vector<uint8_t>{'G', 'I', 'F'});
        },
        ::testing::Throws<EInvalidGraphic>());
    // The rejected data must not have cleared the PNG's image.
    EXPECT_EQ(b.Width(), 5);
}

TEST(Bitmap, StreamsAndAssign) {
    TBitmap a(3, 2);
    a.Pixels().SetPixel(2, 1, 0x00FF00);
    std::stringstream stream;
    a.SaveToStream(stream);
    TBitmap b;
    b.LoadFromStream(stream);
    EXPECT_EQ(b.Pixels(), a.Pixels());
    b.SetTransparent(true);
    // Assigning copies the transparency setting along with the pixels, and assigning null empties
    // the bitmap, which then saves as no bytes at all.
    a.Assign(&b);
    EXPECT_TRUE(a.Transparent());
    a.Assign(nullptr);
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(a.SaveToBytes().empty());
}

TEST(Metafile, DrawsItsRecordsScaled) {
    TMetafile m;
    m.SetSize(4, 2);
    m.AddRect(Rect(0, 0, 2, 2), clRed);
    m.AddLine({2, 1}, {4, 1}, clBlue);
    Surface s(8, 4, 0);
    TCanvas canvas(s);
    // Scaling doubles both axes: the rectangle covers columns and rows 0 to 3, and the line moves
    // to row 2 and starts at column 4. It stays one pixel thick.
    canvas.StretchDraw(Rect(0, 0, 8, 4), m);
    EXPECT_THAT(test::Art(s, 0, {{0x0000FF, 'R'}, {0xFF0000, 'B'}}),
                ElementsAre("RRRR....", "RRRR....", "RRRRBBBB", "RRRR...."));
}

TEST(Metafile, EnhancedMetafileRoundTripAndMalformedFiles) {
    TMetafile m;
    m.SetSize(10, 20);
    m.AddRect(Rect(1, 2, 3, 4), clBtnFace);
    m.AddLine({0, 0}, {9, 19}, clNavy);
    const std::vector<uint8_t> bytes = m.SaveToBytes();
    // An enhanced metafile starts with a header record of at least 88 bytes, with its signature at
    // offset 40.
    ASSERT_GT(bytes.size(), 88u);
    EXPECT_EQ(std::string(bytes.begin() + 40, bytes.begin() + 44), " EMF");
    TMetafile back;
    back.LoadFromBytes(bytes);
    // A metafile holds RGB colours: a system colour is resolved when it is written.
    const std::vector<TMetafile::Record> expected{
        {TMetafile::RecordKind::FillRect, Rect(1, 2, 3, 4), ColorToRGB(clBtnFace)},
        {TMetafile::RecordKind::Line, Rect(0, 0, 9, 19), clNavy}};
    // A line is kept in the same bounds field as a rectangle, with its start as left and top and
    // its end as right and bottom.
    EXPECT_EQ(back.Records(), expected);
    EXPECT_EQ(back.Width(), 10);
    EXPECT_EQ(back.Height(), 20);
    EXPECT_FALSE(back.Foreign());
    EXPECT_EQ(back.SaveToBytes(), bytes);
    // Every shorter prefix, the empty one included, must be refused. The comparison at the end of
    // the test shows that none of these failures touched the records already loaded.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(back.LoadFromBytes(std::span(bytes).first(n)), EInvalidGraphic) << n;
    std::vector<uint8_t> bad = bytes;
    bad[92] = 3; // the first record's size, not a multiple of four
    EXPECT_THROW(back.LoadFromBytes(bad), EInvalidGraphic);
    bad = bytes;
    // The file size sits at offset 48, low byte first, so setting its last byte to 0x7F claims
    // about two billion bytes.
    bad[48] = 0xFF; // a file size beyond the data
    bad[51] = 0x7F;
    EXPECT_THROW(back.LoadFromBytes(bad), EInvalidGraphic);
    EXPECT_EQ(back.Records(), expected);
}

// Coordinates at the ends of the integer range read as the ends of the coordinate range,
// and the picture drawn scaled over them ends at once.
TEST(Metafile, ExtremeCoordinatesAreClampedAndDrawQuickly) {
    TMetafile m;
    m.SetSize(10, 20);
    m.AddRect(Rect(INT_MIN, 0, INT_MAX, 4), clRed);
    m.AddLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, clNavy);
    TMetafile back;
    back.LoadFromBytes(m.SaveToBytes());
    const std::vector<TMetafile::Record> expected{
        {TMetafile::RecordKind::FillRect, Rect(kMinCoord, 0, kMaxCoord, 4), clRed},
        {TMetafile::RecordKind::Line, Rect(kMinCoord, kMinCoord, kMaxCoord, kMaxCoord), clNavy}};
    EXPECT_EQ(back.Records(), expected);
    TBitmap target(16, 16);
    // The 10 x 20 picture is stretched over 26 x 26, scaling by 2.6 across and 1.3 down, so far
    // ends of the line land well outside the bitmap and have to be cut off rather than walked.
    back.Draw(target.Canvas(), Rect(-5, -5, 21, 21));
    int navy = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            navy += target.Canvas().Pixels(x, y) == ColorToRGB(clNavy);
    // On the diagonal x = y, the scaled line enters at the top near column 5 and leaves at the
    // right edge, about 11 pixels. The bound of 8 leaves room for rounding.
    EXPECT_GE(navy, 8) << "the line crosses the bitmap";
}

TEST(Metafile, TheOlderLayoutIsBroughtIntoTheCoordinateRangeAndWritesBackTheSame) {
    // "KWMF", version 1, 37 x 12, one fill from x = 46208, a colour with stray high bits.
    std::vector<uint8_t> bytes{'K', 'W', 'M', 'F', 1, 0};
    auto i32 = [&bytes](int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    // Width, height and record count come first, as 32-bit values. A record is then a kind byte,
    // four coordinates and a colour.
    i32(37);
    i32(12);
    i32(1);
    bytes.push_back(1);
    for (int32_t v : {46208, 16, 0, 0, 0x25000000})
        i32(v);
    TMetafile m;
    m.LoadFromBytes(bytes);
    ASSERT_EQ(m.Records().size(), 1u);
    // Clamping moves just the left edge. The rectangle stays inverted, with its right at 0, and is
    // not put in order.
    EXPECT_EQ(m.Records()[0].bounds, Rect(kMaxCoord, 16, 0, 0));
    TMetafile back;
    back.LoadFromBytes(m.SaveToBytes());
    ASSERT_EQ(back.Records().size(), 1u);
    EXPECT_EQ(back.Records()[0].bounds, m.Records()[0].bounds);
}

TEST(Metafile, ForeignRecordsKeepTheFileAsItWasAndDrawNothing) {
    TMetafile m;
    m.SetSize(8, 4);
    m.AddRect(Rect(0, 0, 8, 4), clRed);
    std::vector<uint8_t> bytes = m.SaveToBytes();
    // A record of another kind (EMR_SETBKMODE, 18) before the end record.
    const std::vector<uint8_t> setBkMode{18, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0};
    // The closing record is 20 bytes long, so this lands directly before it.
    bytes.insert(bytes.end() - 20, setBkMode.begin(), setBkMode.end());
    const auto total = static_cast<uint32_t>(bytes.size());
    // The header's file size must grow by the 12 inserted bytes to describe the new length.
    for (int i = 0; i < 4; ++i)
        bytes[48 + static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
    TMetafile back;
    back.LoadFromBytes(bytes);
    EXPECT_TRUE(back.Foreign());
    EXPECT_EQ(back.Width(), 8);
    // One unknown record turns the whole file foreign: even the fill that could be read is not
    // listed, and saving returns the loaded bytes unchanged.
    EXPECT_TRUE(back.Records().empty());
    EXPECT_EQ(back.SaveToBytes(), bytes);
    back.AddLine({0, 0}, {1, 1}, clBlue); // a change makes it its own
    EXPECT_FALSE(back.Foreign());
}

TEST(Metafile, ProjectsOlderStreamsStillRead) {
    // "KWMF", version 1, 3 x 2, one record: a filled rectangle (0, 0, 2, 1) in red.
    std::vector<uint8_t> old{'K', 'W', 'M', 'F', 1, 0};
    // The values go out low byte first, as this layout expects: width, height and the number of
    // records.
    for (uint32_t v : {3u, 2u, 1u})
        for (int shift = 0; shift < 32; shift += 8)
            old.push_back(static_cast<uint8_t>(v >> shift));
    old.push_back(1);
    for (uint32_t v : {0u, 0u, 2u, 1u, 0xFFu})
        for (int shift = 0; shift < 32; shift += 8)
            old.push_back(static_cast<uint8_t>(v >> shift));
    TMetafile m;
    m.LoadFromBytes(old);
    EXPECT_EQ(m.Width(), 3);
    ASSERT_EQ(m.Records().size(), 1u);
    EXPECT_EQ(m.Records()[0].bounds, Rect(0, 0, 2, 1));
    EXPECT_EQ(m.Records()[0].color, clRed);
}

class PictureTest : public ::testing::Test {
  protected:
    TPicture picture;
    int changes = 0;
    void SetUp() override {
        // A change inside the held graphic must arrive with the picture as sender, not the
        // graphic, so the handler checks that on each call.
        picture.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &picture);
            ++changes;
        };
    }
};

TEST_F(PictureTest, AskingForAKindMakesAnEmptyOneOfThatKind) {
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    TBitmap& b = picture.Bitmap();
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(picture.Graphic(), &b);
    // Asking again for the kind already held returns the same object and reports nothing, so the
    // count stays at one.
    EXPECT_EQ(&picture.Bitmap(), &b);
    EXPECT_EQ(changes, 1);
    // The icon takes the bitmap's place, so `b` must not be used from here on.
    picture.Icon();
    EXPECT_TRUE(picture.Graphic()->Is<TIcon>());
    EXPECT_EQ(changes, 2);
    // Changes of the graphic itself reach the picture.
    picture.Bitmap().SetSize(3, 4);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 4);
    // Two more than before: one for replacing the icon with a new bitmap and one for its SetSize.
    EXPECT_EQ(changes, 4);
}

TEST_F(PictureTest, AssignCopiesTheGraphicAndClearsForNone) {
    TPicture other;
    other.Bitmap().SetSize(2, 2);
    other.Bitmap().Pixels().SetPixel(0, 0, 0x0000FF);
    picture.Assign(&other);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(picture.Graphic()->Is<TBitmap>());
    // The picture gets a graphic of its own, so painting the source afterwards leaves the copy
    // red.
    EXPECT_NE(picture.Graphic(), other.Graphic());
    EXPECT_EQ(picture.Bitmap().Pixels(), other.Bitmap().Pixels());
    other.Bitmap().Pixels().SetPixel(0, 0, 0);
    EXPECT_EQ(picture.Bitmap().Pixels().Pixel(0, 0), 0x0000FFu);

    TPicture none;
    picture.Assign(&none);
    // A picture that holds nothing clears the target, just as null does further down.
    EXPECT_EQ(picture.Graphic(), nullptr);
    picture.Assign(&other.Bitmap()); // a graphic directly
    EXPECT_EQ(picture.Width(), 2);
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    // The four changes are the copy, the clearing by an empty picture, the bitmap given directly
    // and the clearing by null.
    EXPECT_EQ(changes, 4);

    TFont font;
    try {
        // An unrelated class is refused with both class names in the message.
        picture.Assign(&font);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TFont to a TPicture");
    }
    // A picture can give its graphic to a graphic.
    TBitmap target;
    target.Assign(&other);
    EXPECT_EQ(target.Pixels(), other.Bitmap().Pixels());
}

TEST_F(PictureTest, LoadFromFileChoosesTheKindByExtension) {
    test::TempDir dir;
    SavePng(Surface(3, 2, 0x00FF00), dir.File("a.png"));
    TBitmap bmp(4, 1);
    // The upper-case extension shows that case is ignored when choosing the kind.
    bmp.SaveToFile(dir.File("b.BMP"));
    TIcon icon;
    icon.SetImage({Surface(5, 5, 0x0000FF), {}});
    icon.SaveToFile(dir.File("c.ico"));
    TMetafile meta;
    meta.SetSize(7, 7);
    meta.SaveToFile(dir.File("d.kwm"));
    meta.SaveToFile(dir.File("e.emf"));

    struct Case {
        const char* file;
        const TClassInfo& kind;
        int width;
    } cases[] = {{"a.png", TBitmap::StaticClass(), 3},
                 {"b.BMP", TBitmap::StaticClass(), 4},
                 {"c.ico", TIcon::StaticClass(), 5},
                 {"d.kwm", TMetafile::StaticClass(), 7},
                 {"e.emf", TMetafile::StaticClass(), 7}};
    for (const Case& c : cases) {
        picture.LoadFromFile(dir.File(c.file));
        EXPECT_TRUE(picture.Graphic()->InheritsFrom(c.kind)) << c.file;
        EXPECT_EQ(picture.Width(), c.width) << c.file;
    }
    const int before = changes;
    test::WriteFile(dir.File("bad.ico"), {1, 2, 3});
    EXPECT_THROW(picture.LoadFromFile(dir.File("bad.ico")), EInvalidGraphic);
    // No such file was written, yet the error is EInvalidGraphic: the extension is judged before
    // the file is opened. A known extension with no file gives EFileError instead.
    EXPECT_THROW(picture.LoadFromFile(dir.File("a.gif")), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile(dir.File("missing.png")), EFileError);
    EXPECT_EQ(changes, before);
    // The last successful load, e.emf, is still held after three failures.
    EXPECT_TRUE(picture.Graphic()->Is<TMetafile>());
}

TEST_F(PictureTest, StoredDataNamesTheKindAndRoundTrips) {
    picture.Bitmap().SetSize(2, 3);
    picture.Bitmap().Pixels().SetPixel(1, 2, 0x0000FF);
    std::vector<uint8_t> data = picture.SaveToData();
    ASSERT_GT(data.size(), 8u);
    // The data starts with a length byte and the class name, 8 bytes for TBitmap, followed by the
    // graphic's own bytes. The escape ends at the T, which is not a hexadecimal digit.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "\x07TBitmap");
    TPicture back;
    back.LoadFromData(data);
    EXPECT_EQ(back.Bitmap().Pixels(), picture.Bitmap().Pixels());

    picture.Icon().SetImage({Surface(2, 2, 0xFF0000), {255, 0, 0, 255}});
    back.LoadFromData(picture.SaveToData());
    ASSERT_TRUE(back.Graphic()->Is<TIcon>());
    EXPECT_EQ(back.Icon().Image().alpha, picture.Icon().Image().alpha);

    picture.Metafile().SetSize(3, 3);
    picture.Metafile().AddRect(Rect(0, 0, 1, 1), clRed);
    back.LoadFromData(picture.SaveToData());
    EXPECT_EQ(back.Metafile().Records(), picture.Metafile().Records());

    picture.Assign(nullptr);
    EXPECT_TRUE(picture.SaveToData().empty());
    // Empty data is the stored form of a picture without a graphic, so it loads without error and
    // clears what was held.
    back.LoadFromData({});
    EXPECT_EQ(back.Graphic(), nullptr);
}

TEST_F(PictureTest, MalformedStoredDataIsRejectedAndLeavesThePicture) {
    picture.Bitmap().SetSize(1, 1);
    const int before = changes;
    // The cases fail at successive stages: the length byte, the characters of the name, the class
    // lookup and finally the graphic's own bytes. A name with nothing behind it is an error,
    // unlike data that is empty altogether.
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        const char* message;
    } cases[] = {
        {"name longer than data", {9, 'T', 'B'}, "truncated"},
        {"zero-length name", {0, 1, 2}, "does not start with the name of a graphic class"},
        {"binary where the name should be",
         {4, 0x89, 'P', 'N', 'G', 0},
         "Invalid picture data: it does not start with the name of a graphic class"},
        {"unknown class", {4, 'T', 'G', 'I', 'F', 0}, "unknown graphic class 'TGIF'"},
        {"bad bitmap", {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 'B', 'M', 1}, "Invalid bitmap"},
        {"bitmap class with no bytes", {7, 'T', 'B', 'i', 't', 'm', 'a', 'p'}, "not valid"},
    };
    for (const Case& c : cases) {
        try {
            picture.LoadFromData(c.data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
        }
    }
    // No rejected case may report a change or replace the 1 x 1 bitmap, even when the class name
    // was good and only the bytes after it were bad.
    EXPECT_EQ(changes, before);
    EXPECT_EQ(picture.Width(), 1);
}

TEST(PictureInfo, DataIsPublishedAsBinary) {
    const TPropInfo* data = TPicture::StaticClass().FindProperty("Data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Kind, TPropKind::Binary);
    TPicture a, b;
    a.Bitmap().SetSize(2, 2);
    // The bytes pass from one picture to the other through the property's accessors alone, so this
    // also covers the stored form described above.
    data->SetBytes(b, data->GetBytes(a));
    EXPECT_EQ(b.Width(), 2);
}

} // namespace
} // namespace kw
