#pragma once
// Caption text for the window system's default frame painting, drawn with our fonts:
// bold sans, smaller for tool windows, left-aligned and centred vertically.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

#include <string>

namespace kw {

// Draws `text` in `rgb` (0x00BBGGRR) inside `rect` of the context; nothing outside it.
void PaintCaptionText(HDC dc, const TRect& rect, const std::string& text, uint32_t rgb,
                      bool smallCaption);
// Hands PaintCaptionText to the window system. ResetWindowSystem removes it again, so
// call this after every reset that should show caption text.
void InstallCaptionTextPainter();

// The fonts used: "MS Sans Serif" bold at 11 pixels, tool windows "Small Fonts" bold at 9.
constexpr int kCaptionFontHeight = -11;
constexpr int kSmallCaptionFontHeight = -9;

} // namespace kw
