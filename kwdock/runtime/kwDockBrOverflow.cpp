// The bar's share-row properties and its overflow chevron: which tools a docked bar too
// short for them hides, the chevron drawn at its end, and the menu that lists the hidden
// tools.

#include "kwdock/controls/Buttons.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/runtime/kwDockBrLayoutCache.h"
#include "kwdock/runtime/kwDockBrRows.h"
#include "kwdock/win/Paint.h"

#include <algorithm>
#include <utility>

namespace kw {

// --- Shared rows ---------------------------------------------------------------------

void TkwDockBar::SetDockRow(int value) {
    // Clamped before the comparison, so a negative value on a bar already in row 0 counts as no
    // change and sets off no realign.
    value = std::max(0, value);
    if (value == FDockRow)
        return;
    FDockRow = value;
    // Without an arranger (no opShareRow, floating, or inside FDockForm) the number is only
    // stored, and counts once the bar shares a row.
    if (EdgeRows() && Parent())
        Parent()->Realign();
}

void TkwDockBar::SetDockPos(int value) {
    value = std::max(0, value);
    if (value == FDockPos)
        return;
    FDockPos = value;
    if (EdgeRows() && Parent())
        Parent()->Realign();
}

// The result doubles as a test of whether the bar takes part in shared rows. The arranger itself
// is one static object that serves the bars of any parent.
TEdgeRows* TkwDockBar::EdgeRows() const {
    if (!FOptions.Contains(opShareRow) || FDock == dkFloat || Parent() == FDockForm)
        return nullptr;
    return &DockRowsArranger();
}

// Ends a drag. Without opShareRow, or without a parent window to convert the point in, this is a
// plain SetDock; otherwise the row target found here is the same one RowOutline previews for that
// point.
void TkwDockBar::DropAtEdge(TDockAlign edge, TPoint screenPoint) {
    TWinControl* parent = FDockParent;
    const TDockAlign from = FDock;
    if (!FOptions.Contains(opShareRow) || !parent || !parent->HandleAllocated()) {
        SetDock(edge);
        return;
    }
    if (edge == dkFloat) {
        SetDock(dkFloat);
        if (from != dkFloat)
            RenumberRows(*parent, from); // the row it left may be empty now
        return;
    }
    const TPoint pt = parent->ScreenToClient(screenPoint);
    const bool horizontal = edge == dkTop || edge == dkBottom;
    // The grab offset is the one along the edge, X for a row and Y for a column; it is taken off
    // the pointer's place so that the bar's start, not the pointer, decides the position.
    const TRowDropTarget target =
        RowDropTargetAt(*this, *parent, edge, pt, horizontal ? FRowGrab.X : FRowGrab.Y);
    DropIntoRow(*this, *parent, target);
}

// Needs FDockParent to be set. Both the returned outline and the rectangles kept in FRowPreview
// are in screen coordinates.
TRect TkwDockBar::RowOutline(TDockAlign edge, TPoint screenPoint) {
    TWinControl* parent = FDockParent;
    const TPoint pt = parent->ScreenToClient(screenPoint);
    const bool horizontal = edge == dkTop || edge == dkBottom;
    const TRowDropTarget target =
        RowDropTargetAt(*this, *parent, edge, pt, horizontal ? FRowGrab.X : FRowGrab.Y);
    const TPoint origin = parent->ClientOrigin();
    TRect r = target.outline;
    OffsetRect(r, origin.X, origin.Y);
    FRowPreview = target.movedAside;
    for (TRect& m : FRowPreview)
        OffsetRect(m, origin.X, origin.Y);
    return r;
}

// DrawFocusRect inverts, so drawing the same rectangles a second time erases them. A shown preview
// must therefore be hidden before RowOutline replaces FRowPreview, and the flag keeps a repeated
// call from undoing the drawing.
void TkwDockBar::ToggleRowPreview(HDC dc, bool show) {
    if (show != FRowPreviewShown) {
        for (const TRect& r : FRowPreview)
            DrawFocusRect(dc, r);
        FRowPreviewShown = show;
    }
    if (!show)
        FRowPreview.clear();
}

// --- Overflow ------------------------------------------------------------------------

void TkwDockBar::PlanOverflow(const TRect& rect, TAlignChildren mode) {
    // Cleared first, so that each early return below leaves a bar without hidden tools and without
    // a chevron.
    FOverflowFirst = -1;
    FOverflowShift = 0;
    const TRect oldChevron = std::exchange(FChevronRect, TRect{});
    const bool row = mode == acTop;
    // Only a docked bar at run time: a floating one wraps, and the designer shows every tool
    // where it is stored.
    if (!FOptions.Contains(opOverflow) || FDock == dkFloat || Designing() ||
        (mode != acTop && mode != acSide)) {
        if (oldChevron != FChevronRect)
            Invalidate();
        return;
    }
    detail::DockBarLayoutCache& layout = Layout();
    const int count = layout.ListCount();
    const int64_t start = row ? rect.Left : rect.Top;
    const int64_t end = row ? rect.Right : rect.Bottom;
    // The children's places along the bar as the layout gives them.
    std::vector<int64_t> from(static_cast<size_t>(count), -1);
    std::vector<int64_t> to(static_cast<size_t>(count), -1);
    int64_t x = start;
    int64_t last = start;
    for (int i = 0; i < count; ++i) {
        const detail::LayoutChild* c = layout.ListChild(i);
        if (!c || c->align != alNone)
            continue;
        const int64_t length = row ? c->width : c->height;
        from[static_cast<size_t>(i)] = x;
        to[static_cast<size_t>(i)] = x + length;
        // The end of the last tool without the gap after it: three tools of 20 with a gap of 2
        // from 0 start at 0, 22 and 44 and end at 64, so a bar ending at 64 needs no chevron.
        last = x + length;
        x += length + FGapSize;
    }
    if (last <= end) {
        if (oldChevron != FChevronRect)
            Invalidate();
        return;
    }
    // The chevron takes the end; a child that reaches into it goes behind it, and all
    // after it.
    const int64_t limit = end - detail::kChevronSize;
    // With those tools, an end of 60 and a chevron of 10, the limit is 50: the second ends at 42
    // and stays, the third ends at 64 and becomes FOverflowFirst.
    for (int i = 0; i < count; ++i)
        if (to[static_cast<size_t>(i)] > limit) {
            FOverflowFirst = i;
            // The way from the tool's place to the bar's full size, beyond the client area: place
            // 44 in a bar 62 wide gives 18, and 44 + 18 is the far edge.
            FOverflowShift = int64_t{row ? Width() : Height()} - from[static_cast<size_t>(i)];
            break;
        }
    // A rect shorter than the chevron would put its start before the rect's own, so the chevron
    // shrinks instead.
    int64_t lo = std::max(limit, start);
    int64_t hi = end;
    // A bar too short for its own border gives the chevron what length it has.
    if (hi - lo < 1) {
        hi = row ? Width() : Height();
        lo = std::max<int64_t>(0, hi - detail::kChevronSize);
    }
    FChevronRect = row ? Rect(Saturate(lo), rect.Top, Saturate(hi), rect.Bottom)
                       : Rect(rect.Left, Saturate(lo), rect.Right, Saturate(hi));
    if (oldChevron != FChevronRect)
        Invalidate();
}

// Lists what the last PlanOverflow pushed out, in layout order. Spaces, aligned children and tools
// that are themselves invisible get no menu item.
std::vector<TControl*> TkwDockBar::OverflowTools() const {
    std::vector<TControl*> tools;
    if (FOverflowFirst < 0 || !FLayout)
        return tools;
    const detail::DockBarLayoutCache& layout = Layout();
    for (int i = FOverflowFirst; i < layout.ListCount(); ++i)
        if (const detail::LayoutChild* c = layout.ListChild(i);
            c && c->align == alNone && !c->space && c->visible)
            tools.push_back(c->control);
    return tools;
}

void TkwDockBar::ClickChevron() {
    if (FChevronRect.Width() <= 0 || FChevronRect.Height() <= 0 || !HandleAllocated())
        return;
    if (!FOverflowMenu)
        FOverflowMenu = new TPopupMenu(nullptr);
    // The menu object is kept between clicks but filled anew each time, since captions, enabled
    // states and the hidden tools may have changed.
    FOverflowMenu->Clear();
    for (TControl* tool : OverflowTools()) {
        const std::string& text = tool->Caption().empty() ? tool->Hint() : tool->Caption();
        auto alive = tool->AliveToken();
        // The item can outlive its tool, so it holds the alive token and tests it before touching
        // the pointer; Enabled is asked again because it may have changed since the menu was
        // filled.
        TMenuItem& item = FOverflowMenu->Add(text, [tool, alive] {
            if (*alive && tool->Enabled())
                tool->OnClick()(tool);
        });
        item.SetEnabled(tool->Enabled());
        if (const auto* button = dynamic_cast<const TSpeedButton*>(tool))
            item.SetGlyph(button->Glyph(), button->NumGlyphs());
    }
    // Below a row's chevron, beside a column's.
    const bool row = FDock == dkTop || FDock == dkBottom;
    const TPoint p = ClientToScreen(row ? TPoint{FChevronRect.Left, FChevronRect.Bottom}
                                        : TPoint{FChevronRect.Right, FChevronRect.Top});
    FOverflowMenu->Popup(p.X, p.Y);
}

// PlanOverflow leaves an empty rectangle when all tools fit, and then nothing is drawn.
void TkwDockBar::PaintChevron() {
    if (FChevronRect.Width() <= 0 || FChevronRect.Height() <= 0)
        return;
    TCanvas& canvas = *Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(FChevronRect);
    // Two small arrowheads pointing along the bar, centred in the chevron.
    const bool row = FDock == dkTop || FDock == dkBottom;
    const TRect& r = FChevronRect;
    const int cx = r.Left + r.Width() / 2;
    const int cy = r.Top + r.Height() / 2;
    canvas.Pen().SetColor(clBtnText);
    // Each k is one arrowhead, the second four pixels further on. As d runs from 0 to 2 the two
    // strokes close in from two pixels either side of the centre line and meet on it, which makes
    // the tip.
    for (int k = 0; k < 2; ++k)
        for (int d = 0; d < 3; ++d) {
            if (row) {
                const int x = cx - 3 + 4 * k + d;
                canvas.MoveTo(x - 2, cy - 2 + d);
                canvas.LineTo(x - 2 + 1, cy - 2 + d);
                canvas.MoveTo(x - 2, cy + 2 - d);
                canvas.LineTo(x - 2 + 1, cy + 2 - d);
            } else {
                const int y = cy - 3 + 4 * k + d;
                canvas.MoveTo(cx - 2 + d, y - 2);
                canvas.LineTo(cx - 2 + d, y - 2 + 1);
                canvas.MoveTo(cx + 2 - d, y - 2);
                canvas.LineTo(cx + 2 - d, y - 2 + 1);
            }
        }
}

} // namespace kw
