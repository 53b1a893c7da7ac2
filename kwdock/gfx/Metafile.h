#pragma once
// TMetafile: a small vector picture, a list of filled rectangles and lines in its own
// coordinate space of Width x Height, drawn scaled to the rectangle asked for. Its file is
// an enhanced metafile (colours written as RGB); one with records beyond those is kept as
// it was read and drawn as nothing. The project's older "KWMF" streams are still read.
// In stored forms its stream is a 4-byte length (its own four bytes included) and the
// file, as the platform's IDE writes it.

#include "kwdock/gfx/Color.h"
#include "kwdock/gfx/Graphic.h"

#include <vector>

namespace kw {

class TMetafile : public TGraphic {
    KW_CLASS(TMetafile, TGraphic)

  public:
    enum class RecordKind : uint8_t { FillRect = 1, Line = 2 };
    struct Record {
        RecordKind kind = RecordKind::FillRect;
        TRect bounds; // a rectangle, or a line from TopLeft towards BottomRight
        TColor color = clBlack;
        friend bool operator==(const Record&, const Record&) = default;
    };

    TMetafile();

    // Empty while it has no size; a sized metafile without records draws nothing.
    bool Empty() const override { return width_ <= 0 || height_ <= 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetSize(int width, int height);

    const std::vector<Record>& Records() const { return records_; }
    void AddRect(const TRect& r, TColor color);
    void AddLine(TPoint from, TPoint to, TColor color);
    void Clear();

    void Draw(TCanvas& canvas, const TRect& r) const override;
    void LoadFromBytes(std::span<const uint8_t> data) override;
    std::vector<uint8_t> SaveToBytes() const override;
    std::unique_ptr<TGraphic> NewEmpty() const override { return std::make_unique<TMetafile>(); }
    // A 4-byte length that counts itself too, then the file; the file alone is the
    // project's older layout.
    void ReadData(std::span<const uint8_t> data) override;
    std::vector<uint8_t> WriteData() const override;
    // Read from a metafile with records it does not draw (kept, written back as read).
    bool Foreign() const { return !foreign_.empty(); }

    void Assign(const TPersistent* source) override;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Record> records_;
    std::vector<uint8_t> foreign_; // the file of a foreign metafile, until it changes
};

} // namespace kw
