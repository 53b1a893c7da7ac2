/*
 * Next reads lines into one reused buffer and hands each to ParseScriptLine until one yields a
 * command, counting blank and comment lines too so that errors carry the right line number. Rewind
 * puts the stream and that count back to the start for a second pass.
 */
#include "tools/ScriptFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kw {

TScriptFile::TScriptFile(const std::string& path) : buffer_(kMaxScriptLine + 1) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw EFileError("it is a folder, not a file");
    rereadable_ = std::filesystem::is_regular_file(path, ec);
    errno = 0;
    in_.open(path, std::ios::binary);
    if (!in_)
        throw EFileError(std::string("cannot open it: ") +
                         (errno ? std::strerror(errno) : "unreadable"));
}

std::optional<TScriptCommand> TScriptFile::Next() {
    // The gcount test lets an overlong line into the body to be reported; at the end of the file
    // nothing is extracted and the loop stops.
    while (in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size())) ||
           in_.gcount() > 0) {
        ++line_;
        // getline failed with a full buffer and no break: the line is too long.
        if (in_.fail() && !in_.eof())
            throw EScriptError(
                "the line is longer than " + std::to_string(kMaxScriptLine) + " bytes", line_);
        // gcount counts the break too, when there was one.
        const auto length = static_cast<size_t>(in_.gcount()) - (in_.eof() ? 0 : 1);
        std::string_view text(buffer_.data(), length);
        if (line_ == 1 && text.starts_with(kScriptByteOrderMark))
            text.remove_prefix(kScriptByteOrderMark.size());
        if (auto cmd = ParseScriptLine(text, line_))
            return cmd;
        if (in_.eof())
            break;
    }
    if (in_.bad())
        throw EFileError("cannot read it");
    return std::nullopt;
}

bool TScriptFile::Rewind() {
    if (!rereadable_)
        return false;
    // seekg does nothing while failbit is set, as it can be once the end was reached.
    in_.clear();
    in_.seekg(0);
    line_ = 0;
    return static_cast<bool>(in_);
}

} // namespace kw
