// Layout and sizing of the dock bar: listing and ordering the free children, laying them
// out in rows or a column, measuring the preferred size, and resizing the bar to it.

#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/runtime/kwDockBrLayoutCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kw {

namespace {

// Nested resizes a bar makes before it takes the size it has.
constexpr int kMaxResizePasses = 4;

TAlignChildren ArrangementFor(TDockAlign dock) {
    switch (dock) {
    case dkFloat:
        return acAcross;
    case dkTop:
    case dkBottom:
        return acTop;
    default:
        return acSide;
    }
}

} // namespace

// --- Child ordering and arrangement --------------------------------------------------

detail::DockBarLayoutCache& TkwDockBar::Layout() const {
    FLayout->Update(*this, *FControlList);
    return *FLayout;
}

void TkwDockBar::AlignControls(TControl* control, TRect& rect) {
    if (Destroying() || !FControlList)
        return;
    DisableAlign();
    // The bar first takes its preferred size, measured on the list of the previous pass.
    ResizeComponent();
    rect = GetClientRect();
    inherited::AlignControls(control, rect);
    SortControls();
    ArrangeControls(rect, ArrangementFor(FDock), true);
    // Children came or went since that measurement: size again on the new list, and lay
    // out once more in the new size, so the pass does not end in a stale size.
    if (FListChanged) {
        const TRect bounds = BoundsRect();
        ResizeComponent();
        if (BoundsRect() != bounds) {
            rect = GetClientRect();
            inherited::AlignControls(control, rect);
            ArrangeControls(rect, ArrangementFor(FDock), true);
        }
    }
    EnableAlign();
}

namespace {

// A child's ordering key as read once: rows first (a floating bar's), then the position
// along them.
struct SortKey {
    int major;
    int minor;
    int child;
};

// The children without an Align, as indexes, in the order the platform's list sort gives
// them with positions read under `orientation`; `maxHeight` becomes the tallest one's
// height.
std::vector<int> OrderChildren(const std::vector<detail::LayoutChild>& children,
                               TDockAlign orientation, int border, int& maxHeight) {
    std::vector<SortKey> keys;
    keys.reserve(children.size());
    maxHeight = 0;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].align == alNone) {
            keys.push_back({0, 0, static_cast<int>(i)});
            maxHeight = std::max(maxHeight, children[i].height);
        }
    const int pitch = maxHeight + border;
    for (SortKey& k : keys) {
        const detail::LayoutChild& c = children[static_cast<size_t>(k.child)];
        switch (orientation) {
        case dkFloat:
            k.major = pitch > 0 ? c.top / pitch : 0;
            k.minor = c.left;
            break;
        case dkTop:
        case dkBottom:
            k.minor = c.left;
            break;
        case dkLeft:
        case dkRight:
            k.minor = c.top;
            break;
        }
    }
    const auto compare = [](const SortKey& a, const SortKey& b) {
        if (a.major != b.major)
            return a.major < b.major ? -1 : 1;
        return a.minor < b.minor ? -1 : a.minor > b.minor ? 1 : 0;
    };
    // A list in strict order is what the sort would leave; most passes find it so.
    bool ordered = true;
    for (size_t i = 1; ordered && i < keys.size(); ++i)
        ordered = compare(keys[i - 1], keys[i]) < 0;
    if (!ordered && keys.size() > 1)
        ListQuickSort(keys, 0, static_cast<int>(keys.size()) - 1, compare);
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].child;
    return order;
}

} // namespace

