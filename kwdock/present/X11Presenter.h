#pragma once
// The live presenter: every shown top-level window of the window system is an X11 window
// of its own on the user's desktop, at the same place, showing the window's surface; the
// screen overlay (a drag outline) floats over the desktop; X11 input and focus drive the
// window system, whose screen metrics are the real screen's. Exists only in builds with
// X11 support (KW_HAVE_X11); the X11 headers stay in the .cpp.

#include "kwdock/present/Presenter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kw {

class X11Presenter : public Presenter {
  public:
    // Connects to the display named (empty: $DISPLAY), and sets the screen metrics and the
    // work area from it. Raises EPresenterError naming the display tried when it cannot be
    // opened or has no true-colour visual.
    explicit X11Presenter(const std::string& displayName = "");
    ~X11Presenter() override;

    PresenterKind Kind() const override { return PresenterKind::X11; }

    // Longest sleep while nothing happens, so that the frame callback still runs now and
    // then (500 ms by default, at least 1).
    void SetIdleWake(uint32_t ms);
    // A window manager runs on the display (it names itself on the root window).
    bool WindowManagerRunning() const;

    // The X11 window showing a top-level window, 0 while it has none (never shown, or
    // destroyed); and the other way round.
    unsigned long NativeWindow(HWND window) const;
    HWND WindowOf(unsigned long native) const;
    // The window's X11 window is mapped and the server was told (MapNotify) and given its
    // pixels.
    bool OnScreen(HWND window) const;
    // The override-redirect window that shows the screen overlay (0 before it is needed).
    unsigned long OverlayWindow() const;
    // A window's pixels as the X server holds them (its whole window rectangle), in
    // Surface colours; for checking what was really shown.
    Surface ReadBack(HWND window) const;

    // Waits until the server has handled every request sent so far.
    void Sync() const;
    // What travelled to the server: rectangles put or filled, and pixels put, since the
    // presenter was made.
    std::size_t RectanglesSent() const;
    std::size_t PixelsSent() const;
    // Requests written to the server since the presenter was made, of every kind.
    std::size_t RequestsSent() const;

  protected:
    // Brings the X11 windows in line with the window system: creates and destroys them,
    // maps, moves, stacks and names them, puts the changed rectangles of their surfaces,
    // shows the overlay, and passes activation and mouse capture on to the server.
    bool ShowChanges() override;
    void Show(const Surface&) override {}
    // A frame: wait (except before the first) for an X11 event, a due timer or the idle
    // wake; handle the X11 events; move the clock to real time; drain the queue. Raises
    // EPresenterError when the display went away or another program destroyed a window.
    bool RunFrame() override;
    void BeginLoop() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kw
