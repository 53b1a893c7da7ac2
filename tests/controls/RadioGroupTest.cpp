// The radio group: a button per item laid out in columns, a click that chooses, and a
// choice by the program that checks the right button.

#include "kwdock/controls/RadioGroup.h"

#include "ControlsTestSupport.h"
#include "kwdock/controls/CheckBox.h"

namespace kw::test {
namespace {

class RadioGroupTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        group = new TRadioGroup(root.get());
        group->SetBounds(10, 10, 200, 100);
        group->SetCaption("Size");
        group->SetParent(form);
        group->Items()->SetItems({"Small", "Medium", "Large", "Huge"});
        group->OnClick() = [this](TObject*) { ++clicks; };
        ProcessPendingMessages();
    }
    TForm* form = nullptr;
    TRadioGroup* group = nullptr;
    int clicks = 0;
};

TEST_F(RadioGroupTest, ItemsBecomeButtonsDownTheColumns) {
    const auto& buttons = group->Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[2]->Caption(), "Large");
    EXPECT_EQ(buttons[0]->Left(), buttons[3]->Left());
    EXPECT_LT(buttons[0]->Top(), buttons[1]->Top());
    group->SetColumns(2);
    EXPECT_EQ(buttons[0]->Top(), buttons[2]->Top());
    EXPECT_GT(buttons[2]->Left(), buttons[0]->Left() + 50);
    group->Items()->Delete(3);
    EXPECT_EQ(group->Buttons().size(), 3u);
    // The buttons are the group's own: a stored form has only the group.
    EXPECT_TRUE(group->GetChildren(root.get()).empty());
}

TEST_F(RadioGroupTest, AClickChoosesAndTheProgramsChoiceChecks) {
    TRadioButton* medium = group->Buttons()[1];
    const TPoint p = medium->ClientToScreen({5, medium->Height() / 2});
    InjectClick(p.X, p.Y);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    InjectClick(p.X, p.Y); // already chosen
    EXPECT_EQ(clicks, 1);
    group->SetItemIndex(3);
    EXPECT_TRUE(group->Buttons()[3]->Checked());
    EXPECT_FALSE(medium->Checked());
    EXPECT_EQ(clicks, 1);
    group->SetItemIndex(7);
    EXPECT_EQ(group->ItemIndex(), -1);
    for (TRadioButton* b : group->Buttons())
        EXPECT_FALSE(b->Checked());
    group->SetEnabled(false);
    EXPECT_FALSE(medium->Enabled());
}

} // namespace
} // namespace kw::test
