#pragma once
// The single-canvas live presenter (the programs' --desktop mode): the whole screen, desktop
// colour included, in one X11 window the size of the screen metrics; the X11 pointer drives
// the window system's mouse and the real clock drives its clock.
// Exists only in builds with X11 support (KW_HAVE_X11); the X11 headers stay in the .cpp.

#include "kwdock/present/Presenter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kw {

class X11DesktopPresenter : public Presenter {
  public:
    // Connects to the display named (empty: $DISPLAY), sets the device scale the display
    // wants (KW_SCALE, else its dpi), and makes the window, which is mapped when something
    // is first shown. Raises EPresenterError when the display cannot be opened or has no
    // true-colour visual, or KW_SCALE is not 1, 2 or 3.
    explicit X11DesktopPresenter(const std::string& displayName = "");
    ~X11DesktopPresenter() override;

    PresenterKind Kind() const override { return PresenterKind::X11Desktop; }

    void SetTitle(const std::string& title);
    // Longest sleep while nothing happens, so that the frame callback still runs now and
    // then (500 ms by default, at least 1).
    void SetIdleWake(uint32_t ms);
    // The window was closed from the desktop during the last Run.
    bool Closed() const;

    // The window's pixels as the X server holds them, in Surface colours; for checking
    // what was really shown. Parts off the X11 screen read as 0, parts covered by other
    // windows as anything.
    Surface ReadBack() const;
    // The X11 window id, for code that talks to the server itself.
    unsigned long NativeWindow() const;

  protected:
    void Show(const Surface& screen) override;
    // A frame: wait (except before the first) for an X11 event, a due timer or the idle
    // wake; handle the X11 events; move the clock to real time; drain the queue.
    bool RunFrame() override;
    void BeginLoop() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kw
