// The application's view of the monitors: Screen->Monitors and its lookups.

#include "kwdock/controls/Forms.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Monitors.h"

#include <gtest/gtest.h>

namespace kw::test {
namespace {

class ScreenMonitorsTest : public ::testing::Test {
  protected:
    // The monitors are state shared by the whole process, so they are reset before and after each
    // test; otherwise a two-monitor layout would leak into the next one.
    void SetUp() override { ResetWindowSystem(); }
    void TearDown() override { ResetWindowSystem(); }
};

TEST_F(ScreenMonitorsTest, MonitorsFollowTheWindowSystemAndStayValid) {
    ASSERT_EQ(Screen->MonitorCount(), 1);
    TMonitor* primary = Screen->Monitors(0);
    EXPECT_TRUE(primary->Primary());
    EXPECT_EQ(primary->BoundsRect(), Rect(0, 0, 1024, 768));

    // Each entry is the full bounds, then the work area. The first monitor loses 40 rows at the
    // bottom (1080 to 1040); the second loses none.
    SetMonitors({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040)},
                 {Rect(1920, 0, 3840, 1200), Rect(1920, 0, 3840, 1200)}});
    ASSERT_EQ(Screen->MonitorCount(), 2);
    EXPECT_EQ(Screen->Monitors(0), primary) << "the same object, with the new values";
    EXPECT_EQ(primary->Width(), 1920);
    EXPECT_EQ(primary->WorkareaRect(), Rect(0, 0, 1920, 1040));
    EXPECT_EQ(Screen->Width(), 1920) << "the screen is the primary monitor";
    TMonitor* second = Screen->Monitors(1);
    EXPECT_FALSE(second->Primary());
    EXPECT_EQ(second->MonitorNum(), 1);
    EXPECT_EQ(second->Left(), 1920);
    EXPECT_EQ(Screen->MonitorFromPoint({2000, 5}), second);
    // The rectangle spans x 1900 to 2000: 20 columns lie on the first monitor and 80 on the
    // second, so the larger share decides.
    EXPECT_EQ(Screen->MonitorFromRect(Bounds(1900, 0, 100, 10)), second);
    EXPECT_EQ(Screen->MonitorFromPoint({-5000, 5}), primary) << "none: the nearest";
    // The desktop encloses both monitors, so its height comes from the taller second one.
    EXPECT_EQ(Screen->DesktopRect(), Rect(0, 0, 3840, 1200));
    EXPECT_THROW(Screen->Monitors(2), EListError);
}

} // namespace
} // namespace kw::test
