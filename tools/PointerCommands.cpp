#include "tools/PointerCommands.h"

#include "kwdock/win/Desktop.h"

#include <algorithm>
#include <cstdint>

namespace kw {

namespace {

// Bounds moves from a start point by a distance to the 16-bit points of mouse messages.
int Along(int from, int distance, int step, int steps) {
    const int64_t v = from + int64_t{distance} * step / steps;
    return static_cast<int>(std::clamp<int64_t>(v, -kMaxCoordinate, kMaxCoordinate));
}

} // namespace

void PressAt(int x, int y) {
    InjectMouseMove(x, y);
    InjectMouseButton(MouseButton::Left, true);
}

void DragFrom(TPoint from, int dx, int dy, int steps) {
    PressAt(from.X, from.Y);
    for (int i = 1; i <= steps; ++i)
        InjectMouseMove(Along(from.X, dx, i, steps), Along(from.Y, dy, i, steps));
    InjectMouseButton(MouseButton::Left, false);
}

bool PlayPointerCommand(const TScriptCommand& cmd) {
    const std::vector<int>& n = cmd.Numbers;
    switch (cmd.Op) {
    case TScriptOp::Move:
        InjectMouseMove(n[0], n[1]);
        return true;
    case TScriptOp::Down:
        InjectMouseButton(MouseButton::Left, true);
        return true;
    case TScriptOp::Up:
        InjectMouseButton(MouseButton::Left, false);
        return true;
    case TScriptOp::Click:
        InjectClick(n[0], n[1]);
        return true;
    case TScriptOp::DblClick:
        // Two clicks at one point with no time between them: the window system makes the
        // second press a double-click.
        InjectClick(n[0], n[1]);
        InjectClick(n[0], n[1]);
        return true;
    case TScriptOp::Drag:
        DragFrom({n[0], n[1]}, n[2] - n[0], n[3] - n[1], n[4]);
        return true;
    case TScriptOp::Wait:
        AdvanceClock(static_cast<uint32_t>(n[0]));
        return true;
    default:
        return false;
    }
}

} // namespace kw
