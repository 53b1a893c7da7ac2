/*
 * Drives the frame loop shared by the presenters and chooses which presenter to create. Run
 * repeats a fixed sequence: the derived class's RunFrame, the caller's callback, the messages
 * still pending, then Present. Present counts a showing only when ShowChanges reports one, and the
 * default ShowChanges keeps the last composed screen to compare against.
 */
#include "kwdock/present/Presenter.h"

#include "kwdock/gfx/Screenshot.h"
#include "kwdock/present/HeadlessPresenter.h"
#include "kwdock/win/Desktop.h"

#include <cstdlib>

#ifdef KW_HAVE_X11
#include "kwdock/present/X11DesktopPresenter.h"
#include "kwdock/present/X11Presenter.h"
#endif

namespace kw {

bool Presenter::Present() {
    if (!ShowChanges())
        return false;
    ++showCount_;
    return true;
}

bool Presenter::ShowChanges() {
    Surface screen = ComposeScreen();
    // The separate flag makes the first screen count as a change even if it equals the default,
    // empty surface.
    if (hasShown_ && screen == shown_)
        return false;
    shown_ = std::move(screen);
    hasShown_ = true;
    Show(shown_);
    return true;
}

void Presenter::Run(const FrameCallback& onFrame) {
    if (running_)
        throw EInvalidOperation("The presenter's loop is running already");
    // Clears the running state however the loop ends, a throwing step included.
    struct LoopGuard {
        Presenter& p;
        ~LoopGuard() {
            p.running_ = false;
            p.EndLoop();
        }
    };
    running_ = true;
    stopRequested_ = false;
    BeginLoop();
    LoopGuard guard{*this};
    while (!stopRequested_) {
        // A false answer ends the loop at once: that frame is not counted and gets no callback and
        // no Present.
        if (!RunFrame())
            break;
        ++framesRun_;
        // Stopping only sets the flag, so this frame still handles its messages and is shown
        // before the loop condition is tested again.
        if (onFrame && onFrame() == LoopControl::Stop)
            stopRequested_ = true;
        ProcessPendingMessages();
        Present();
    }
}

Surface Presenter::Screenshot() const {
    return ComposeScreen();
}

void Presenter::SaveScreenshot(const std::string& path) const {
    SaveScreenPng(path);
}

void Presenter::SaveWindowScreenshot(HWND window, const std::string& path) const {
    SaveWindowPng(window, path);
}

bool X11PresenterBuilt() {
#ifdef KW_HAVE_X11
    return true;
#else
    return false;
#endif
}

std::unique_ptr<Presenter> MakePresenter(PresenterKind kind) {
    switch (kind) {
    case PresenterKind::Headless:
        return std::make_unique<HeadlessPresenter>();
    case PresenterKind::X11:
#ifdef KW_HAVE_X11
        return std::make_unique<X11Presenter>();
#else
        throw EPresenterError("This build has no X11 presenter");
#endif
    case PresenterKind::X11Desktop:
#ifdef KW_HAVE_X11
        return std::make_unique<X11DesktopPresenter>();
#else
        throw EPresenterError("This build has no X11 presenter");
#endif
    case PresenterKind::Auto:
        break;
    }
#ifdef KW_HAVE_X11
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        // Only EPresenterError leads to the headless fallback; other exceptions reach the caller.
        // An explicit request for X11 has no fallback.
        try {
            return std::make_unique<X11Presenter>();
        } catch (const EPresenterError&) {
            // The display is named but cannot be used: fall back to headless.
        }
    }
#endif
    return std::make_unique<HeadlessPresenter>();
}

} // namespace kw
