/*
 * Implements what controls share: bounds, properties, the link to a parent and the route from
 * message to event. Most setters store a value and then send a CM_ message through Perform,
 * windowProc_, WndProc and Dispatch to a virtual or private handler, the same route that mouse
 * messages take. Colour, font and hint display can follow the parent; each has a flag that an
 * explicit set clears and the parent's update sets again. Event handlers may free the control, so
 * code that continues after one keeps its own copy of alive_ and tests it.
 */
#include "kwdock/controls/Controls.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Window.h"

#include <algorithm>

namespace kw {

namespace detail {
// Drops the control from the layer's global references (capture, hover).
void ForgetControl(TControl* control);
} // namespace detail

TShiftState KeyboardShiftState() {
    TShiftState s;
    // GetKeyState returns a negative value while the key is down; its low bit is the toggle state,
    // so a test for non-zero would be wrong.
    if (GetKeyState(VK_SHIFT) < 0)
        s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    return s;
}

TShiftState KeysToShiftState(WPARAM keys) {
    // Reads the keys as they were when the mouse message was made, not as they are now. The MK_
    // flags have no bit for Alt, so ssAlt is never set here.
    TShiftState s;
    if (keys & MK_SHIFT)
        s.Include(ssShift);
    if (keys & MK_CONTROL)
        s.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        s.Include(ssLeft);
    if (keys & MK_RBUTTON)
        s.Include(ssRight);
    return s;
}

const TClassInfo& TControl::StaticClass() {
    return DescribeClass<TControl>("TControl", TComponent::StaticClass(), [](auto& b) {
        b.Int("Left", &TControl::Left, &TControl::SetLeft);
        b.Int("Top", &TControl::Top, &TControl::SetTop);
        b.Int("Width", &TControl::Width, &TControl::SetWidth);
        b.Int("Height", &TControl::Height, &TControl::SetHeight);
        b.Int("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
        b.Str("Hint", &TControl::Hint, &TControl::SetHint).DefaultString("");
        b.Int("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
    });
}

TControl::TControl(TComponent* owner)
    : TComponent(owner), controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks},
      font_(std::make_unique<TFont>()) {
    // Changing the font object in place arrives at FontChanged just as SetFont does, so both
    // detach the control from its parent's font.
    font_->OnChange = [this](TObject* sender) { FontChanged(sender); };
    // Perform sends through this function, so whoever replaces it sees those messages before
    // WndProc does.
    windowProc_ = [this](TMessage& m) { WndProc(m); };
}

// alive_ is cleared first, so that callers further up the stack holding a copy stop using the
// control. Capture, parent and menu references are then cut while the object is still whole,
// before the inherited teardown.
void TControl::Destroy() {
    *alive_ = false;
    detail::ForgetControl(this);
    SetParent(nullptr);
    if (popupMenu_) {
        popupMenu_->RemoveFreeNotification(this);
        popupMenu_ = nullptr;
    }
    inherited::Destroy();
}

void TControl::Notification(TComponent* component, TOperation operation) {
    // The menu is being destroyed, so the pointer is simply dropped; no notification has to be
    // withdrawn from it.
    if (operation == opRemove && component == popupMenu_)
        popupMenu_ = nullptr;
    inherited::Notification(component, operation);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    // The old parent lets go before the new one takes the control, so that it is not listed in two
    // parents at once.
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
    return parent_;
}

void TControl::SetParentComponent(TComponent* parent) {
    // A null or windowless parent component leaves the current parent in place.
    if (auto* w = dynamic_cast<TWinControl*>(parent))
        SetParent(w);
}

void TControl::Loaded() {
    inherited::Loaded();
    // Properties read from a stored form come first; the parent's values follow for those
    // the control takes from its parent.
    if (parent_) {
        if (AsWinControl())
            Perform(CM_PARENTCTL3DCHANGED);
        // Each of these handlers returns at once unless the matching flag is set, so values that
        // the form stored explicitly survive.
        Perform(CM_PARENTCOLORCHANGED);
        Perform(CM_PARENTFONTCHANGED);
        Perform(CM_PARENTSHOWHINTCHANGED);
    }
}

// --- Bounds ---------------------------------------------------------------------------

void TControl::SetLeft(int value) {
    SetBounds(value, top_, width_, height_);
}
void TControl::SetTop(int value) {
    SetBounds(left_, value, width_, height_);
}
void TControl::SetWidth(int value) {
    SetBounds(left_, top_, value, height_);
}
void TControl::SetHeight(int value) {
    SetBounds(left_, top_, width_, value);
}
void TControl::SetBoundsRect(const TRect& rect) {
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TControl::SetBoundsFields(int left, int top, int width, int height) {
    // The stamp tells the parent that a child's layout changed, so it moves only for a real
    // difference. This method stores fields and nothing more: no repaint, alignment or event.
    if (parent_ && (left != left_ || top != top_ || width != width_ || height != height_))
        ++parent_->childLayoutStamp_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Adjusts the four values by reference, so the comparison below uses the permitted bounds and
    // a request clamped back to the present ones does nothing.
    ClampBounds(left, top, width, height);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    // The old area is invalidated before the fields change and the new one after; otherwise a
    // moved control would leave its image behind. Passing false for opaque makes the background be
    // erased there.
    InvalidateControl(visible_, false);
    SetBoundsFields(left, top, width, height);
    Invalidate();
    // Alignment can reach other controls and their handlers, which may free this one. OnResize
    // follows only for a changed size, not for a move, and not while loading.
    auto alive = alive_;
    RequestAlign();
    if (*alive && resized && !Loading())
        Resize();
}

void TControl::SetClientWidth(int value) {
    SetClientSize(value, ClientHeight());
}
void TControl::SetClientHeight(int value) {
    SetClientSize(ClientWidth(), value);
}

void TControl::SetClientSize(int width, int height) {
    const TRect client = GetClientRect();
    // Adds whatever the borders take: with width 200 and client width 196, asking for 300 gives
    // 304. For a plain control the two are equal.
    SetBounds(left_, top_, width_ - client.Width() + width, height_ - client.Height() + height);
}

TRect TControl::GetClientRect() const {
    return Rect(0, 0, width_, height_);
}

TPoint TControl::ClientOrigin() const {
    // Adds up positions along the parent chain: a control at 10 inside a parent whose client
    // origin is 100 starts at 110.
    TPoint p{left_, top_};
    if (parent_) {
        const TPoint o = parent_->ClientOrigin();
        p.X += o.X;
        p.Y += o.Y;
    }
    return p;
}

TPoint TControl::ClientToScreen(TPoint point) const {
    const TPoint o = ClientOrigin();
    return {point.X + o.X, point.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
    const TPoint o = ClientOrigin();
    return {point.X - o.X, point.Y - o.Y};
}

void TControl::RequestAlign() {
    if (parent_)
        parent_->AlignControl(this);
}

void TControl::Resize() {
    onResize_(this);
}

void TControl::SetAlign(TAlign value) {
    if (value != align_) {
        const TAlign old = align_;
        align_ = value;
        if (parent_) {
            ++parent_->childLayoutStamp_;
            // The difference of two truth values: +1 when leaving alNone, -1 when returning to it,
            // 0 between two aligned settings.
            parent_->alignedChildCount_ += (value != alNone) - (old != alNone);
        }
        // Turning from a horizontal edge to a vertical one (or back) swaps the extents,
        // so the thickness carries over.
        const bool oldHorizontal = old == alTop || old == alBottom;
        // Equality with oldHorizontal means the direction turned: top to left is true and true,
        // left to top is false and false. Top to bottom gives true and false, so the size is kept.
        const bool newVertical = value == alLeft || value == alRight;
        const bool bothEdges =
            old != alNone && old != alClient && value != alNone && value != alClient;
        // A bar of 200 x 24 going from alTop to alLeft becomes 24 x 200. alNone and alClient have
        // no thickness to carry, and while loading the stored size stands.
        if (!Loading() && (!Designing() || parent_) && bothEdges && oldHorizontal == newVertical)
            SetBounds(left_, top_, height_, width_);
    }
    RequestAlign();
}

void TControl::BringToFront() {
    if (!parent_)
        return;
    // The list runs from back to front, so the last entry is the topmost. SendToBack does the
    // reverse by inserting at the start.
    auto& list = parent_->controls_;
    std::erase(list, this);
    list.push_back(this);
    ++parent_->childLayoutStamp_;
    ++parent_->childListStamp_;
    // A control with its own window needs the system's stacking changed as well, or the list and
    // the screen would disagree. Position, size and activation are left alone.
    if (auto* w = AsWinControl(); w && w->HandleAllocated())
        SetWindowPos(w->WindowHandle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
    RequestAlign();
}

void TControl::SendToBack() {
    if (!parent_)
        return;
    auto& list = parent_->controls_;
    std::erase(list, this);
    list.insert(list.begin(), this);
    ++parent_->childLayoutStamp_;
    ++parent_->childListStamp_;
    if (auto* w = AsWinControl(); w && w->HandleAllocated())
        SetWindowPos(w->WindowHandle(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
    RequestAlign();
}

// --- Simple properties ------------------------------------------------------------------

void TControl::SetVisible(bool value) {
    if (value == visible_)
        return;
    visible_ = value;
    if (parent_)
        ++parent_->childLayoutStamp_;
    auto alive = alive_;
    // visible_ already holds the new value when this message is handled. Handlers may free the
    // control, so alignment waits for the alive check.
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    if (*alive)
        RequestAlign();
}

bool TControl::Showing() const {
    // Recursive: one hidden ancestor is enough for false, and a control without a parent is not
    // showing as far as this method goes.
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor value) {
    if (value == color_)
        return;
    color_ = value;
    // Detached before the message goes out, so handlers see the final flag. Setting the colour the
    // control already has returns earlier and keeps it attached.
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
    if (value == parentColor_)
        return;
    parentColor_ = value;
    // While loading, the request is held back, since Loaded() sends the same message once the
    // stored properties are in.
    if (parent_ && !Loading())
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetFont(const TFont* value) {
    if (value)
        font_->Assign(value);
}

void TControl::FontChanged(TObject*) {
    // Runs for inherited fonts too, which is why CMParentFontChanged sets the flag again after
    // assigning.
    parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value) {
    if (value == parentFont_)
        return;
    parentFont_ = value;
    if (parent_ && !Loading())
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool value) {
    if (value == showHint_)
        return;
    showHint_ = value;
    parentShowHint_ = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
    if (value == parentShowHint_)
        return;
    parentShowHint_ = value;
    if (parent_ && !Loading())
        Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetText(const std::string& value) {
    if (value == text_)
        return;
    text_ = value;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetHint(const std::string& value) {
    hint_ = value;
}

void TControl::SetCursor(TCursor value) {
    if (value == cursor_)
        return;
    cursor_ = value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* value) {
    if (value == popupMenu_)
        return;
    // The notification moves along with the pointer: the old menu no longer reports to this
    // control, and the new one does, so Notification can clear popupMenu_ if the menu goes first.
    if (popupMenu_)
        popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = value;
    if (value)
        value->FreeNotification(this);
}

void TControl::SetDragMode(TDragMode value) {
    dragMode_ = value;
}
void TControl::SetDragCursor(TCursor value) {
    dragCursor_ = value;
}
void TControl::SetHelpContext(int value) {
    helpContext_ = value;
}

void TControl::SetControlState(TControlStateFlag flag, bool on) {
    if (on)
        controlState_.Include(flag);
    else
        controlState_.Exclude(flag);
}

// --- Painting ---------------------------------------------------------------------------

void TControl::InvalidateControl(bool wasVisible, bool opaque) {
    // The area belongs to the parent's window, so nothing can be invalidated until that exists.
    // Visibility is a parameter because a control being hidden has visible_ already false but must
    // still be wiped.
    if (!parent_ || !wasVisible || !parent_->HandleAllocated())
        return;
    const TRect r = BoundsRect();
    InvalidateRect(parent_->WindowHandle(), &r, !opaque);
}

void TControl::Invalidate() {
    // An opaque control covers its whole area, so erasing the background first would only cause
    // flicker.
    InvalidateControl(visible_, controlStyle_.Contains(csOpaque));
}

void TControl::Update() {
    if (parent_)
        parent_->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// --- Messages ---------------------------------------------------------------------------

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Runs at once, not through a queue, so Result is final on return. Without a windowProc_ the
    // message goes straight to WndProc.
    TMessage m{msg, wParam, lParam, 0};
    if (windowProc_)
        windowProc_(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& message) {
    // Without double-click events a second press is an ordinary press.
    if (!controlStyle_.Contains(csDoubleClicks)) {
        if (message.Msg == WM_LBUTTONDBLCLK)
            message.Msg = WM_LBUTTONDOWN;
        else if (message.Msg == WM_RBUTTONDBLCLK)
            message.Msg = WM_RBUTTONDOWN;
    }
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        WMLButtonDown(message);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp(message);
        break;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(message);
        break;
    case WM_RBUTTONDOWN:
        WMRButtonDown(message);
        break;
    case WM_RBUTTONUP:
        WMRButtonUp(message);
        break;
    case WM_RBUTTONDBLCLK:
        WMRButtonDblClk(message);
        break;
    case WM_MOUSEMOVE:
        WMMouseMove(message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(message);
        break;
    case CM_COLORCHANGED:
        CMColorChanged(message);
        break;
    case CM_FONTCHANGED:
        CMFontChanged(message);
        break;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(message);
        break;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(message);
        break;
    default:
        DefaultHandler(message);
        break;
    }
}

// Does nothing at this level. The mouse handlers call it before their own work, so an override
// here runs ahead of the events.
void TControl::DefaultHandler(TMessage&) {}

void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift) {
    // csNoStdEvents holds back only the mouse events; capture and click tracking in the callers
    // still take place.
    if (controlStyle_.Contains(csNoStdEvents))
        return;
    const TWMMouse m(message);
    MouseDown(button, KeysToShiftState(m.Keys()) + shift, m.XPos(), m.YPos());
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button) {
    if (controlStyle_.Contains(csNoStdEvents))
        return;
    const TWMMouse m(message);
    MouseUp(button, KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
}

void TControl::WMLButtonDown(TMessage& message) {
    DefaultHandler(message);
    // Captured before any event, so that a release outside the control still arrives here and ends
    // the press.
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(true);
    // Marks that a press began on this control; without it the release does not count as a click.
    if (controlStyle_.Contains(csClickEvents))
        controlState_.Include(csClicked);
    controlState_.Include(csLButtonDown);
    DoMouseDown(message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& message) {
    DefaultHandler(message);
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(true);
    // csClicked is not set for the second press, so its release raises no further Click: a double
    // click gives one Click and one DblClick. DblClick comes before MouseDown and may free the
    // control.
    controlState_.Include(csLButtonDown);
    auto alive = alive_;
    if (controlStyle_.Contains(csClickEvents))
        DblClick();
    if (*alive)
        DoMouseDown(message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& message) {
    DefaultHandler(message);
    // Capture is given up before Click, so that a handler opening another window does not leave
    // the mouse tied to this control.
    if (controlStyle_.Contains(csCaptureMouse))
        SetMouseCapture(false);
    controlState_.Exclude(csLButtonDown);
    auto alive = alive_;
    if (controlState_.Contains(csClicked)) {
        // Cleared before the handler runs, so that a nested message loop cannot use the same press
        // again. A release outside the client area clears it without a click.
        controlState_.Exclude(csClicked);
        if (PtInRect(GetClientRect(), TWMMouse(message).Pos()))
            Click();
    }
    if (*alive)
        DoMouseUp(message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& message) {
    DefaultHandler(message);
    DoMouseDown(message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& message) {
    DefaultHandler(message);
    DoMouseDown(message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& message) {
    DefaultHandler(message);
    auto alive = alive_;
    DoMouseUp(message, mbRight);
    // OnMouseUp runs before the menu and may free the control or change popupMenu_, so both are
    // checked here. Popup takes screen coordinates, hence the conversion.
    if (*alive && popupMenu_ && popupMenu_->AutoPopup()) {
        const TPoint p = ClientToScreen(TWMMouse(message).Pos());
        popupMenu_->Popup(p.X, p.Y);
    }
}

void TControl::WMMouseMove(TMessage& message) {
    DefaultHandler(message);
    if (controlStyle_.Contains(csNoStdEvents))
        return;
    const TWMMouse m(message);
    MouseMove(KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
}

void TControl::Click() {
    onClick_(this);
}
void TControl::DblClick() {
    onDblClick_(this);
}
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    onMouseDown_(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
    onMouseMove_(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    onMouseUp_(this, button, shift, x, y);
}

bool TControl::MouseCapture() const {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool value) {
    // Asking for release when another control holds the capture ends here, so this control cannot
    // take it away from the holder.
    if (MouseCapture() == value)
        return;
    SetCaptureControl(value ? this : nullptr);
}

void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage&) {
    // The first argument is true because visible_ has already changed. When hiding, opaque comes
    // out false, so the background is erased where the control was.
    InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque));
}

void TControl::CMTextChanged(TMessage&) {}

void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}

void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage& message) {
    if (!parentColor_)
        return;
    // A non-zero WParam means that the sender supplies the colour in LParam; otherwise it is read
    // from the parent.
    if (message.WParam != 0)
        SetColor(static_cast<TColor>(message.LParam));
    else if (parent_)
        SetColor(parent_->Color());
    // SetColor has just cleared the flag as it does for an explicit colour, so it is set again;
    // otherwise the control would follow its parent only once.
    parentColor_ = true;
}

void TControl::CMParentFontChanged(TMessage& message) {
    if (!parentFont_)
        return;
    // LParam carries a font pointer in this case, and Assign is called on the control's own font,
    // which stays a separate object.
    if (message.WParam != 0)
        SetFont(reinterpret_cast<const TFont*>(message.LParam));
    else if (parent_)
        SetFont(parent_->Font());
    parentFont_ = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!parentShowHint_)
        return;
    if (parent_)
        SetShowHint(parent_->ShowHint());
    // Restores what SetShowHint cleared, as with colour and font.
    parentShowHint_ = true;
}

} // namespace kw
