/*
 * Turns a display's settings into a whole device scale from 1 to 3. ChooseScale stops at the first
 * source that answers: an empty optional from a parser passes the turn to the next, and both dpi
 * sources end in ScaleForDpi. Nothing is kept between calls.
 */
#include "kwdock/present/X11Scale.h"

#include "kwdock/present/Presenter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace kw::x11 {
namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

int ScaleForDpi(double dpi) {
    // NaN and infinity must stop here: converting either to int is undefined.
    if (!(dpi > 0) || !std::isfinite(dpi))
        return 1;
    // 120 dpi gives floor(1.75) = 1; 40 gives 0, raised to 1.
    return std::clamp(static_cast<int>(std::floor(dpi / 96.0 + 0.5)), 1, 3);
}

std::optional<double> XftDpi(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    std::optional<double> found;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi")
            continue;
        const std::string value = Trimmed(line.substr(colon + 1));
        char* end = nullptr;
        // strtod never clears errno, so a stale error would reject a good number.
        errno = 0;
        const double dpi = std::strtod(value.c_str(), &end);
        // The last line of a name wins, as in the resource database.
        if (!value.empty() && *end == '\0' && errno == 0 && dpi > 0 && std::isfinite(dpi))
            found = dpi;
        else
            found.reset();
    }
    // Empty after a malformed last line, even if an earlier one was good.
    return found;
}

std::optional<int> ScaleFromEnvironment(const char* value) {
    if (!value || !*value)
        return std::nullopt;
    const std::string v = value;
    if (v == "1" || v == "2" || v == "3")
        return v[0] - '0';
    throw EPresenterError("KW_SCALE wants 1, 2 or 3, not '" + v + "'");
}

int ChooseScale(const char* kwScale, const char* resources, int widthPixels, int widthMm) {
    // A bad KW_SCALE throws through here instead of falling back.
    if (const auto asked = ScaleFromEnvironment(kwScale))
        return *asked;
    if (resources)
        if (const auto dpi = XftDpi(resources))
            return ScaleForDpi(*dpi);
    // 3840 pixels over 600 mm is about 163 dpi, so scale 2.
    if (widthPixels > 0 && widthMm > 0)
        return ScaleForDpi(widthPixels * 25.4 / widthMm);
    return 1;
}

} // namespace kw::x11
