/*
 * Draws and runs a single-selection list whose rows all have the same height. The state is the
 * item vector, the selected index and the first row shown; the scroll bar mirrors that first row,
 * and both sides meet in SetTopIndex. Mouse and keys go through SelectByUser, which adds a Click
 * to what SetItemIndex does, so selection from code stays silent.
 */
#include "kwdock/controls/ListBox.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"

#include <algorithm>

namespace kw {

const TClassInfo& TListBox::StaticClass() {
    return DescribeClass<TListBox>("TListBox", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishColor(b, clWindow);
        PublishEnabled(b);
        PublishFont(b);
        // The default repeats the initialiser of itemHeight_; change the two together.
        b.Int("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16);
        PublishParentColor(b);
        PublishParentFont(b);
        PublishPopupMenu(b);
        PublishTabOrder(b);
        PublishTabStop(b, true);
        PublishVisible(b);
        PublishMouseEvents(b);
    });
}

TListBox::TListBox(TComponent* owner) : TCustomControl(owner) {
    // OnClick comes with a selection by the user, not with every click.
    controlStyle_ = {csCaptureMouse, csOpaque, csDoubleClicks};
    // UpdateScrollBar uses scrollBar_ without a null test, so the bar is made before the box gets
    // its size.
    scrollBar_ = new TScrollBar(this);
    scrollBar_->SetKind(sbVertical);
    scrollBar_->SetVisible(false);
    scrollBar_->SetParent(this);
    scrollBar_->OnChange() = [this](TObject* sender) { ScrollChanged(sender); };
    SetBounds(Left(), Top(), 121, 97);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    UpdateScrollBar();
}

// The selection is kept by index, not by text, and is dropped only when the new list is too short
// for it. The top row is clamped again: with 5 visible rows and top row 5, a cut from 10 items to
// 6 moves the top to 1.
void TListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    if (itemIndex_ >= static_cast<int>(items_.size()))
        itemIndex_ = -1;
    UpdateScrollBar();
    SetTopIndex(topIndex_);
    Invalidate();
}

void TListBox::SetItemIndex(int value) {
    if (value < 0 || value >= static_cast<int>(items_.size()))
        value = -1;
    if (value == itemIndex_)
        return;
    // The scroll is the smallest that shows the item. With 5 visible rows and top row 0, selecting
    // item 7 sets the top to 7 - 5 + 1 = 3, so that 7 is the last full row.
    itemIndex_ = value;
    // The selected item is scrolled into view.
    if (value >= 0 && value < topIndex_)
        SetTopIndex(value);
    else if (value >= topIndex_ + VisibleRows())
        SetTopIndex(value - VisibleRows() + 1);
    Invalidate();
}

void TListBox::SetTopIndex(int value) {
    const int last = std::max(0, static_cast<int>(items_.size()) - VisibleRows());
    value = std::clamp(value, 0, last);
    if (value == topIndex_)
        return;
    // topIndex_ is set before the bar moves: if the bar reports the change, ScrollChanged comes
    // back here with an equal value and the call ends at the test above.
    topIndex_ = value;
    scrollBar_->SetPosition(value);
    Invalidate();
}

// A height of at least 1 keeps the divisions in VisibleRows and ItemAtPos valid.
void TListBox::SetItemHeight(int value) {
    value = std::max(1, value);
    if (value == itemHeight_)
        return;
    itemHeight_ = value;
    UpdateScrollBar();
    Invalidate();
}

// Counts full rows only, and at least one. At the initial height of 97 and rows of 16 this is (97
// - 4) / 16 = 5.
int TListBox::VisibleRows() const {
    return std::max(1, (Height() - 2 * kBorder) / itemHeight_);
}

// Works for an index out of view too; the result is then outside the box, and Paint clips it.
TRect TListBox::ItemRect(int index) const {
    const int right = Width() - kBorder - (scrollBar_->Visible() ? scrollBar_->Width() : 0);
    const int top = kBorder + (index - topIndex_) * itemHeight_;
    return Rect(kBorder, top, right, top + itemHeight_);
}

