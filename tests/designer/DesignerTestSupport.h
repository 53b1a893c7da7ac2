#pragma once
// Shared by the designer tests: a fixture that starts each test with a fresh window system
// and an empty design session, and a form to design.

#include "kwdock/controls/Forms.h"
#include "kwdock/designer/Packages.h"
#include "kwdock/win/Desktop.h"

#include <gtest/gtest.h>

namespace kw::test {

class DesignerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowSystem();
        ResetDesignTime();
        form = new TForm(nullptr);
        form->SetName("Form1");
        form->SetDesigning(true);
    }
    void TearDown() override {
        FreeAndNil(form);
        ResetDesignTime();
        ResetWindowSystem();
    }

    TForm* form = nullptr;
};

} // namespace kw::test
