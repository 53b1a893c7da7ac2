/*
 * Sizes a list box to its popup window and routes the popup's mouse and key input to the list or
 * its scroll bar. Moves and presses only change the selection; a button release over an item, or
 * Enter, goes on to Pick, which closes the popup and then reports the choice.
 */
#include "kwdock/controls/DropDown.h"

#include "kwdock/controls/ListBox.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"

#include <algorithm>

namespace kw {

const TClassInfo& TDropDownList::StaticClass() {
    return DescribeClass<TDropDownList>("TDropDownList", TPopupWindow::StaticClass(), [](auto&) {});
}

TDropDownList::TDropDownList(TComponent* owner) : TPopupWindow(owner), list_(new TListBox(this)) {
    list_->SetParent(this);
}

void TDropDownList::DropDown(int x, int y, int width, std::vector<std::string> items, int selected,
                             int maxRows) {
    // An empty list still gets one row, and a maxRows below 1 counts as 1, so clamp has a valid
    // range. 20 items with maxRows 8 give 8 rows.
    const int rows = std::clamp(static_cast<int>(items.size()), 1, std::max(1, maxRows));
    const int height = rows * list_->ItemHeight() + 4;
    SetBounds(x, y, width, height);
    list_->SetBounds(0, 0, width, height);
    list_->SetItems(std::move(items));
    list_->SetItemIndex(selected);
    PopupAt(x, y);
}

void TDropDownList::PopupMouse(UINT msg, TPoint point) {
    TScrollBar* bar = list_->ScrollBar();
    if (bar->Visible() && PtInRect(bar->BoundsRect(), point)) {
        // The scroll bar is worked as usual, in its own coordinates.
        const TPoint p{point.X - bar->Left(), point.Y - bar->Top()};
        bar->Perform(msg, 0, MakePointLParam(p.X, p.Y));
        return;
    }
    const int index = list_->ItemAtPos(point);
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN) {
        if (index >= 0)
            list_->SetItemIndex(index);
    } else if (msg == WM_LBUTTONUP && index >= 0) {
        Pick(index);
    }
}

void TDropDownList::PopupKey(UINT key) {
    if (key == VK_RETURN) {
        Pick(list_->ItemIndex());
        return;
    }
    UINT k = key;
    list_->Perform(WM_KEYDOWN, k, 0);
}

void TDropDownList::Pick(int index) {
    if (index < 0 || index >= static_cast<int>(list_->Items().size()))
        return;
    const std::string text = list_->Items()[static_cast<size_t>(index)];
    // Handler and text are copies taken before CloseUp, so the call below reads no member of this
    // object.
    auto pick = onPick_;
    CloseUp();
    if (pick)
        pick(index, text);
}

} // namespace kw
