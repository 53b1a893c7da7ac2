// Shared dock rows: the row layout, the drop target of a drag over an edge with rows, and
// the arranger that places the bars of an edge when their parent aligns its children.

#include "kwdock/runtime/kwDockBrRows.h"

#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/runtime/kwDockBrLayoutCache.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace kw {

namespace detail {

namespace {

// The item indexes of each row, rows in DockRow order, bars in DockPos order.
std::vector<std::vector<int>> GroupRows(const std::vector<RowItem>& items) {
    std::map<int, std::vector<int>> byRow;
    for (size_t i = 0; i < items.size(); ++i)
        byRow[items[i].row].push_back(static_cast<int>(i));
    std::vector<std::vector<int>> rows;
    rows.reserve(byRow.size());
    for (auto& [row, members] : byRow) {
        std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
            return items[static_cast<size_t>(a)].pos < items[static_cast<size_t>(b)].pos;
        });
        rows.push_back(std::move(members));
    }
    return rows;
}

} // namespace

std::vector<RowSpot> LayoutRows(const std::vector<RowItem>& items, int span) {
    span = std::max(0, span);
    std::vector<RowSpot> spots(items.size());
    int64_t across = 0;
    const std::vector<std::vector<int>> rows = GroupRows(items);
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<int>& row = rows[r];
        const size_t n = row.size();
        std::vector<int64_t> offset(n);
        std::vector<int64_t> length(n);
        int64_t total = 0;
        int thickness = 0;
        for (size_t k = 0; k < n; ++k) {
            const RowItem& item = items[static_cast<size_t>(row[k])];
            length[k] = std::max(0, item.length);
            total += length[k];
            thickness = std::max(thickness, item.thickness);
        }
        if (total <= span) {
            // Pass 1: each at its DockPos or after the one before; then, from the end, pulled
            // back so that the last ends inside the span.
            int64_t end = 0;
            for (size_t k = 0; k < n; ++k) {
                offset[k] = std::max<int64_t>(end, items[static_cast<size_t>(row[k])].pos);
                end = offset[k] + length[k];
            }
            int64_t limit = span;
            for (size_t k = n; k-- > 0;) {
                offset[k] = std::min(offset[k], limit - length[k]);
                limit = offset[k];
            }
        } else {
            // Pass 2: too long even packed; the last bars give up their length first, down
            // to their minimum, and only then below it.
            int64_t excess = total - span;
            for (size_t k = n; k-- > 0 && excess > 0;) {
                const int64_t floor =
                    std::clamp<int64_t>(items[static_cast<size_t>(row[k])].minLength, 0, length[k]);
                const int64_t cut = std::min(excess, length[k] - floor);
                length[k] -= cut;
                excess -= cut;
            }
            for (size_t k = n; k-- > 0 && excess > 0;) {
                const int64_t cut = std::min(excess, length[k]);
                length[k] -= cut;
                excess -= cut;
            }
            int64_t end = 0;
            for (size_t k = 0; k < n; ++k) {
                offset[k] = end;
                end += length[k];
            }
        }
        for (size_t k = 0; k < n; ++k) {
            RowSpot& s = spots[static_cast<size_t>(row[k])];
            s.row = static_cast<int>(r);
            s.offset = static_cast<int>(offset[k]);
            s.length = static_cast<int>(length[k]);
            s.across = Saturate(across);
            s.thickness = thickness;
        }
        across += thickness;
    }
    return spots;
}

int RowsThickness(const std::vector<RowSpot>& spots) {
    int64_t end = 0;
    for (const RowSpot& s : spots)
        end = std::max<int64_t>(end, int64_t{s.across} + s.thickness);
    return Saturate(end);
}

RowDrop RowDropAt(const std::vector<RowBand>& bands, int across) {
    const int n = static_cast<int>(bands.size());
    for (int k = 0; k < n; ++k) {
        const RowBand& b = bands[static_cast<size_t>(k)];
        const int64_t end = int64_t{b.across} + b.thickness;
        if (across >= end)
            continue;
        // A strip at each boundary between two rows opens a new row there.
        const int strip = std::min(4, b.thickness / 4);
        if (k > 0 && across < int64_t{b.across} + strip)
            return {k, true};
        if (k + 1 < n && across >= end - strip)
            return {k + 1, true};
        return {k, false};
    }
    return {n, true};
}

