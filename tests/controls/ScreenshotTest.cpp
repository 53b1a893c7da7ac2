// A form with a panel, a label and speed buttons, shown and painted, written as a PNG to a
// temporary folder; the pixels that matter are checked here, the picture by eye.

#include "kwdock/gfx/Screenshot.h"

#include "ControlsTestSupport.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/gfx/CaptionText.h"

#include <cstdlib>
#include <filesystem>

namespace kw::test {
namespace {

// A small arrow glyph: navy on a fuchsia field that is drawn transparent.
void MakeGlyph(TBitmap& bmp) {
    bmp.SetSize(12, 12);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clFuchsia);
    c.FillRect(Rect(0, 0, 12, 12));
    c.Pen().SetColor(clNavy);
    for (int i = 0; i < 5; ++i) {
        c.MoveTo(2 + i, 6 - i);
        c.LineTo(2 + i, 7 + i);
    }
    c.Brush().SetColor(clNavy);
    c.FillRect(Rect(7, 4, 11, 9));
    bmp.SetTransparent(true);
}

TEST_F(ControlsTest, FormWithPanelLabelAndButtonsRenders) {
    InstallCaptionTextPainter();
    TForm* form = NewForm(40, 40, 360, 220);
    form->SetCaption("Controls");

    auto* bar = new TPanel(form);
    bar->SetAlign(alTop);
    bar->SetHeight(34);
    bar->SetParent(form);
    const char* captions[] = {"", "B", "I", "U"};
    std::vector<TSpeedButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* b = new TSpeedButton(form);
        b->SetBounds(6 + i * 25, 6, 23, 22);
        b->SetCaption(captions[i]);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    MakeGlyph(*buttons[0]->Glyph());
    buttons[2]->SetGroupIndex(1);
    buttons[2]->SetDown(true);
    auto* flat = new TSpeedButton(form);
    flat->SetBounds(120, 6, 60, 22);
    flat->SetFlat(true);
    flat->SetCaption("Flat");
    flat->SetParent(bar);

    auto* client = new TPanel(form);
    client->SetAlign(alClient);
    client->SetBevelOuter(bvLowered);
    client->SetBorderWidth(3);
    client->SetBevelInner(bvRaised);
    client->SetCaption("Client area");
    client->SetParent(form);

    auto* label = new TLabel(form);
    label->SetCaption("Hello, controls");
    label->SetLeft(12);
    label->SetTop(12);
    label->SetParent(client);

    form->Show();
    ProcessPendingMessages();
    // Hold the third button down by the mouse: it looks pressed.
    const TPoint b1 = buttons[1]->ClientToScreen({10, 10});
    InjectMouseMove(b1.X, b1.Y);
    InjectMouseButton(MouseButton::Left, true);
    ProcessPendingMessages();

    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("kw-controls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "form.png").string();
    SaveScreenPng(file);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    if (!std::getenv("KW_KEEP_SCREENSHOTS"))
        std::filesystem::remove_all(dir);
    InjectMouseButton(MouseButton::Left, false);

    // The bar's raised bevel: highlight on top and left, shadow at the bottom right.
    const TPoint barOrigin = bar->ClientToScreen({0, 0});
    EXPECT_EQ(ScreenPixel(barOrigin.X + 5, barOrigin.Y), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(barOrigin.X, barOrigin.Y + 5), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(barOrigin.X + bar->Width() - 1, barOrigin.Y + 5),
              ColorToPixel(clBtnShadow));
    // A raised button: white top-left ring, black bottom-right ring.
    const TPoint b0 = buttons[0]->ClientToScreen({0, 0});
    EXPECT_EQ(ScreenPixel(b0.X + 3, b0.Y), ColorToPixel(clBtnHighlight));
    EXPECT_EQ(ScreenPixel(b0.X + 3, b0.Y + 21), ColorToPixel(clWindowFrame));
    // The glyph is drawn, its fuchsia field left out.
    int navy = 0, field = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 23; ++x) {
            navy += ScreenPixel(b0.X + x, b0.Y + y) == ColorToPixel(clNavy);
            field += ScreenPixel(b0.X + x, b0.Y + y) == ColorToPixel(clFuchsia);
        }
    EXPECT_GT(navy, 20);
    EXPECT_EQ(field, 0);
    // The client panel's lowered outer bevel: shadow on top.
    const TPoint c0 = client->ClientToScreen({0, 0});
    EXPECT_EQ(ScreenPixel(c0.X + 10, c0.Y), ColorToPixel(clBtnShadow));
    // The label's text is drawn in the window text colour.
    const TPoint l0 = label->ClientToScreen({0, 0});
    int ink = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x)
            ink += ScreenPixel(l0.X + x, l0.Y + y) == ColorToPixel(clWindowText);
    EXPECT_GT(ink, 30);
    EXPECT_GT(label->Width(), 40); // sized to its text
}

} // namespace
} // namespace kw::test
