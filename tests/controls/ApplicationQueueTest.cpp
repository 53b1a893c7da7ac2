// Calls queued on the application run once the messages in hand are processed, in order;
// those queued before the window system was reset are dropped with its window.

#include "ControlsTestSupport.h"

#include <string>

namespace kw::test {
namespace {

TEST_F(ControlsTest, QueuedCallsRunOnceTheMessagesInHandAreProcessed) {
    std::string ran;
    Application->Queue([&] { ran += "a"; });
    Application->Queue([&] {
        ran += "b";
        Application->Queue([&] { ran += "c"; }); // queued while running: runs next
    });
    EXPECT_EQ(ran, "") << "not at once";
    ProcessPendingMessages();
    EXPECT_EQ(ran, "abc");
    ProcessPendingMessages();
    EXPECT_EQ(ran, "abc") << "each runs once";

    Application->Queue([&] { ran += "x"; });
    ResetWindowSystem();
    Application->Queue([&] { ran += "d"; });
    ProcessPendingMessages();
    EXPECT_EQ(ran, "abcd");
}

} // namespace
} // namespace kw::test
