#pragma once
// TDropDownList: a list of values that drops down under a field (a property's value, a
// combo box) in a popup window. A click or Enter picks the item under the pointer or the
// selected one and closes the list; Escape or a press outside closes it without a pick.

#include "kwdock/controls/PopupWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace kw {

class TListBox;

class TDropDownList : public TPopupWindow {
    KW_CLASS(TDropDownList, TPopupWindow)

  public:
    explicit TDropDownList(TComponent* owner);

    // Opens the list at a screen point, `width` wide and tall enough for up to
    // `maxRows` items (a scroll bar reaches the others), with `selected` selected.
    void DropDown(int x, int y, int width, std::vector<std::string> items, int selected,
                  int maxRows = 8);
    TListBox* List() const { return list_; }
    // The pick: its index and text, after the list has closed.
    std::function<void(int, const std::string&)>& OnPick() { return onPick_; }

  protected:
    void PopupMouse(UINT msg, TPoint point) override;
    void PopupKey(UINT key) override;

  private:
    void Pick(int index);

    TListBox* list_;
    std::function<void(int, const std::string&)> onPick_;
};

} // namespace kw
