// Pictures in stored forms as the platform's IDE lays them out: a bitmap's stream is a
// length and a BMP file; a picture's is its graphic's class name and that graphic's stream.

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/GraphicError.h"
#include "kwdock/gfx/Icon.h"
#include "kwdock/gfx/JpegCodec.h"
#include "kwdock/gfx/JpegImage.h"
#include "kwdock/gfx/Metafile.h"
#include "kwdock/gfx/Picture.h"
#include "kwdock/gfx/PngCodec.h"
#include "kwdock/gfx/PngImage.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kw {
namespace {

using ::testing::HasSubstr;

// Reads four bytes, lowest first: 0x36, 0x0C, 0, 0 give 0x0C36. The caller must make sure that at
// + 3 is inside the data. Each byte is widened before the shift, since a top byte of 0x80 or more
// would not fit a signed int when shifted by 24.
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
           (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// 6 x 4: red left half, blue right half, one green pixel.
std::unique_ptr<TBitmap> SmallImage() {
    auto b = std::make_unique<TBitmap>(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            b->Pixels().SetPixel(x, y, x < 3 ? 0x0000FF : 0xFF0000);
    // Colours are 0xBBGGRR, so 0x0000FF is red. The green pixel sits off centre, so an image read
    // back upside down or mirrored does not compare equal.
    b->Pixels().SetPixel(1, 1, 0x00FF00);
    return b;
}

// A class name as a short string, then the rest.
std::string ClassPrefix(const std::vector<uint8_t>& data) {
    // The first byte is the number of characters, so {7, 'T', 'B', ...} gives "TBitmap". The data
    // must hold that byte and all the characters it announces, as nothing is checked here.
    return std::string(data.begin() + 1, data.begin() + 1 + data[0]);
}

TEST(StoredBitmap, DataIsALengthAndABmpFile) {
    const std::unique_ptr<TBitmap> small = SmallImage();
    const TBitmap& image = *small;
    const std::vector<uint8_t> data = image.WriteData();
    ASSERT_GT(data.size(), 6u);
    // The length counts what follows it, not its own four bytes.
    EXPECT_EQ(Le32(data, 0), data.size() - 4);
    EXPECT_EQ(data[4], 'B');
    EXPECT_EQ(data[5], 'M');
    // A BMP keeps its size at offset 2, which is offset 6 here behind the length.
    EXPECT_EQ(Le32(data, 6), data.size() - 4); // the BMP's own file size
    TBitmap back;
    back.ReadData(data);
    EXPECT_EQ(back.Pixels(), image.Pixels());

    // Published as Data, stored only with an image.
    const TPropInfo* prop = TBitmap::StaticClass().FindProperty("Data");
    ASSERT_NE(prop, nullptr);
    // ShouldStore depends on the instance, so the same property is asked once with an image and
    // once without.
    EXPECT_TRUE(prop->ShouldStore(image));
    const TBitmap empty;
    EXPECT_FALSE(prop->ShouldStore(empty));
    // A zero length is an empty bitmap.
    back.ReadData(std::vector<uint8_t>{0, 0, 0, 0});
    EXPECT_TRUE(back.Empty());
}

TEST(StoredBitmap, AlphaIsKeptInAThirtyTwoBitBmp) {
    // One alpha value per pixel, row by row: opaque, half, clear, opaque. The colour is the same
    // everywhere, and the exact comparison at the end shows that it survives even under alpha 0.
    RgbaImage rgba{Surface(2, 2, 0x336699), {255, 128, 0, 255}};
    const std::vector<uint8_t> png = EncodePng(rgba);
    TBitmap b;
    b.LoadFromBytes(png);
    const std::vector<uint8_t> data = b.WriteData();
    // The offset is 4 for the length, 14 for the BMP file header and 14 into the info header. The
    // field has two bytes, of which this is the low one.
    EXPECT_EQ(data[4 + 28], 32); // bits per pixel in the info header
    TBitmap back;
    back.ReadData(data);
    EXPECT_EQ(back.Alpha(), rgba.alpha);
    EXPECT_EQ(back.Pixels(), rgba.pixels);
}

TEST(StoredBitmap, OlderLayoutsAndAPngInsideStillRead) {
    const std::unique_ptr<TBitmap> small = SmallImage();
    const TBitmap& image = *small;
    const std::vector<uint8_t> bmp = image.SaveToBytes();
    // The layout of a picture: the name's length, 7, then the name, with the BMP directly behind
    // it and no length between.
    std::vector<uint8_t> pictureStyle{7, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
    pictureStyle.insert(pictureStyle.end(), bmp.begin(), bmp.end());
    const std::vector<uint8_t> png = EncodePng(image.Pixels());
    const std::vector<uint8_t> lengthAndPng = WithLength(png);
    const std::vector<uint8_t>& picture = pictureStyle;
    // Four layouts must give the same pixels: a bare BMP, a class name and BMP, a bare PNG, and a
    // PNG behind a length.
    for (const std::vector<uint8_t>* data : {&bmp, &picture, &png, &lengthAndPng}) {
        TBitmap back;
        back.ReadData(*data);
        EXPECT_EQ(back.Pixels(), image.Pixels());
    }
    TBitmap back;
    try {
        // The length promises 16 bytes but only two follow, so none of the accepted layouts fits.
        back.ReadData(std::vector<uint8_t>{0x10, 0, 0, 0, 'B', 'M'});
        // Reached only when ReadData has thrown nothing.
        ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
        EXPECT_THAT(e.what(), HasSubstr("a 4-byte length and a BMP file expected"));
    }
}

struct ClassCase {
    const char* name;
    bool length;                // a 4-byte length follows the class name
    // A string_view because the icon's signature contains zero bytes, at which a plain C string
    // would end.
    std::string_view signature; // at the start of the file (an EMF's at offset 40)
    bool countsItself = false;  // the length takes in its own four bytes
};

class StoredPicture : public ::testing::TestWithParam<ClassCase> {};

// Builds a graphic of the named class that shows the small image, or its red half for the
// metafile. The bitmap-like classes share one Assign, while the icon and the metafile are filled
// in their own ways. Any name not listed falls through to the metafile, which the test then
// reports as a wrong class name.
std::unique_ptr<TGraphic> MakeGraphic(std::string_view name) {
    const std::unique_ptr<TBitmap> small = SmallImage();
    const TBitmap& image = *small;
    std::unique_ptr<TGraphic> g;
    if (name == "TBitmap")
        g = std::make_unique<TBitmap>();
    else if (name == "TPngImage")
        g = std::make_unique<TPngImage>();
    else if (name == "TPNGObject")
        g = std::make_unique<TPNGObject>();
    else if (name == "TPortableNetworkGraphic")
        g = std::make_unique<TPortableNetworkGraphic>();
    else if (name == "TJPEGImage")
        g = std::make_unique<TJPEGImage>();
    if (g) {
        g->Assign(&image);
        return g;
    }
    if (name == "TIcon") {
        auto icon = std::make_unique<TIcon>();
        // 24 alpha values for 6 x 4 pixels, all opaque.
        icon->SetImage({image.Pixels(), std::vector<uint8_t>(24, 255)});
        return icon;
    }
    auto meta = std::make_unique<TMetafile>();
    meta->SetSize(6, 4);
    meta->AddRect(Rect(0, 0, 3, 4), clRed);
    return meta;
}

TEST_P(StoredPicture, ClassNameThenTheGraphicsStreamAndBack) {
    const ClassCase& c = GetParam();
    TPicture picture;
    std::unique_ptr<TGraphic> graphic = MakeGraphic(c.name);
    picture.SetGraphic(graphic.get());
    const std::vector<uint8_t> data = picture.SaveToData();
    ASSERT_GT(data.size(), 12u);
    EXPECT_EQ(ClassPrefix(data), c.name);
    // Offset just past the class name. For "TBitmap" that is 1 + 7 = 8, so its length is at 8 and
    // its file starts at 12.
    size_t file = 1 + data[0];
    if (c.length) {
        // With 104 bytes after the name, TBitmap must say 100 and TMetafile, whose length includes
        // itself, 104.
        EXPECT_EQ(Le32(data, file), data.size() - file - (c.countsItself ? 0 : 4));
        file += 4;
    }
    const std::string sig(c.signature);
    // An empty signature would match any data and make the check below worthless.
    ASSERT_FALSE(sig.empty());
    if (sig == " EMF")
        EXPECT_EQ(std::string(data.begin() + file + 40, data.begin() + file + 44), sig);
    else
        EXPECT_EQ(std::string(data.begin() + file, data.begin() + file + sig.size()), sig);

    TPicture back;
    back.LoadFromData(data);
    ASSERT_NE(back.Graphic(), nullptr);
    EXPECT_EQ(back.Graphic()->ClassName(), c.name);
    EXPECT_EQ(back.Width(), 6);
    EXPECT_EQ(back.Height(), 4);
    // Saving what was loaded must give the same bytes again, so a form loaded and stored unchanged
    // does not alter its pictures.
    EXPECT_EQ(back.SaveToData(), data);
}

// The icon's signature gets an explicit size of 4, because a string_view made from the literal
// alone would stop at its first zero and be empty. The last argument names each test after its
// class, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Classes, StoredPicture,
    ::testing::Values(ClassCase{"TBitmap", true, "BM"},
                      ClassCase{"TIcon", false, std::string_view("\0\0\1\0", 4)},
                      ClassCase{"TMetafile", true, " EMF", true},
                      ClassCase{"TPngImage", false, "\x89PNG"},
                      ClassCase{"TPNGObject", false, "\x89PNG"},
                      ClassCase{"TPortableNetworkGraphic", true, "\x89PNG"},
                      ClassCase{"TJPEGImage", true, "\xFF\xD8\xFF"}),
    [](const ::testing::TestParamInfo<ClassCase>& param) { return std::string(param.param.name); });

TEST(StoredPictureClasses, NamesInAnyCaseAndLengthsWhereOtherWritersPutThem) {
    const std::unique_ptr<TBitmap> small = SmallImage();
    const TBitmap& image = *small;
    // "TJpegImage" as another writer spells it; an icon and a PNG with a length before them.
    TJPEGImage jpeg;
    jpeg.Assign(&image);
    // The prefix is written by hand because the spelling is the point: SaveToData would write the
    // class's own name.
    std::vector<uint8_t> jpegData{10, 'T', 'J', 'p', 'e', 'g', 'I', 'm', 'a', 'g', 'e'};
    const std::vector<uint8_t> jpegStream = jpeg.WriteData();
    jpegData.insert(jpegData.end(), jpegStream.begin(), jpegStream.end());
    TIcon icon;
    icon.SetImage({image.Pixels(), {}});
    std::vector<uint8_t> iconData{5, 'T', 'I', 'c', 'o', 'n'};
    // SaveToBytes gives the bare icon file. The added length is the part that TIcon's own stream
    // does not have.
    const std::vector<uint8_t> iconStream = WithLength(icon.SaveToBytes());
    iconData.insert(iconData.end(), iconStream.begin(), iconStream.end());
    std::vector<uint8_t> pngData{9, 'T', 'P', 'n', 'g', 'I', 'm', 'a', 'g', 'e'};
    const std::vector<uint8_t> pngStream = WithLength(EncodePng(image.Pixels()));
    pngData.insert(pngData.end(), pngStream.begin(), pngStream.end());
    for (const auto* data : {&jpegData, &iconData, &pngData}) {
        TPicture p;
        p.LoadFromData(*data);
        EXPECT_EQ(p.Width(), 6);
    }
}

// The first case has a readable but unknown name. In the next two the first byte, 0x42 or 0xDE,
// would announce a name of 66 or 222 characters, far more than the data holds. The last two name a
// known class, so the error comes from its own reader: no PNG signature, and a JPEG length of 9
// with one byte behind it.
TEST(StoredPictureClasses, ErrorsNameThePrintableClassOnly) {
    struct Case {
        std::vector<uint8_t> data;
        const char* message;
    } cases[] = {
        {{4, 'T', 'G', 'I', 'F', 0}, "Invalid picture data: unknown graphic class 'TGIF'"},
        {{0x42, 0x4D, 0x36, 0x0C, 0, 0, 0xFF},
         "Invalid picture data: it does not start with the name of a graphic class"},
        {{0xDE, 0x01, 0x00, 0x00, 0x42, 0x4D},
         "Invalid picture data: it does not start with the name of a graphic class"},
        {{9, 'T', 'P', 'n', 'g', 'I', 'm', 'a', 'g', 'e', 1, 2, 3},
         "PNG image data is not valid: no PNG signature"},
        {{10, 'T', 'J', 'P', 'E', 'G', 'I', 'm', 'a', 'g', 'e', 9, 0, 0, 0, 1},
         "JPEG image data is not valid"},
    };
    for (const Case& c : cases) {
        TPicture p;
        try {
            p.LoadFromData(c.data);
            ADD_FAILURE() << c.message;
        } catch (const EInvalidGraphic& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
            // Raw bytes of bad data must not leak into the message. Bytes from 0x80 up fail this
            // test whether char is signed or not.
            for (char ch : std::string(e.what()))
                EXPECT_TRUE(ch >= 32 && ch < 127) << e.what();
        }
        // A failed load must not leave a half-made graphic in the picture.
        EXPECT_EQ(p.Graphic(), nullptr);
    }
}

TEST(Jpeg, EncodedImageDecodesCloseToTheOriginal) {
    Surface s(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            s.SetPixel(x, y, x < 8 ? 0x2040C0 : 0xC08020);
    const std::vector<uint8_t> file = EncodeJpeg(s, 95);
    ASSERT_TRUE(LooksLikeJpeg(file));
    const RgbaImage back = DecodeJpeg(file);
    ASSERT_EQ(back.pixels.Width(), 16);
    ASSERT_EQ(back.pixels.Height(), 8);
    EXPECT_TRUE(back.alpha.empty());
    for (auto [x, y] : {std::pair{2, 2}, std::pair{13, 5}}) {
        const uint32_t want = s.Pixel(x, y), got = back.pixels.Pixel(x, y);
        // Each channel is compared by itself, as a difference of one in the top channel would look
        // like 65536 in the whole number. The casts to int keep a negative difference from
        // wrapping before abs.
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(static_cast<int>((want >> shift) & 0xFF) -
                               static_cast<int>((got >> shift) & 0xFF)),
                      8)
                << x << "," << y;
    }
}

TEST(Jpeg, ReadFileIsWrittenBackUnchangedAndBadFilesAreRejected) {
    Surface s(5, 3, 0x808080);
    const std::vector<uint8_t> file = EncodeJpeg(s);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(file);
    // The file's own bytes are kept and returned, since encoding a JPEG anew can lose quality.
    // Assign must carry them over too, as the copy below shows.
    EXPECT_EQ(jpeg.SaveToBytes(), file);
    EXPECT_EQ(jpeg.WriteData(), WithLength(file));
    TJPEGImage copy;
    copy.Assign(&jpeg);
    EXPECT_EQ(copy.SaveToBytes(), file);

    // Cut to nothing, to the two-byte start marker, inside the headers, and halfway. `jpeg` holds
    // a good image throughout, so each round can check that it survived.
    for (size_t n : {size_t{0}, size_t{2}, size_t{20}, file.size() / 2}) {
        EXPECT_THROW(jpeg.LoadFromBytes(std::span(file).first(n)), EInvalidGraphic) << n;
        EXPECT_EQ(jpeg.SaveToBytes(), file) << n; // a failed load leaves it as it was
    }
}

TEST(StoredIcon, AnEmptyPictureInPlaceOfTheIconIsNoIcon) {
    TIcon icon;
    icon.SetImage({Surface(2, 2, 0), {}});
    // A class name and a zero length where an icon file should be. The icon set before must be
    // gone afterwards.
    icon.ReadData(std::vector<uint8_t>{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0, 0, 0, 0});
    EXPECT_TRUE(icon.Empty());
    EXPECT_THROW(
        icon.ReadData(std::vector<uint8_t>{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 1, 0, 0, 0}),
        EInvalidGraphic);
}

TEST(StoredIcon, AnIconReadIsWrittenBackWithAllItsImages) {
    // Two images: the 32 x 32 one is chosen for drawing, the 16 x 16 one kept in the file.
    TIcon small, large;
    small.SetImage({Surface(16, 16, 0x0000FF), {}});
    large.SetImage({Surface(32, 32, 0x00FF00), {}});
    const std::vector<uint8_t> a = small.SaveToBytes(), b = large.SaveToBytes();
    // Join the two one-image files into one directory of two entries.
    std::vector<uint8_t> file{0, 0, 1, 0, 2, 0};
    // The joined file has a 6-byte header and two 16-byte entries, so the first image starts at
    // 38.
    const uint32_t offsetA = 6 + 32;
    // A one-image file has 6 + 16 = 22 bytes before its image data.
    const uint32_t sizeA = static_cast<uint32_t>(a.size() - 22);
    const uint32_t offsetB = offsetA + sizeA;
    auto entry = [&](const std::vector<uint8_t>& one, uint32_t offset) {
        // Takes the first 12 of the entry's 16 bytes unchanged. The last four are the image's
        // offset, which was 22 in the single file and must be written anew, lowest byte first.
        file.insert(file.end(), one.begin() + 6, one.begin() + 18);
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(offset >> shift));
    };
    entry(a, offsetA);
    entry(b, offsetB);
    // The image data must follow in the order the offsets were worked out for, the small one
    // first.
    file.insert(file.end(), a.begin() + 22, a.end());
    file.insert(file.end(), b.begin() + 22, b.end());
    TIcon icon;
    icon.ReadData(file);
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.WriteData(), file);
    icon.SetImage({Surface(8, 8, 0), {}}); // a new image is written as itself
    EXPECT_NE(icon.WriteData(), file);
}

} // namespace
} // namespace kw
