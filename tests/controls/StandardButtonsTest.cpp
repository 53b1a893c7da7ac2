// The push, bitmap, check and radio buttons as a user meets them: their looks on the
// screen, the mouse and keys that click them, the form's Enter and Escape offered to them,
// and the glyph strips of bitmap and speed buttons.

#include "ControlsTestSupport.h"
#include "kwdock/controls/BitBtn.h"
#include "kwdock/controls/Button.h"
#include "kwdock/controls/CheckBox.h"
#include "kwdock/gfx/Bitmap.h"
#include "kwdock/win/Keyboard.h"

#include <array>

namespace kw::test {
namespace {

// Each test starts with a visible, empty form, so controls can be painted, clicked and read back
// from the screen.
class StandardButtonsTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        form = NewForm(100, 100, 400, 300);
        form->Show();
    }
    // Puts a control on the form and pumps the messages, so that it is already painted when a test
    // reads its pixels. T can be any control with a public SetCaption. A later change to its looks
    // needs another ProcessPendingMessages before reading.
    template <class T> T* Make(int left, int top, const char* caption = "") {
        auto* c = new T(root.get());
        c->SetLeft(left);
        c->SetTop(top);
        c->SetCaption(caption);
        c->SetParent(form);
        ProcessPendingMessages();
        return c;
    }
    TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }
    // Takes coordinates within the control but reads the screen itself, so it sees what the user
    // would see there.
    uint32_t Pixel(TControl* c, int x, int y) {
        const TPoint p = At(c, x, y);
        return ScreenPixel(p.X, p.Y);
    }
    // Counts the pixels of exactly this colour. Right and Bottom are exclusive: Rect(20, 6, 55,
    // 20) covers 35 x 14 = 490 pixels.
    int Count(TControl* c, TColor color, TRect area) {
        int n = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                n += Pixel(c, x, y) == ColorToPixel(color);
        return n;
    }
    TForm* form = nullptr;
};

TEST_F(StandardButtonsTest, ButtonClicksOnAReleaseOverItAndLooksPressedWhileHeld) {
    auto* button = Make<TButton>(20, 20, "&Save");
    int clicks = 0;
    button->OnClick() = [&](TObject*) { ++clicks; };
    // Raised: a white top-left edge, a dark bottom-right one, the caption in the middle.
    EXPECT_EQ(Pixel(button, 10, 0), ColorToPixel(clBtnHighlight));
    // Make sets no size, so row 24 is the last row only while the default button height is 25.
    EXPECT_EQ(Pixel(button, 10, 24), ColorToPixel(cl3DDkShadow));
    EXPECT_GT(Count(button, clWindowText, Rect(20, 6, 55, 20)), 20);

    const TPoint p = At(button, 30, 12);
    // The button event carries no position of its own, so the pointer has to be moved there first.
    InjectMouseMove(p.X, p.Y);
    InjectMouseButton(MouseButton::Left, true);
    EXPECT_TRUE(button->Pressed());
    EXPECT_TRUE(button->Focused());
    // Held down: the focus ring outside a shadow frame, the face flat.
    EXPECT_EQ(Pixel(button, 10, 0), ColorToPixel(clWindowFrame));
    EXPECT_EQ(Pixel(button, 10, 1), ColorToPixel(clBtnShadow));
    EXPECT_EQ(Pixel(button, 10, 2), ColorToPixel(clBtnFace));
    // Dragged off it the button rises; released there it does not click.
    InjectMouseMove(p.X + 200, p.Y);
    // The pointer is now well outside the button, which must still follow the mouse during the
    // drag to know that it should rise.
    EXPECT_FALSE(button->Pressed());
    InjectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(clicks, 0);
    // A full click right after the abandoned one shows that no pressed state was left behind.
    InjectClick(p.X, p.Y);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->Pressed());
}

