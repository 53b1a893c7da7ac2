// Bars with opShareRow on a real form: rows at each edge, the shrink of a row too short,
// drops by the mouse into rows, between them and beyond them, a bar leaving its row, and
// DockRow/DockPos in the INI record.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/core/Strings.h"
#include "kwdock/runtime/kwDockBrRows.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kw::test {
namespace {

class DockRowsTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        form->SetBounds(100, 100, 600, 400);
        form->Show();
    }

    // A share-row bar with `buttons` speed buttons, docked at `edge` in row `row` at `pos`.
    TestBar* RowBar(int buttons, TDockAlign edge = dkTop, int row = 0, int pos = 0) {
        TestBar* bar = NewBar();
        std::vector<int> lefts;
        for (int i = 0; i < buttons; ++i)
            lefts.push_back(i * 30);
        NewButtons(bar, lefts);
        bar->SetOptions(bar->Options() + opShareRow);
        bar->SetDockRow(row);
        bar->SetDockPos(pos);
        bar->SetDock(edge);
        ProcessPendingMessages();
        return bar;
    }
    // The bar's length when it has a row to itself.
    static int Preferred(TestBar* bar) {
        const bool row = bar->Dock() == dkTop || bar->Dock() == dkBottom;
        const TRect r =
            bar->CalcPreferredSize(Rect(0, 0, bar->Width(), bar->Height()), row ? acTop : acSide);
        return row ? r.Width() : r.Height();
    }
    static void ExpectApart(const std::vector<TestBar*>& bars) {
        for (size_t i = 0; i < bars.size(); ++i)
            for (size_t j = i + 1; j < bars.size(); ++j) {
                TRect common;
                EXPECT_FALSE(IntersectRect(common, bars[i]->BoundsRect(), bars[j]->BoundsRect()))
                    << i << " and " << j << " overlap";
            }
    }
};

TEST_F(DockRowsTest, WithoutTheOptionEachBarTakesAWholeRowAsBefore) {
    TestBar* a = NewBar();
    ThreeButtons(a);
    TestBar* b = NewBar();
    ThreeButtons(b);
    a->SetDock(dkTop);
    b->SetDock(dkTop);
    ProcessPendingMessages();
    EXPECT_EQ(a->Width(), form->ClientWidth());
    EXPECT_EQ(b->Width(), form->ClientWidth());
    EXPECT_NE(a->Top(), b->Top());
    EXPECT_EQ(a->EdgeRows(), nullptr);
}

// Two bars in the first row at offsets 0 and 150, one in the second, at each edge.
TEST_F(DockRowsTest, RowsAtAllFourEdges) {
    for (TDockAlign edge : {dkTop, dkBottom, dkLeft, dkRight}) {
        SCOPED_TRACE(static_cast<int>(edge));
        TestBar* a = RowBar(2, edge, 0, 0);
        TestBar* b = RowBar(3, edge, 0, 150);
        TestBar* c = RowBar(1, edge, 1, 20);
        const bool horizontal = edge == dkTop || edge == dkBottom;
        const TRect client = form->GetClientRect();
        const auto along = [&](TestBar* bar) { return horizontal ? bar->Left() : bar->Top(); };
        const auto length = [&](TestBar* bar) { return horizontal ? bar->Width() : bar->Height(); };
        // Distance from the edge to the bar's near side.
        const auto across = [&](TestBar* bar) {
            switch (edge) {
            case dkTop:
                return bar->Top();
            case dkBottom:
                return client.Bottom - (bar->Top() + bar->Height());
            case dkLeft:
                return bar->Left();
            default:
                return client.Right - (bar->Left() + bar->Width());
            }
        };
        const int thickness = horizontal ? a->Height() : a->Width();
        EXPECT_EQ(along(a), 0);
        EXPECT_EQ(along(b), 150);
        EXPECT_EQ(along(c), 20);
        EXPECT_EQ(length(a), Preferred(a)) << "each bar keeps its preferred length";
        EXPECT_EQ(length(b), Preferred(b));
        EXPECT_EQ(across(a), 0);
        EXPECT_EQ(across(b), 0);
        EXPECT_EQ(across(c), thickness) << "the second row stands outside the first";
        ExpectApart({a, b, c});
        a->Free();
        b->Free();
        c->Free();
        ProcessPendingMessages();
    }
}

