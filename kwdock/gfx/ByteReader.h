#pragma once
// Little-endian reads from a byte buffer that never go past its end: a read that would
// raises EInvalidGraphic naming what was being read.

#include "kwdock/gfx/GraphicError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kw {

class ByteReader {
  public:
    ByteReader(std::span<const uint8_t> data, std::string what)
        : data_(data), what_(std::move(what)) {}

    size_t Size() const { return data_.size(); }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    void Seek(size_t pos) {
        if (pos > data_.size())
            Fail("truncated");
        pos_ = pos;
    }
    void Skip(size_t n) { Seek(Need(n) + n); }

    uint8_t U8() {
        const size_t p = Need(1);
        ++pos_;
        return data_[p];
    }
    uint16_t U16() {
        const size_t p = Need(2);
        pos_ += 2;
        return static_cast<uint16_t>(data_[p] | (data_[p + 1] << 8));
    }
    uint32_t U32() {
        const size_t p = Need(4);
        pos_ += 4;
        return static_cast<uint32_t>(data_[p]) | (static_cast<uint32_t>(data_[p + 1]) << 8) |
               (static_cast<uint32_t>(data_[p + 2]) << 16) |
               (static_cast<uint32_t>(data_[p + 3]) << 24);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // The next n bytes, without copying.
    std::span<const uint8_t> Bytes(size_t n) {
        const size_t p = Need(n);
        pos_ += n;
        return data_.subspan(p, n);
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw EInvalidGraphic("Invalid " + what_ + ": " + why);
    }

  private:
    // The present position, once sure that n more bytes are there.
    size_t Need(size_t n) const {
        if (n > Remaining())
            Fail("truncated");
        return pos_;
    }
    std::span<const uint8_t> data_;
    std::string what_;
    size_t pos_ = 0;
};

} // namespace kw