TEST_F(StandardButtonsTest, SpaceClicksTheFocusedButtonOnItsRelease) {
    auto* button = Make<TButton>(20, 20, "OK");
    int clicks = 0;
    button->OnClick() = [&](TObject*) { ++clicks; };
    // Injected keys go to the focused control, so the button needs the focus first.
    button->SetFocus();
    // Press and release are sent apart so that the state between them can be checked: pressed, but
    // not yet clicked.
    InjectKey(VK_SPACE, true);
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(clicks, 0);
    InjectKey(VK_SPACE, false);
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicks, 1);
}

// Perform hands the key straight to the button, and its result says whether the button took it (1)
// or lets it pass on (0). Default answers Enter alone and Cancel answers Escape alone; a button
// with both roles still ignores Tab.
TEST_F(StandardButtonsTest, DefaultAndCancelButtonsAnswerTheFormsEnterAndEscape) {
    struct Case {
        bool isDefault, isCancel;
        UINT key;
        bool takes;
    } cases[] = {
        {true, false, VK_RETURN, true},   {true, false, VK_ESCAPE, false},
        {false, true, VK_ESCAPE, true},   {false, true, VK_RETURN, false},
        {false, false, VK_RETURN, false}, {true, true, VK_TAB, false},
    };
    for (const Case& c : cases) {
        auto* button = Make<TButton>(20, 20, "Go");
        button->SetDefault(c.isDefault);
        button->SetCancel(c.isCancel);
        int clicks = 0;
        button->OnClick() = [&](TObject*) { ++clicks; };
        const LRESULT result = button->Perform(CM_DIALOGKEY, c.key, 0);
        EXPECT_EQ(result, c.takes ? 1 : 0) << c.isDefault << c.isCancel << c.key;
        EXPECT_EQ(clicks, c.takes ? 1 : 0);
        // A disabled button lets the key pass.
        button->SetEnabled(false);
        EXPECT_EQ(button->Perform(CM_DIALOGKEY, c.key, 0), 0);
        // The count is the same as before: the disabled button neither took the key nor clicked.
        EXPECT_EQ(clicks, c.takes ? 1 : 0);
        // Every case puts its button in the same place, so the old one goes before the next is
        // made.
        button->Free();
    }
    // The default button shows a dark ring around its bevel.
    auto* def = Make<TButton>(20, 60, "Default");
    def->SetDefault(true);
    // The button was painted by Make before it became the default, so it has to be repainted
    // before its pixels are read.
    ProcessPendingMessages();
    EXPECT_EQ(Pixel(def, 10, 0), ColorToPixel(clWindowFrame));
    // The ring takes row 0 and pushes the highlight, which is on row 0 of an ordinary button, in
    // to row 1.
    EXPECT_EQ(Pixel(def, 10, 1), ColorToPixel(clBtnHighlight));
}

TEST_F(StandardButtonsTest, AccessKeysClickButtonsAndToggleCheckBoxes) {
    auto* button = Make<TButton>(20, 20, "&Save");
    auto* box = Make<TCheckBox>(20, 60, "Show &hidden");
    int clicks = 0;
    button->OnClick() = [&](TObject*) { ++clicks; };
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'x', 0), 0);
    // Both cases of the letter match the "S" in "&Save", which makes two clicks; the "x" before
    // them was refused.
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'S', 0), 1);
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 's', 0), 1);
    EXPECT_EQ(clicks, 2);
    // For a check box the access key toggles the tick and also moves the focus to it.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'h', 0), 1);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->Focused());
    // "&&" is an ampersand, not an access key.
    auto* amp = Make<TButton>(20, 100, "A&&B");
    // Reading the second ampersand as a mark would make "b" the access key and return 1 here.
    EXPECT_EQ(amp->Perform(CM_DIALOGCHAR, 'b', 0), 0);
}

