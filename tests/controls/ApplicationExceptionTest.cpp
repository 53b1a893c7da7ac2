// Exceptions handed to the application: its OnException event when assigned, else the
// message on the standard error stream.

#include "ControlsTestSupport.h"

#include <stdexcept>
#include <string>

namespace kw::test {
namespace {

class ApplicationExceptionTest : public ControlsTest {
  protected:
    void TearDown() override {
        Application->OnException() = nullptr;
        ControlsTest::TearDown();
    }
    // Raises `raise` and hands it to the application from its catch block.
    template <class F> static void Handle(TObject* sender, F raise) {
        try {
            raise();
        } catch (...) {
            Application->HandleException(sender);
        }
    }
};

TEST_F(ApplicationExceptionTest, OnExceptionGetsTheSenderAndTheException) {
    struct Seen {
        TObject* sender;
        std::string message;
    };
    std::vector<Seen> seen;
    Application->OnException() = [&](TObject* sender, const Exception& e) {
        seen.push_back({sender, e.Message()});
    };
    TComponent* sender = root.get();
    Handle(sender, [] { throw EFileError("Cannot write /nowhere/Tool.ini"); });
    Handle(nullptr, [] { throw std::runtime_error("plain library error"); });
    Handle(sender, [] { throw 42; });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].sender, sender);
    EXPECT_EQ(seen[0].message, "Cannot write /nowhere/Tool.ini");
    EXPECT_EQ(seen[1].sender, nullptr);
    EXPECT_EQ(seen[1].message, "plain library error") << "handed on as an Exception";
    EXPECT_EQ(seen[2].message, "Unknown exception");

    Application->HandleException(sender); // outside a catch block: nothing to hand on
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ApplicationExceptionTest, WithoutAHandlerTheMessageGoesToStandardError) {
    ::testing::internal::CaptureStderr();
    Handle(root.get(), [] { throw EFileError("Cannot write Tool.ini"); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Exception: Cannot write Tool.ini\n");
}

} // namespace
} // namespace kw::test