int TListBox::ItemAtPos(TPoint point) const {
    // Points above the border must be refused here, because a small negative offset divided by the
    // row height rounds to 0 and would hit the top row.
    if (point.X < kBorder || point.Y < kBorder || point.Y >= Height() - kBorder)
        return -1;
    const int index = topIndex_ + (point.Y - kBorder) / itemHeight_;
    if (index >= static_cast<int>(items_.size()) || !PtInRect(ItemRect(index), point))
        return -1;
    return index;
}

void TListBox::UpdateScrollBar() {
    const int rows = VisibleRows();
    const int count = static_cast<int>(items_.size());
    scrollBar_->SetBounds(Width() - kBorder - 16, kBorder, 16, std::max(0, Height() - 2 * kBorder));
    // With 10 items and 5 rows the range is 0 to 9 and the page 5, so the last page starts at 9 -
    // 5 + 1 = 5, the same limit that SetTopIndex uses.
    scrollBar_->SetParams(topIndex_, 0, std::max(0, count - 1));
    scrollBar_->SetPageSize(rows);
    scrollBar_->SetLargeChange(rows);
    scrollBar_->SetVisible(count > rows);
}

void TListBox::ScrollChanged(TObject*) {
    SetTopIndex(scrollBar_->Position());
}

void TListBox::Resize() {
    UpdateScrollBar();
    inherited::Resize();
}

void TListBox::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, r, cl3DDkShadow, cl3DLight, 1);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    c.SetFont(*Font());
    // One row more than VisibleRows is drawn, so that a partly visible row at the bottom is not
    // left blank; it is cut to the inner area below.
    const int end = std::min(static_cast<int>(items_.size()), topIndex_ + VisibleRows() + 1);
    for (int i = topIndex_; i < end; ++i) {
        TRect row = ItemRect(i);
        IntersectRect(row, row, r);
        const bool selected = i == itemIndex_;
        c.Brush().SetColor(selected ? clHighlight : Color());
        c.FillRect(row);
        c.Font().SetColor(selected ? clHighlightText : Font()->Color());
        // The row is already filled, so the text is drawn with a clear brush; the solid style is
        // put back for the next fill.
        c.Brush().SetStyle(bsClear);
        c.TextRect(row, row.Left + 2, row.Top + (itemHeight_ - c.TextHeight("Ag")) / 2, items_[i]);
        c.Brush().SetStyle(bsSolid);
    }
}

// A click on empty space gives -1 and leaves the selection as it is; choosing the selected item
// again raises no Click.
void TListBox::SelectByUser(int index) {
    if (index < 0 || index == itemIndex_)
        return;
    SetItemIndex(index);
    Click();
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused())
        SetFocus();
    if (button == mbLeft)
        SelectByUser(ItemAtPos({x, y}));
    inherited::MouseDown(button, shift, x, y);
}

void TListBox::KeyDown(UINT& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    const int count = static_cast<int>(items_.size());
    if (count == 0)
        return;
    // With nothing selected the index is -1: Up and Down then both give item 0, while Page Down
    // counts from 0 and gives the item VisibleRows down, or the last one.
    int index = itemIndex_;
    switch (key) {
    case VK_UP:
        index = std::max(0, index - 1);
        break;
    case VK_DOWN:
        index = std::min(count - 1, index + 1);
        break;
    case VK_PRIOR:
        index = std::max(0, index - VisibleRows());
        break;
    case VK_NEXT:
        index = std::min(count - 1, std::max(index, 0) + VisibleRows());
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = count - 1;
        break;
    default:
        return;
    }
    // Zero marks the key as used, even when the selection is already at the end and does not move.
    key = 0;
    SelectByUser(index);
}

} // namespace kw