TEST_F(StandardButtonsTest, CheckBoxTicksByMouseAndSpaceAndGreysWhenAllowed) {
    auto* box = Make<TCheckBox>(20, 20, "Wrap");
    int clicks = 0;
    box->OnClick() = [&](TObject*) { ++clicks; };
    const int mid = box->Height() / 2;
    // Unchecked: a white box, sunken, no tick.
    EXPECT_EQ(Pixel(box, 6, mid), ColorToPixel(clWindow));
    EXPECT_EQ(Pixel(box, 0, mid), ColorToPixel(clBtnShadow));
    // x = 40 lies to the right of the box, so this click also shows that the caption area ticks
    // it.
    const TPoint p = At(box, 40, mid);
    InjectClick(p.X, p.Y);
    EXPECT_TRUE(box->Checked());
    // The area stops at column 10, clear of the caption, whose text could otherwise add pixels of
    // the same colour to the exact count.
    EXPECT_EQ(Count(box, clWindowText, Bounds(2, mid - 5, 9, 10)), 21); // the tick
    InjectKeyPress(VK_SPACE);
    EXPECT_EQ(box->State(), cbUnchecked);
    box->SetAllowGrayed(true);
    // The box is unchecked at this point, so three clicks go once round all the states and end
    // where they began.
    const TCheckBoxState cycle[] = {cbChecked, cbGrayed, cbUnchecked};
    for (TCheckBoxState expected : cycle) {
        InjectClick(p.X, p.Y);
        EXPECT_EQ(box->State(), expected);
    }
    // One from the first click, one from the space bar and three from the cycle.
    EXPECT_EQ(clicks, 5); // one per change
    box->SetChecked(false);
    EXPECT_EQ(clicks, 5); // no change, no click
}

TEST_F(StandardButtonsTest, RadioButtonsClearTheOthersOfTheirParentOnly) {
    auto* a = Make<TRadioButton>(20, 20, "A");
    auto* b = Make<TRadioButton>(20, 40, "B");
    auto* panel = Make<TPanel>(200, 20);
    // Built by hand because Make would place it on the form, and this one has to belong to the
    // panel.
    auto* c = new TRadioButton(root.get());
    c->SetParent(panel);
    c->SetChecked(true);
    // Checking a button in code must leave c alone just as the click on b does, since c has
    // another parent.
    a->SetChecked(true);
    ProcessPendingMessages();
    const int mid = b->Height() / 2;
    const TPoint p = At(b, 30, mid);
    InjectClick(p.X, p.Y);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(c->Checked()); // another group
    // The checked one shows its dot; the cleared one is white inside.
    EXPECT_EQ(Pixel(b, 5, mid), ColorToPixel(clWindowText));
    // Column 5 at mid height is inside the circle, where the dot is drawn when the button is
    // checked.
    EXPECT_EQ(Pixel(a, 5, mid), ColorToPixel(clWindow));
    // Clicking a checked radio button leaves it checked.
    InjectClick(p.X, p.Y);
    EXPECT_TRUE(b->Checked());
}

// A strip of four 8 x 8 images in four colours on a fuchsia corner.
void MakeStrip(TBitmap& strip) {
    // Four images side by side, each 8 pixels wide.
    strip.SetSize(32, 8);
    const TColor colors[] = {clRed, clGreen, clBlue, clYellow};
    for (int i = 0; i < 4; ++i) {
        strip.Canvas().Brush().SetColor(colors[i]);
        strip.Canvas().FillRect(Bounds(i * 8, 0, 8, 8));
    }
    strip.Canvas().Brush().SetColor(clFuchsia);
    // One pixel only, at the bottom left of the whole strip. It falls in the first image, so red
    // covers 63 pixels while the other colours keep all 64.
    strip.Canvas().FillRect(Rect(0, 7, 1, 8)); // the transparent colour
}

