#pragma once
// Window procedures as objects. Every window has one; subclassing a window replaces it
// (SetWindowLongA with GWL_WNDPROC) and the replacement passes messages on with
// CallWindowProcA.

#include "kwdock/win/Types.h"

#include <cstddef>
#include <functional>

namespace kw {

class WindowProcedure {
  public:
    virtual ~WindowProcedure() = default;
    virtual LRESULT Call(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

using WNDPROC = WindowProcedure*;

// Calls `proc`; a null procedure gets the default handling (DefWindowProcA).
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// The procedure that gives every message the default handling; never freed.
WNDPROC DefaultWindowProcedure();

// A procedure that hands each message as a TMessage to `method` and answers with its
// Result. Returns nullptr when the limit of live instances is reached. The object stays
// callable after FreeObjectInstance (even from inside its own call): a freed instance
// answers through DefWindowProcA and never calls `method` again.
WNDPROC MakeObjectInstance(std::function<void(TMessage&)> method);
void FreeObjectInstance(WNDPROC proc);

// Limit of live object instances (unlimited by default); ResetWindowSystem lifts it.
void SetObjectInstanceLimit(std::size_t limit);
std::size_t LiveObjectInstanceCount();

} // namespace kw
