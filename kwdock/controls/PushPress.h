#pragma once
// How a push control (a button, a check box, a radio button) is pressed: the left button
// going down on it presses it, drawn pressed while the pointer stays over it; Space held
// down presses it too. Letting go of either over the control acts.

#include "kwdock/controls/Controls.h"

namespace kw {

class TPushPress {
  public:
    bool Pressed() const { return pressed_; }

    // Each is called by the control's handler of the same name; those that end a press say
    // whether the control acts (clicks or toggles).
    void MouseDown(TWinControl& control, TMouseButton button);
    void MouseMove(TWinControl& control, int x, int y);
    bool MouseUp(TWinControl& control, TMouseButton button, int x, int y);
    void KeyDown(TWinControl& control, UINT& key);
    bool KeyUp(TWinControl& control, UINT& key);
    // The focus went away: a press by Space ends without acting.
    void FocusLost(TWinControl& control);

  private:
    void Set(TWinControl& control, bool value);

    bool pressed_ = false;
    bool tracking_ = false; // the left button went down on the control and is still held
    bool spaceDown_ = false;
};

} // namespace kw
