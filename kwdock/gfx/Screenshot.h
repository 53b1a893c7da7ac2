#pragma once
// PNG files of what the window system shows: the composed screen or one window.

#include "kwdock/win/Types.h"

#include <string>

namespace kw {

// The screen as ComposeScreen gives it (windows in z-order, the overlay on top).
void SaveScreenPng(const std::string& path);
// A top-level window's own surface (its whole window rectangle). Raises EInvalidOperation
// for a child or dead window, EFileError when the file cannot be written.
void SaveWindowPng(HWND window, const std::string& path);

} // namespace kw