void TkwDockBar::SortControls() {
    if (FSortOrientation == 255)
        FSortOrientation = static_cast<uint8_t>(FDock);
    detail::DockBarLayoutCache& layout = Layout();
    const int border = BorderWidth();
    // Positions are read in the orientation they were laid out in, so a switch between a
    // row and a column keeps the order.
    const auto orientation = static_cast<TDockAlign>(FSortOrientation);
    const auto& children = layout.Children();
    FListChanged = false;
    // The same children in the same places, ordered the same way, give the same list: the
    // one in hand.
    if (layout.SortedAs(FSortOrientation, border)) {
#ifndef NDEBUG
        int height = 0;
        if (OrderChildren(children, orientation, border, height) != layout.List() ||
            height != FMaxChildHeight) {
            std::fprintf(stderr, "dock bar layout: a kept ordering is stale\n");
            std::abort();
        }
#endif
    } else {
        std::vector<int> order = OrderChildren(children, orientation, border, FMaxChildHeight);
        FListChanged = FControlList->Count() != static_cast<int>(order.size());
        for (size_t i = 0; !FListChanged && i < order.size(); ++i)
            FListChanged = (*FControlList)[static_cast<int>(i)] !=
                           children[static_cast<size_t>(order[i])].control;
        if (FListChanged) {
            FControlList->Clear();
            for (const int i : order)
                FControlList->Add(children[static_cast<size_t>(i)].control);
        }
        layout.SetList(std::move(order), FSortOrientation, border);
    }
    FSortOrientation = static_cast<uint8_t>(FDock);
}

void TkwDockBar::ArrangeControls(TRect& rect, TAlignChildren mode, bool place) {
    // 1-3: start values; nothing to do without opAutoAlign or without height.
    if (!FOptions.Contains(opAutoAlign))
        return;
    // 64 bits: sums of sizes and gaps stay exact, and the results are saturated.
    int64_t x = rect.Left;
    int64_t y = rect.Top;
    detail::DockBarLayoutCache& layout = Layout();
    const detail::LayoutExtents extents = layout.Extents();
    const int64_t h = extents.maxHeight;
    int64_t row = 0;
    int64_t maxRight = extents.maxWidth;
    const int64_t totalW = extents.totalWidth;
    if (h == 0)
        return;
    // 4: the row count of acDown.
    const int64_t rows = std::max<int64_t>(1, (int64_t{rect.Bottom} - rect.Top - h) / h + 1);
    const int64_t border = BorderWidth();
    const int count = layout.ListCount();
    // Only wrapped arrangements break rows and measure by the children's right edges.
    const bool wraps = mode == acAcross || mode == acDown;
    // A child's change goes through the records; false when it freed the child, which
    // asked for another alignment: this one stops.
    const auto change = [&](int i, auto&& set) {
        const int child = layout.ListChildIndex(i);
        if (!layout.Change(*this, child, set))
            return false;
        layout.Update(*this, *FControlList);
        return true;
    };
    const auto show = [](TControl* c) { c->SetVisible(true); };

    // 5: a placing pass shows the spacers again and decides anew which fall on a break;
    // a row or a column, which never breaks, shows them as it places them (in 6).
    if (place && wraps)
        for (int i = 1; i < count; ++i)
            if (const detail::LayoutChild* c = layout.ListChild(i); c && c->space && !c->visible)
                if (!change(i, show))
                    return;

    // With opOverflow the children past the chevron are placed beyond the bar's end.
    if (place)
        PlanOverflow(rect, mode);

    // 6: place (or only measure) each child in turn. Measuring a row or a column needs
    // only the extents.
    for (int i = 0; i < count && (place || wraps); ++i) {
        const detail::LayoutChild* c = layout.ListChild(i);
        if (!c)
            continue;
        const bool space = c->space;
        if (place && space && !wraps && i > 0 && !c->visible) {
            if (!change(i, show))
                return;
            c = layout.ListChild(i);
            if (!c)
                continue;
        }
        if (c->align != alNone)
            continue;
        if (place) {
            int64_t left = x;
            int64_t top = y;
            switch (mode) {
            case acAcross:
            case acDown:
                top = rect.Top + (h - c->height) / 2 + (h + border) * row;
                break;
            case acSide:
                left = rect.Left + (int64_t{rect.Right} - rect.Left - c->width) / 2;
                break;
            case acTop:
                top = rect.Top + (int64_t{rect.Bottom} - rect.Top - c->height) / 2;
                break;
            }
            if (FOverflowFirst >= 0 && i >= FOverflowFirst)
                (mode == acTop ? left : top) += FOverflowShift;
            // Bounds that would stay as they are (once brought into range) are not set
            // again; a spacer's always are, which gives it the bar's spacer size.
            if (ClampCoord(left) != c->left || ClampCoord(top) != c->top || space) {
                const int width = c->width;
                const int height = c->height;
                if (!change(i, [&](TControl* t) {
                        t->SetBounds(Saturate(left), Saturate(top), width, height);
                    }))
                    return;
                c = layout.ListChild(i);
                if (!c)
                    continue;
            }
        }
        x += c->width + FGapSize;
        y += c->height;
        if (!wraps)
            continue;
        if (!space)
            maxRight = std::max(maxRight, x);
        if (i == count - 1)
            continue;
        const detail::LayoutChild* next = layout.ListChild(i + 1);
        if (!next)
            continue;
        bool newRow = false;
        if (mode == acAcross)
            newRow = x + next->width > rect.Right;
        else if (mode == acDown)
            newRow = x > rect.Left + totalW / rows;
        if (newRow) {
            // A spacer never begins a row: it is hidden and stays at the end of this one.
            if (next->space) {
                if (place && !change(i + 1, [](TControl* t) { t->SetVisible(false); }))
                    return;
            } else {
                x = rect.Left;
                ++row;
            }
        }
    }

    // 7: the measured extent (wrapped arrangements mix a coordinate and a size), measured
    // anew where this pass changed a child.
    const detail::LayoutExtents& after = layout.Extents();
    switch (mode) {
    case acAcross:
    case acDown:
        rect.Right = Saturate(maxRight);
        rect.Bottom = Saturate((row + 1) * (h + border));
        break;
    case acSide:
        rect.Right = Saturate(int64_t{rect.Left} + after.maxWidth);
        rect.Bottom = Saturate(int64_t{rect.Top} + after.totalHeight);
        break;
    case acTop:
        rect.Right = Saturate(int64_t{rect.Left} + after.totalWidth);
        rect.Bottom = Saturate(rect.Top + h);
        break;
    }
}

