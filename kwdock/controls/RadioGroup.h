#pragma once
// TRadioGroup: a group box of radio buttons, one per line of Items, in Columns; a click on
// one chooses it (ItemIndex) and raises OnClick.

#include "kwdock/controls/GroupBox.h"
#include "kwdock/core/StringList.h"

#include <memory>
#include <vector>

namespace kw {

class TRadioButton;

class TRadioGroup : public TGroupBox {
    KW_CLASS(TRadioGroup, TGroupBox)

  public:
    explicit TRadioGroup(TComponent* owner);

    TStrings* Items() const { return items_.get(); }
    void SetItems(const TStrings* value);
    // The chosen item, -1 for none. A stored form may give it before the items: it holds
    // until the form is loaded.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    int Columns() const { return columns_; }
    void SetColumns(int value);
    // The group's buttons, one per item: its own, never stored.
    const std::vector<TRadioButton*>& Buttons() const { return buttons_; }
    void Loaded() override;

    using NotificationByLinksOnly = TRadioGroup;

  protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Resize() override;
    void Dispatch(TMessage& message) override;

  private:
    void ItemsChanged(TObject* sender);
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClicked(TRadioButton* button);

    std::unique_ptr<TStrings> items_;
    std::vector<TRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

} // namespace kw
