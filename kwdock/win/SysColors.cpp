#include "kwdock/win/SysColors.h"

#include <array>

namespace kw {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

constexpr std::array<uint32_t, SYS_COLOR_COUNT> kDefaults = {
    Rgb(200, 200, 200), // scroll bar
    Rgb(0, 128, 128),   // desktop
    Rgb(0, 0, 128),     // active caption
    Rgb(128, 128, 128), // inactive caption
    Rgb(192, 192, 192), // menu
    Rgb(255, 255, 255), // window
    Rgb(0, 0, 0),       // window frame
    Rgb(0, 0, 0),       // menu text
    Rgb(0, 0, 0),       // window text
    Rgb(255, 255, 255), // caption text
    Rgb(192, 192, 192), // active border
    Rgb(192, 192, 192), // inactive border
    Rgb(128, 128, 128), // application workspace
    Rgb(0, 0, 128),     // highlight
    Rgb(255, 255, 255), // highlight text
    Rgb(192, 192, 192), // button face
    Rgb(128, 128, 128), // button shadow
    Rgb(128, 128, 128), // grey text
    Rgb(0, 0, 0),       // button text
    Rgb(192, 192, 192), // inactive caption text
    Rgb(255, 255, 255), // button highlight
    Rgb(64, 64, 64),    // 3-D dark shadow
    Rgb(223, 223, 223), // 3-D light
    Rgb(0, 0, 0),       // tooltip text
    Rgb(255, 255, 225), // tooltip background
    Rgb(0, 0, 0),       // unused
    Rgb(0, 0, 255),     // hot light
    Rgb(16, 132, 208),  // active caption gradient
    Rgb(181, 181, 181), // inactive caption gradient
    Rgb(0, 0, 128),     // highlighted menu item
    Rgb(192, 192, 192), // menu bar
};

std::array<uint32_t, SYS_COLOR_COUNT>& Table() {
    static std::array<uint32_t, SYS_COLOR_COUNT> table = kDefaults;
    return table;
}

} // namespace

uint32_t GetSysColor(int index) {
    return index >= 0 && index < SYS_COLOR_COUNT ? Table()[index] : 0;
}

void SetSysColor(int index, uint32_t rgb) {
    if (index >= 0 && index < SYS_COLOR_COUNT)
        Table()[index] = rgb & 0xFFFFFF;
}

void ResetSysColors() {
    Table() = kDefaults;
}

} // namespace kw
