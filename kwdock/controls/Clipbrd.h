#pragma once
// TClipboard: the platform's clipboard object. Text set here can be pasted by this program
// and, under the X11 presenter, by every other program on the desktop.

#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Clipboard.h"

#include <string>

namespace kw {

class EClipboardException : public Exception {
    using Exception::Exception;
};

class TClipboard {
  public:
    // The clipboard's text; empty when it holds none.
    std::string AsText() const;
    // Replaces what the clipboard holds. Raises EClipboardException when the clipboard
    // cannot be taken.
    void SetAsText(const std::string& value);
    // CF_TEXT or CF_UNICODETEXT: the clipboard holds text.
    bool HasFormat(UINT format) const;
    void Clear();
};

// The one clipboard object of the program.
TClipboard* Clipboard();

} // namespace kw
