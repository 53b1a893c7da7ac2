// The up-down control: its arrows step the position within Min and Max (or round them with
// Wrap), its associate shows the position and keeps it beside itself.

#include "kwdock/controls/UpDown.h"

#include "ControlsTestSupport.h"
#include "kwdock/controls/Edit.h"

namespace kw::test {
namespace {

// Simulated clicks on the two arrows drive the control, and the tests compare its position, the
// text of the edit box tied to it and the recorded OnClick calls. SetUp limits the range to 3 so
// that a few clicks reach its end, and ties the box at 20, 20, which the control then lines up
// with.
class UpDownTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        edit = new TEdit(root.get());
        edit->SetBounds(20, 20, 60, 21);
        edit->SetParent(form);
        updown = new TUpDown(root.get());
        updown->SetParent(form);
        updown->SetMax(3);
        updown->SetAssociate(edit);
        updown->OnClick() = [this](TObject*, TUDBtnType b) { steps.push_back(b); };
        ProcessPendingMessages();
    }
    void Press(bool next) {
        // The upper arrow is hit 4 pixels from the top, the lower one 4 pixels from the bottom.
        const TPoint p = updown->ClientToScreen({8, next ? 4 : updown->Height() - 4});
        InjectClick(p.X, p.Y);
    }
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TUpDown* updown = nullptr;
    std::vector<TUDBtnType> steps;
};

TEST_F(UpDownTest, ArrowsStepWithinTheRangeAndTheAssociateShowsIt) {
    EXPECT_EQ(updown->Left(), 80); // right of the box, as tall as it
    EXPECT_EQ(updown->Height(), 21);
    EXPECT_EQ(edit->Text(), "0");
    for (int i = 0; i < 5; ++i)
        Press(true);
    EXPECT_EQ(updown->Position(), 3);
    EXPECT_EQ(edit->Text(), "3");
    Press(false);
    EXPECT_EQ(updown->Position(), 2);
    // All five upward clicks are reported, also the two that could not move past 3, plus the one
    // downward.
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps.back(), btPrev);
    updown->SetWrap(true);
    updown->SetPosition(3);
    Press(true);
    // With Wrap a step past Max lands on Min, and the step back returns to Max.
    EXPECT_EQ(updown->Position(), 0);
    Press(false);
    EXPECT_EQ(updown->Position(), 3);
    updown->SetAlignButton(udLeft);
    // On the left side its right edge meets the box's left edge at 20.
    EXPECT_EQ(updown->Left() + updown->Width(), 20);
}

TEST_F(UpDownTest, ThousandsAreSeparatedAndAFreedAssociateIsForgotten) {
    updown->SetMin(-5000);
    updown->SetMax(5000);
    updown->SetPosition(-1234);
    EXPECT_EQ(edit->Text(), "-1,234");
    updown->SetThousands(false);
    EXPECT_EQ(edit->Text(), "-1234");
    edit->Free();
    EXPECT_EQ(updown->Associate(), nullptr);
    // Without its associate the control still steps, from -1234 to -1233.
    Press(true);
    EXPECT_EQ(updown->Position(), -1233);
}

} // namespace
} // namespace kw::test
