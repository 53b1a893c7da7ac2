/*
 * Wraps the clipboard calls in one shared object, turning absent text into an empty string and a
 * failed write into an exception.
 */
#include "kwdock/controls/Clipbrd.h"

namespace kw {

std::string TClipboard::AsText() const {
    return GetClipboardText().value_or(std::string());
}

void TClipboard::SetAsText(const std::string& value) {
    if (!SetClipboardText(value))
        throw EClipboardException("Cannot open clipboard");
}

bool TClipboard::HasFormat(UINT format) const {
    return IsClipboardFormatAvailable(format);
}

void TClipboard::Clear() {
    EmptyClipboard();
}

TClipboard* Clipboard() {
    // Built on the first call; later callers share it.
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace kw
