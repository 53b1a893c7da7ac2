#pragma once
// A device context: where drawing through an HDC lands. The canvas of the graphics
// layer draws through this; the window system makes and releases them.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Types.h"

namespace kw {

struct DeviceContext {
    Surface* surface = nullptr; // the pixels drawn into; never null for a live context
    TPoint origin;              // surface position of the context's (0, 0)
    TRect clip;                 // surface rectangle outside which nothing is drawn
    HWND window = 0;            // the window it belongs to; 0 for the screen or a memory context
    // The surface is the screen overlay, an XOR mask over the composed screen: a pixel's
    // value is what is XOR-ed onto the screen there, so 0 changes nothing. Drawing there goes
    // through the Painter, which tells the overlay, or DrawFocusRect, which keeps outlines.
    bool screenOverlay = false;
};

// The context behind a handle, or nullptr for an unknown or released handle.
DeviceContext* GetDeviceContext(HDC dc);

// A context on a surface of one's own (a bitmap's canvas); release with DeleteDC.
HDC CreateSurfaceDC(Surface* surface);
bool DeleteDC(HDC dc);

} // namespace kw

namespace kw {

// For the window system: registers a context and gives its new handle (never reused),
// and forgets one.
HDC RegisterDeviceContext(const DeviceContext& dc);
bool UnregisterDeviceContext(HDC dc);

} // namespace kw
