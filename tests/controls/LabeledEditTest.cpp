// The labelled edit box: its label kept beside it as it moves, shows and hides, the label
// leading the focus to the box.

#include "kwdock/controls/LabeledEdit.h"

#include "ControlsTestSupport.h"

namespace kw::test {
namespace {

// Checks a labelled edit against literal coordinates: the box sits at 100,50 and measures 121 by
// 21. The label is a separate control with the form as its parent, so its position is compared in
// the same coordinates as the box's.
class LabeledEditTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        edit = new TLabeledEdit(root.get());
        edit->EditLabel()->SetCaption("&Name");
        edit->SetBounds(100, 50, 121, 21);
        edit->SetParent(form);
        ProcessPendingMessages();
    }
    TForm* form = nullptr;
    TLabeledEdit* edit = nullptr;
};

TEST_F(LabeledEditTest, TheLabelKeepsItsPlaceByTheBox) {
    TBoundLabel* label = edit->EditLabel();
    ASSERT_EQ(label->Parent(), form);
    // Read once, because the caption and so the size stay the same through the table. Beside the
    // box the label is centred on the 21-pixel height: with h = 13 the offset is (21 - 13) / 2 =
    // 4, giving a top of 54. On the right, 100 + 121 + 0 gives 221.
    const int w = label->Width(), h = label->Height();
    struct Case {
        TLabelPosition position;
        int spacing;
        TPoint at;
    } cases[] = {
        {lpAbove, 3, {100, 50 - h - 3}},
        {lpBelow, 3, {100, 50 + 21 + 3}},
        {lpLeft, 5, {100 - w - 5, 50 + (21 - h) / 2}},
        {lpRight, 0, {221, 50 + (21 - h) / 2}},
    };
    for (const Case& c : cases) {
        edit->SetLabelPosition(c.position);
        edit->SetLabelSpacing(c.spacing);
        // The parentheses around TPoint keep the macro from splitting its argument at the comma
        // inside the braces.
        EXPECT_EQ((TPoint{label->Left(), label->Top()}), c.at) << int(c.position);
    }
    edit->SetLabelPosition(lpAbove);
    edit->SetLabelSpacing(3);
    edit->SetLeft(140);
    EXPECT_EQ(label->Left(), 140);
    // A longer caption on the left keeps the label's right edge by the box.
    edit->SetLabelPosition(lpLeft);
    label->SetCaption("A longer caption");
    EXPECT_EQ(label->Left() + label->Width() + 3, 140);
    edit->Hide();
    EXPECT_FALSE(label->Visible());
    edit->Show();
    edit->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
}

TEST_F(LabeledEditTest, TheLabelLeadsTheFocusToTheBox) {
    TBoundLabel* label = edit->EditLabel();
    const TPoint p = label->ClientToScreen({2, 2});
    InjectClick(p.X, p.Y);
    EXPECT_TRUE(edit->Focused());
    // Takes the focus away again, so that the next check proves the accelerator and not the
    // earlier click. The 'n' matches "&Name" whatever its case and returns 1 as handled; 'x'
    // returns 0.
    form->SetFocus();
    EXPECT_FALSE(edit->Focused());
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'x', 0), 0);
}

} // namespace
} // namespace kw::test
