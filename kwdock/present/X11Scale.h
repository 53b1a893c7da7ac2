#pragma once
// Internal to the X11 presenters: the device scale a display is shown at, chosen once at
// start from KW_SCALE, else the Xft.dpi resource, else the screen's physical size.

#include <optional>
#include <string>

namespace kw::x11 {

// 96 dpi is 1, each further 96 one more, a half rounded up (144 is 2); 1 to 3.
int ScaleForDpi(double dpi);

// Xft.dpi in a resource string as the root window holds it ("name:\tvalue" lines); none
// where it is missing or not a positive number.
std::optional<double> XftDpi(const std::string& resources);

// The scale KW_SCALE asks for; none when it is unset or empty. Raises EPresenterError for
// anything but 1, 2 or 3.
std::optional<int> ScaleFromEnvironment(const char* value);

// The scale for a display: KW_SCALE's, else Xft.dpi's (resources may be null), else the
// one of the screen's width in pixels and millimetres; 1 when nothing tells.
int ChooseScale(const char* kwScale, const char* resources, int widthPixels, int widthMm);

} // namespace kw::x11
