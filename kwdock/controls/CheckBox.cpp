/*
 * Turns mouse, Space and accelerator input into state changes for check boxes and radio buttons.
 * The shared base tracks a press through press_, and when the press completes it calls the virtual
 * Toggle(), which leads to SetState or SetChecked. Those setters store the value, repaint and then
 * raise OnClick through Click(), so the event follows the change of state and not the mouse
 * button, and code that sets the property raises it too. Painting is split the same way: the base
 * draws background, caption and focus frame, and PaintMark draws the box or the ring.
 */
#include "kwdock/controls/CheckBox.h"

#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

namespace kw {

namespace {

const TEnumNames& CheckBoxStateNames() {
    static const TEnumNames names{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
    return names;
}

const TEnumNames& LeftRightNames() {
    // The caption's side: the platform publishes taLeftJustify and taRightJustify only.
    static const TEnumNames names{"TLeftRight", {"taLeftJustify", "taRightJustify"}};
    return names;
}

// The shared properties come in two halves, this one and PublishButtonControlTail, and each
// concrete class registers its own properties between them.
template <class B> void PublishButtonControl(B& b) {
    PublishAlign(b);
    b.Enum("Alignment", LeftRightNames(), &TButtonControl::Alignment, &TButtonControl::SetAlignment)
        .Default(static_cast<int>(taRightJustify));
}

template <class B> void PublishButtonControlTail(B& b) {
    PublishCaption(b);
    PublishColor(b, clBtnFace);
    PublishCtl3D(b);
    PublishDragCursor(b);
    PublishDragMode(b);
    PublishEnabled(b);
    PublishFont(b);
    PublishParentColor(b, true);
    PublishParentCtl3D(b);
    PublishParentFont(b);
    PublishParentShowHint(b);
    PublishPopupMenu(b);
    PublishShowHint(b);
    PublishTabOrder(b);
    PublishTabStop(b, true);
    PublishVisible(b);
    PublishOnClick(b);
    b.Event("OnKeyDown", &TWinControl::OnKeyDown);
    b.Event("OnKeyPress", &TWinControl::OnKeyPress);
    b.Event("OnKeyUp", &TWinControl::OnKeyUp);
    PublishOnMouseDown(b);
    PublishOnMouseMove(b);
    PublishOnMouseUp(b);
}

} // namespace

const TClassInfo& TButtonControl::StaticClass() {
    // Registers no properties and is not marked creatable, because the class is abstract; the two
    // concrete classes publish the shared properties themselves.
    return DescribeClass<TButtonControl>("TButtonControl", TCustomControl::StaticClass(),
                                         [](auto&) {});
}

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner) {
    // csClickEvents is left out on purpose of the set that TControl starts with. With it, TControl
    // would call Click() on every release inside the control, on top of the Click() that the state
    // change raises.
    controlStyle_ = {csCaptureMouse, csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

void TButtonControl::SetAlignment(TAlignment value) {
    // The mark has just two sides, so centred is folded into right before the comparison; setting
    // taCenter on a right-justified control therefore changes nothing and does not repaint.
    if (value == taCenter)
        value = taRightJustify;
    if (value == alignment_)
        return;
    alignment_ = value;
    Invalidate();
}

void TButtonControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_DIALOGCHAR:
        // The key is taken only when it matches the caption's accelerator and the control can be
        // used; otherwise the message goes on to the inherited handler. A Result of 1 reports it
        // as handled.
        if (Enabled() && Showing() && IsAccel(static_cast<char32_t>(message.WParam), Caption())) {
            if (CanFocus())
                SetFocus();
            Toggle();
            message.Result = 1;
            return;
        }
        break;
    case WM_KILLFOCUS:
        // press_ hears of the lost focus before the repaint, so that Paint sees its updated state.
        // The repaint also removes the focus frame, which is drawn only while Focused().
        press_.FocusLost(*this);
        Invalidate();
        break;
    case WM_SETFOCUS:
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    }
    inherited::Dispatch(message);
}

void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    press_.MouseDown(*this, button);
    inherited::MouseDown(button, shift, x, y);
}

