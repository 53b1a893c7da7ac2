/*
 * Keeps a picture as a list of coloured rectangles and lines in its own coordinate space and
 * replays that list, scaled, into a target rectangle. Calls that edit the size or the list end in
 * Changed, unless they return early because nothing would differ, while drawing and saving only
 * read. Loading parses into locals and assigns the members after the last check. SaveToBytes
 * writes the layout that LoadFromBytes reads, so the two must change together.
 */
#include "platform/gfx/Metafile.h"

#include "platform/core/TypeInfo.h"
#include "platform/gfx/ByteReader.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Painter.h"

#include <cstring>

namespace kw {

namespace {

constexpr char kMagic[4] = {'K', 'W', 'M', 'F'};
constexpr uint16_t kVersion = 1;
// One kind byte, four 32-bit coordinates and a 32-bit colour, 21 bytes in all. It must match what
// SaveToBytes writes for each record.
constexpr size_t kRecordSize = 1 + 4 * 4 + 4;

// Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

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
    Changed();
}

void TMetafile::AddRect(const TRect& r, TColor color) {
    records_.push_back({RecordKind::FillRect, r, color});
    Changed();
}

void TMetafile::AddLine(TPoint from, TPoint to, TColor color) {
    // The end points are stored unsorted, start in Left/Top and end in Right/Bottom, because the
    // painter leaves out the end point and so depends on the direction.
    records_.push_back({RecordKind::Line, {from.X, from.Y, to.X, to.Y}, color});
    Changed();
}

void TMetafile::Clear() {
    if (records_.empty() && Empty())
        return;
    records_.clear();
    width_ = height_ = 0;
    Changed();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& r) const {
    DeviceContext* dc = canvas.Context();
    if (!dc || Empty())
        return;
    Painter p(*dc);
    const int64_t dw = r.Width(), dh = r.Height();
    // Edges are mapped rather than widths, so rectangles that touch still touch after scaling. The
    // 64-bit dw keeps the product from overflowing. With width_ 100 and a target 50 wide at Left
    // 10, x = 40 gives 10 + 40 * 50 / 100 = 30.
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
    ByteReader in(data, "metafile");
    const auto magic = in.Bytes(4);
    if (std::memcmp(magic.data(), kMagic, 4) != 0)
        in.Fail("not a metafile");
    if (in.U16() != kVersion)
        in.Fail("unknown version");
    const int32_t width = in.I32(), height = in.I32();
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide)
        in.Fail("bad size");
    const uint32_t count = in.U32();
    // Dividing avoids the overflow that count * kRecordSize could have, and the test comes before
    // the vector is allocated. With 50 bytes left, at most 50 / 21 = 2 records pass.
    if (count > in.Remaining() / kRecordSize)
        in.Fail("truncated");
    std::vector<Record> records(count);
    for (Record& rec : records) {
        const uint8_t kind = in.U8();
        if (kind != 1 && kind != 2)
            in.Fail("unknown record kind " + std::to_string(kind));
        rec.kind = static_cast<RecordKind>(kind);
        // A braced list is evaluated left to right, so the four reads follow the byte order.
        // Function arguments would not guarantee that.
        rec.bounds = {in.I32(), in.I32(), in.I32(), in.I32()};
        for (int32_t v : {rec.bounds.Left, rec.bounds.Top, rec.bounds.Right, rec.bounds.Bottom})
            if (v < -kMaxImageSide || v > 2 * kMaxImageSide)
                in.Fail("coordinate out of range");
        rec.color = in.I32();
    }
    if (in.Remaining() != 0)
        in.Fail("trailing bytes");
    width_ = width;
    height_ = height;
    records_ = std::move(records);
    Changed();
}

std::vector<uint8_t> TMetafile::SaveToBytes() const {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.push_back(static_cast<uint8_t>(kVersion));
    out.push_back(static_cast<uint8_t>(kVersion >> 8));
    Put32(out, static_cast<uint32_t>(width_));
    Put32(out, static_cast<uint32_t>(height_));
    Put32(out, static_cast<uint32_t>(records_.size()));
    for (const Record& rec : records_) {
        out.push_back(static_cast<uint8_t>(rec.kind));
        for (int32_t v : {rec.bounds.Left, rec.bounds.Top, rec.bounds.Right, rec.bounds.Bottom})
            Put32(out, static_cast<uint32_t>(v));
        Put32(out, static_cast<uint32_t>(rec.color));
    }
    return out;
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
    width_ = meta->width_;
    height_ = meta->height_;
    records_ = meta->records_;
    Changed();
}

} // namespace kw
