#pragma once
// Presenter: shows the window system's composed screen somewhere, runs the frame loop
// and takes screenshots. Programs pick one with MakePresenter and use nothing else.

#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Surface.h"
#include "kwdock/win/Types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace kw {

// Auto: the X11 presenter when $DISPLAY is set, X11 support is built and the display
// opens; the headless presenter otherwise. X11 shows each top-level window as an X11 window
// of its own; X11Desktop shows the whole screen in one X11 window.
enum class PresenterKind { Auto, Headless, X11, X11Desktop };

// What a frame callback answers: go on with the next frame, or end the loop.
enum class LoopControl { Continue, Stop };

// A presenter could not be made (no X11 support built, no display).
class EPresenterError : public Exception {
    using Exception::Exception;
};

class Presenter {
  public:
    // Called once per frame, after input, time and messages were handled and before
    // the screen is shown.
    using FrameCallback = std::function<LoopControl()>;

    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    virtual ~Presenter() = default;

    virtual PresenterKind Kind() const = 0;

    // Shows what changed since the last Present (everything the first time); true when
    // something was shown. Presenters of the whole screen compose it and show it when it
    // differs from what was shown last.
    bool Present();
    // The screen as last shown by a presenter of the whole screen; empty before the first
    // Present, and for the presenter of native windows.
    const Surface& Shown() const { return shown_; }
    // How many times Present found something changed and showed it.
    std::size_t ShowCount() const { return showCount_; }

    // Runs frames until Stop is called, the callback answers Stop, or the presenter's
    // own end comes (the headless script runs out, the X11 window is closed). Raises
    // EInvalidOperation when the loop is running already.
    void Run(const FrameCallback& onFrame = nullptr);
    // Ends the loop after the current frame; callable from anywhere inside it (a
    // window procedure, a timer, a step). A Stop before Run is forgotten by Run.
    void Stop() { stopRequested_ = true; }
    bool Running() const { return running_; }
    // Frames run by all Run calls so far.
    std::size_t FramesRun() const { return framesRun_; }

    // The screen now (windows in z-order, the overlay on top), and PNG files of it or of
    // one top-level window. SaveWindowScreenshot raises EInvalidOperation for a child or
    // dead window; both raise EFileError when the file cannot be written.
    Surface Screenshot() const;
    void SaveScreenshot(const std::string& path) const;
    void SaveWindowScreenshot(HWND window, const std::string& path) const;

  protected:
    // What Present does; by default composes the screen and calls Show when it changed.
    virtual bool ShowChanges();
    // Puts a composed screen on the output.
    virtual void Show(const Surface& screen) = 0;
    // One frame of the loop, without the callback; false when the presenter's own end
    // has come. The base class calls the callback and Present after it.
    virtual bool RunFrame() = 0;
    // Called before the first and after the last frame of a Run.
    virtual void BeginLoop() {}
    virtual void EndLoop() {}

  private:
    Surface shown_;
    bool hasShown_ = false;
    std::size_t showCount_ = 0;
    std::size_t framesRun_ = 0;
    bool stopRequested_ = false;
    bool running_ = false;
};

// True when the X11 presenter was built in.
bool X11PresenterBuilt();

// Raises EPresenterError when an X11 presenter is asked for and cannot be made.
std::unique_ptr<Presenter> MakePresenter(PresenterKind kind = PresenterKind::Auto);

} // namespace kw
