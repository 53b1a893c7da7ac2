// The shared-row model on plain numbers: where the layout puts bars of given lengths in
// rows of a given span, the order in which a row too short shrinks them, and where a drop
// at a distance from the edge goes.

#include "kwdock/runtime/kwDockBrRows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kw::test {
namespace {

using detail::ApplyRowDrop;
using detail::LayoutRows;
using detail::RowBand;
using detail::RowDrop;
using detail::RowDropAt;
using detail::RowItem;
using detail::RowSpot;

// A spot as (row, offset, length, across), for readable comparisons.
struct Spot {
    // The offset runs along the row; across is the distance from the edge, the summed thickness of
    // the rows nearer to it.
    int row, offset, length, across;
    bool operator==(const Spot&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Spot;
// without it a failed comparison prints raw bytes.
void PrintTo(const Spot& s, std::ostream* os) {
    *os << "{row " << s.row << ", at " << s.offset << ", " << s.length << " long, across "
        << s.across << '}';
}

// The result has one spot per item in the items' order, whatever order the bars take in the row,
// so expected lists line up with the input by index.
std::vector<Spot> Spots(const std::vector<RowItem>& items, int span) {
    std::vector<Spot> out;
    for (const RowSpot& s : LayoutRows(items, span))
        out.push_back({s.row, s.offset, s.length, s.across});
    return out;
}

TEST(DockRowsModel, LayoutTable) {
    struct Case {
        std::string what;
        std::vector<RowItem> items; // row, pos, length, minLength, thickness
        // The span is the room along the edge and limits each row separately; a negative one
        // counts as zero.
        int span;
        std::vector<Spot> expected;
    };
    // Shrinking works from the last bar backwards. Three bars of 100 in a span of 200 lack 100:
    // the last gives 60 and stops at its minimum of 40, the middle one gives the other 40 and
    // keeps 60. In a span of 60 the minimums add up to 90, so the last bar drops below its own,
    // from 40 to 10. For the thickness case, rows 0, 3 and 7 become 0, 1 and 2, at 0, 30 and 30 +
    // 20 = 50 from the edge.
    const Case cases[] = {
        {"bars of one row stand side by side in DockPos order, not in item order",
         {{0, 200, 50, 20, 30}, {0, 0, 80, 20, 30}, {0, 90, 60, 20, 30}},
         1000,
         {{0, 200, 50, 0}, {0, 0, 80, 0}, {0, 90, 60, 0}}},
        {"a bar whose DockPos lies inside the one before stands after it",
         {{0, 0, 100, 20, 30}, {0, 40, 100, 20, 30}},
         1000,
         {{0, 0, 100, 0}, {0, 100, 100, 0}}},
        {"equal offsets keep the items' order",
         {{0, 0, 100, 20, 30}, {0, 0, 50, 20, 30}},
         1000,
         {{0, 0, 100, 0}, {0, 100, 50, 0}}},
        {"rows in DockRow order from the edge, each as thick as its thickest bar; gaps in the "
         "numbers take no room",
         {{7, 0, 100, 20, 24}, {0, 0, 100, 20, 30}, {0, 150, 100, 20, 26}, {3, 10, 40, 20, 20}},
         1000,
         {{2, 0, 100, 50}, {0, 0, 100, 0}, {0, 150, 100, 0}, {1, 10, 40, 30}}},
        {"a bar wanted past the end is pulled back inside, and pushes the one before",
         {{0, 0, 100, 20, 30}, {0, 300, 100, 20, 30}, {0, 900, 100, 20, 30}},
         350,
         {{0, 0, 100, 0}, {0, 150, 100, 0}, {0, 250, 100, 0}}},
        {"packed exactly into the span, no bar shrinks",
         {{0, 0, 100, 20, 30}, {0, 100, 100, 20, 30}},
         200,
         {{0, 0, 100, 0}, {0, 100, 100, 0}}},
        {"too short by a little: the last bar alone shrinks",
         {{0, 0, 100, 20, 30}, {0, 100, 100, 20, 30}, {0, 200, 100, 20, 30}},
         270,
         {{0, 0, 100, 0}, {0, 100, 100, 0}, {0, 200, 70, 0}}},
        {"the last stops at its minimum, then the one before gives up length",
         {{0, 0, 100, 20, 30}, {0, 100, 100, 30, 30}, {0, 200, 100, 40, 30}},
         200,
         {{0, 0, 100, 0}, {0, 100, 60, 0}, {0, 160, 40, 0}}},
        {"all at their minimum: the last gives up the rest, never overlapping",
         {{0, 0, 100, 20, 30}, {0, 100, 100, 30, 30}, {0, 200, 100, 40, 30}},
         60,
         {{0, 0, 20, 0}, {0, 20, 30, 0}, {0, 50, 10, 0}}},
        {"a span of nothing leaves every bar zero long",
         {{0, 0, 100, 20, 30}, {0, 100, 100, 20, 30}},
         -5,
         {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"each row shrinks on its own",
         {{0, 0, 100, 20, 30}, {0, 100, 100, 20, 30}, {1, 0, 100, 20, 30}},
         150,
         {{0, 0, 100, 0}, {0, 100, 50, 0}, {1, 0, 100, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Spots(c.items, c.span), c.expected);
    }
}

// Over a sweep of spans, no two bars of a row overlap and none leaves the row.
TEST(DockRowsModel, NoOverlapAndInsideAtEverySpan) {
    // Row 0 is 310 long with minimums of 140 in total, row 1 is 250 long with minimums of 60, so
    // the sweep passes through bars below their minimum, bars partly shrunk and bars at full
    // length. The offset 1000 lies past every span tried, which forces a pull-back each time. Two
    // bars cannot shrink above their minimum at all, and one may vanish entirely.
    const std::vector<RowItem> items{{0, 0, 120, 40, 30},  {0, 60, 90, 30, 30},
                                     {0, 500, 70, 70, 30}, {1, 20, 200, 10, 28},
                                     {1, 0, 50, 50, 28},   {0, 1000, 30, 0, 30}};
    for (int span = 0; span <= 700; ++span) {
        SCOPED_TRACE(span);
        const std::vector<RowSpot> spots = LayoutRows(items, span);
        for (size_t i = 0; i < spots.size(); ++i) {
            EXPECT_GE(spots[i].offset, 0);
            EXPECT_LE(spots[i].offset + spots[i].length, span);
            EXPECT_GE(spots[i].length, 0);
            for (size_t j = i + 1; j < spots.size(); ++j) {
                // Bars in different rows may share the same stretch of the edge, since they differ
                // in across.
                if (spots[i].row != spots[j].row)
                    continue;
                // Touching ends count as apart, which bars packed side by side need; so do
                // zero-length bars at the same offset.
                const bool apart = spots[i].offset + spots[i].length <= spots[j].offset ||
                                   spots[j].offset + spots[j].length <= spots[i].offset;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }
}

TEST(DockRowsModel, DropTargetsByDistanceFromTheEdge) {
    // Rows 30, 20 and 30 thick.
    const std::vector<RowBand> bands{{0, 30}, {30, 20}, {50, 30}};
    struct Case {
        int across;
        // With newRow set, row is the number the new row will get; otherwise it is the existing
        // row to join.
        RowDrop expected;
    };
    // A strip reaches 4 to either side of a boundary between rows, the far end excluded: around 30
    // it covers 26 to 33, around 50 it covers 46 to 53. The outer limits have no such strip: 0
    // still joins row 0, 79 still joins row 2, and 80 = 50 + 30 opens row 3.
    const Case cases[] = {
        {-3, {0, false}}, // before the first row: into it
        {0, {0, false}},  {15, {0, false}}, {25, {0, false}},
        {26, {1, true}}, // the boundary strip opens a row between 0 and 1
        {29, {1, true}},  {30, {1, true}},  {33, {1, true}},
        {34, {1, false}}, {45, {1, false}}, {46, {2, true}},
        {53, {2, true}},  {54, {2, false}}, {79, {2, false}},
        {80, {3, true}}, // beyond the last row
        {500, {3, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        const RowDrop d = RowDropAt(bands, c.across);
        EXPECT_EQ(d.row, c.expected.row);
        EXPECT_EQ(d.newRow, c.expected.newRow);
    }
    const RowDrop none = RowDropAt({}, 10);
    EXPECT_EQ(none.row, 0);
    EXPECT_TRUE(none.newRow) << "an edge without rows gets its first";
}

TEST(DockRowsModel, ApplyingADropNumbersTheRowsAgain) {
    struct Case {
        std::string what;
        std::vector<int> rows; // the items' rows before
        // An index into rows. A row of -1 marks a bar that is not yet on this edge.
        int moved;
        // The target row is counted before the moved bar leaves its old row, so closing the gap
        // comes last.
        RowDrop drop;
        std::vector<int> expected;
    };
    // Take rows 0, 1, 2 with bar 0 dropped as a new row 1: the rows from 1 outwards move to 2 and
    // 3, the bar takes 1, and the emptied row 0 closes up, giving 0, 1, 2 again. Bar 1 joining row
    // 2 gives 0, 2, 2, which closes up to 0, 1, 1.
    const Case cases[] = {
        {"into another row", {0, 0, 1}, 2, {0, false}, {0, 0, 0}},
        {"a new row between pushes the outer rows out", {0, 1, 2}, 0, {1, true}, {0, 1, 2}},
        {"a new row between, from outside the edge", {0, 1, -1}, 2, {1, true}, {0, 2, 1}},
        {"beyond the last row", {0, 0, -1}, 2, {1, true}, {0, 0, 1}},
        {"the row a bar leaves empty disappears", {0, 1, 2}, 1, {2, false}, {0, 1, 1}},
        {"a new row at the edge", {0, 1}, 1, {0, true}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RowItem> items;
        for (int r : c.rows)
            items.push_back({r, 0, 10, 5, 20});
        // The items are changed in place. They all start at pos 0, so the 42 checked below can
        // only come from this call.
        ApplyRowDrop(items, c.moved, c.drop, 42);
        std::vector<int> rows;
        for (const RowItem& item : items)
            rows.push_back(item.row);
        // Compares the rows of all items, because a drop may renumber bars that were not moved.
        EXPECT_EQ(rows, c.expected);
        EXPECT_EQ(items[static_cast<size_t>(c.moved)].pos, 42);
    }
}

} // namespace
} // namespace kw::test
