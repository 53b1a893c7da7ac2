// Values at and past the ends of the integer range, from code and from a stored form: the
// bar keeps every position and size in the coordinate range, and its floating window and
// painting stay within bounds.

#include "DockBarTestSupport.h"
#include "kwdock/controls/ControlClasses.h"
#include "kwdock/stream/TextForm.h"

#include <climits>

namespace kw::test {
namespace {

// Pushes integers at and beyond the coordinate limits into a bar along three routes: direct setter
// calls, placement in docked and floating positions, and component text read into a form. The
// setter test compares exact clamped values, while the other two let the bar lay itself out, drain
// the message queue and then call ExpectInRange. That helper also looks at the floating window, so
// the bar needs a dock form even while it is docked.
class ExtremeValuesTest : public DockBarTest {
  protected:
    // Position and size are limited separately, so a rectangle with Left and Width both equal to
    // kMaxCoord passes although its right edge lies beyond kMaxCoord.
    static bool InRange(const TRect& r) {
        return r.Left >= kMinCoord && r.Left <= kMaxCoord && r.Top >= kMinCoord &&
               r.Top <= kMaxCoord && r.Width() >= 0 && r.Width() <= kMaxCoord && r.Height() >= 0 &&
               r.Height() <= kMaxCoord;
    }
    void ExpectInRange(TkwDockBar* bar) {
        EXPECT_TRUE(InRange(bar->BoundsRect())) << testing::PrintToString(bar->BoundsRect());
        EXPECT_TRUE(InRange(bar->DockForm()->BoundsRect()))
            << testing::PrintToString(bar->DockForm()->BoundsRect());
        for (int i = 0; i < bar->ControlCount(); ++i)
            EXPECT_TRUE(InRange(bar->Controls(i)->BoundsRect()));
    }
};

TEST_F(ExtremeValuesTest, SettersClampToTheRange) {
    TestBar* bar = NewBar();
    // A size has 0 as its lower limit rather than kMinCoord, so INT_MIN becomes 0 and INT_MAX
    // becomes kMaxCoord.
    bar->SetGapSize(INT_MIN);
    EXPECT_EQ(bar->GapSize(), 0);
    bar->SetGapSize(INT_MAX);
    EXPECT_EQ(bar->GapSize(), kMaxCoord);
    bar->SetDockHeight(INT_MAX);
    EXPECT_EQ(bar->DockHeight(), kMaxCoord);
    bar->SetDockWidth(-5);
    EXPECT_EQ(bar->DockWidth(), 0);
    bar->SetBorderWidth(94170);
    EXPECT_EQ(bar->BorderWidth(), kMaxCoord);
    bar->SetFloatLeft(INT_MAX);
    bar->SetFloatWidth(INT_MIN);
    EXPECT_EQ(bar->FloatLeft(), kMaxCoord);
    EXPECT_EQ(bar->FloatWidth(), 0);
}

// Every placement with each extreme value: no overflow (the sanitizers watch), everything
// in range, and the next paint allocates no more than a window surface may hold.
TEST_F(ExtremeValuesTest, PlacementsAndPaintingStayInRange) {
    struct Case {
        const char* name;
        void (*apply)(TkwDockBar*);
    };
    const Case cases[] = {
        {"border 94170", [](TkwDockBar* b) { b->SetBorderWidth(94170); }},
        {"gap INT_MAX", [](TkwDockBar* b) { b->SetGapSize(INT_MAX); }},
        {"spaces 65535", [](TkwDockBar* b) { b->SetSpacesSize(65535); }},
        {"dock height INT_MAX", [](TkwDockBar* b) { b->SetDockHeight(INT_MAX); }},
        {"float rectangle at the limits",
         [](TkwDockBar* b) {
             b->SetFloatLeft(INT_MIN);
             b->SetFloatTop(INT_MAX);
             b->SetFloatWidth(INT_MAX);
             b->SetFloatHeight(INT_MAX);
         }},
        {"controls moved by INT_MAX", [](TkwDockBar* b) { b->MoveControls(INT_MAX, INT_MIN); }},
    };
    form->Show();
    for (const Case& c : cases)
        for (TDockAlign dock : {dkTop, dkLeft, dkFloat}) {
            SCOPED_TRACE(testing::Message() << c.name << ", dock " << int(dock));
            TestBar* bar = NewBar();
            ThreeButtons(bar);
            NewSpace(bar, 80);
            bar->SetDock(dock);
            c.apply(bar);
            // The value went into a bar that was already placed; setting the same dock again asks
            // for that placement once more with the value in force.
            bar->SetDock(dock);
            ProcessPendingMessages();
            ExpectInRange(bar);
            const Surface* surface = WindowSurface(bar->DockForm()->Handle());
            // A fatal assertion returns from the whole test, so the remaining combinations of
            // value and dock do not run after it.
            ASSERT_NE(surface, nullptr);
            // Widening before the multiplication matters: 65535 by 65535 is 4294836225, more than
            // a 32-bit int product can hold.
            EXPECT_LE(static_cast<size_t>(surface->Width()) * surface->Height(),
                      Surface::kMaxPixels);
            bar->Free();
            ProcessPendingMessages();
        }
}

TEST_F(ExtremeValuesTest, StoredFormValuesAreClamped) {
    RegisterControlClasses();
    RegisterDockBarClasses();
    const std::string text = "object Form1: TForm\n"
                             "  Width = 400\n"
                             "  Height = 300\n"
                             "  object Bar1: TkwDockBar\n"
                             "    BorderWidth = 2147483647\n"
                             "    FloatLeft = 2147483647\n"
                             "    FloatWidth = -2147483648\n"
                             "    GapSize = -2147483648\n"
                             "    Dock = dkFloat\n"
                             "    object Button1: TSpeedButton\n"
                             "      Left = -2147483648\n"
                             "    end\n"
                             "  end\n"
                             "end\n";
    // The owning pointer frees the form even when the assertion on bar returns early.
    TOwnedPtr<TComponent> root(ReadComponentText(text, nullptr));
    auto* bar = dynamic_cast<TkwDockBar*>(root->FindComponent("Bar1"));
    ASSERT_NE(bar, nullptr);
    // The cast relies on the text declaring a TForm as its root object.
    static_cast<TCustomForm*>(root.get())->Show();
    ProcessPendingMessages();
    EXPECT_EQ(bar->BorderWidth(), kMaxCoord);
    EXPECT_EQ(bar->GapSize(), 0);
    // FloatLeft, FloatWidth and the button's Left get no exact expectation here; their effect is
    // checked through the resulting bounds.
    ExpectInRange(bar);
}

} // namespace
} // namespace kw::test
