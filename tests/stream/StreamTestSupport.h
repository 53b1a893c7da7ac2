#pragma once
// Fixture of the stored-form tests: registers the test classes, clears the log, and
// checks that every test component was freed when the test ends.

#include "StreamTestClasses.h"
#include "kwdock/core/Object.h"

#include <gtest/gtest.h>
#include <string>

namespace kw::streamtest {

class StreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClasses();
        Log().clear();
        liveAtStart_ = LiveCount();
    }
    void TearDown() override { EXPECT_EQ(LiveCount(), liveAtStart_) << "components leaked"; }

  private:
    int liveAtStart_ = 0;
};

template <class T> T* As(TComponent* c) {
    return dynamic_cast<T*>(c);
}

} // namespace kw::streamtest
