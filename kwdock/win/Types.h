#pragma once
// Basic types of the window system: handles, message parameters and the message record.

#include <cstdint>

namespace kw {

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using DWORD = uint32_t;
using UINT_PTR = uintptr_t;

// Handles are small integers that are never reused; 0 is no handle.
using HWND = uintptr_t;
using HDC = uintptr_t;
using HCURSOR = uintptr_t;

// A message as a value: number, two pointer-sized parameters and the answer.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// The point of a mouse message: two signed 16-bit halves, x in the low half.
inline LPARAM MakePointLParam(int x, int y) {
    return static_cast<LPARAM>(
        static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(x))) |
        (static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(y))) << 16));
}
inline int PointLParamX(LPARAM l) {
    return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF);
}
inline int PointLParamY(LPARAM l) {
    return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF);
}

} // namespace kw
