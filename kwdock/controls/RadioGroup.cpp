/*
 * Keeps a list of radio buttons in step with a list of text lines and with the chosen index.
 * Changes to the lines rebuild the buttons through UpdateButtons, which ends by placing them with
 * ArrangeButtons. While the form loads, the lines and index are only recorded, and Loaded then
 * checks the index and builds the buttons. The updating_ flag separates checks made by this code
 * from the user's clicks.
 */
#include "kwdock/controls/RadioGroup.h"

#include "kwdock/controls/CheckBox.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"

#include <algorithm>

namespace kw {

const TClassInfo& TRadioGroup::StaticClass() {
    return DescribeClass<TRadioGroup>("TRadioGroup", TGroupBox::StaticClass(), [](auto& b) {
        b.Creatable();
        // The range matches the clamp in SetColumns, and the default matches the starting value of
        // columns_.
        b.Int("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns).Default(1).Range(1, 16);
        b.Int("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex).Default(-1);
        b.Object("Items", [](TRadioGroup& g) -> TPersistent* { return g.Items(); });
    });
}

TRadioGroup::TRadioGroup(TComponent* owner)
    : TGroupBox(owner), items_(std::make_unique<TStrings>()) {
    controlStyle_.Exclude(csAcceptsControls); // its buttons are its own
    items_->OnChange = [this](TObject* sender) { ItemsChanged(sender); };
}

void TRadioGroup::SetItems(const TStrings* value) {
    items_->Assign(value);
}

void TRadioGroup::ItemsChanged(TObject*) {
    if (Loading())
        return;
    // With three items and index 2, deleting one leaves a count of 2, so the index no longer names
    // an item and becomes -1.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    UpdateButtons();
}

void TRadioGroup::SetItemIndex(int value) {
    if (Loading()) {
        itemIndex_ = value; // the items may come later in the file
        return;
    }
    if (value < -1 || value >= items_->Count())
        value = -1;
    if (value == itemIndex_)
        return;
    itemIndex_ = value;
    // Checking a button can raise its OnClick, which ends in ButtonClicked; the flag makes that
    // call return, so an index set by code does not count as a click.
    updating_ = true;
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetChecked(static_cast<int>(i) == value);
    updating_ = false;
}

void TRadioGroup::SetColumns(int value) {
    value = std::clamp(value, 1, 16);
    if (value == columns_)
        return;
    columns_ = value;
    ArrangeButtons();
}

void TRadioGroup::Loaded() {
    inherited::Loaded();
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    UpdateButtons();
}

void TRadioGroup::UpdateButtons() {
    updating_ = true;
    while (static_cast<int>(buttons_.size()) > items_->Count()) {
        TRadioButton* last = buttons_.back();
        // Taken off the list before it is freed, so the list never holds a dead pointer and the
        // loop's count stays right when Notification runs.
        buttons_.pop_back();
        last->Free();
    }
    while (static_cast<int>(buttons_.size()) < items_->Count()) {
        auto* button = new TRadioButton(this);
        button->SetTabStop(false);
        button->OnClick() = [this, button](TObject*) { ButtonClicked(button); };
        button->SetParent(this);
        buttons_.push_back(button);
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetCaption(items_->Strings(static_cast<int>(i)));
        buttons_[i]->SetEnabled(Enabled());
        buttons_[i]->SetChecked(static_cast<int>(i) == itemIndex_);
    }
    updating_ = false;
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
    if (buttons_.empty())
        return;
    TRect area = GetClientRect();
    AdjustClientRect(area);
    area.Left += 7;
    area.Bottom -= 3;
    const int count = static_cast<int>(buttons_.size());
    // Rounds up: 5 buttons in 2 columns give (5 + 2 - 1) / 2 = 3 rows. Button 3 then has column 3
    // / 3 = 1 and row 3 % 3 = 0, the top of the second column. The early return above keeps rows
    // from being zero.
    const int rows = (count + columns_ - 1) / columns_;
    const int columnWidth = std::max(1, (area.Width() - 1) / columns_);
    // The floor of 1 keeps sizes positive in a very small group. With 100 pixels for 3 rows, a row
    // is 33 high, a button 17, and (33 - 17) / 2 puts it 8 down.
    const int rowHeight = std::max(1, area.Height() / rows);
    const int height = std::min(17, rowHeight);
    // Down the first column, then the next, each button in the middle of its row.
    for (int i = 0; i < count; ++i) {
        const int column = i / rows, row = i % rows;
        buttons_[static_cast<size_t>(i)]->SetBounds(
            area.Left + column * columnWidth, area.Top + row * rowHeight + (rowHeight - height) / 2,
            columnWidth - 4, height);
    }
}

void TRadioGroup::ButtonClicked(TRadioButton* button) {
    // Only the button that has become checked reports a choice.
    if (updating_ || !button->Checked())
        return;
    const auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end())
        return;
    // Set before Click, so a handler that reads ItemIndex sees the new choice.
    itemIndex_ = static_cast<int>(it - buttons_.begin());
    Click();
}

void TRadioGroup::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // A button can also be freed from elsewhere; dropping its pointer keeps later layout and
    // caption updates from touching it.
    if (operation == opRemove)
        std::erase(buttons_, component);
}

void TRadioGroup::Resize() {
    inherited::Resize();
    ArrangeButtons();
}

// The base class goes first, so Enabled and the font are up to date when passed on or measured.
void TRadioGroup::Dispatch(TMessage& message) {
    inherited::Dispatch(message);
    if (message.Msg == CM_ENABLEDCHANGED)
        for (TRadioButton* button : buttons_)
            button->SetEnabled(Enabled());
    else if (message.Msg == CM_FONTCHANGED)
        ArrangeButtons();
}

} // namespace kw
