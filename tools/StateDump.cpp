/*
 * Builds a JSON snapshot of the running program from two walks: one down component ownership from
 * the Screen's forms, the other down the window tree from the top-level windows. Both trees are
 * flattened into arrays, parents first, with the links between entries kept as labels or handles
 * instead of nesting. DumpState joins the two and adds the state that belongs to no single entry,
 * such as the capture and the pointer.
 */
#include "tools/StateDump.h"

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Timers.h"
#include "kwdock/win/Window.h"
#include "tools/PropertyText.h"
#include "tools/RuntimeProperties.h"
#include "tools/SystemSettings.h"

#include <array>
#include <cstdio>
#include <utility>

namespace kw {

namespace {

TJson RectJson(const TRect& r) {
    TJson a = TJson::Array();
    a.Push(r.Left);
    a.Push(r.Top);
    a.Push(r.Right);
    a.Push(r.Bottom);
    return a;
}

std::string Hex(uint32_t v) {
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "0x%08X", v);
    return buf.data();
}

// Handle 0 means no window and is written as an empty TJson, so a reader of the dump cannot take
// it for a real handle.
TJson HandleJson(HWND h) {
    return h ? TJson(static_cast<int64_t>(h)) : TJson();
}

// Appends what owner owns, each component before its own components. A form is skipped together
// with everything it owns: ComponentsOfForms takes forms from the Screen's list, and one owned by
// another component would otherwise appear twice.
void AddOwned(TComponent* owner, std::vector<TComponent*>& out) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (c->Is<TCustomForm>())
            continue;
        out.push_back(c);
        AddOwned(c, out);
    }
}

TJson ComponentJson(TComponent* c, const TCustomForm* form) {
    TJson j = TJson::Object();
    j.Set("form", form ? TJson(ComponentLabel(form)) : TJson());
    j.Set("class", c->ClassName());
    j.Set("name", c->Name());
    j.Set("owner", c->Owner() ? TJson(ComponentLabel(c->Owner())) : TJson());
    // Components that are not controls get no placement keys at all, while a control without a
    // window of its own still gets a handle key, with no handle in it.
    if (const auto* control = dynamic_cast<const TControl*>(c)) {
        j.Set("parent", control->Parent() ? TJson(ComponentLabel(control->Parent())) : TJson());
        j.Set("bounds", RectJson(control->BoundsRect()));
        j.Set("screenRect", RectJson(ScreenRectOf(*control)));
        j.Set("visible", control->Visible());
        j.Set("showing", control->Showing());
        const auto* win = dynamic_cast<const TWinControl*>(control);
        j.Set("handle", HandleJson(win ? win->WindowHandle() : 0));
    }
    TJson props = TJson::Object();
    for (auto& [name, text] : ListProperties(*c))
        props.Set(name, std::move(text));
    j.Set("properties", std::move(props));
    return j;
}

// The minimized test comes first, so it wins if a window reports both states.
std::string WindowState(HWND h) {
    if (IsIconic(h))
        return "minimized";
    if (IsZoomed(h))
        return "maximized";
    return "normal";
}

// Recurses after each window, so a window's descendants follow it directly in out. z restarts at 0
// for each group of siblings: for top-level windows A and B, where A has one child C, the order is
// A (0), C (0), B (1). It ranks a window only against those with the same parent.
void AddWindows(const std::vector<HWND>& siblings, TJson& out) {
    const HWND active = GetActiveWindow();
    for (size_t z = 0; z < siblings.size(); ++z) {
        const HWND h = siblings[z];
        TJson j = TJson::Object();
        j.Set("handle", static_cast<int64_t>(h));
        j.Set("parent", HandleJson(GetParent(h)));
        const TWinControl* control = FindControl(h);
        j.Set("control", control ? TJson(control->ClassName()) : TJson());
        j.Set("controlName", control ? TJson(control->Name()) : TJson());
        j.Set("className", GetClassNameA(h));
        j.Set("text", GetWindowTextA(h));
        TRect r;
        GetWindowRect(h, r);
        j.Set("rect", RectJson(r));
        GetClientRect(h, r);
        j.Set("clientRect", RectJson(r));
        j.Set("visible", IsWindowVisible(h));
        j.Set("enabled", IsWindowEnabled(h));
        // Made unsigned so that a style with its top bit set reaches Hex as a plain bit pattern.
        const auto style = static_cast<uint32_t>(GetWindowLongA(h, GWL_STYLE));
        const auto exStyle = static_cast<uint32_t>(GetWindowLongA(h, GWL_EXSTYLE));
        j.Set("style", Hex(style));
        j.Set("exStyle", Hex(exStyle));
        j.Set("topmost", (exStyle & WS_EX_TOPMOST) != 0);
        j.Set("z", static_cast<int64_t>(z));
        j.Set("active", h == active);
        j.Set("captionActive", IsCaptionDrawnActive(h));
        j.Set("state", WindowState(h));
        out.Push(std::move(j));
        AddWindows(ChildWindows(h), out);
    }
}

} // namespace

std::vector<TComponent*> ComponentsOfForms() {
    std::vector<TComponent*> out;
    if (!Screen)
        return out;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        out.push_back(form);
        AddOwned(form, out);
    }
    return out;
}

TJson DumpState() {
    TJson root = TJson::Object();
    TJson components = TJson::Array();
    // The form most recently met. ComponentsOfForms puts each form ahead of its components, so
    // this is the right form for every entry after it; a form's own entry names itself.
    const TCustomForm* form = nullptr;
    for (TComponent* c : ComponentsOfForms()) {
        if (auto* f = dynamic_cast<TCustomForm*>(c))
            form = f;
        components.Push(ComponentJson(c, form));
    }
    root.Set("components", std::move(components));
    TJson windows = TJson::Array();
    AddWindows(TopLevelWindows(), windows);
    root.Set("windows", std::move(windows));
    const HWND capture = GetCapture();
    const TWinControl* captureControl = FindControl(capture);
    root.Set("capture", HandleJson(capture));
    root.Set("captureControl", captureControl ? TJson(ComponentLabel(captureControl)) : TJson());
    root.Set("activeWindow", HandleJson(GetActiveWindow()));
    root.Set("applicationActive", IsApplicationActive());
    root.Set("cursor", CursorName(GetCursor()));
    TPoint pos;
    GetCursorPos(pos);
    TJson pointer = TJson::Array();
    pointer.Push(pos.X);
    pointer.Push(pos.Y);
    root.Set("pointer", std::move(pointer));
    // The last branch takes every mode other than None, Move and Size, so a new tracking mode
    // needs its own case here.
    root.Set("tracking", CurrentTracking() == TrackingMode::None   ? "none"
                         : CurrentTracking() == TrackingMode::Move ? "move"
                         : CurrentTracking() == TrackingMode::Size ? "size"
                                                                   : "closeBox");
    TJson screen = TJson::Array();
    screen.Push(GetSystemMetrics(SM_CXSCREEN));
    screen.Push(GetSystemMetrics(SM_CYSCREEN));
    root.Set("screen", std::move(screen));
    root.Set("clock", static_cast<int64_t>(GetTickCount()));
    root.Set("overlayChangedPixels", static_cast<int64_t>(OverlayChangedPixels()));
    return root;
}

} // namespace kw
