#pragma once
// Shared dock rows: bars with opShareRow, docked at one edge of one parent, stand side by
// side in rows along that edge. The model below works on plain numbers (lengths along the
// row, thicknesses across it) so that the layout and the drop target can be tested and
// measured apart from the controls; the arranger at the end applies it to the bars.

#include "kwdock/controls/Controls.h"
#include "kwdock/runtime/kwDockBrTypes.h"

#include <vector>

namespace kw {

class TkwDockBar;

namespace detail {

// One bar as the row layout sees it.
struct RowItem {
    int row = 0;       // DockRow: rows are ordered by it, 0 nearest the edge
    int pos = 0;       // DockPos: bars of a row are ordered by it, the wanted offset
    int length = 0;    // the preferred length along the row
    int minLength = 0; // the length it shrinks to before any other bar gives up more
    int thickness = 0; // across the row
};

// Where the layout puts one bar, in the edge's own terms: `offset` along the row from its
// start, `across` from the edge to the row's near side.
struct RowSpot {
    int row = 0; // the index of its row among the rows that have bars, 0 nearest the edge
    int offset = 0;
    int length = 0;
    int across = 0;
    int thickness = 0; // the row's: that of its thickest bar
};

// Lays the items out in rows `span` long. Each bar keeps its preferred length and stands at
// its DockPos or after the bar before it; a row too long first closes its gaps from the
// end, then shrinks its bars from the last towards their minimum, then below it, so that
// no two overlap and none reaches past the span. Spots are given in the items' order.
std::vector<RowSpot> LayoutRows(const std::vector<RowItem>& items, int span);

// The total thickness of the rows the spots occupy.
int RowsThickness(const std::vector<RowSpot>& spots);

// One row as the drop target sees it: its band across the edge.
struct RowBand {
    int across = 0;
    int thickness = 0;
};

// Where a bar dropped at `across` from the edge goes: into row `row`, or, with `newRow`,
// into a new row that takes index `row` (the rows from it on move one outwards).
struct RowDrop {
    int row = 0;
    bool newRow = false;
};

// The drop for a pointer `across` from the edge over the given rows (ordered from the
// edge): near a boundary between two rows a new row between them, past the last row a new
// row beyond it, anywhere else the row under the pointer.
RowDrop RowDropAt(const std::vector<RowBand>& bands, int across);

// Applies a drop to the items: the item `moved` (an index into `items`) goes to the row
// the drop names at offset `pos`, and the rows are numbered again 0, 1, ... without gaps
// (a row left empty disappears).
void ApplyRowDrop(std::vector<RowItem>& items, int moved, RowDrop drop, int pos);

// The bars of a row hand the chevron's room over, in pixels along the bar.
inline constexpr int kChevronSize = 13;

} // namespace detail

// The bars with opShareRow docked at `edge` of `parent`, in child order: those showing,
// and at design time all of them.
std::vector<TkwDockBar*> RowBars(const TWinControl& parent, TDockAlign edge);

// The arranger of all share-row bars.
TEdgeRows& DockRowsArranger();

// The depth the rows at `edge` of `parent` take, across the edge.
int RowsDepth(TWinControl& parent, TDockAlign edge);

// Where a share-row bar dragged over `edge` of `parent` would go, the pointer at `pt`
// (parent client coordinates) and `grab` pixels along the bar from its start.
struct TRowDropTarget {
    struct Place {
        TkwDockBar* bar;
        int row;
        int pos;
    };
    TDockAlign edge = dkFloat;
    detail::RowDrop drop;
    int pos = 0;                   // the bar's wanted offset along the row
    TRect outline;                 // the bar's place after the drop, parent client coordinates
    std::vector<Place> places;     // DockRow and DockPos of every bar of the edge after the drop
    std::vector<TRect> movedAside; // other bars of the target row at their new places
};
TRowDropTarget RowDropTargetAt(TkwDockBar& bar, TWinControl& parent, TDockAlign edge, TPoint pt,
                               int grab);
// Carries the drop out: every bar of the edge takes its row and offset, the bar docks at the
// edge, and the rows of the edge it left are numbered again.
void DropIntoRow(TkwDockBar& bar, TWinControl& parent, const TRowDropTarget& target);
// Numbers the rows at `edge` 0, 1, ... again, so that an emptied row leaves no gap.
void RenumberRows(TWinControl& parent, TDockAlign edge);

} // namespace kw