void TButtonControl::MouseMove(TShiftState shift, int x, int y) {
    press_.MouseMove(*this, x, y);
    inherited::MouseMove(shift, x, y);
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The verdict and the token are both taken before the inherited call, because that call raises
    // OnMouseUp and a handler may free the control. Toggle() runs last, so OnMouseUp still sees
    // the old state.
    const bool acts = press_.MouseUp(*this, button, x, y);
    const auto alive = AliveToken();
    inherited::MouseUp(button, shift, x, y);
    if (acts && *alive)
        Toggle();
}

void TButtonControl::KeyDown(UINT& key, TShiftState shift) {
    // The inherited call comes first and takes key by reference, so press_ sees the key as the
    // handlers left it. KeyUp keeps the same order.
    inherited::KeyDown(key, shift);
    press_.KeyDown(*this, key);
}

void TButtonControl::KeyUp(UINT& key, TShiftState shift) {
    inherited::KeyUp(key, shift);
    if (press_.KeyUp(*this, key))
        Toggle();
}

void TButtonControl::Paint() {
    TCanvas& c = *Canvas();
    const TRect r = GetClientRect();
    c.Brush().SetColor(Color());
    c.FillRect(r);
    // Centres the mark: a height of 17 and a mark of 13 give markY 2. With the caption on the left
    // and a width of 97, markX is 84, flush with the right edge.
    const int markY = (r.Height() - kMark) / 2;
    const int markX = alignment_ == taRightJustify ? 0 : r.Width() - kMark;
    PaintMark(c, markX, markY);
    if (Caption().empty())
        return;
    c.SetFont(*Font());
    c.Brush().SetStyle(bsClear);
    // Measured without the accelerator marker, which is not drawn as text; the full caption would
    // come out too wide and shift a left-hand caption and the focus frame.
    const TSize text = c.TextExtent(StripAccel(Caption()));
    // Four pixels separate mark and text: a right-hand caption starts at 17, a left-hand one ends
    // at markX - 4.
    const int x = alignment_ == taRightJustify ? kMark + 4 : markX - 4 - text.cx;
    const int y = (r.Height() - text.cy) / 2;
    if (Enabled()) {
        DrawAccelText(c, x, y, Caption());
    } else {
        // Disabled text is drawn twice for an engraved look. The light copy, one pixel down and
        // right, has to come first so that the dark one lies on top.
        c.Font().SetColor(clBtnHighlight);
        DrawAccelText(c, x + 1, y + 1, Caption());
        c.Font().SetColor(clBtnShadow);
        DrawAccelText(c, x, y, Caption());
    }
    // The clear brush kept the text from filling its background; it is set back to solid before
    // anything else is drawn.
    c.Brush().SetStyle(bsSolid);
    if (Focused())
        DrawFocusFrame(c, x - 1, y, x + text.cx + 1, y + text.cy);
}

// TCheckBox

const TClassInfo& TCheckBox::StaticClass() {
    return DescribeClass<TCheckBox>("TCheckBox", TButtonControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishButtonControl(b);
        b.Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(0);
        b.Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(0);
        // State is stored for cbGrayed alone, since Checked already expresses the other two
        // states.
        b.Enum("State", CheckBoxStateNames(), &TCheckBox::State, &TCheckBox::SetState)
            .Default(static_cast<int>(cbUnchecked))
            .Stored([](const TObject& o) {
                return static_cast<const TCheckBox&>(o).State() == cbGrayed;
            });
        PublishButtonControlTail(b);
    });
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
    SetBounds(Left(), Top(), 97, 17);
}

void TCheckBox::SetState(TCheckBoxState value) {
    if (value == state_)
        return;
    state_ = value;
    Invalidate();
    // Click() comes last so that a handler reads the new state. A value read from a stored form
    // raises no event.
    if (!Loading())
        Click();
}

