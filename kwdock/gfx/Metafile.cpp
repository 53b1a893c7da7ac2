/*
 * Keeps a picture as a size and a list of records, and converts it to and from stored bytes.
 * Loading decodes into locals and fills the members only once the input has passed its checks.
 * Drawing maps each record from the metafile's own coordinates to the target rectangle. Saving
 * encodes the records unless foreign_ holds the bytes as they were read. Edits therefore empty
 * foreign_ before calling Changed, or the next save would write the old file.
 */
#include "kwdock/gfx/Metafile.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/ByteReader.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/gfx/EmfCodec.h"
#include "kwdock/gfx/Image.h"
#include "kwdock/gfx/Painter.h"

#include <cstring>

namespace kw {

namespace {

constexpr char kMagic[4] = {'K', 'W', 'M', 'F'};
constexpr uint16_t kVersion = 1;
// One kind byte, four 4-byte coordinates and a 4-byte colour, 21 bytes in all; it must match what
// LoadFromBytes reads per record.
constexpr size_t kRecordSize = 1 + 4 * 4 + 4;

} // namespace

const TClassInfo& TMetafile::StaticClass() {
    return DescribeClass<TMetafile>("TMetafile", TGraphic::StaticClass(), [](auto&) {});
}

TMetafile::TMetafile() = default;

void TMetafile::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    foreign_.clear();
    Changed();
}

void TMetafile::AddRect(const TRect& r, TColor color) {
    records_.push_back({RecordKind::FillRect, r, color});
    foreign_.clear();
    Changed();
}

void TMetafile::AddLine(TPoint from, TPoint to, TColor color) {
    // The rectangle only carries the two points here, so Left may exceed Right; sorting the sides
    // would turn the line round and change which end point is left out.
    records_.push_back({RecordKind::Line, {from.X, from.Y, to.X, to.Y}, color});
    foreign_.clear();
    Changed();
}

void TMetafile::Clear() {
    // Records may have been added before any size was set, so an Empty() metafile can still hold
    // something to clear.
    if (records_.empty() && Empty() && foreign_.empty())
        return;
    records_.clear();
    foreign_.clear();
    width_ = height_ = 0;
    Changed();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& r) const {
    DeviceContext* dc = canvas.Context();
    // Empty() also guards the divisions by width_ and height_ below.
    if (!dc || Empty())
        return;
    Painter p(*dc);
    const int64_t dw = r.Width(), dh = r.Height();
    // The product is 64-bit because dw is. With width_ 200 and a target 100 wide starting at 10, x
    // = 50 gives 10 + 50 * 100 / 200 = 35. Equal coordinates map to equal pixels, so rectangles
    // that touch in the picture still touch when scaled.
    auto mapX = [&](int x) { return r.Left + static_cast<int>(x * dw / width_); };
    auto mapY = [&](int y) { return r.Top + static_cast<int>(y * dh / height_); };
    for (const Record& rec : records_) {
        const TRect& b = rec.bounds;
        const uint32_t px = ColorToPixel(rec.color);
        if (rec.kind == RecordKind::FillRect)
            p.Fill({mapX(b.Left), mapY(b.Top), mapX(b.Right), mapY(b.Bottom)}, px);
        else
            p.Line(mapX(b.Left), mapY(b.Top), mapX(b.Right), mapY(b.Bottom), px, TPenMode::pmCopy);
    }
}

