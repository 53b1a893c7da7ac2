// The track bar by mouse and keys, and the progress bar's filled part and blocks.

#include "kwdock/controls/TrackBar.h"

#include "ControlsTestSupport.h"
#include "kwdock/win/Keyboard.h"

namespace kw::test {
namespace {

class TrackBarTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
        track = new TTrackBar(root.get());
        track->SetBounds(10, 10, 216, 45); // 200 pixels from Min to Max
        track->SetParent(form);
        track->OnChange() = [this](TObject*) { ++changes; };
        ProcessPendingMessages();
    }
    TForm* form = nullptr;
    TTrackBar* track = nullptr;
    int changes = 0;
};

TEST_F(TrackBarTest, TheThumbFollowsADragAndClicksBesideItPage) {
    const TRect thumb = track->ThumbRect();
    const TPoint grip = track->ClientToScreen({(thumb.Left + thumb.Right) / 2, thumb.Top + 5});
    InjectMouseMove(grip.X, grip.Y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseMove(grip.X + 100, grip.Y + 30); // across the bar does not matter
    EXPECT_EQ(track->Position(), 5);
    InjectMouseMove(grip.X + 1000, grip.Y);
    EXPECT_EQ(track->Position(), 10);
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(changes, 2);
    // A click left of the thumb steps back a page.
    const TPoint left = track->ClientToScreen({20, 12});
    InjectClick(left.X, left.Y);
    EXPECT_EQ(track->Position(), 8);
    // The thumb is drawn where the position is.
    const TRect at = track->ThumbRect();
    const TPoint o = track->ClientToScreen({0, 0});
    EXPECT_EQ(ScreenPixel(o.X + at.Left + 3, o.Y + at.Top), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(o.X + at.Left + 3, o.Y + at.Bottom - 1), ColorToPixel(cl3DDkShadow));
}

TEST_F(TrackBarTest, KeysStepByLineAndPageWithinTheRange) {
    track->SetFocus();
    struct Case {
        UINT key;
        int position;
    } cases[] = {{VK_RIGHT, 1}, {VK_NEXT, 3}, {VK_END, 10}, {VK_RIGHT, 10},
                 {VK_PRIOR, 8}, {VK_LEFT, 7}, {VK_HOME, 0}, {VK_UP, 0}};
    for (const Case& c : cases) {
        InjectKeyPress(c.key);
        EXPECT_EQ(track->Position(), c.position) << c.key;
    }
    EXPECT_EQ(changes, 6); // no change at the ends, no OnChange
    EXPECT_EQ(track->Perform(CM_WANTSPECIALKEY, VK_LEFT, 0), 1);
}

TEST_F(TrackBarTest, ProgressBarsFillUpToTheirPosition) {
    auto* bar = new TProgressBar(root.get());
    bar->SetBounds(10, 100, 104, 16);
    bar->SetParent(form);
    bar->SetPosition(50);
    EXPECT_EQ(bar->FilledRect(), Rect(2, 2, 52, 14));
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetPosition(95);
    bar->StepIt(); // past Max goes round
    EXPECT_EQ(bar->Position(), 5);
    bar->SetPosition(50);
    ProcessPendingMessages();
    const TPoint o = bar->ClientToScreen({0, 0});
    // Blocks with gaps in the filled half, nothing in the other.
    int blocks = 0, gaps = 0;
    for (int x = 2; x < 52; ++x)
        (ScreenPixel(o.X + x, o.Y + 8) == ColorToPixel(clHighlight) ? blocks : gaps)++;
    EXPECT_GT(gaps, 2);
    EXPECT_GT(blocks, 40);
    EXPECT_EQ(ScreenPixel(o.X + 70, o.Y + 8), ColorToPixel(clBtnFace));
    bar->SetSmooth(true);
    ProcessPendingMessages();
    for (int x = 2; x < 52; ++x)
        EXPECT_EQ(ScreenPixel(o.X + x, o.Y + 8), ColorToPixel(clHighlight)) << x;
}

} // namespace
} // namespace kw::test
