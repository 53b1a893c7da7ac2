#pragma once
// Properties of controls that stored forms do not hold but scripts check: Align, Parent,
// BoundsRect, ScreenRect, Visible, Showing, HandleAllocated, Handle (the window's number,
// which a new window changes; 0 for none), ClientWidth, ClientHeight, CaptionActive, Focused,
// and a dock bar's OverflowCount (the tools behind its chevron).
// Rectangles read "(Left, Top, Right, Bottom)", flags True or False, Parent the parent's
// name or nil.

#include "kwdock/core/Geometry.h"
#include "kwdock/win/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kw {

class TComponent;
class TControl;

bool IsRuntimeProperty(std::string_view name);

// Handle reads as the window's number counted from `origin` (a handle made just before
// the run), so that it is the same in every run of a script.
void SetHandleOrigin(HWND origin);

// The value of a run-time property of `component`; nullopt when the name is none of them
// or the component is not a control.
std::optional<std::string> RuntimePropertyText(const TComponent& component, std::string_view name);

// How RuntimePropertyText would show the value `text` spells. Raises EConvertError when
// the text is no value of that property.
std::string CanonicalRuntimeText(std::string_view name, std::string_view text);

std::string FormatRect(const TRect& rect);
// "(L, T, R, B)" with any blanks; nullopt otherwise.
std::optional<TRect> ParseRect(std::string_view text);
// Where the control is on the screen: its window's rectangle when it has one, else its
// bounds moved by its parent's client origin; a control without parent or window keeps
// its bounds (a form's bounds are screen coordinates).
TRect ScreenRectOf(const TControl& control);
// "Name", or "(TClass)" for a component without a name.
std::string ComponentLabel(const TComponent* component);

} // namespace kw
