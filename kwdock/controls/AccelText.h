#pragma once
// Captions with an access key: "&Save" shows "Save" with the S underlined, and Alt+S
// (or S where nothing takes characters) acts on the control; "&&" is one ampersand.

#include <string>
#include <string_view>

namespace kw {

class TCanvas;

// The caption as shown.
std::string StripAccel(std::string_view caption);
// The access key, lower case; 0 when the caption has none.
char32_t AccelChar(std::string_view caption);
// Whether `key` (a character, either case) is the caption's access key.
bool IsAccel(char32_t key, std::string_view caption);
// Draws the caption as shown with its top-left at (x, y), the access key underlined.
void DrawAccelText(TCanvas& canvas, int x, int y, std::string_view caption);
// A dotted focus rectangle along the inside of r, as controls show the focus.
void DrawFocusFrame(TCanvas& canvas, int left, int top, int right, int bottom);

} // namespace kw
