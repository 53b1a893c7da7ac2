// The scroll bar's arrows point the way their buttons scroll: up and left on the first
// button, down and right on the last, read from the pixels on the screen.

#include "ControlsTestSupport.h"
#include "kwdock/controls/ScrollBar.h"
#include "kwdock/gfx/Color.h"
#include "kwdock/win/Desktop.h"

namespace kw::test {
namespace {

using ScrollBarArrowTest = ControlsTest;

// The arrow's pixels (clBtnText) in each row (vertical) or column across a button.
std::vector<int> ArrowWidths(const TScrollBar& bar, const TRect& button) {
    const uint32_t text = ColorToRGB(clBtnText);
    std::vector<int> widths;
    const bool vertical = bar.Kind() == sbVertical;
    const int lines = vertical ? button.Height() : button.Width();
    for (int a = 2; a < lines - 2; ++a) {
        int n = 0;
        for (int b = 2; b < (vertical ? button.Width() : button.Height()) - 2; ++b) {
            const TPoint p = vertical ? bar.ClientToScreen({button.Left + b, button.Top + a})
                                      : bar.ClientToScreen({button.Left + a, button.Top + b});
            n += (ScreenPixel(p.X, p.Y) & 0xFFFFFF) == (text & 0xFFFFFF);
        }
        if (n > 0)
            widths.push_back(n);
    }
    return widths;
}

TEST_F(ScrollBarArrowTest, ArrowsPointTheWayTheyScroll) {
    TForm* form = NewForm(100, 100, 300, 300);
    form->Show();
    for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
        SCOPED_TRACE(kind == sbVertical ? "vertical" : "horizontal");
        auto* bar = new TScrollBar(root.get());
        bar->SetKind(kind);
        bar->SetParent(form);
        bar->SetBounds(10, 10, kind == sbVertical ? 16 : 200, kind == sbVertical ? 200 : 16);
        ProcessPendingMessages();
        const int t = 16;
        const TRect back = Rect(0, 0, t, t);
        const TRect forward =
            kind == sbVertical ? Rect(0, 200 - t, t, 200) : Rect(200 - t, 0, 200, t);
        // A tip of one pixel at the end it points to, the widest line at the other.
        const std::vector<int> b = ArrowWidths(*bar, back);
        const std::vector<int> f = ArrowWidths(*bar, forward);
        ASSERT_EQ(b.size(), 4u);
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(b, (std::vector<int>{1, 3, 5, 7}));
        EXPECT_EQ(f, (std::vector<int>{7, 5, 3, 1}));
        bar->Free();
    }
}

} // namespace
} // namespace kw::test
