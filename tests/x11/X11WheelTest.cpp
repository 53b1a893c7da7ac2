// The mouse wheel on the X11 desktop: buttons 4 and 5 of real XTest input reach the
// control under the pointer as WM_MOUSEWHEEL, a notch away and a notch towards the user.

#include "kwdock/controls/StdCtrls.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Messages.h"
#include "x11/X11FormSupport.h"

namespace kw::test {
namespace {

// A control that keeps the turns of the wheel it is given.
class TWheelPanel : public TCustomControl {
  public:
    using TCustomControl::TCustomControl;
    std::vector<int> Turns;

  protected:
    void Dispatch(TMessage& message) override {
        if (message.Msg == WM_MOUSEWHEEL) {
            Turns.push_back(static_cast<int16_t>(static_cast<uint16_t>(message.WParam >> 16)));
            message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(message);
    }
};

using X11WheelTest = X11FormTest;

TEST_F(X11WheelTest, ButtonsFourAndFiveTurnTheWheel) {
    auto* panel = new TWheelPanel(form);
    panel->SetBounds(20, 20, 200, 150);
    panel->SetParent(form);
    ShowForm();
    const TPoint p = panel->ClientToScreen({50, 50});
    user->Move(p.X, p.Y);
    ASSERT_TRUE(PumpUntil([&] {
        TPoint at;
        return GetCursorPos(at) && at.X == p.X && at.Y == p.Y;
    }));
    for (unsigned int button : {4u, 5u, 5u}) {
        user->Button(true, button);
        user->Button(false, button);
    }
    ASSERT_TRUE(PumpUntil([&] { return panel->Turns.size() >= 3; }));
    EXPECT_EQ(panel->Turns, (std::vector<int>{WHEEL_DELTA, -WHEEL_DELTA, -WHEEL_DELTA}));
}

} // namespace
} // namespace kw::test
