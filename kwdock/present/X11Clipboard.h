#pragma once
// Internal to the X11 presenters: the window system's clipboard as the desktop's CLIPBOARD
// selection. Copying takes the selection and answers other programs' requests (TARGETS,
// UTF8_STRING, STRING, TEXT) from the copied text; pasting asks the owner and waits for its
// answer, at most a second. Includes Xlib, so only the presenters' source files include it.

#include "kwdock/present/X11Display.h"
#include "kwdock/win/Clipboard.h"

#include <optional>
#include <string>

namespace kw::x11 {

class ClipboardOwner final : public ClipboardBackend {
  public:
    // Makes its own (never mapped) window and installs itself as the clipboard's backend.
    explicit ClipboardOwner(Connection& c);
    // Gives up the selection and the backend; what was copied is gone with the program.
    ~ClipboardOwner() override;
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Handles an event for its window (a request for the text, the loss of the selection);
    // false for events of other windows.
    bool Handle(const XEvent& e);
    // The server time of the latest user input, for taking the selection.
    void SetTime(Time t) { time_ = t; }

    bool SetText(const std::string& utf8) override;
    std::optional<std::string> Text() override;
    bool HasText() override;
    void Clear() override;

  private:
    bool Owned();
    void Answer(const XSelectionRequestEvent& request);
    // Asks the owner for the selection as `target` and waits for its answer; the property's
    // bytes and type, none when refused or not answered in time.
    std::optional<std::pair<std::string, Atom>> Convert(Atom target);

    Connection& c_;
    ::Window window_ = 0;
    Atom selection_ = 0;
    Time time_ = CurrentTime;
    std::optional<std::string> text_; // what we copied, while we own the selection
};

} // namespace kw::x11
