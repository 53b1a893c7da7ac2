/*
 * Reads and writes enhanced metafiles made of filled rectangles and lines. DecodeEmf checks the
 * header, then walks the records while keeping a table of created objects, the selected pen and
 * brush and the current position, and turns drawing records into shapes. Whatever it cannot
 * express marks the picture foreign, which then keeps its size but loses its shapes. EncodeEmf
 * writes each shape as its own run of create, select, draw and delete records, in a form the
 * decoder understands.
 */
#include "kwdock/gfx/EmfCodec.h"

#include "kwdock/gfx/ByteReader.h"
#include "kwdock/gfx/Image.h"

#include <map>

namespace kw {

namespace {

enum : uint32_t {
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
};
constexpr uint32_t kSignature = 0x464D4520; // " EMF"
constexpr uint32_t kHeaderSize = 88;
// Stock objects have the high bit set, which keeps them apart from the small table indexes that
// EncodeEmf uses.
constexpr uint32_t kNullBrush = 0x80000005;
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kPenNull = 5;   // PS_NULL
constexpr uint32_t kBrushNull = 1; // BS_NULL
constexpr int kPixelsPerInch = 96;
constexpr int kHundredthsPerInch = 2540;

// a * b / c rounded to the nearest, as the platform's MulDiv.
int MulDiv(int64_t a, int64_t b, int64_t c) {
    // Division cuts towards zero, so half the divisor is added away from zero first; c must be
    // positive. For 1000 * 96 / 2540 this gives 97270 / 2540 = 38, where plain division gives 37.
    const int64_t p = a * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t ColorRef(TColor color) {
    return static_cast<uint32_t>(ColorToRGB(color)) & 0xFFFFFF;
}

struct GdiObject {
    bool pen = false;
    bool none = false; // a null pen or a hollow brush
    TColor color = clBlack;
};

} // namespace

bool LooksLikeEmf(std::span<const uint8_t> data) {
    // This size check covers the reads below, which reach byte 43.
    if (data.size() < kHeaderSize)
        return false;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
               (static_cast<uint32_t>(data[at + 2]) << 16) |
               (static_cast<uint32_t>(data[at + 3]) << 24);
    };
    return u32(0) == EMR_HEADER && u32(40) == kSignature;
}

EmfPicture DecodeEmf(std::span<const uint8_t> data) {
    ByteReader in(data, "metafile");
    if (!LooksLikeEmf(data))
        in.Fail("not an enhanced metafile");
    in.Skip(4);
    const uint32_t headerSize = in.U32();
    // A header longer than 88 bytes is accepted; the walk starts after its stated size, so the
    // extra fields are passed over.
    if (headerSize < kHeaderSize || headerSize % 4 != 0 || headerSize > data.size())
        in.Fail("bad header size");
    in.Skip(16); // the bounds in device units
    const int32_t frameLeft = in.I32(), frameTop = in.I32();
    const int32_t frameRight = in.I32(), frameBottom = in.I32();
    in.Skip(8); // signature, version
    const uint32_t bytes = in.U32();
    // The stated size may be less than the data. The walk is bounded by it, and bytes after it are
    // ignored.
    if (bytes < headerSize || bytes > data.size())
        in.Fail("bad file size");
    EmfPicture picture;
    // In hundredths of a millimetre, and in 64 bits because the difference of two 32-bit values
    // may not fit in 32.
    const int64_t mmWidth = int64_t{frameRight} - frameLeft;
    const int64_t mmHeight = int64_t{frameBottom} - frameTop;
    // A pixel is 2540 / 96, about 26.5 hundredths, rounded up to 27 here. The limit also keeps the
    // results of MulDiv within an int.
    if (mmWidth < 0 || mmHeight < 0 || mmWidth > int64_t{kMaxImageSide} * 27 ||
        mmHeight > int64_t{kMaxImageSide} * 27)
        in.Fail("bad frame");
    picture.width = MulDiv(mmWidth, kPixelsPerInch, kHundredthsPerInch);
    picture.height = MulDiv(mmHeight, kPixelsPerInch, kHundredthsPerInch);

    std::map<uint32_t, GdiObject> objects;
    // What is selected before any record says otherwise: a black pen and a white brush.
    GdiObject pen{true, false, clBlack};
    GdiObject brush{false, false, clWhite};
    TPoint at{0, 0};
    in.Seek(headerSize);
    bool ended = false;
    while (!ended) {
        if (in.Position() >= bytes)
            in.Fail("no end record");
        const size_t start = in.Position();
        const uint32_t type = in.U32();
        const uint32_t size = in.U32();
        // At least 8 bytes means each round moves forward; a size of 0 would loop for ever. The
        // subtraction cannot wrap, as start is below bytes.
        if (size < 8 || size % 4 != 0 || size > bytes - start)
            in.Fail("bad record size");
        // Limited to this record's values, so a short record raises an error instead of reading
        // into the next one.
        ByteReader rec(data.subspan(start + 8, size - 8), "metafile record");
        switch (type) {
        case EMR_EOF:
            ended = true;
            break;
        case EMR_CREATEBRUSHINDIRECT: {
            const uint32_t index = rec.U32();
            const uint32_t style = rec.U32();
            // Braces evaluate from left to right, so the colour is read after the style. An index
            // already in use is replaced.
            objects[index] = {false, style == kBrushNull,
                              static_cast<TColor>(rec.U32() & 0xFFFFFF)};
            if (style != 0 && style != kBrushNull)
                picture.foreign = true; // hatched or patterned
            break;
        }
        case EMR_CREATEPEN: {
            const uint32_t index = rec.U32();
            const uint32_t style = rec.U32();
            rec.Skip(8); // width
            // The line style is in the low four bits; higher bits hold other pen attributes.
            objects[index] = {true, (style & 0xF) == kPenNull,
                              static_cast<TColor>(rec.U32() & 0xFFFFFF)};
            break;
        }
        case EMR_SELECTOBJECT: {
            const uint32_t index = rec.U32();
            // The null objects only set a flag, while a table object is copied whole and so clears
            // it. Being a copy, the selection outlasts a later delete record.
            if (index == kNullPen)
                pen.none = true;
            else if (index == kNullBrush)
                brush.none = true;
            else if (auto it = objects.find(index); it != objects.end())
                (it->second.pen ? pen : brush) = it->second;
            else
                picture.foreign = true; // another stock object
            break;
        }
        case EMR_DELETEOBJECT:
            objects.erase(rec.U32());
            break;
        // A rectangle from (2, 3) to (10, 8) becomes the shape {2, 3, 9, 7}. The 64-bit values let
        // 1 be taken from the lowest coordinate without overflow.
        case EMR_RECTANGLE: {
            // Coordinates from the file are brought into the coordinate range first.
            const int64_t left = rec.I32(), top = rec.I32(), right = rec.I32(), bottom = rec.I32();
            // With no pen the fill leaves out the right and bottom edges.
            if (!pen.none)
                picture.foreign = true;
            else if (!brush.none)
                picture.shapes.push_back({false,
                                          {ClampCoord(left), ClampCoord(top), ClampCoord(right - 1),
                                           ClampCoord(bottom - 1)},
                                          brush.color});
            break;
        }
        case EMR_MOVETOEX:
            at = {ClampCoord(rec.I32()), ClampCoord(rec.I32())};
            break;
        case EMR_LINETO: {
            const TPoint to{ClampCoord(rec.I32()), ClampCoord(rec.I32())};
            // With a null pen no shape is added, but the position still moves for the next line.
            if (!pen.none)
                picture.shapes.push_back({true, {at.X, at.Y, to.X, to.Y}, pen.color});
            at = to;
            break;
        }
        default:
            picture.foreign = true;
            break;
        }
        // Goes by the record's stated size, as its values may not all have been read.
        in.Seek(start + size);
    }
    if (picture.foreign)
        picture.shapes.clear();
    return picture;
}

std::vector<uint8_t> EncodeEmf(const EmfPicture& picture) {
    std::vector<uint8_t> records;
    uint32_t count = 0;
    // Appends one record and counts it for the header. The size includes the 8 bytes of type and
    // size: a pen with five values takes 28.
    auto record = [&](uint32_t type, std::initializer_list<uint32_t> values) {
        Put32(records, type);
        Put32(records, static_cast<uint32_t>(8 + 4 * values.size()));
        for (uint32_t v : values)
            Put32(records, v);
        ++count;
    };
    for (const EmfShape& s : picture.shapes) {
        const uint32_t color = ColorRef(s.color);
        if (s.line) {
            // Index 1, solid style, width 1 by 0, colour. Each shape can use index 1 again because
            // the delete record below frees it.
            record(EMR_CREATEPEN, {1, 0, 1, 0, color});
            record(EMR_SELECTOBJECT, {1});
            record(EMR_MOVETOEX,
                   {static_cast<uint32_t>(s.bounds.Left), static_cast<uint32_t>(s.bounds.Top)});
            record(EMR_LINETO,
                   {static_cast<uint32_t>(s.bounds.Right), static_cast<uint32_t>(s.bounds.Bottom)});
            // Takes the pen out of use before it is deleted.
            record(EMR_SELECTOBJECT, {kNullPen});
        } else {
            record(EMR_CREATEBRUSHINDIRECT, {1, 0, color, 0});
            record(EMR_SELECTOBJECT, {1});
            record(EMR_SELECTOBJECT, {kNullPen});
            // The decoder takes 1 off the right and bottom edges, so 1 is added here: {2, 3, 9, 7}
            // is written as 2, 3, 10, 8. Saturate keeps the sum within 32 bits.
            record(EMR_RECTANGLE,
                   {static_cast<uint32_t>(s.bounds.Left), static_cast<uint32_t>(s.bounds.Top),
                    static_cast<uint32_t>(Saturate(int64_t{s.bounds.Right} + 1)),
                    static_cast<uint32_t>(Saturate(int64_t{s.bounds.Bottom} + 1))});
            record(EMR_SELECTOBJECT, {kNullBrush});
        }
        record(EMR_DELETEOBJECT, {1});
    }
    // No palette entries, their offset, and the record's own size once more: 8 + 3 * 4 = 20.
    record(EMR_EOF, {0, 16, 20});

    // The header holds the total size and the record count, so the records are built first.
    const uint32_t total = kHeaderSize + static_cast<uint32_t>(records.size());
    std::vector<uint8_t> out;
    out.reserve(total);
    Put32(out, EMR_HEADER);
    Put32(out, kHeaderSize);
    for (int v : {0, 0, picture.width - 1, picture.height - 1}) // bounds, inclusive
        Put32(out, static_cast<uint32_t>(v));
    // The frame carries the size that DecodeEmf reads back: 96 by 48 pixels give 2540 by 1270.
    for (int v : {0, 0, MulDiv(picture.width, kHundredthsPerInch, kPixelsPerInch),
                  MulDiv(picture.height, kHundredthsPerInch, kPixelsPerInch)})
        Put32(out, static_cast<uint32_t>(v));
    Put32(out, kSignature);
    Put32(out, 0x10000);
    Put32(out, total);
    // The header counts as a record too.
    Put32(out, count + 1);
    Put32(out, 2); // handles (with the table's slot 0), no reserved bits
    Put32(out, 0); // no description
    Put32(out, 0);
    Put32(out, 0);                               // no palette
    for (uint32_t v : {1024u, 768u, 271u, 203u}) // reference device: pixels, millimetres
        Put32(out, v);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

} // namespace kw
