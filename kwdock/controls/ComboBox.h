#pragma once
// TComboBox: an edit box with a button that drops down a list of Items. In the csDropDown
// style the text can be typed as well; in csDropDownList only the items can be chosen, by
// the list, the arrow keys or the first letter.

#include "kwdock/controls/Edit.h"
#include "kwdock/core/StringList.h"

#include <memory>

namespace kw {

class TDropDownList;

enum class TComboBoxStyle : uint8_t {
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable
};
using enum TComboBoxStyle;

class TComboBox : public TEdit {
    KW_CLASS(TComboBox, TEdit)

  public:
    // 145 x 21, csDropDown, no items.
    explicit TComboBox(TComponent* owner);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    // The items the list offers.
    TStrings* Items() const { return items_.get(); }
    void SetItems(const TStrings* value);
    // The chosen item, -1 for none; choosing shows its text. A stored form may give it
    // before the items: it holds until the form is loaded.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value) { dropDownCount_ = std::max(1, value); }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value) { itemHeight_ = value; }
    // The list is dropped down.
    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    // The drop-down button, in client coordinates.
    TRect ButtonRect() const;
    void Loaded() override;

    // After the user chose an item (the list, the arrows, a letter).
    TNotifyEvent& OnSelect() { return onSelect_; }
    TNotifyEvent& OnDropDown() { return onDropDown_; }
    TNotifyEvent& OnCloseUp() { return onCloseUp_; }

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void Dispatch(TMessage& message) override;

  private:
    static constexpr int kButtonWidth = 17;
    bool ListOnly() const { return style_ != csDropDown && style_ != csSimple; }
    // An item chosen by the user: shown, OnChange and OnSelect.
    void Choose(int index);
    void ItemsChanged(TObject* sender);

    std::unique_ptr<TStrings> items_;
    TComboBoxStyle style_ = csDropDown;
    int itemIndex_ = -1;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    TDropDownList* list_ = nullptr; // made on the first drop-down, owned by the box
    TNotifyEvent onSelect_;
    TNotifyEvent onDropDown_;
    TNotifyEvent onCloseUp_;
};

} // namespace kw