int TkwDockBar::MaxChildWidth() const {
    return Layout().Extents().maxWidth;
}

int TkwDockBar::MaxChildHeight() const {
    return Layout().Extents().maxHeight;
}

int TkwDockBar::TotalChildWidth() const {
    return Layout().Extents().totalWidth;
}

int TkwDockBar::TotalChildHeight() const {
    return Layout().Extents().totalHeight;
}

void TkwDockBar::MoveControls(int dx, int dy) {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() != alNone)
            continue;
        c->SetLeft(Saturate(int64_t{c->Left()} + dx));
        c->SetTop(Saturate(int64_t{c->Top()} + dy));
    }
}

void TkwDockBar::SetGapSize(int value) {
    value = ClampExtent(value);
    if (value == FGapSize)
        return;
    FGapSize = value;
    Realign();
}

void TkwDockBar::SetSpacesSize(uint16_t value) {
    if (value == FSpacesSize)
        return;
    FSpacesSize = value;
    // The children's changed bounds make the platform realign the bar.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (detail::IsSpace(c))
            c->SetBounds(c->Left(), c->Top(), value, value);
    }
}

// --- Preferred size ------------------------------------------------------------------

TRect TkwDockBar::CalcPreferredSize(const TRect& bounds, TAlignChildren mode) {
    const int border = BorderWidth();
    TRect r = bounds;
    InflateRect(r, -border, -border);
    TRect t = r;
    ExcludeAlignedControls(t);
    const int64_t dw = int64_t{r.Width()} - t.Width();
    const int64_t dh = int64_t{r.Height()} - t.Height();
    // Rows wrap in the inset area, not in what the aligned children leave of it.
    ArrangeControls(r, mode, false);
    InflateRect(r, border, border);
    return Rect(bounds.Left, bounds.Top,
                Saturate(int64_t{bounds.Left} + r.Width() + std::max<int64_t>(0, dw)),
                Saturate(int64_t{bounds.Top} + r.Height() + std::max<int64_t>(0, dh)));
}

void TkwDockBar::ExcludeAlignedControls(TRect& rect) const {
    const detail::DockBarLayoutCache& layout = Layout();
    for (const int i : layout.Aligned()) {
        const TControl* c = layout.Children()[static_cast<size_t>(i)].control;
        const TAlign a = c->Align();
        if (a != alTop && a != alBottom && a != alLeft && a != alRight)
            continue;
        const bool counted =
            c->Visible() || (c->Designing() && !c->ControlStyle().Contains(csNoDesignVisible));
        if (!counted)
            continue;
        switch (a) {
        case alTop:
            rect.Top += c->Height();
            break;
        case alBottom:
            rect.Bottom -= c->Height();
            break;
        case alLeft:
            rect.Left += c->Width();
            break;
        case alRight:
            rect.Right -= c->Width();
            break;
        default:
            break;
        }
    }
}

