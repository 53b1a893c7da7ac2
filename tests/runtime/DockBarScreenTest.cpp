// A form with a docked bar of speed buttons and a floating bar, as the screen shows it.

#include "DockBarTestSupport.h"
#include "kwdock/gfx/Screenshot.h"
#include "kwdock/win/SysColors.h"

#include <filesystem>

namespace kw::test {
namespace {

class DockBarScreenTest : public DockBarTest {};

TEST_F(DockBarScreenTest, DockedAndFloatingBarsAppearOnTheScreen) {
    SetSysColor(COLOR_ACTIVECAPTION, 0x800000);
    form->SetCaption("Screen");
    form->Show();
    TestBar* top = NewBar();
    top->SetCaption("Top");
    auto docked = NewButtons(top, {0, 30, 60, 90});
    TestBar* floating = NewBar();
    floating->SetCaption("Floating");
    NewButtons(floating, {0, 30, 60});
    floating->SetGapSize(2);
    floating->SetDock(dkFloat);
    floating->DockForm()->SetBounds(600, 120, 64 + 8, 100);
    ProcessPendingMessages();

    const std::filesystem::path png =
        std::filesystem::path(::testing::TempDir()) / "dockbar_screen.png";
    SaveScreenPng(png.string());
    EXPECT_TRUE(std::filesystem::exists(png));

    const uint32_t face = static_cast<uint32_t>(ColorToRGB(clBtnFace));
    // The docked bar: its face between the buttons' frames, and four framed buttons.
    const TPoint barOrigin = top->ClientToScreen({0, 0});
    EXPECT_EQ(ScreenPixel(barOrigin.X + top->Width() - 10, barOrigin.Y + 15), face);
    for (TSpeedButton* b : docked) {
        const TPoint p =
            top->ClientToScreen({b->Left() + b->Width() / 2, b->Top() + b->Height() / 2});
        EXPECT_EQ(ScreenPixel(p.X, p.Y), face);
        const TPoint edge =
            top->ClientToScreen({b->Left() + b->Width() - 1, b->Top() + b->Height() / 2});
        EXPECT_NE(ScreenPixel(edge.X, edge.Y), face) << "a button frame";
    }
    // The floating window, topmost over the form, with its small caption and two rows.
    TRect caption;
    ASSERT_TRUE(GetCaptionRect(floating->DockForm()->Handle(), caption));
    EXPECT_EQ(floating->DockForm()->ClientWidth(), 58);
    EXPECT_EQ(floating->DockForm()->ClientHeight(), 56);
    const TPoint inFloat = floating->ClientToScreen({56, 50});
    EXPECT_EQ(ScreenPixel(inFloat.X - 2, inFloat.Y - 2), face);
}

} // namespace
} // namespace kw::test