// The images stand for states by position: the first is up, the second disabled and the fourth
// held down. Counting each colour over the whole button shows both which image was drawn and that
// no part of its neighbours came with it.
TEST_F(StandardButtonsTest, GlyphStripsShowTheImageOfTheButtonsState) {
    TBitmap strip;
    MakeStrip(strip);
    auto* speed = Make<TSpeedButton>(20, 20);
    speed->SetGlyph(&strip);
    speed->SetNumGlyphs(4);
    auto* bit = Make<TBitBtn>(80, 20);
    bit->SetGlyph(&strip);
    bit->SetNumGlyphs(4);
    ProcessPendingMessages();
    auto colours = [&](TControl* c) {
        return std::array<int, 4>{
            Count(c, clRed, c->ClientRect()), Count(c, clGreen, c->ClientRect()),
            Count(c, clBlue, c->ClientRect()), Count(c, clYellow, c->ClientRect())};
    };
    // Up: the first image only, 8 x 8 less its transparent corner (not the whole strip).
    EXPECT_EQ(colours(speed), (std::array<int, 4>{63, 0, 0, 0}));
    EXPECT_EQ(colours(bit), (std::array<int, 4>{63, 0, 0, 0}));
    speed->SetEnabled(false);
    bit->SetEnabled(false);
    ProcessPendingMessages();
    // The second image has no fuchsia pixel, so all 64 of its pixels are drawn.
    EXPECT_EQ(colours(speed), (std::array<int, 4>{0, 64, 0, 0}));
    EXPECT_EQ(colours(bit), (std::array<int, 4>{0, 64, 0, 0}));
    speed->SetEnabled(true);
    // The speed button joins a group before it is set down, so that it stays down without the
    // mouse.
    speed->SetGroupIndex(1);
    speed->SetDown(true);
    ProcessPendingMessages();
    EXPECT_EQ(colours(speed), (std::array<int, 4>{0, 0, 0, 64}));
    // A strip of one draws whole.
    speed->SetNumGlyphs(1);
    // The whole strip is 32 pixels wide, so the button is widened to keep its ends from being cut
    // off.
    speed->SetWidth(40);
    ProcessPendingMessages();
    // With one glyph the strip is a single image, whatever the state: the button is still down,
    // yet all four colours show, less the one transparent pixel.
    EXPECT_EQ(colours(speed), (std::array<int, 4>{63, 64, 64, 64}));
}

TEST_F(StandardButtonsTest, BitBtnKindsGiveCaptionResultRoleAndGlyph) {
    struct Case {
        TBitBtnKind kind;
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
        TColor ink;
    } cases[] = {
        {bkOK, "OK", mrOk, true, false, clGreen},
        {bkCancel, "Cancel", mrCancel, false, true, clRed},
        {bkYes, "&Yes", mrYes, true, false, clGreen},
        {bkNo, "&No", mrNo, false, true, clRed},
        {bkHelp, "&Help", mrNone, false, false, clNavy},
        {bkRetry, "&Retry", mrRetry, false, false, clGreen},
    };
    // Setting the kind alone has to fill in everything compared here. Help and Retry get neither
    // role, and Help has no modal result, so it would not end a dialog.
    for (const Case& c : cases) {
        auto* button = Make<TBitBtn>(20, 20);
        button->SetKind(c.kind);
        ProcessPendingMessages();
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(button->Default(), c.isDefault) << c.caption;
        EXPECT_EQ(button->Cancel(), c.isCancel) << c.caption;
        // Looks only at the left part of the button, inside its edges, where the glyph is. The low
        // limit asks for a glyph in the right colour without fixing its shape.
        EXPECT_GT(Count(button, c.ink, Rect(2, 2, 30, 23)), 5) << c.caption;
        button->Free();
    }
}

TEST_F(StandardButtonsTest, CloseKindClosesItsForm) {
    auto* button = Make<TBitBtn>(20, 20);
    button->SetKind(bkClose);
    int clicks = 0;
    button->OnClick() = [&](TObject*) { ++clicks; };
    const TPoint p = At(button, 30, 12);
    InjectClick(p.X, p.Y);
    // The handler still runs for this kind; closing the form comes in addition to it.
    EXPECT_EQ(clicks, 1);
    // Closing hides the form but does not destroy it, so it can still be asked here.
    EXPECT_FALSE(form->Visible());
}

} // namespace
} // namespace kw::test
