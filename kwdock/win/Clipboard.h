#pragma once
// The system clipboard. It holds text, kept in process unless a presenter connects it to
// the desktop's clipboard through a backend; what is above the window system never knows
// which.

#include "kwdock/win/Types.h"

#include <optional>
#include <string>

namespace kw {

// Clipboard formats: text, as UTF-8 here whichever of the two is asked for.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// Where the clipboard's text lives. A backend answers from one thread, the window system's.
class ClipboardBackend {
  public:
    virtual ~ClipboardBackend() = default;
    // Makes `utf8` the clipboard's text; false when the clipboard could not be taken.
    virtual bool SetText(const std::string& utf8) = 0;
    // The clipboard's text; none when it holds no text or its owner did not answer.
    virtual std::optional<std::string> Text() = 0;
    virtual bool HasText() = 0;
    virtual void Clear() = 0;
};

// Installs the backend (null: the in-process store again). The caller keeps it alive and
// uninstalls it before it goes.
void SetClipboardBackend(ClipboardBackend* backend);
ClipboardBackend* CurrentClipboardBackend();

bool SetClipboardText(const std::string& utf8);
std::optional<std::string> GetClipboardText();
bool IsClipboardFormatAvailable(UINT format);
void EmptyClipboard();

namespace detail {
// Empties the in-process store (part of resetting the window system).
void ResetClipboard();
} // namespace detail

} // namespace kw
