/*
 * Puts a known line number into a read error's message.
 */
#include "kwdock/core/Exceptions.h"

namespace kw {

// A line of 0 or less adds no prefix, yet Line() returns it unchanged.
EReadError::EReadError(const std::string& message, int line)
    : Exception(line > 0 ? "Line " + std::to_string(line) + ": " + message : message), line_(line) {
}

} // namespace kw