TEST_F(DockRowsTest, ARowTooShortShrinksItsBarsFromTheLast) {
    TestBar* a = RowBar(4, dkTop, 0, 0);
    TestBar* b = RowBar(4, dkTop, 0, 200);
    TestBar* c = RowBar(4, dkTop, 0, 400);
    const int full = Preferred(a);
    ASSERT_EQ(Preferred(b), full);
    const int min = 2 * a->BorderWidth() + 23; // one tool
    std::vector<int> lastLengths;
    for (int width = 3 * full + 40; width >= 0; width -= 7) {
        SCOPED_TRACE(width);
        form->SetClientWidth(width);
        ProcessPendingMessages();
        const int span = form->ClientWidth();
        ExpectApart({a, b, c});
        for (TestBar* bar : {a, b, c}) {
            EXPECT_GE(bar->Left(), 0);
            EXPECT_LE(bar->Left() + bar->Width(), std::max(0, span)) << "inside the row";
            EXPECT_EQ(bar->Top(), 0);
        }
        // The last gives up its length before the one before it does.
        if (b->Width() < full) {
            EXPECT_LE(c->Width(), std::min(min, span));
        }
        if (a->Width() < full) {
            EXPECT_LE(b->Width(), min);
        }
        if (span >= 3 * full) {
            EXPECT_EQ(a->Width() + b->Width() + c->Width(), 3 * full);
        }
    }
}

TEST_F(DockRowsTest, DockRowAndDockPosAreStoredOnlyWhenSet) {
    TestBar* a = RowBar(1);
    const TPropInfo* row = TkwDockBar::StaticClass().FindProperty("DockRow");
    const TPropInfo* pos = TkwDockBar::StaticClass().FindProperty("DockPos");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(row->Default, 0);
    EXPECT_EQ(pos->Default, 0);
    a->SetDockRow(-3);
    a->SetDockPos(-8);
    EXPECT_EQ(a->DockRow(), 0) << "no row before the edge";
    EXPECT_EQ(a->DockPos(), 0);
}

