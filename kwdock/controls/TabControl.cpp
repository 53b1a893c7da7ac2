/*
 * Draws a row of tabs above a framed page and tracks which one is selected. TabRect is the single
 * source of tab geometry: painting and hit testing both go through it, and it measures captions in
 * the control's font. A left press runs from MouseDown through IndexOfTabAt to SetTabIndex, which
 * raises OnChange, while SelectTab and SetTabs change the selection silently.
 */
#include "kwdock/controls/TabControl.h"

#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"

#include <algorithm>

namespace kw {

namespace {
constexpr int kTabPadding = 8; // on each side of a tab's text
// Leaves room for the two pixels by which Paint widens the selected tab, so a selected first tab
// starts at 0.
constexpr int kFirstTab = 2;   // the first tab's left edge
} // namespace

const TClassInfo& TTabControl::StaticClass() {
    return DescribeClass<TTabControl>("TTabControl", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        PublishEnabled(b);
        PublishFont(b);
        PublishParentFont(b);
        PublishTabOrder(b);
        PublishTabStop(b);
        PublishVisible(b);
        b.Event("OnChange", &TTabControl::OnChange);
        PublishMouseEvents(b);
    });
}

TTabControl::TTabControl(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
    SetBounds(Left(), Top(), 289, 193);
    SetColor(clBtnFace);
}

void TTabControl::SetTabs(std::vector<std::string> tabs) {
    tabs_ = std::move(tabs);
    const int count = static_cast<int>(tabs_.size());
    // Keeps the index where it still fits and otherwise moves it to the nearest tab. From -1, the
    // first tabs to arrive select tab 0; an empty list goes back to -1.
    tabIndex_ = count == 0 ? -1 : std::clamp(tabIndex_, 0, count - 1);
    Invalidate();
}

void TTabControl::SetTabIndex(int value) {
    // An index out of range, -1 included, is ignored, so this setter cannot clear the selection;
    // SelectTab accepts -1.
    if (value < 0 || value >= static_cast<int>(tabs_.size()) || value == tabIndex_)
        return;
    tabIndex_ = value;
    Invalidate();
    onChange_(this);
}

void TTabControl::SelectTab(int value) {
    if (value < -1 || value >= static_cast<int>(tabs_.size()) || value == tabIndex_)
        return;
    tabIndex_ = value;
    Invalidate();
}

// Adds up the widths of the tabs before it: texts 30 and 40 wide give 2 to 48 and 48 to 104. An
// unknown index gives an empty rectangle. It sets the canvas font as a side effect.
TRect TTabControl::TabRect(int index) {
    TCanvas& c = *Canvas();
    c.SetFont(*Font());
    int left = kFirstTab;
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const int width = c.TextWidth(tabs_[static_cast<size_t>(i)]) + 2 * kTabPadding;
        if (i == index)
            return Rect(left, 0, left + width, kTabHeight);
        left += width;
    }
    return {};
}

int TTabControl::IndexOfTabAt(TPoint point) {
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i)
        if (PtInRect(TabRect(i), point))
            return i;
    return -1;
}

void TTabControl::AdjustClientRect(TRect& rect) {
    // Takes off the tab row, then two pixels all round: 0, 0, 289, 193 becomes 2, 22, 287, 191.
    rect.Top += kTabHeight;
    InflateRect(rect, -2, -2);
}

void TTabControl::Paint() {
    TCanvas& c = *Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(GetClientRect());
    TRect page = Rect(0, kTabHeight - 2, Width(), Height());
    Frame3D(c, page, clBtnHighlight, cl3DDkShadow, 1);
    c.SetFont(*Font());
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        TRect tab = TabRect(i);
        const bool selected = i == tabIndex_;
        if (!selected)
            tab.Top += 2;
        else
            InflateRect(tab, 2, 0);
        // The tab's frame: light on the left and top, dark on the right; open below.
        c.Brush().SetColor(Color());
        c.FillRect(Rect(tab.Left, tab.Top, tab.Right, tab.Bottom + (selected ? 1 : -1)));
        c.Pen().SetColor(clBtnHighlight);
        c.MoveTo(tab.Left, tab.Bottom - 1);
        c.LineTo(tab.Left, tab.Top);
        c.LineTo(tab.Right - 1, tab.Top);
        c.Pen().SetColor(cl3DDkShadow);
        c.LineTo(tab.Right - 1, tab.Bottom);
        c.Brush().SetStyle(bsClear);
        c.Font().SetColor(Font()->Color());
        c.TextOut(tab.Left + (tab.Width() - c.TextWidth(tabs_[static_cast<size_t>(i)])) / 2,
                  tab.Top + (kTabHeight - 2 - c.TextHeight("Ag")) / 2,
                  tabs_[static_cast<size_t>(i)]);
        c.Brush().SetStyle(bsSolid);
    }
}

void TTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft)
        if (const int index = IndexOfTabAt({x, y}); index >= 0)
            SetTabIndex(index);
    inherited::MouseDown(button, shift, x, y);
}

} // namespace kw