void TCheckBox::Toggle() {
    switch (state_) {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
        break;
    // Handled whatever allowGrayed_ says, because code can set cbGrayed directly and
    // SetAllowGrayed does not touch the state.
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

void TCheckBox::PaintMark(TCanvas& c, int x, int y) {
    TRect box = Bounds(x, y, kMark, kMark);
    // Each frame takes one pixel off every side of box, so the 13 pixel square leaves 9 x 9 for
    // the fill and the tick.
    Frame3D(c, box, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, box, cl3DDkShadow, cl3DLight, 1);
    const bool faceFill = Pressed() || !Enabled() || state_ == cbGrayed;
    c.Brush().SetColor(faceFill ? clBtnFace : clWindow);
    c.FillRect(box);
    if (state_ == cbUnchecked)
        return;
    // The tick: seven columns, three pixels tall, falling then rising.
    const TColor ink = !Enabled() || state_ == cbGrayed ? clBtnShadow : clWindowText;
    // How far down each column starts. Column 2 has drop 4 and is the lowest point, covering rows
    // 5 to 7 of the inner box; column 6 has drop 0 and ends the stroke at rows 1 to 3.
    static constexpr int kDrop[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 3; ++k)
            c.SetPixels(box.Left + 1 + i, box.Top + 1 + kDrop[i] + k, ink);
}

// TRadioButton

const TClassInfo& TRadioButton::StaticClass() {
    return DescribeClass<TRadioButton>("TRadioButton", TButtonControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishButtonControl(b);
        b.Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(0);
        PublishButtonControlTail(b);
    });
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(Left(), Top(), 113, 17);
}

void TRadioButton::SetChecked(bool value) {
    if (value == checked_)
        return;
    checked_ = value;
    Invalidate();
    // A button being cleared stops here, so clearing the neighbours below neither recurses nor
    // raises their OnClick. While loading, the neighbours are left alone too, and Loaded() settles
    // the group.
    if (!value || Loading())
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i));
                other && other != this)
                other->SetChecked(false);
    Click();
}

void TRadioButton::Loaded() {
    inherited::Loaded();
    // Of the buttons a stored form checks in one parent, the last read stays checked, as
    // when each cleared the others while it was read.
    TWinControl* parent = Parent();
    if (!checked_ || !parent)
        return;
    // Only checked buttons after this one in the parent's list count. With A and B checked and C
    // not, A finds B and clears itself, while B finds nothing later and stays; the outcome is the
    // same in whatever order their Loaded() runs.
    bool later = false;
    bool seen = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this)
            seen = true;
        else if (auto* other = dynamic_cast<TRadioButton*>(c); seen && other && other->checked_)
            later = true;
    }
    if (later) {
        checked_ = false;
        Invalidate();
    }
}

void TRadioButton::Toggle() {
    // Clicking a button that is already checked changes nothing, because SetChecked returns early
    // and raises no OnClick.
    SetChecked(true);
}

void TRadioButton::PaintMark(TCanvas& c, int x, int y) {
    // A ring in two shades per half (shadow top-left, highlight bottom-right), a window
    // coloured inside and the dot when checked.
    const bool faceFill = Pressed() || !Enabled();
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 12; ++col) {
            // The centre lies between pixels, at 5.5, which keeps the 12 x 12 ring symmetric. At
            // column 0, row 5 the squared distance is 30.5, between 25 and 36, so the pixel
            // belongs to the outer ring. The corner (0, 0) gives 60.5 and stays clNone, leaving
            // the background visible.
            const double dx = col - 5.5, dy = row - 5.5;
            const double d2 = dx * dx + dy * dy;
            // The diagonal splits the ring: column 0, row 5 sums to 5 and takes the shadow shades,
            // column 11, row 6 sums to 17 and takes the light ones.
            const bool upper = col + row < 11;
            TColor color = clNone;
            if (d2 < 4.0 * 4.0)
                color = faceFill ? clBtnFace : clWindow;
            else if (d2 < 5.0 * 5.0)
                color = upper ? cl3DDkShadow : cl3DLight;
            else if (d2 < 6.0 * 6.0)
                color = upper ? clBtnShadow : clBtnHighlight;
            // Comes after the colour bands because the dot overrides the inside colour.
            if (checked_ && d2 < 2.0 * 2.0)
                color = Enabled() ? clWindowText : clBtnShadow;
            if (color != clNone)
                c.SetPixels(x + col, y + row, color);
        }
}

} // namespace kw
