#pragma once
// TGraphic: an image of some kind that a canvas can draw at its own size or scaled, that
// reads and writes its own bytes, and tells OnChange when its image changes.

#include "kwdock/core/Events.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/core/Persistent.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kw {

class TCanvas;

class TGraphic : public TPersistent {
    KW_CLASS(TGraphic, TPersistent)

  public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Draws the image scaled to r (at its own size when r has that size).
    virtual void Draw(TCanvas& canvas, const TRect& r) const = 0;

    // Replaces the image with one read from bytes; EInvalidGraphic when they are not one.
    // A failed load leaves the graphic as it was.
    virtual void LoadFromBytes(std::span<const uint8_t> data) = 0;
    virtual std::vector<uint8_t> SaveToBytes() const = 0;
    // A new, empty graphic of the same class.
    virtual std::unique_ptr<TGraphic> NewEmpty() const = 0;

    // The graphic's stream in a stored form, laid out as the platform's IDE writes it
    // (a bitmap's is a 4-byte length and a BMP file, an icon's the icon file, ...). By
    // default the bytes of LoadFromBytes and SaveToBytes.
    virtual void ReadData(std::span<const uint8_t> data) { LoadFromBytes(data); }
    virtual std::vector<uint8_t> WriteData() const { return SaveToBytes(); }

    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    void LoadFromStream(std::istream& in);
    void SaveToStream(std::ostream& out) const;

    TNotifyEvent OnChange;

  protected:
    virtual void Changed() { OnChange(this); }
};

// Streams that carry their own length: a 4-byte little-endian count, then the bytes.
std::vector<uint8_t> WithLength(std::span<const uint8_t> bytes);
// The bytes after the count when the count matches what follows; nullopt otherwise.
std::optional<std::span<const uint8_t>> AfterLength(std::span<const uint8_t> data);

// The whole content of a file; EFileError when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

} // namespace kw