void ApplyRowDrop(std::vector<RowItem>& items, int moved, RowDrop drop, int pos) {
    RowItem& m = items[static_cast<size_t>(moved)];
    if (drop.newRow)
        for (size_t i = 0; i < items.size(); ++i)
            if (static_cast<int>(i) != moved && items[i].row >= drop.row)
                ++items[i].row;
    m.row = drop.row;
    m.pos = std::max(0, pos);
    // Rows are numbered again from the edge, without the gaps an emptied row leaves.
    std::vector<int> rows;
    for (const RowItem& item : items)
        rows.push_back(item.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (RowItem& item : items)
        item.row =
            static_cast<int>(std::lower_bound(rows.begin(), rows.end(), item.row) - rows.begin());
}

// What the bar's protected parts give the rows.
struct RowAccess {
    static bool Horizontal(TDockAlign edge) { return edge == dkTop || edge == dkBottom; }

    // The bar as an item of a row at `edge`, sized as SetDock would size it there.
    static RowItem Item(TkwDockBar& bar, TDockAlign edge) {
        RowItem item;
        item.row = bar.FDockRow;
        item.pos = bar.FDockPos;
        const bool horizontal = Horizontal(edge);
        const int border = 2 * bar.BorderWidth();
        // Sized across as SetDock sizes it; along, the tools' whole row.
        const TRect r =
            horizontal ? bar.CalcPreferredSize(Rect(0, 0, bar.Width(), bar.FDockHeight), acTop)
                       : bar.CalcPreferredSize(Rect(0, 0, bar.FDockWidth, bar.Height()), acSide);
        item.length = horizontal ? r.Width() : r.Height();
        if (bar.FDock == edge) {
            item.thickness = horizontal ? bar.Height() : bar.Width();
        } else {
            const TSize shape = bar.DockedShape(edge, 0).size;
            item.thickness = horizontal ? shape.cy : shape.cx;
        }
        // The measurement leaves the gaps between the tools out; a bar sized by it alone
        // would cut its last tool. The minimum keeps the first tool, and the chevron when
        // the bar has one.
        int first = 0;
        int64_t tools = 0;
        const detail::DockBarLayoutCache& layout = bar.Layout();
        for (int i = 0; i < layout.ListCount(); ++i)
            if (const LayoutChild* c = layout.ListChild(i); c && c->align == alNone) {
                if (first == 0 && !c->space)
                    first = horizontal ? c->width : c->height;
                ++tools;
            }
        if (tools > 1)
            item.length = Saturate(int64_t{item.length} + (tools - 1) * bar.FGapSize);
        int64_t min = int64_t{border} + first;
        if (bar.FOptions.Contains(opOverflow))
            min += bar.FGapSize + kChevronSize;
        item.minLength = Saturate(std::min<int64_t>(min, item.length));
        return item;
    }

    static int& Row(TkwDockBar& bar) { return bar.FDockRow; }
    static int& Pos(TkwDockBar& bar) { return bar.FDockPos; }
    static TRect& Area(TkwDockBar& bar) { return bar.FRowArea; }
};

} // namespace detail

using detail::RowAccess;

std::vector<TkwDockBar*> RowBars(const TWinControl& parent, TDockAlign edge) {
    std::vector<TkwDockBar*> bars;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* bar = dynamic_cast<TkwDockBar*>(parent.Controls(i));
        if (bar && bar->Options().Contains(opShareRow) && bar->Dock() == edge &&
            (bar->Visible() || bar->Designing()))
            bars.push_back(bar);
    }
    return bars;
}

