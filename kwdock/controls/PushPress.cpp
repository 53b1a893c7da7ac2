/*
 * Tracks a press by mouse and a press by Space as two separate flags and derives from them whether
 * the control is drawn pressed. Ending one press falls back to the state of the other, so the
 * control stays down while either holds it.
 */
#include "kwdock/controls/PushPress.h"

#include "kwdock/win/Keyboard.h"

namespace kw {

// Repaints only on a real change, so mouse moves and repeated key messages cost nothing.
void TPushPress::Set(TWinControl& control, bool value) {
    if (value == pressed_)
        return;
    pressed_ = value;
    control.Invalidate();
}

void TPushPress::MouseDown(TWinControl& control, TMouseButton button) {
    if (button != mbLeft || !control.Enabled())
        return;
    if (control.CanFocus() && !control.Focused())
        control.SetFocus();
    tracking_ = true;
    Set(control, true);
}

// PtInRect leaves out the right and bottom edges: on a control 75 wide, x = 74 is inside and x =
// 75 is not.
void TPushPress::MouseMove(TWinControl& control, int x, int y) {
    if (tracking_)
        Set(control, PtInRect(control.GetClientRect(), {x, y}));
}

bool TPushPress::MouseUp(TWinControl& control, TMouseButton button, int x, int y) {
    if (button != mbLeft)
        return false;
    // Must be worked out before tracking_ is cleared, or no release would ever act.
    const bool acts = tracking_ && PtInRect(control.GetClientRect(), {x, y});
    tracking_ = false;
    Set(control, spaceDown_);
    return acts;
}

void TPushPress::KeyDown(TWinControl& control, UINT& key) {
    if (key != VK_SPACE)
        return;
    spaceDown_ = true;
    Set(control, true);
    key = 0;
}

bool TPushPress::KeyUp(TWinControl& control, UINT& key) {
    // A Space that went down while another control had the focus leaves spaceDown_ false, so
    // letting it go here does nothing.
    if (key != VK_SPACE || !spaceDown_)
        return false;
    spaceDown_ = false;
    Set(control, tracking_);
    key = 0;
    return true;
}

void TPushPress::FocusLost(TWinControl& control) {
    spaceDown_ = false;
    if (!tracking_)
        Set(control, false);
}

} // namespace kw
