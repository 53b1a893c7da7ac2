/*
 * Connects the clipboard to the X11 CLIPBOARD selection, both as its owner and as a client of
 * other owners. Copying stores the text and claims the selection for a private window; later
 * requests for it arrive as events through Handle and are served by Answer. Pasting uses the
 * stored text while the selection is still ours, and otherwise goes through Convert, which asks
 * the owner and waits for the reply. The stored text is dropped once ownership is found to be
 * lost, so its presence alone is not proof of ownership.
 */
#include "kwdock/present/X11Clipboard.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <vector>

namespace kw::x11 {
namespace {

constexpr auto kAnswerTimeout = std::chrono::seconds(1);

// Latin-1 for STRING requests; what it cannot say becomes '?'.
std::string Latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 14, so
        // 3. Only 2-byte sequences can fit Latin-1: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A longer
        // sequence is skipped whole and yields a single '?'.
        const std::size_t length = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (length == 2 && i + 1 < utf8.size()) {
            const unsigned c =
                ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            out += c <= 0xFF ? static_cast<char>(c) : '?';
        } else {
            out += '?';
        }
        i += length;
    }
    return out;
}

std::string FromLatin1(const std::string& latin1) {
    std::string out;
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Every Latin-1 byte from 0x80 up takes exactly two UTF-8 bytes: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

ClipboardOwner::ClipboardOwner(Connection& c) : c_(c) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    // The selection protocol needs a window to own the selection and to receive converted data. An
    // InputOnly window is enough, since nothing is drawn in it.
    window_ = XCreateWindow(c_.display, c_.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                            CWOverrideRedirect, &a);
    selection_ = c_.Intern("CLIPBOARD");
    SetClipboardBackend(this);
}

ClipboardOwner::~ClipboardOwner() {
    // A backend installed later by someone else is left in place.
    if (CurrentClipboardBackend() == this)
        SetClipboardBackend(nullptr);
    if (c_.Lost())
        return;
    XDestroyWindow(c_.display, window_); // gives up the selection with it
}

bool ClipboardOwner::Owned() {
    if (!text_ || c_.Lost())
        return false;
    if (XGetSelectionOwner(c_.display, selection_) != window_)
        text_.reset(); // taken while its SelectionClear is still on the way
    return text_.has_value();
}

bool ClipboardOwner::SetText(const std::string& utf8) {
    if (c_.Lost())
        return false;
    XSetSelectionOwner(c_.display, selection_, window_, time_);
    // The server silently ignores a claim whose time is older than the last ownership change, so
    // asking back is the only confirmation. The stored text is replaced only after it.
    if (XGetSelectionOwner(c_.display, selection_) != window_)
        return false;
    text_ = utf8;
    return true;
}

void ClipboardOwner::Clear() {
    // Without this check, clearing would take the selection away from another program that owns
    // it.
    if (!Owned())
        return;
    XSetSelectionOwner(c_.display, selection_, 0, time_);
    text_.reset();
}

