// Key input at the controls layer: the focused control gets the keys as events, a key set
// to 0 goes no further, and the focus follows the form.

#include "ControlsTestSupport.h"

#include <string>

namespace kw::test {
namespace {

// Drives injected keys through a form holding one panel and checks which of the two hears them.
// The fixture parents the panel before showing the form, so the form starts with the focus and a
// test must call SetFocus on the panel before injecting keys meant for it.
class KeyInputTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm();
        panel = new TPanel(root.get());
        panel->SetBounds(10, 10, 100, 50);
        panel->SetParent(form);
        form->Show();
    }
    TForm* form = nullptr;
    TPanel* panel = nullptr;
};

// Shift's own key-down already carries ssShift, hence "down 16+shift". One InjectKeyPress('Q')
// then gives down 81, the character and up 81, in that order.
TEST_F(KeyInputTest, TheFocusedControlGetsKeysAsEvents) {
    std::string log;
    panel->OnKeyDown() = [&](TObject*, UINT& key, TShiftState shift) {
        log += "down " + std::to_string(key) + (shift.Contains(ssShift) ? "+shift" : "") + ";";
    };
    panel->OnKeyUp() = [&](TObject*, UINT& key, TShiftState) {
        log += "up " + std::to_string(key) + ";";
    };
    panel->OnKeyPress() = [&](TObject*, char32_t& c) {
        log += "press " + std::string(1, static_cast<char>(c)) + ";";
    };
    EXPECT_TRUE(form->Focused());
    panel->SetFocus();
    EXPECT_TRUE(panel->Focused());
    EXPECT_FALSE(form->Focused());
    InjectKey(VK_SHIFT, true);
    InjectKeyPress('Q');
    InjectKey(VK_SHIFT, false);
    EXPECT_EQ(log, "down 16+shift;down 81+shift;press Q;up 81;up 16;");
}

TEST_F(KeyInputTest, AHandledKeyStopsAndFocusNeedsAShowingEnabledControl) {
    int formKeys = 0;
    form->OnKeyDown() = [&](TObject*, UINT&, TShiftState) { ++formKeys; };
    panel->OnKeyDown() = [](TObject*, UINT& key, TShiftState) { key = 0; };
    panel->SetFocus();
    InjectKeyPress(VK_ESCAPE);
    EXPECT_EQ(formKeys, 0);
    // Disabling the focused panel hands the focus to the form. The refused SetFocus leaves it
    // there, so the second Escape raises formKeys from 0 to 1.
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->CanFocus());
    EXPECT_THROW(panel->SetFocus(), EInvalidOperation);
    EXPECT_TRUE(form->Focused());
    InjectKeyPress(VK_ESCAPE);
    EXPECT_EQ(formKeys, 1);
    form->Hide();
    EXPECT_FALSE(form->CanFocus());
    EXPECT_EQ(GetFocus(), 0u);
}

} // namespace
} // namespace kw::test
