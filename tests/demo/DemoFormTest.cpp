/*
 * Runs the demo's main form and checks the status label after each placement, where the bars
 * float, and which places carry over to the next run. The fixture's Open builds the form through
 * SavedPlaces, shows it and handles the pending messages, so a test starts from a settled layout.
 * Repeated Open calls in one test use the same places file and so act as successive runs. A run
 * ends when its form object is destroyed, which makes resetting the pointer part of the scenario.
 */
#include "demo/DemoForm.h"

#include "demo/SavedPlaces.h"
#include "kwdock/core/IniFile.h"
#include "kwdock/gfx/CaptionText.h"
#include "kwdock/win/Desktop.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kw::demo {
namespace {

class DemoFormTest : public ::testing::Test {
  protected:
    DemoFormTest() : places_(ini_.Path().string()) { ResetWindowSystem(); }
    // A test's form is a local of the test body, so it is gone before the window system is reset
    // here.
    ~DemoFormTest() override { ResetWindowSystem(); }

    std::unique_ptr<DemoForm> Open(bool fresh) {
        auto demo = places_.Open(kMainFormText, fresh);
        demo->Form().Show();
        ProcessPendingMessages();
        return demo;
    }
    static std::string Status(const DemoForm& demo) { return demo.Status()->Caption(); }

    // Must stay declared before places_, whose initializer takes its path: members are built in
    // declaration order.
    test::TempDir ini_{"kwdemo-test"};
    SavedPlaces places_;
};

// Floating raises no OnDocked; the label tells of it all the same, and of a bar closed
// and shown again, but not of a floating window shown again with its form.
TEST_F(DemoFormTest, TheLabelReportsEveryPlacement) {
    auto demo = Open(true);
    TkwDockBar& format = demo->Bar("FormatBar");
    format.SetDock(dkFloat);
    ProcessPendingMessages();
    EXPECT_EQ(Status(*demo), "The Format bar is floating.");
    format.SetVisible(false);
    EXPECT_EQ(Status(*demo), "The Format bar is hidden: \"Show all bars\" brings it back.");
    demo->ShowBars(nullptr);
    ProcessPendingMessages();
    EXPECT_EQ(Status(*demo), "The Format bar is floating.");
    // Puts a different message in the label, so that a report caused by the hide and show below
    // would overwrite it and be noticed.
    demo->ToolClick(demo->Form().FindComponent("OpenButton"));
    demo->Form().Hide();
    demo->Form().Show();
    ProcessPendingMessages();
    EXPECT_EQ(Status(*demo), "You clicked \"Open\" on the Standard bar.");
    format.SetDock(dkBottom);
    EXPECT_EQ(Status(*demo), "The Format bar is docked at the bottom.");
}

// The bars float next to the form, not at the screen's corner.
TEST_F(DemoFormTest, BarsFloatNextToTheForm) {
    auto demo = Open(true);
    const TRect form = demo->Form().BoundsRect();
    for (TkwDockBar* bar : demo->Bars()) {
        bar->SetDock(dkFloat);
        const TRect r = bar->DockForm()->BoundsRect();
        EXPECT_GT(r.Left, 0) << bar->Name();
        EXPECT_GT(r.Top, 0) << bar->Name();
        EXPECT_LE(r.Right, 1024) << bar->Name();
        EXPECT_TRUE(r.Left >= form.Left - 20 && r.Top >= form.Top - 80 && r.Left <= form.Right + 10)
            << bar->Name() << " floats far from the form";
    }
}

TEST_F(DemoFormTest, PlacesAreKeptBetweenRunsUnlessFresh) {
    auto demo = Open(false);
    demo->Bar("StandardBar").SetDock(dkRight);
    demo.reset(); // the bars save their places
    std::ostringstream saved;
    saved << std::ifstream(places_.File()).rdbuf();
    EXPECT_NE(saved.str().find("[StandardBar]"), std::string::npos) << places_.File();

    demo = Open(false);
    EXPECT_EQ(demo->Bar("StandardBar").Dock(), dkRight);
    demo.reset();

    // A fresh run ignores the stored dkRight and starts at dkTop, but replaces the stored place
    // when it ends, so the ordinary run after it finds dkTop as well.
    demo = Open(true);
    EXPECT_EQ(demo->Bar("StandardBar").Dock(), dkTop) << "fresh: the form's own place";
    std::ostringstream during;
    during << std::ifstream(places_.File()).rdbuf();
    EXPECT_EQ(during.str(), saved.str()) << "the saved places are left alone while it runs";
    demo.reset();
    demo = Open(false);
    EXPECT_EQ(demo->Bar("StandardBar").Dock(), dkTop) << "the fresh run saved where it ended";
}

} // namespace
} // namespace kw::demo
