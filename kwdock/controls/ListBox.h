#pragma once
// TListBox: a column of text items, one of which can be selected; a vertical scroll bar
// appears when the items do not fit. Clicks and the arrow keys select; a selection by
// the user raises OnClick.

#include "kwdock/controls/Controls.h"

#include <string>
#include <vector>

namespace kw {

class TScrollBar;

class TListBox : public TCustomControl {
    KW_CLASS(TListBox, TCustomControl)

  public:
    // 121 x 97, white, sunken border, no items.
    explicit TListBox(TComponent* owner);

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    // -1 for none; out-of-range values select nothing.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    // The first item shown; kept so that the rows below are filled when they can be.
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    // The item at a client point, or -1.
    int ItemAtPos(TPoint point) const;
    TRect ItemRect(int index) const;
    int VisibleRows() const;
    // The scroll bar; shown only while the items do not fit.
    TScrollBar* ScrollBar() const { return scrollBar_; }

  protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(UINT& key, TShiftState shift) override;

  private:
    static constexpr int kBorder = 2;
    void UpdateScrollBar();
    void ScrollChanged(TObject* sender);
    void SelectByUser(int index);

    std::vector<std::string> items_;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    int itemHeight_ = 16;
    TScrollBar* scrollBar_ = nullptr; // a child, owned by the list box
};

} // namespace kw
