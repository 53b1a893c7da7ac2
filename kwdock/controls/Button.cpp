/*
 * Turns mouse, keyboard and dialog messages into clicks and paints the button. Mouse and key
 * handlers pass their input to press_, which tracks the press and tells on release whether it
 * counts as a click. Dialog messages for Enter, Escape and the access key go straight to Click
 * without touching press_. Paint works from the outside in: ring, bevel, then the virtual
 * PaintFace, and the focus frame last.
 */
#include "kwdock/controls/Button.h"

#include "kwdock/controls/AccelText.h"
#include "kwdock/controls/Publish.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/gfx/Frame3D.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"

namespace kw {

const TClassInfo& TButton::StaticClass() {
    return DescribeClass<TButton>("TButton", TCustomControl::StaticClass(), [](auto& b) {
        b.Creatable();
        PublishAlign(b);
        b.Bool("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(0);
        PublishCaption(b);
        b.Bool("Default", &TButton::Default, &TButton::SetDefault).Default(0);
        PublishDragCursor(b);
        PublishDragMode(b);
        PublishEnabled(b);
        PublishFont(b);
        b.Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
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
    });
}

TButton::TButton(TComponent* owner) : TCustomControl(owner) {
    controlStyle_ = {csCaptureMouse, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(Left(), Top(), 75, 25);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetTabStop(true);
}

void TButton::SetDefault(bool value) {
    if (value == default_)
        return;
    default_ = value;
    Invalidate();
}

void TButton::Click() {
    // The form learns the result from its ModalResult once a modal loop reads it; the
    // button's part is to say it, then to raise OnClick.
    inherited::Click();
}

void TButton::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_DIALOGKEY:
        CMDialogKey(message);
        break;
    case CM_DIALOGCHAR:
        CMDialogChar(message);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // press_ is told of the lost focus before the inherited handling and before the repaint is
        // asked for.
        if (message.Msg == WM_KILLFOCUS) {
            press_.FocusLost(*this);
        }
        Invalidate(); // the focus ring shows with the focus only
        inherited::Dispatch(message);
        break;
    case CM_TEXTCHANGED:
        Invalidate();
        inherited::Dispatch(message);
        break;
    default:
        inherited::Dispatch(message);
        break;
    }
}

void TButton::CMDialogKey(TMessage& message) {
    const auto key = static_cast<UINT>(message.WParam);
    // Enter counts for the default button only and Escape for the cancel button only. A disabled
    // or hidden button leaves Result alone, so the message does not look handled.
    if (((key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_)) && Enabled() &&
        Showing()) {
        Click();
        // Only the message is touched after Click, not the button, as a click handler may have
        // destroyed it.
        message.Result = 1;
    }
}

void TButton::CMDialogChar(TMessage& message) {
    if (Enabled() && Showing() && IsAccel(static_cast<char32_t>(message.WParam), Caption())) {
        // Focus moves before the click, so the handler already finds it on this button; one that
        // cannot take focus is still clicked.
        if (CanFocus())
            SetFocus();
        Click();
        message.Result = 1;
    }
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    press_.MouseDown(*this, button);
    inherited::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
    press_.MouseMove(*this, x, y);
    inherited::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The press is settled before the inherited call, whose handlers may destroy the button; the
    // token taken in between guards the later Click.
    const bool acts = press_.MouseUp(*this, button, x, y);
    const auto alive = AliveToken();
    inherited::MouseUp(button, shift, x, y);
    if (acts && *alive)
        Click();
}

void TButton::KeyDown(UINT& key, TShiftState shift) {
    // The inherited call comes first and gets the key by reference, so press_ sees whatever value
    // it leaves there.
    inherited::KeyDown(key, shift);
    press_.KeyDown(*this, key);
}

void TButton::KeyUp(UINT& key, TShiftState shift) {
    inherited::KeyUp(key, shift);
    if (press_.KeyUp(*this, key))
        Click();
}

void TButton::Paint() {
    TCanvas& c = *Canvas();
    TRect r = GetClientRect();
    c.Brush().SetColor(Color());
    c.FillRect(r);
    // The default button (and the one with the focus) has a dark ring outside its bevel.
    const bool ring = default_ || Focused();
    // The ring takes one pixel from each side and pushes the rest inwards. A pressed default
    // button of 75 x 25 is left with 73 x 23 after the ring and a face of 71 x 21 after its flat
    // shadow frame.
    if (ring) {
        c.Brush().SetColor(clWindowFrame);
        c.FrameRect(r);
        InflateRect(r, -1, -1);
    }
    if (press_.Pressed()) {
        c.Brush().SetColor(clBtnShadow);
        c.FrameRect(r);
        InflateRect(r, -1, -1);
    } else {
        Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(c, r, cl3DLight, clBtnShadow, 1);
    }
    // The frames above may have changed the brush, so PaintFace starts with the button's own
    // colour again.
    c.Brush().SetColor(Color());
    PaintFace(c, r, press_.Pressed());
    if (Focused()) {
        // Measured from the client area rather than from what the frames left, so the dotted frame
        // stays put when the button is pressed or gains its ring.
        TRect f = GetClientRect();
        InflateRect(f, -4, -4);
        DrawFocusFrame(c, f.Left, f.Top, f.Right, f.Bottom);
    }
}

void TButton::PaintFace(TCanvas& c, const TRect& face, bool pressed) {
    if (Caption().empty())
        return;
    c.SetFont(*Font());
    c.Brush().SetStyle(bsClear);
    // Measured without the access marks, or a "&" would push the caption off centre. In a face 71
    // wide, text of 30 starts 20 from the left, or 21 when pressed.
    const std::string shown = StripAccel(Caption());
    const TSize text = c.TextExtent(shown);
    const int shift = pressed ? 1 : 0;
    const int x = face.Left + (face.Width() - text.cx) / 2 + shift;
    const int y = face.Top + (face.Height() - text.cy) / 2 + shift;
    if (Enabled()) {
        DrawAccelText(c, x, y, Caption());
    } else {
        // Disabled text is embossed: a highlight below right, the shadow on top.
        c.Font().SetColor(clBtnHighlight);
        DrawAccelText(c, x + 1, y + 1, Caption());
        c.Font().SetColor(clBtnShadow);
        DrawAccelText(c, x, y, Caption());
    }
    // Undoes the clear style set for the text, so that later fills on this canvas are solid.
    c.Brush().SetStyle(bsSolid);
}

} // namespace kw