namespace {

TDockAlign EdgeOf(TAlign align) {
    switch (align) {
    case alTop:
        return dkTop;
    case alBottom:
        return dkBottom;
    case alLeft:
        return dkLeft;
    case alRight:
        return dkRight;
    default:
        return dkFloat;
    }
}

// The bounds of a bar at `spot` of the rows at `edge` in `area`, `thickness` its own.
TRect SpotBounds(TDockAlign edge, const TRect& area, const detail::RowSpot& spot, int thickness) {
    switch (edge) {
    case dkTop:
        return Bounds(area.Left + spot.offset, area.Top + spot.across, spot.length, thickness);
    case dkBottom:
        return Bounds(area.Left + spot.offset, area.Bottom - spot.across - thickness, spot.length,
                      thickness);
    case dkLeft:
        return Bounds(area.Left + spot.across, area.Top + spot.offset, thickness, spot.length);
    case dkRight:
        return Bounds(area.Right - spot.across - thickness, area.Top + spot.offset, thickness,
                      spot.length);
    default:
        return {};
    }
}

int Span(TDockAlign edge, const TRect& area) {
    return RowAccess::Horizontal(edge) ? area.Width() : area.Height();
}

// Above 0 while the arranger sets the bounds of the bars it places.
int gPlacingRows = 0;
// Layouts of one edge's rows in one alignment pass before the rows stay as they are.
constexpr int kMaxRowPasses = 3;

class TDockRows final : public TEdgeRows {
  public:
    void PlaceRows(TWinControl& parent, TAlign align, const std::vector<TControl*>& given,
                   TRect& rect) override {
        ++gPlacingRows;
        struct Done {
            ~Done() { --gPlacingRows; }
        } done;
        const TDockAlign edge = EdgeOf(align);
        // Bars of equal DockPos stand in child order, not in the order of the alignment,
        // which puts the control being aligned first.
        std::vector<TControl*> controls;
        for (int i = 0; i < parent.ControlCount(); ++i)
            if (std::find(given.begin(), given.end(), parent.Controls(i)) != given.end())
                controls.push_back(parent.Controls(i));
        std::vector<TkwDockBar*> bars;
        std::vector<std::shared_ptr<bool>> alive;
        for (TControl* c : controls)
            if (auto* bar = dynamic_cast<TkwDockBar*>(c)) {
                bars.push_back(bar);
                alive.push_back(bar->AliveToken());
            }
        const TRect area = rect;
        const bool horizontal = RowAccess::Horizontal(edge);
        std::vector<detail::RowSpot> spots;
        // A bar that sizes itself anew when placed (opAutoSize) changes its row's thickness
        // after the layout read it: the rows are laid out again, a few times at most.
        for (int pass = 0; pass < kMaxRowPasses; ++pass) {
            std::vector<detail::RowItem> items;
            for (size_t i = 0; i < bars.size(); ++i)
                items.push_back(*alive[i] ? RowAccess::Item(*bars[i], edge) : detail::RowItem{});
            spots = detail::LayoutRows(items, Span(edge, area));
            for (size_t i = 0; i < bars.size(); ++i) {
                if (!*alive[i] || bars[i]->Parent() != &parent)
                    continue;
                RowAccess::Area(*bars[i]) = area;
                const TRect b = SpotBounds(edge, area, spots[i], items[i].thickness);
                bars[i]->SetBounds(b.Left, b.Top, b.Width(), b.Height());
            }
            bool settled = true;
            for (size_t i = 0; i < bars.size(); ++i)
                if (*alive[i] && bars[i]->Parent() == &parent &&
                    (horizontal ? bars[i]->Height() : bars[i]->Width()) != items[i].thickness)
                    settled = false;
            if (settled)
                break;
        }
        const int depth = detail::RowsThickness(spots);
        switch (edge) {
        case dkTop:
            rect.Top += depth;
            break;
        case dkBottom:
            rect.Bottom -= depth;
            break;
        case dkLeft:
            rect.Left += depth;
            break;
        case dkRight:
            rect.Right -= depth;
            break;
        default:
            break;
        }
    }
};

// The edge's rows as the layout has them now, the dragged bar among them only when it is
// docked there: items numbered by row index, and the area they were placed in.
struct EdgeRowsNow {
    std::vector<TkwDockBar*> bars;
    std::vector<detail::RowItem> items;
    TRect area;
};

EdgeRowsNow ReadEdgeRows(TWinControl& parent, TDockAlign edge) {
    EdgeRowsNow now;
    now.bars = RowBars(parent, edge);
    now.area = now.bars.empty() ? parent.GetClientRect() : RowAccess::Area(*now.bars.front());
    for (TkwDockBar* bar : now.bars)
        now.items.push_back(RowAccess::Item(*bar, edge));
    // Row indexes in place of the DockRow values, so that a drop names rows as shown.
    std::vector<int> rows;
    for (const detail::RowItem& item : now.items)
        rows.push_back(item.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (detail::RowItem& item : now.items)
        item.row =
            static_cast<int>(std::lower_bound(rows.begin(), rows.end(), item.row) - rows.begin());
    return now;
}

} // namespace

TEdgeRows& DockRowsArranger() {
    static TDockRows arranger;
    return arranger;
}

int RowsDepth(TWinControl& parent, TDockAlign edge) {
    const EdgeRowsNow now = ReadEdgeRows(parent, edge);
    return detail::RowsThickness(detail::LayoutRows(now.items, Span(edge, now.area)));
}

TRowDropTarget RowDropTargetAt(TkwDockBar& bar, TWinControl& parent, TDockAlign edge, TPoint pt,
                               int grab) {
    EdgeRowsNow now = ReadEdgeRows(parent, edge);
    const std::vector<detail::RowSpot> spots = detail::LayoutRows(now.items, Span(edge, now.area));
    std::vector<detail::RowBand> bands;
    for (const detail::RowSpot& s : spots) {
        if (static_cast<int>(bands.size()) <= s.row)
            bands.resize(static_cast<size_t>(s.row) + 1);
        bands[static_cast<size_t>(s.row)] = {s.across, s.thickness};
    }
    const TRect& a = now.area;
    int across = 0;
    int along = 0;
    switch (edge) {
    case dkTop:
        across = pt.Y - a.Top;
        along = pt.X - a.Left;
        break;
    case dkBottom:
        across = a.Bottom - 1 - pt.Y;
        along = pt.X - a.Left;
        break;
    case dkLeft:
        across = pt.X - a.Left;
        along = pt.Y - a.Top;
        break;
    case dkRight:
        across = a.Right - 1 - pt.X;
        along = pt.Y - a.Top;
        break;
    default:
        break;
    }
    TRowDropTarget target;
    target.edge = edge;
    target.drop = detail::RowDropAt(bands, across);
    target.pos = std::max(0, along - grab);
    // The rows as they would be after the drop: the outline is the bar's place in them.
    auto it = std::find(now.bars.begin(), now.bars.end(), &bar);
    int moved = static_cast<int>(it - now.bars.begin());
    if (it == now.bars.end()) {
        now.bars.push_back(&bar);
        detail::RowItem item = RowAccess::Item(bar, edge);
        item.row = -1;
        now.items.push_back(item);
    }
    // The others stand where they are shown; those the pointer is over the first half of
    // move aside, so the bar goes before them.
    for (size_t i = 0; i < spots.size(); ++i)
        now.items[i].pos = spots[i].offset;
    detail::ApplyRowDrop(now.items, moved, target.drop, target.pos);
    const detail::RowItem& m = now.items[static_cast<size_t>(moved)];
    for (size_t i = 0; i < now.items.size(); ++i) {
        detail::RowItem& other = now.items[i];
        if (static_cast<int>(i) != moved && other.row == m.row &&
            int64_t{other.pos} + other.length / 2 > m.pos)
            other.pos = std::max(other.pos, m.pos + 1);
    }
    const std::vector<detail::RowSpot> after = detail::LayoutRows(now.items, Span(edge, a));
    const detail::RowSpot& spot = after[static_cast<size_t>(moved)];
    target.outline = SpotBounds(edge, a, spot, now.items[static_cast<size_t>(moved)].thickness);
    for (size_t i = 0; i < now.bars.size(); ++i) {
        target.places.push_back({now.bars[i], now.items[i].row, after[i].offset});
        if (static_cast<int>(i) == moved || after[i].row != spot.row)
            continue;
        const TRect place = SpotBounds(edge, a, after[i], now.items[i].thickness);
        if (place != now.bars[i]->BoundsRect())
            target.movedAside.push_back(place);
    }
    return target;
}

void DropIntoRow(TkwDockBar& bar, TWinControl& parent, const TRowDropTarget& target) {
    const TDockAlign from = bar.Dock();
    parent.DisableAlign();
    for (const TRowDropTarget::Place& p : target.places) {
        RowAccess::Row(*p.bar) = p.row;
        RowAccess::Pos(*p.bar) = p.pos;
    }
    bar.SetDock(target.edge);
    parent.EnableAlign();
    if (from != target.edge && from != dkFloat)
        RenumberRows(parent, from);
    parent.Realign();
}

bool TkwDockBar::PlacedByDesigner(int left, int top, int width, int height) {
    TWinControl* parent = Parent();
    if (!Designing() || gPlacingRows > 0 || !EdgeRows() || !parent || Loading() ||
        (left == Left() && top == Top()))
        return false;
    // The bar's middle across the edge and its start along it say where it goes.
    const bool horizontal = FDock == dkTop || FDock == dkBottom;
    const TPoint at = horizontal ? TPoint{left, Saturate(int64_t{top} + height / 2)}
                                 : TPoint{Saturate(int64_t{left} + width / 2), top};
    const TRowDropTarget target = RowDropTargetAt(*this, *parent, FDock, at, 0);
    for (const TRowDropTarget::Place& p : target.places) {
        RowAccess::Row(*p.bar) = p.row;
        RowAccess::Pos(*p.bar) = p.pos;
    }
    parent->Realign();
    return true;
}

void RenumberRows(TWinControl& parent, TDockAlign edge) {
    const EdgeRowsNow now = ReadEdgeRows(parent, edge);
    bool changed = false;
    for (size_t i = 0; i < now.bars.size(); ++i)
        if (std::exchange(RowAccess::Row(*now.bars[i]), now.items[i].row) != now.items[i].row)
            changed = true;
    if (changed)
        parent.Realign();
}

} // namespace kw
