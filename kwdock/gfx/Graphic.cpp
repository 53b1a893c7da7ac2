/*
 * Builds file and stream access on the byte-vector loading and saving that a concrete graphic
 * implements, and supplies the length prefix that some graphics use in stored forms. Both loading
 * routes gather all their input first and pass it to the virtual LoadFromBytes; both saving routes
 * take one finished vector from SaveToBytes. WithLength and AfterLength are inverses, so a change
 * to the prefix must be made in both.
 */
#include "kwdock/gfx/Graphic.h"

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"

#include <fstream>
#include <iterator>

namespace kw {

const TClassInfo& TGraphic::StaticClass() {
    return DescribeClass<TGraphic>("TGraphic", TPersistent::StaticClass(), [](auto&) {});
}

std::vector<uint8_t> WithLength(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size() + 4);
    const auto n = static_cast<uint32_t>(bytes.size());
    // Low byte first: 300 bytes (0x012C) give the prefix 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(n >> shift));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::optional<std::span<const uint8_t>> AfterLength(std::span<const uint8_t> data) {
    if (data.size() < 4)
        return std::nullopt;
    // Each byte is widened before its shift, since a top byte of 0x80 or more would come out
    // negative as an int.
    const uint64_t n = static_cast<uint64_t>(data[0]) | (static_cast<uint64_t>(data[1]) << 8) |
                       (static_cast<uint64_t>(data[2]) << 16) |
                       (static_cast<uint64_t>(data[3]) << 24);
    // The count must match exactly: in 10 bytes it has to be 6. A zero count with nothing after it
    // yields an empty span, not nullopt.
    if (n != data.size() - 4)
        return std::nullopt;
    return data.subspan(4);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFileError("Cannot open file " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        throw EFileError("Cannot read file " + path);
    return bytes;
}

void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw EFileError("Cannot write file " + path);
}

void TGraphic::LoadFromFile(const std::string& path) {
    LoadFromBytes(ReadFileBytes(path));
}

void TGraphic::SaveToFile(const std::string& path) const {
    // SaveToBytes finishes before the file is opened and truncated, so if it throws, an existing
    // file keeps its content.
    WriteFileBytes(path, SaveToBytes());
}

void TGraphic::LoadFromStream(std::istream& in) {
    // Takes everything from the current position to the end, so nothing else can follow the
    // graphic in the stream.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

void TGraphic::SaveToStream(std::ostream& out) const {
    const std::vector<uint8_t> bytes = SaveToBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace kw
