// Keyboard use of a bar: the arrow keys among its tools, Space and Enter to press one, the
// focus rectangle on the tool reached, and the bar's own menu.

#include "kwdock/controls/Menus.h"
#include "kwdock/gfx/Canvas.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Paint.h"

#include <algorithm>
#include <vector>

namespace kw {

namespace {

bool Reachable(const TControl& c) {
    return c.Visible() && c.Enabled() && !dynamic_cast<const TkwSpace*>(&c);
}

// A graphic tool is pressed as a click at its centre; a windowed one takes the focus.
void PressTool(TControl& tool) {
    if (TWinControl* w = tool.AsWinControl()) {
        if (w->CanFocus())
            w->SetFocus();
        return;
    }
    const LPARAM at = MakePointLParam(tool.Width() / 2, tool.Height() / 2);
    auto alive = tool.AliveToken();
    tool.Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (*alive)
        tool.Perform(WM_LBUTTONUP, 0, at);
}

} // namespace

// The reachable tools in the order the bar lays them out.
static std::vector<TControl*> ToolsInOrder(const TkwDockBar& bar, const TList<TControl>& listed) {
    std::vector<TControl*> tools;
    auto isChild = [&bar](const TControl* c) {
        for (int i = 0; i < bar.ControlCount(); ++i)
            if (bar.Controls(i) == c)
                return true;
        return false;
    };
    for (int i = 0; i < listed.Count(); ++i)
        if (TControl* c = listed[i]; isChild(c) && Reachable(*c))
            tools.push_back(c);
    // Children the layout has not listed yet follow in child order.
    for (int i = 0; i < bar.ControlCount(); ++i)
        if (TControl* c = bar.Controls(i); Reachable(*c) && c->Align() == alNone &&
                                           std::find(tools.begin(), tools.end(), c) == tools.end())
            tools.push_back(c);
    return tools;
}

TControl* TkwDockBar::FocusedTool() const {
    if (!FControlList || ComponentState().Contains(csDestroying))
        return nullptr;
    const std::vector<TControl*> tools = ToolsInOrder(*this, ControlList());
    if (std::find(tools.begin(), tools.end(), FFocusTool) != tools.end())
        return FFocusTool;
    return tools.empty() ? nullptr : tools.front();
}

void TkwDockBar::SetFocusedTool(TControl* tool) {
    if (tool == FFocusTool)
        return;
    InvalidateFocusedTool();
    FFocusTool = tool;
    InvalidateFocusedTool();
}

void TkwDockBar::InvalidateFocusedTool() {
    if (!HandleAllocated())
        return;
    if (TControl* tool = FocusedTool(); tool && !tool->AsWinControl()) {
        const TRect r = tool->BoundsRect();
        InvalidateRect(WindowHandle(), &r, false);
    }
}

void TkwDockBar::PaintFocusedTool() {
    if (!HandleAllocated() || !Focused() || !FFocusCue)
        return;
    TControl* tool = FocusedTool();
    if (!tool || tool->AsWinControl())
        return; // a windowed tool shows its own focus
    // A dotted rectangle 2 pixels inside the tool, drawn over it after it painted. Plain
    // pixels, not inverted ones, so that painting it twice changes nothing.
    TRect r = tool->BoundsRect();
    InflateRect(r, -2, -2);
    if (r.Width() < 2 || r.Height() < 2)
        return;
    const HDC dc = GetDC(WindowHandle());
    if (!dc)
        return;
    {
        TCanvas canvas(dc);
        for (int x = r.Left; x < r.Right; ++x)
            if ((x + r.Top) % 2 == 0) {
                canvas.SetPixels(x, r.Top, clWindowText);
                canvas.SetPixels(x, r.Bottom - 1, clWindowText);
            }
        for (int y = r.Top; y < r.Bottom; ++y)
            if ((r.Left + y) % 2 == 0) {
                canvas.SetPixels(r.Left, y, clWindowText);
                canvas.SetPixels(r.Right - 1, y, clWindowText);
            }
    }
    ReleaseDC(WindowHandle(), dc);
}

TPopupMenu* TkwDockBar::MoveMenu() {
    if (!FMoveMenu) {
        FMoveMenu = new TPopupMenu(this);
        FMoveMenu->Add("&Move", [alive = AliveToken(), this] {
            if (*alive)
                StartKeyboardMove();
        });
    }
    return FMoveMenu;
}

bool TkwDockBar::BarKey(UINT key, TShiftState shift) {
    const bool ctrl = shift.Contains(ssCtrl);
    const bool alt = shift.Contains(ssAlt);
    const bool shifted = shift.Contains(ssShift);
    if (ctrl && shifted && !alt && key == 'M') {
        StartKeyboardMove();
        return true;
    }
    if (!ctrl && !alt && (key == VK_APPS || (shifted && key == VK_F10))) {
        const TPoint p = ClientToScreen({0, Height()});
        MoveMenu()->Popup(p.X, p.Y);
        return true;
    }
    if (ctrl || alt)
        return false;
    if (!FFocusCue) {
        FFocusCue = true;
        InvalidateFocusedTool();
    }
    const std::vector<TControl*> tools = ToolsInOrder(*this, ControlList());
    if (tools.empty())
        return false;
    const auto at = std::find(tools.begin(), tools.end(), FocusedTool());
    const auto n = static_cast<std::ptrdiff_t>(tools.size());
    const std::ptrdiff_t i = at == tools.end() ? 0 : at - tools.begin();
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        SetFocusedTool(tools[static_cast<size_t>((i + n - 1) % n)]);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        SetFocusedTool(tools[static_cast<size_t>((i + 1) % n)]);
        return true;
    case VK_HOME:
        SetFocusedTool(tools.front());
        return true;
    case VK_END:
        SetFocusedTool(tools.back());
        return true;
    case VK_SPACE:
    case VK_RETURN:
        PressTool(*tools[static_cast<size_t>(i)]);
        return true;
    default:
        return false;
    }
}

} // namespace kw
