// New frame metrics (a theme change) while a bar floats: the floating window keeps its
// place and its client area, its frame grows or shrinks around it, the bar keeps its rows,
// and changing the metrics back gives the start again exactly.

#include "BarScreenProbe.h"
#include "DockBarTestSupport.h"

#include <utility>
#include <vector>

namespace kw::test {
namespace {

// Floats a bar at 500,300 and compares window, bar and button rectangles before and after
// SetSystemMetric. The window's rectangles are asked for by its handle, so the tests measure the
// window itself rather than what the form has stored.
class FrameMetricsTest : public DockBarTest {
  protected:
    void SetUp() override {
        DockBarTest::SetUp();
        form->Show();
        bar = NewBar();
        buttons = ThreeButtons(bar);
        bar->SetGapSize(2);
        bar->SetFloatLeft(500);
        bar->SetFloatTop(300);
        bar->SetDock(dkFloat);
        ProcessPendingMessages();
    }
    TRect WindowRect() const { return WindowRectOf(bar->DockForm()->WindowHandle()); }
    TRect ClientRect() const {
        TRect r;
        GetClientRect(bar->DockForm()->WindowHandle(), r);
        return r;
    }
    std::vector<TRect> ButtonRects() const {
        std::vector<TRect> out;
        for (TSpeedButton* b : buttons)
            out.push_back(b->BoundsRect());
        return out;
    }

    TestBar* bar = nullptr;
    std::vector<TSpeedButton*> buttons;
};

TEST_F(FrameMetricsTest, TheFloatingWindowKeepsItsClientAreaAndComesBackExactly) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> metrics; // index, new value
        // A frame metric counts on both sides and the caption once, against starting values of 4,
        // 4 and 15. A side frame of 8 gives 2 * (8 - 4) = 8; "all three" gives 2 * (9 - 4) = 10 in
        // width and 2 * (1 - 4) + (30 - 15) = 9 in height.
        int dw, dh;                               // how much the window grows
    };
    const Case cases[] = {
        {"thicker side frame", {{SM_CXFRAME, 8}}, 8, 0},
        {"thicker top and bottom frame", {{SM_CYFRAME, 7}}, 0, 6},
        {"taller title bar", {{SM_CYSMCAPTION, 25}}, 0, 10},
        {"all three", {{SM_CXFRAME, 9}, {SM_CYFRAME, 1}, {SM_CYSMCAPTION, 30}}, 10, 9},
        {"thinner frame", {{SM_CXFRAME, 1}, {SM_CYFRAME, 0}}, -6, -8},
    };
    const TRect start = WindowRect();
    const TRect client = ClientRect();
    const TRect barRect = bar->BoundsRect();
    const std::vector<TRect> rows = ButtonRects();
    ASSERT_GT(rows[2].Top, rows[0].Top) << "two rows, which a narrower client would re-wrap";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> before;
        for (const auto& [index, value] : c.metrics) {
            // Read before it is overwritten, so the case can be undone without the starting
            // metrics being written down here.
            before.emplace_back(index, GetSystemMetrics(index));
            SetSystemMetric(index, value);
        }
        ProcessPendingMessages();
        EXPECT_EQ(ClientRect(), client);
        // Left and top stay put; the whole change lands on the right and bottom edges.
        EXPECT_EQ(WindowRect(),
                  Rect(start.Left, start.Top, start.Right + c.dw, start.Bottom + c.dh));
        EXPECT_EQ(bar->BoundsRect(), barRect);
        EXPECT_EQ(ButtonRects(), rows) << "the rows are kept";
        // GetFrameSize has to follow the new metrics too, not a size remembered from before the
        // change.
        const TPoint f = bar->DockForm()->GetFrameSize();
        EXPECT_EQ(WindowRect().Width() - client.Width(), f.X);
        EXPECT_EQ(WindowRect().Height() - client.Height(), f.Y);

        // Undone last to first, so a metric listed twice would still end at its first value. The
        // next case measures from the same start and relies on this.
        for (auto it = before.rbegin(); it != before.rend(); ++it)
            SetSystemMetric(it->first, it->second);
        ProcessPendingMessages();
        EXPECT_EQ(WindowRect(), start);
        EXPECT_EQ(ClientRect(), client);
        EXPECT_EQ(ButtonRects(), rows);
    }
}

TEST_F(FrameMetricsTest, TheHiddenWindowOfADockedBarKeepsItsClientAreaToo) {
    bar->SetDock(dkTop);
    ProcessPendingMessages();
    ASSERT_FALSE(IsWindowVisible(bar->DockForm()->WindowHandle()));
    const TRect client = ClientRect();
    const TRect start = WindowRect();
    SetSystemMetric(SM_CYSMCAPTION, 21);
    // No messages are processed in between: the hidden window must have its new size by the time
    // SetSystemMetric returns.
    EXPECT_EQ(ClientRect(), client);
    EXPECT_EQ(WindowRect(), Rect(start.Left, start.Top, start.Right, start.Bottom + 6));
    // The floating height is that of the outer window, so a caption going from 15 to 21 adds 6 to
    // it.
    EXPECT_EQ(bar->FloatHeight(), start.Height() + 6);
}

} // namespace
} // namespace kw::test