std::optional<std::pair<std::string, Atom>> ClipboardOwner::Convert(Atom target) {
    // With no owner there is nothing to ask for, so this returns at once.
    if (c_.Lost() || XGetSelectionOwner(c_.display, selection_) == 0)
        return std::nullopt;
    const Atom property = c_.Intern("KW_CLIPBOARD");
    // Removes any leftover value, so that what is read below belongs to this request.
    XDeleteProperty(c_.display, window_, property);
    XConvertSelection(c_.display, selection_, target, property, window_, time_);
    XFlush(c_.display);
    const auto until = std::chrono::steady_clock::now() + kAnswerTimeout;
    XEvent e;
    for (;;) {
        // Takes only the reply for this window and leaves other events queued for the presenter's
        // loop. The queue is checked before polling because the reply may have been read already.
        // Any traffic can wake the poll, so the remaining time is computed afresh on each pass.
        if (XCheckTypedWindowEvent(c_.display, window_, SelectionNotify, &e))
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || c_.Lost())
            return std::nullopt;
        pollfd fd{ConnectionNumber(c_.display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
        XPending(c_.display); // reads what came
    }
    if (e.xselection.property == 0)
        return std::nullopt; // refused
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::pair<std::string, Atom>> out;
    if (XGetWindowProperty(c_.display, window_, property, 0, 0x7FFFFFFF / 4, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        type != c_.Intern("INCR")) {
        // Xlib returns format 32 items as C longs, whatever their size: with 8-byte longs, three
        // atoms give 24 bytes, not 12. HasText relies on this when it divides by sizeof(Atom).
        const std::size_t bytes = count * static_cast<std::size_t>(format == 32   ? sizeof(long)
                                                                   : format == 16 ? sizeof(short)
                                                                                  : 1);
        out.emplace(std::string(data ? reinterpret_cast<const char*>(data) : "", data ? bytes : 0),
                    type);
    }
    if (data)
        XFree(data);
    return out;
}

std::optional<std::string> ClipboardOwner::Text() {
    if (Owned())
        return text_;
    // UTF-8 is asked for first because it loses nothing; STRING is the fallback. Each attempt has
    // its own time limit.
    if (auto got = Convert(c_.Intern("UTF8_STRING")))
        return got->first;
    if (auto got = Convert(XA_STRING))
        return FromLatin1(got->first);
    return std::nullopt;
}

bool ClipboardOwner::HasText() {
    if (Owned())
        return true;
    const auto got = Convert(c_.Intern("TARGETS"));
    // The bytes can be read as atoms only if the owner really sent the atom type.
    if (!got || got->second != XA_ATOM)
        return false;
    std::vector<Atom> targets(got->first.size() / sizeof(Atom));
    std::memcpy(targets.data(), got->first.data(), targets.size() * sizeof(Atom));
    for (const Atom t : {c_.Intern("UTF8_STRING"), XA_STRING, c_.Intern("TEXT")})
        if (std::find(targets.begin(), targets.end(), t) != targets.end())
            return true;
    return false;
}

void ClipboardOwner::Answer(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // A zero property means refusal. It stays so unless a branch below stores data, and the reply
    // is sent either way so that the requestor is not left waiting.
    reply.xselection.property = 0;
    // Obsolete clients name no property: the target is the property then.
    const Atom property = request.property ? request.property : request.target;
    const Atom utf8 = c_.Intern("UTF8_STRING");
    if (request.selection == selection_ && Owned()) {
        if (request.target == c_.Intern("TARGETS")) {
            const Atom targets[] = {c_.Intern("TARGETS"), utf8, XA_STRING, c_.Intern("TEXT")};
            XChangeProperty(c_.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 4);
            reply.xselection.property = property;
        } else if (request.target == utf8 || request.target == c_.Intern("TEXT") ||
                   request.target == XA_STRING) {
            const bool latin1 = request.target == XA_STRING;
            const std::string bytes = latin1 ? Latin1(*text_) : *text_;
            // What does not fit one request would need the incremental transfer: refused.
            const long maxBytes =
                std::max(XExtendedMaxRequestSize(c_.display), XMaxRequestSize(c_.display)) * 4 - 64;
            if (static_cast<long>(bytes.size()) <= maxBytes) {
                XChangeProperty(c_.display, request.requestor, property, latin1 ? XA_STRING : utf8,
                                8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
                reply.xselection.property = property;
            }
        }
    }
    XSendEvent(c_.display, request.requestor, False, NoEventMask, &reply);
    XFlush(c_.display);
}

bool ClipboardOwner::Handle(const XEvent& e) {
    // Everything addressed to the private window counts as handled, including a reply that arrives
    // after Convert gave up.
    if (e.xany.window != window_)
        return false;
    if (e.type == SelectionRequest)
        Answer(e.xselectionrequest);
    else if (e.type == SelectionClear && e.xselectionclear.selection == selection_)
        text_.reset();
    return true;
}

} // namespace kw::x11