TPoint TkwDockBar::GetMinSize() const {
    TPoint p{10, 10};
    for (const detail::LayoutChild& c : Layout().Children()) {
        if (!c.visible || c.align != alNone)
            continue;
        p.X = std::max(p.X, c.left + c.width);
        p.Y = std::max(p.Y, c.top + c.height);
    }
    return p;
}

// --- Bar resizing --------------------------------------------------------------------

void TkwDockBar::ResizeComponent() {
    if (Destroying() || !FOptions.Contains(opAutoSize) || !FControlList)
        return;
    // Every resize brings another WM_SIZE and alignment, which resize again; a size that
    // has not settled within a few nested passes stays where it is.
    if (FResizeDepth >= kMaxResizePasses)
        return;
    ++FResizeDepth;
    auto alive = AliveToken();
    ResizeToPreferredSize();
    if (*alive)
        --FResizeDepth;
}

void TkwDockBar::ResizeToPreferredSize() {
    // When the measurement measures nothing, the preferred size is the present size plus
    // the edge-aligned children's room, which would grow on every call: leave it alone.
    if (!FOptions.Contains(opAutoAlign) || MaxChildHeight() == 0) {
        TRect t = BoundsRect();
        ExcludeAlignedControls(t);
        if (t != BoundsRect())
            return;
    }
    const TRect b = BoundsRect();
    switch (FDock) {
    case dkFloat: {
        const TRect p = CalcPreferredSize(b, acAcross);
        // A bar in its window sizes it by the window's own frame, not the one the options
        // predict: where the two differ (a window without opCaption keeps a thin border)
        // the size would never settle.
        const TRect client = FDockForm->GetClientRect();
        const TPoint f =
            Parent() == FDockForm && client.Width() > 0 && client.Height() > 0
                ? TPoint{FDockForm->Width() - client.Width(), FDockForm->Height() - client.Height()}
                : FDockForm->GetFrameSize();
        FDockForm->SetBounds(FDockForm->Left(), FDockForm->Top(),
                             Saturate(int64_t{p.Width()} + f.X),
                             Saturate(int64_t{p.Height()} + f.Y));
        break;
    }
    case dkTop:
    case dkBottom:
        SetHeight(CalcPreferredSize(b, acTop).Height());
        break;
    case dkLeft:
    case dkRight:
        SetWidth(CalcPreferredSize(b, acSide).Width());
        break;
    }
}

void TkwDockBar::CMControlChange(TMessage& message) {
    inherited::Dispatch(message);
    // A child that leaves is listed no more, so the list never names a control that may be
    // freed. Children mostly leave last first: look from the end.
    if (message.LParam != 0 || !FControlList)
        return;
    const auto* control = reinterpret_cast<const TControl*>(message.WParam);
    for (int i = FControlList->Count() - 1; i >= 0; --i)
        if ((*FControlList)[i] == control) {
            FControlList->Delete(i);
            FLayout->Invalidate();
            break;
        }
}

void TkwDockBar::WMSize(TMessage& message) {
    inherited::WMSize(message);
    if (!Loading())
        ResizeComponent();
}

void TkwDockBar::SetBounds(int left, int top, int width, int height) {
    // The designer moves a bar in rows by its bounds: the move places it in the rows.
    if (PlacedByDesigner(left, top, width, height))
        return;
    inherited::SetBounds(left, top, width, height);
    if (!FDocking) {
        if (FDock == dkTop || FDock == dkBottom)
            FDockHeight = Height();
        else if (FDock == dkLeft || FDock == dkRight)
            FDockWidth = Width();
    }
    // In the designer a floating bar stays on the form; its place there is the floating
    // window's.
    if (Designing() && FDock == dkFloat && FDockForm) {
        const TPoint f = FDockForm->GetFrameSize();
        FDockForm->SetBounds(Left(), Top(), Saturate(int64_t{Width()} + f.X),
                             Saturate(int64_t{Height()} + f.Y));
    }
}

void TkwDockBar::Resize() {
    inherited::Resize();
}

} // namespace kw
