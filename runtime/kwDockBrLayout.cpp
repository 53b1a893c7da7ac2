// Layout and sizing of the dock bar: listing and ordering the free children, laying them
// out in rows or a column, measuring the preferred size, and resizing the bar to it.

#include "kwdock/runtime/kwDockBr.h"

#include <algorithm>
#include <vector>

namespace kw {

namespace {

// The class chain answers without the string compares of a dynamic cast.
bool IsSpace(const TControl* c) {
    static const TClassInfo& space = TkwSpace::StaticClass();
    return c->InheritsFrom(space);
}

// MaxChildWidth, MaxChildHeight, TotalChildWidth and TotalChildHeight in one pass.
struct ChildExtents {
    int maxWidth = 0;
    int maxHeight = 0;
    int totalWidth = 0;
    int totalHeight = 0;
};

ChildExtents MeasureChildren(const TList<TControl>& list) {
    ChildExtents e;
    int64_t totalWidth = 0;
    int64_t totalHeight = 0;
    for (TControl* c : list) {
        if (c->Align() != alNone)
            continue;
        e.maxWidth = std::max(e.maxWidth, c->Width());
        e.maxHeight = std::max(e.maxHeight, c->Height());
        totalWidth += c->Width();
        totalHeight += c->Height();
    }
    e.totalWidth = Saturate(totalWidth);
    e.totalHeight = Saturate(totalHeight);
    return e;
}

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

void TkwDockBar::AlignControls(TControl* control, TRect& rect) {
    if (Destroying() || !FControlList)
        return;
    DisableAlign();
    // The bar first takes its preferred size, measured on the list of the previous pass.
    ResizeComponent();
    const std::vector<TControl*> before(FControlList->begin(), FControlList->end());
    rect = GetClientRect();
    inherited::AlignControls(control, rect);
    SortControls();
    ArrangeControls(rect, ArrangementFor(FDock), true);
    // Children came or went since that measurement: size again on the new list, and lay
    // out once more in the new size, so the pass does not end in a stale size.
    if (!std::equal(before.begin(), before.end(), FControlList->begin(), FControlList->end())) {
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

void TkwDockBar::SortControls() {
    if (FSortOrientation == 255)
        FSortOrientation = static_cast<uint8_t>(FDock);
    FControlList->Clear();
    // The list and MaxChildHeight over it in one pass.
    FMaxChildHeight = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Align() == alNone) {
            FControlList->Add(c);
            FMaxChildHeight = std::max(FMaxChildHeight, c->Height());
        }
    if (!FControlList->Empty()) {
        // Positions are read in the orientation they were laid out in, so a switch between
        // a row and a column keeps the order.
        const auto orientation = static_cast<TDockAlign>(FSortOrientation);
        const int pitch = FMaxChildHeight + BorderWidth();
        const auto compare = [orientation, pitch](TControl* a, TControl* b) {
            switch (orientation) {
            case dkFloat:
                if (pitch > 0) {
                    const int rows = a->Top() / pitch - b->Top() / pitch;
                    if (rows != 0)
                        return rows;
                }
                return a->Left() - b->Left();
            case dkTop:
            case dkBottom:
                return a->Left() - b->Left();
            case dkLeft:
            case dkRight:
                return a->Top() - b->Top();
            }
            return 0;
        };
        // A list in strict order is what the sort would leave; most passes find it so.
        bool ordered = true;
        for (int i = 1; ordered && i < FControlList->Count(); ++i)
            ordered = compare((*FControlList)[i - 1], (*FControlList)[i]) < 0;
        if (!ordered)
            FControlList->Sort(compare);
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
    const TList<TControl>& list = *FControlList;
    const ChildExtents extents = MeasureChildren(list);
    const int64_t h = extents.maxHeight;
    int64_t row = 0;
    int64_t maxRight = extents.maxWidth;
    const int64_t totalW = extents.totalWidth;
    if (h == 0)
        return;
    // 4: the row count of acDown.
    const int64_t rows = std::max<int64_t>(1, (int64_t{rect.Bottom} - rect.Top - h) / h + 1);
    const int64_t border = BorderWidth();
    const int count = list.Count();
    // Only wrapped arrangements break rows and measure by the children's right edges.
    const bool wraps = mode == acAcross || mode == acDown;

    // 5: a placing pass shows the spacers again and decides anew which fall on a break;
    // a row or a column, which never breaks, shows them as it places them (in 6).
    // `touched`: a child's bounds or visibility changed here, so the result is measured anew.
    bool touched = false;
    if (place && wraps)
        for (int i = 1; i < count; ++i)
            if (IsSpace(list[i])) {
                touched = touched || !list[i]->Visible();
                list[i]->SetVisible(true);
            }

    // 6: place (or only measure) each child in turn. Measuring a row or a column needs
    // only the extents.
    for (int i = 0; i < count && (place || wraps); ++i) {
        TControl* c = list[i];
        const bool space = IsSpace(c);
        if (place && space && !wraps && i > 0) {
            touched = touched || !c->Visible();
            c->SetVisible(true);
        }
        if (c->Align() != alNone)
            continue;
        if (place) {
            int64_t left = x;
            int64_t top = y;
            switch (mode) {
            case acAcross:
            case acDown:
                top = rect.Top + (h - c->Height()) / 2 + (h + border) * row;
                break;
            case acSide:
                left = rect.Left + (int64_t{rect.Right} - rect.Left - c->Width()) / 2;
                break;
            case acTop:
                top = rect.Top + (int64_t{rect.Bottom} - rect.Top - c->Height()) / 2;
                break;
            }
            // Bounds that would stay as they are (once brought into range) are not set
            // again; a spacer's always are, which gives it the bar's spacer size.
            if (ClampCoord(left) != c->Left() || ClampCoord(top) != c->Top() || space) {
                c->SetBounds(Saturate(left), Saturate(top), c->Width(), c->Height());
                touched = true;
            }
        }
        x += c->Width() + FGapSize;
        y += c->Height();
        if (!wraps)
            continue;
        if (!space)
            maxRight = std::max(maxRight, x);
        if (i == count - 1)
            continue;
        TControl* next = list[i + 1];
        bool newRow = false;
        if (mode == acAcross)
            newRow = x + next->Width() > rect.Right;
        else if (mode == acDown)
            newRow = x > rect.Left + totalW / rows;
        if (newRow) {
            // A spacer never begins a row: it is hidden and stays at the end of this one.
            if (IsSpace(next)) {
                if (place) {
                    next->SetVisible(false);
                    touched = true;
                }
            } else {
                x = rect.Left;
                ++row;
            }
        }
    }

    // 7: the measured extent (wrapped arrangements mix a coordinate and a size).
    const ChildExtents after = touched ? MeasureChildren(list) : extents;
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
    int result = 0;
    for (TControl* c : *FControlList)
        if (c->Align() == alNone)
            result = std::max(result, c->Width());
    return result;
}

int TkwDockBar::MaxChildHeight() const {
    int result = 0;
    for (TControl* c : *FControlList)
        if (c->Align() == alNone)
            result = std::max(result, c->Height());
    return result;
}

int TkwDockBar::TotalChildWidth() const {
    int64_t result = 0;
    for (TControl* c : *FControlList)
        if (c->Align() == alNone)
            result += c->Width();
    return Saturate(result);
}

int TkwDockBar::TotalChildHeight() const {
    int64_t result = 0;
    for (TControl* c : *FControlList)
        if (c->Align() == alNone)
            result += c->Height();
    return Saturate(result);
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
        if (IsSpace(c))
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
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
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
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible() || c->Align() != alNone)
            continue;
        p.X = std::max(p.X, c->Left() + c->Width());
        p.Y = std::max(p.Y, c->Top() + c->Height());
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

void TkwDockBar::WMSize(TMessage& message) {
    inherited::WMSize(message);
    if (!Loading())
        ResizeComponent();
}

void TkwDockBar::SetBounds(int left, int top, int width, int height) {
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