// The designer moves a control by its bounds; a bar in rows takes the row and offset there,
// and the stored form keeps them.
TEST_F(DockRowsTest, ABarMovedAtDesignTimeIsStoredWithItsRowAndOffset) {
    RegisterControlClasses();
    RegisterDockBarClasses();
    form->SetName("Form1");
    form->SetDesigning(true);
    TestBar* a = RowBar(2);
    TestBar* b = RowBar(2);
    a->SetName("A");
    b->SetName("B");
    ASSERT_TRUE(b->Designing());
    ASSERT_EQ(b->Left(), a->Width()) << "side by side in the first row";
    const int h = a->Height();
    b->SetBounds(120, h + 6, b->Width(), b->Height()); // dropped below the first row
    ProcessPendingMessages();
    EXPECT_EQ(b->DockRow(), 1);
    EXPECT_EQ(b->DockPos(), 120);
    EXPECT_EQ(b->BoundsRect(), Bounds(120, h, a->Width(), h));
    const std::string text = WriteComponentText(form);
    EXPECT_NE(text.find("DockRow = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("DockPos = 120"), std::string::npos) << text;
    EXPECT_EQ(text.find("DockRow = 0"), std::string::npos) << "the default is left out";
}

// --- Drops by the mouse ----------------------------------------------------------------

class DockRowsDragTest : public DockRowsTest {
  protected:
    void SetUp() override {
        DockRowsTest::SetUp();
        a = RowBar(2, dkTop, 0, 0);
        b = RowBar(2, dkTop, 0, 300);
        c = RowBar(3, dkTop, 0, 450);
        AdvanceClock(1000);
    }
    // Drags `bar` by its left border (2 pixels in) to `to` in the form's client coordinates.
    void Drag(TestBar* bar, TPoint to) {
        const TPoint from = bar->ClientToScreen(TPoint{2, bar->Height() / 2});
        InjectMouseMove(from.X, from.Y);
        InjectMouseButton(MouseButton::Left, true);
        const TPoint p = form->ClientToScreen(to);
        InjectMouseMove(from.X + 5, from.Y);
        InjectMouseMove(p.X, p.Y);
        InjectMouseButton(MouseButton::Left, false);
        AdvanceClock(1000);
        ProcessPendingMessages();
    }
    TestBar* a = nullptr;
    TestBar* b = nullptr;
    TestBar* c = nullptr;
};

TEST_F(DockRowsDragTest, DropsIntoGapsAlongTheRowAndIntoNewRows) {
    const int h = a->Height();
    // Into the gap between a and b: the bars of the row take the offsets they now show.
    Drag(c, {a->Width() + 40, h / 2});
    EXPECT_EQ(c->DockRow(), 0);
    EXPECT_EQ(c->Left(), a->Width() + 38);
    EXPECT_LT(c->Left(), b->Left());
    EXPECT_EQ(b->DockPos(), b->Left());
    ExpectApart({a, b, c});

    // Onto a's first half: the bar goes before a, which moves aside.
    Drag(c, {5, h / 2});
    EXPECT_EQ(c->DockPos(), 3);
    EXPECT_EQ(c->Left(), 3);
    EXPECT_EQ(a->Left(), 3 + c->Width());
    EXPECT_EQ(a->DockPos(), a->Left());
    EXPECT_EQ(a->DockRow(), 0);
    ExpectApart({a, b, c});

    // Beyond the last row: a new row.
    Drag(b, {100, h + 10});
    EXPECT_EQ(b->DockRow(), 1);
    EXPECT_EQ(b->Top(), h);
    EXPECT_EQ(b->Left(), 98);

    // On the boundary between the rows: a new row between them.
    Drag(a, {50, h});
    EXPECT_EQ(a->DockRow(), 1);
    EXPECT_EQ(b->DockRow(), 2);
    EXPECT_EQ(c->DockRow(), 0);
    EXPECT_EQ(a->Top(), h);
    EXPECT_EQ(b->Top(), 2 * h);
}

TEST_F(DockRowsDragTest, DropWithinItsOwnRowMovesTheBarAlong) {
    Drag(b, {200, a->Height() / 2});
    EXPECT_EQ(b->DockRow(), 0);
    EXPECT_EQ(b->Left(), 198);
    EXPECT_EQ(b->DockPos(), 198);
}

TEST_F(DockRowsDragTest, ARowLeftEmptyDisappearsAndTheRowsAreNumberedAgain) {
    Drag(b, {100, a->Height() + 10});     // b alone in row 1
    Drag(c, {100, 2 * a->Height() + 10}); // c alone in row 2
    ASSERT_EQ(c->DockRow(), 2);
    // b leaves row 1 for the left edge: row 2 becomes row 1.
    Drag(b, {10, 250});
    EXPECT_EQ(b->Dock(), dkLeft);
    EXPECT_EQ(b->DockRow(), 0);
    EXPECT_EQ(c->DockRow(), 1);
    EXPECT_EQ(c->Top(), a->Height());
    // c floats: its row goes.
    Drag(c, {300, 250});
    EXPECT_EQ(c->Dock(), dkFloat);
    EXPECT_EQ(a->DockRow(), 0);
    EXPECT_EQ(a->Top(), 0);
}

TEST_F(DockRowsDragTest, TheOutlineShowsTheBarsPlaceInTheRow) {
    const TPoint from = c->ClientToScreen(TPoint{2, c->Height() / 2});
    InjectMouseMove(from.X, from.Y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(from.X + 5, from.Y);
    // Over a's end: the outline stands after a, where the drop would put the bar.
    const TPoint p = form->ClientToScreen(TPoint{a->Width() - 10, a->Height() / 2});
    InjectMouseMove(p.X, p.Y);
    const TPoint origin = form->ClientOrigin();
    TRect expected = Bounds(a->Width(), 0, c->Width(), c->Height());
    OffsetRect(expected, origin.X, origin.Y);
    EXPECT_EQ(OutlineOnScreen().rect, expected);
    // Below the row: a new row's outline.
    const TPoint q = form->ClientToScreen(TPoint{40, a->Height() + 8});
    InjectMouseMove(q.X, q.Y);
    expected = Bounds(38, a->Height(), c->Width(), c->Height());
    OffsetRect(expected, origin.X, origin.Y);
    EXPECT_EQ(OutlineOnScreen().rect, expected);
    // Over a's first half: the outline before a, and a's outline where it would move.
    const TPoint r = form->ClientToScreen(TPoint{7, a->Height() / 2});
    InjectMouseMove(r.X, r.Y);
    expected = Bounds(5, 0, c->Width() + a->Width(), a->Height());
    OffsetRect(expected, origin.X, origin.Y);
    EXPECT_EQ(OutlineOnScreen().rect, expected) << "the bar moved aside is shown";
    c->CancelDrag();
    EXPECT_EQ(OverlayChangedPixels(), 0u);
    EXPECT_EQ(c->DockPos(), 450) << "a cancelled drag moves nothing";
    EXPECT_EQ(c->DockRow(), 0);
}

// The keyboard move drops through the same rows: Enter in the top zone docks the bar in the
// first row, beside the others, and leaves no outline.
TEST_F(DockRowsDragTest, TheKeyboardMoveDropsIntoTheRows) {
    c->StartKeyboardMove();
    ASSERT_TRUE(gDragging);
    InjectKeyPress(VK_RETURN);
    ProcessPendingMessages();
    EXPECT_FALSE(gDragging);
    EXPECT_EQ(c->Dock(), dkTop);
    EXPECT_EQ(c->DockRow(), 0);
    EXPECT_EQ(c->Top(), 0);
    ExpectApart({a, b, c});
    EXPECT_EQ(OverlayChangedPixels(), 0u);
}

// --- The INI record --------------------------------------------------------------------

class DockRowsIniTest : public DockRowsTest {
  protected:
    void SetUp() override {
        DockRowsTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "kw-rows-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SetIniFolder(folder);
        SetApplicationExeName("/opt/Tool.exe");
    }
    void TearDown() override {
        DockRowsTest::TearDown();
        SetIniFolder("");
        SetApplicationExeName("");
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> KeysOf(const std::string& section) const {
        std::ifstream in(folder + "/Tool.ini");
        std::vector<std::string> keys;
        std::string line;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[') {
                inside = line == "[" + section + "]";
                continue;
            }
            if (inside && line.find('=') != std::string::npos)
                keys.push_back(line.substr(0, line.find('=')));
        }
        return keys;
    }
    std::string folder;
};

TEST_F(DockRowsIniTest, TheRecordGainsTwoKeysOnlyForABarInRows) {
    TestBar* rows = RowBar(2, dkBottom, 1, 70);
    rows->SetName("Rows");
    rows->SetOptions(rows->Options() + opAutoSave);
    TestBar* plain = NewBar();
    plain->SetName("Plain");
    plain->SetOptions(plain->Options() + opAutoSave);
    rows->IniWrite();
    plain->IniWrite();
    const std::vector<std::string> five{"FloatLeft", "FloatTop", "FloatWidth", "FloatHeight",
                                        "Dock"};
    std::vector<std::string> seven = five;
    seven.push_back("DockRow");
    seven.push_back("DockPos");
    EXPECT_EQ(KeysOf("Rows"), seven);
    EXPECT_EQ(KeysOf("Plain"), five);
    TIniFile ini(folder + "/Tool.ini");
    EXPECT_EQ(ini.ReadInteger("Rows", "DockRow", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Rows", "DockPos", -1), 70);
    EXPECT_EQ(ini.ReadInteger("Rows", "Dock", -1), 2);
}

TEST_F(DockRowsIniTest, ReadingPutsTheBarAtItsRowAndOffsetAndARecordWithoutThemKeepsThem) {
    TestBar* a = RowBar(2, dkTop, 0, 0);
    TestBar* b = RowBar(2, dkTop, 0, 100);
    a->SetName("A");
    b->SetName("B");
    {
        TIniFile ini(folder + "/Tool.ini");
        ini.WriteIntegers("A", {{"Dock", 1}, {"DockRow", 1}, {"DockPos", 60}});
        ini.WriteIntegers("B", {{"Dock", 1}});
    }
    a->IniRead();
    b->IniRead();
    ProcessPendingMessages();
    EXPECT_EQ(a->DockRow(), 1);
    EXPECT_EQ(a->DockPos(), 60);
    EXPECT_EQ(a->Left(), 60);
    EXPECT_EQ(a->Top(), b->Height());
    EXPECT_EQ(b->DockRow(), 0) << "a record without the keys reads as before";
    EXPECT_EQ(b->DockPos(), 100);
    EXPECT_EQ(b->Left(), 100);
}

} // namespace
} // namespace kw::test
