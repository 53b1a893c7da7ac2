/*
 * Reads the live state of controls as text and brings the text a script expects into the same
 * spelling, so that the two can be compared as strings. RuntimePropertyText takes the value from
 * the control, CanonicalRuntimeText from the script, and both end in the same formatting helpers.
 * The name table decides what counts as a run-time property. The handle origin is shared by the
 * whole program and has to be set before the first Handle is read if numbers are to match between
 * runs.
 */
#include "tools/RuntimeProperties.h"

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Window.h"

#include <array>
#include <cctype>

namespace kw {

namespace {

// A name added here also needs a branch in RuntimePropertyText and, unless it is a flag, in
// CanonicalRuntimeText: both treat what is left over at their end as a flag.
constexpr std::array<std::string_view, 13> kNames{
    "Align",         "Parent",          "BoundsRect",    "ScreenRect",  "Visible",
    "Showing",       "HandleAllocated", "Handle",        "ClientWidth", "ClientHeight",
    "CaptionActive", "Focused",         "OverflowCount",
};

// While this is 0, Handle shows the window's own number.
HWND gHandleOrigin = 0;

// The window of a windowed control, or 0.
HWND HandleOf(const TControl& control) {
    // WindowHandle is asked only after HandleAllocated has confirmed a window.
    const auto* win = dynamic_cast<const TWinControl*>(&control);
    return win && win->HandleAllocated() ? win->WindowHandle() : 0;
}

std::string BoolText(bool v) {
    return v ? "True" : "False";
}

} // namespace

void SetHandleOrigin(HWND origin) {
    gHandleOrigin = origin;
}

bool IsRuntimeProperty(std::string_view name) {
    for (std::string_view n : kNames)
        if (SameText(n, name))
            return true;
    return false;
}

// Reads with one cursor, i, that the helpers below move forward. The order of the edges is not
// checked, so a rectangle with Right below Left is accepted.
std::optional<TRect> ParseRect(std::string_view text) {
    std::array<int, 4> v{};
    size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    // Skips blanks, then takes c if it comes next; otherwise the cursor stays on the character
    // that did not match.
    auto expect = [&](char c) {
        blanks();
        if (i >= text.size() || text[i] != c)
            return false;
        ++i;
        return true;
    };
    if (!expect('('))
        return std::nullopt;
    for (size_t k = 0; k < v.size(); ++k) {
        if (k > 0 && !expect(','))
            return std::nullopt;
        blanks();
        // The slice holds an optional minus and the digits right after it. A missing number makes
        // it empty, and the verdict on that, on a lone minus and on a number too large is left to
        // TryStrToInt.
        const size_t start = i;
        if (i < text.size() && text[i] == '-')
            ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        const auto n = TryStrToInt(text.substr(start, i - start));
        if (!n)
            return std::nullopt;
        v[k] = *n;
    }
    if (!expect(')'))
        return std::nullopt;
    blanks();
    // Anything but blanks after the closing bracket spoils the whole text, as in (1, 2, 3, 4) 5.
    if (i != text.size())
        return std::nullopt;
    return Rect(v[0], v[1], v[2], v[3]);
}

// Writes one blank after each comma. CanonicalRuntimeText passes rectangles through here, so
// (1,2,3,4) compares equal to (1, 2, 3, 4).
std::string FormatRect(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
           std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
}

std::string ComponentLabel(const TComponent* c) {
    if (!c)
        return "nil";
    return c->Name().empty() ? "(" + c->ClassName() + ")" : c->Name();
}

TRect ScreenRectOf(const TControl& control) {
    if (const auto* win = dynamic_cast<const TWinControl*>(&control);
        win && win->HandleAllocated()) {
        // If the window's rectangle cannot be had, control goes on to the calculation from the
        // bounds.
        TRect r;
        if (GetWindowRect(win->WindowHandle(), r))
            return r;
    }
    // Bounds count from the parent's client area: (10, 5, 60, 25) in a parent whose client origin
    // is (100, 200) gives (110, 205, 160, 225).
    TRect r = control.BoundsRect();
    if (const TWinControl* parent = control.Parent()) {
        const TPoint origin = parent->ClientOrigin();
        OffsetRect(r, origin.X, origin.Y);
    }
    return r;
}

// Tests the names one by one after the table has let the name through, ignoring case. Nullopt
// means that this function has no answer, which differs from a property whose value reads nil or
// 0.
std::optional<std::string> RuntimePropertyText(const TComponent& component, std::string_view name) {
    const auto* control = dynamic_cast<const TControl*>(&component);
    if (!control || !IsRuntimeProperty(name))
        return std::nullopt;
    // A dock bar's, which the runner reads itself: the designer does not link the bar.
    if (SameText(name, "OverflowCount"))
        return std::nullopt;
    if (SameText(name, "Align")) {
        // An alignment beyond the name table is shown as its number.
        const auto ord = static_cast<size_t>(control->Align());
        const auto& names = AlignNames().Names;
        return ord < names.size() ? names[ord] : std::to_string(ord);
    }
    if (SameText(name, "Parent"))
        return ComponentLabel(control->Parent());
    if (SameText(name, "BoundsRect"))
        return FormatRect(control->BoundsRect());
    if (SameText(name, "ScreenRect"))
        return FormatRect(ScreenRectOf(*control));
    if (SameText(name, "Visible"))
        return BoolText(control->Visible());
    if (SameText(name, "Showing"))
        return BoolText(control->Showing());
    if (SameText(name, "Handle")) {
        const HWND h = HandleOf(*control);
        // With an origin of 1000, window 1003 reads as 3. No window stays 0 and is not counted
        // from the origin.
        return std::to_string(h ? h - gHandleOrigin : 0);
    }
    if (SameText(name, "ClientWidth") || SameText(name, "ClientHeight")) {
        const TRect r = control->ClientRect();
        return std::to_string(SameText(name, "ClientWidth") ? r.Width() : r.Height());
    }
    if (SameText(name, "Focused")) {
        const HWND h = HandleOf(*control);
        // The test of h comes first because a control without a window would otherwise count as
        // focused whenever GetFocus returns 0.
        return BoolText(h && GetFocus() == h);
    }
    if (SameText(name, "CaptionActive")) {
        const HWND h = HandleOf(*control);
        return BoolText(h && IsCaptionDrawnActive(h));
    }
    // HandleAllocated is the one name of the table that has no branch above.
    return BoolText(HandleOf(*control) != 0);
}

// Does not check the name itself: one that is not in the table is treated as a flag and takes True
// or False.
std::string CanonicalRuntimeText(std::string_view name, std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    if (SameText(name, "Align")) {
        // The name comes back in the table's spelling, so ALCLIENT and alClient compare equal.
        const int ord = AlignNames().Ordinal(text);
        if (ord < 0)
            throw EConvertError(quoted + " is not a value of Align (alNone .. alClient)");
        return AlignNames().Names[static_cast<size_t>(ord)];
    }
    if (SameText(name, "Parent")) {
        if (SameText(text, "nil"))
            return "nil";
        // An unnamed parent reads as its class in brackets: (TDockForm).
        const bool unnamed = text.size() > 2 && text.front() == '(' && text.back() == ')' &&
                             IsValidIdent(text.substr(1, text.size() - 2));
        // No component is looked up here, so the form of the name is checked but not its
        // existence, and it is returned with the letters as typed.
        if (!IsValidIdent(text) && !unnamed)
            throw EConvertError(quoted + " is not a component name, (TClass) or nil");
        return std::string(text);
    }
    if (SameText(name, "BoundsRect") || SameText(name, "ScreenRect")) {
        const auto r = ParseRect(text);
        if (!r)
            throw EConvertError(quoted + " is not a rectangle (Left, Top, Right, Bottom)");
        return FormatRect(*r);
    }
    // For Handle the script gives the number counted from the origin, as RuntimePropertyText shows
    // it.
    if (SameText(name, "Handle") || SameText(name, "ClientWidth") ||
        SameText(name, "ClientHeight") || SameText(name, "OverflowCount")) {
        const auto n = TryStrToInt(std::string(text));
        if (!n)
            throw EConvertError(quoted + " is not a whole number");
        return std::to_string(*n);
    }
    if (SameText(text, "True") || SameText(text, "False"))
        return BoolText(SameText(text, "True"));
    throw EConvertError(quoted + " is not True or False");
}

} // namespace kw