void TMetafile::LoadFromBytes(std::span<const uint8_t> data) {
    if (LooksLikeEmf(data)) {
        EmfPicture emf = DecodeEmf(data);
        if (emf.width > kMaxImageSide || emf.height > kMaxImageSide)
            throw EInvalidGraphic("Invalid metafile: bad size");
        std::vector<Record> records;
        for (const EmfShape& shape : emf.shapes)
            records.push_back(
                {shape.line ? RecordKind::Line : RecordKind::FillRect, shape.bounds, shape.color});
        width_ = emf.width;
        height_ = emf.height;
        records_ = std::move(records);
        // The whole input is kept, since the records alone could not reproduce it; SaveToBytes
        // returns these bytes unchanged.
        if (emf.foreign)
            foreign_.assign(data.begin(), data.end());
        else
            foreign_.clear();
        Changed();
        return;
    }
    ByteReader in(data, "metafile");
    const auto magic = in.Bytes(4);
    if (std::memcmp(magic.data(), kMagic, 4) != 0)
        in.Fail("not an enhanced metafile");
    if (in.U16() != kVersion)
        in.Fail("unknown version");
    const int32_t width = in.I32(), height = in.I32();
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide)
        in.Fail("bad size");
    const uint32_t count = in.U32();
    // Dividing avoids an overflowing product and bounds the allocation below by the input's real
    // size: with 42 bytes left, a count of 2 passes and 3 fails.
    if (count > in.Remaining() / kRecordSize)
        in.Fail("truncated");
    std::vector<Record> records(count);
    for (Record& rec : records) {
        const uint8_t kind = in.U8();
        // Tested before the cast, as RecordKind has just these two values and Draw treats whatever
        // is not FillRect as a line.
        if (kind != 1 && kind != 2)
            in.Fail("unknown record kind " + std::to_string(kind));
        rec.kind = static_cast<RecordKind>(kind);
        // Braces guarantee evaluation from left to right, so the four reads keep the stream's
        // order.
        rec.bounds = {in.I32(), in.I32(), in.I32(), in.I32()};
        for (int32_t v : {rec.bounds.Left, rec.bounds.Top, rec.bounds.Right, rec.bounds.Bottom})
            if (v < -kMaxImageSide || v > 2 * kMaxImageSide)
                in.Fail("coordinate out of range");
        // Into the coordinate range, as a metafile of the other layout is read.
        rec.bounds = {ClampCoord(rec.bounds.Left), ClampCoord(rec.bounds.Top),
                      ClampCoord(rec.bounds.Right), ClampCoord(rec.bounds.Bottom)};
        rec.color = in.I32();
    }
    if (in.Remaining() != 0)
        in.Fail("trailing bytes");
    width_ = width;
    height_ = height;
    records_ = std::move(records);
    foreign_.clear();
    Changed();
}

// Tells the two layouts apart by the first four bytes, read low byte first. In 104 bytes of data a
// count of 104 means a 100-byte file follows; any other value sends all the data to LoadFromBytes.
// The letters KWMF read as a count exceed a billion, so a bare file of ordinary size is not
// mistaken for a counted one.
void TMetafile::ReadData(std::span<const uint8_t> data) {
    // The IDE's count takes in its own four bytes.
    if (data.size() >= 4) {
        const uint32_t n = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                           (static_cast<uint32_t>(data[2]) << 16) |
                           (static_cast<uint32_t>(data[3]) << 24);
        if (n == data.size()) {
            // A count of 4 covers only itself: there is no file, so the metafile becomes empty.
            if (n == 4)
                return Clear();
            return LoadFromBytes(data.subspan(4));
        }
    }
    LoadFromBytes(data);
}

std::vector<uint8_t> TMetafile::WriteData() const {
    std::vector<uint8_t> out = WithLength(SaveToBytes());
    // The stored count includes its own four bytes, as ReadData expects, so the prefix is
    // overwritten with the full size: a 100-byte file is written behind 104, 0, 0, 0.
    const auto n = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    return out;
}

std::vector<uint8_t> TMetafile::SaveToBytes() const {
    if (!foreign_.empty())
        return foreign_;
    EmfPicture emf;
    emf.width = width_;
    emf.height = height_;
    for (const Record& rec : records_)
        emf.shapes.push_back({rec.kind == RecordKind::Line, rec.bounds, rec.color});
    return EncodeEmf(emf);
}

void TMetafile::Assign(const TPersistent* source) {
    if (!source) {
        Clear();
        return;
    }
    const auto* meta = dynamic_cast<const TMetafile*>(source);
    if (!meta) {
        TGraphic::Assign(source);
        return;
    }
    if (meta == this)
        return;
    // foreign_ travels with the records, so a copy of a foreign metafile saves the same bytes as
    // its source.
    width_ = meta->width_;
    height_ = meta->height_;
    records_ = meta->records_;
    foreign_ = meta->foreign_;
    Changed();
}

} // namespace kw
