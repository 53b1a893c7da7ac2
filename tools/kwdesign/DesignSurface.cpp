/*
 * Turns mouse and key messages of a form in design mode into selecting, moving, sizing, placing,
 * pasting and deleting, and keeps the undo history. Hooks on the form's windows pass messages
 * through DesignMessage to HandleMouse or HandleKey before the controls see them. Edits name their
 * step with BeginChange, alter the form, then call Changed, which writes the form as text and
 * records a step if it differs from current_. Undo, Redo and Paste rebuild the whole form through
 * Reload, so component pointers do not survive them and the selection is carried over by name.
 */
#include "tools/kwdesign/DesignSurface.h"

#include "kwdock/controls/Clipbrd.h"
#include "kwdock/controls/Forms.h"
#include "kwdock/core/ClassRegistry.h"
#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Strings.h"
#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/ComponentEditor.h"
#include "kwdock/designer/DesignClasses.h"
#include "kwdock/stream/TextForm.h"
#include "kwdock/win/Desktop.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Window.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace kw {

// One of the eight sizing handles around a selected control: a small window on the form
// being designed, above its controls. It belongs to the surface, not to the form, so it
// is never stored.
class TGrabHandle : public TCustomControl {
  public:
    // UpdateHandles subtracts half of this to centre a handle on an edge, so an even size keeps it
    // symmetrical.
    static constexpr int kSize = 6;
    explicit TGrabHandle(TComponent* owner) : TCustomControl(owner) {
        controlStyle_ = {csOpaque};
        SetBounds(0, 0, kSize, kSize);
    }
    bool Multiple = false; // drawn grey when several controls are selected

  protected:
    void Paint() override {
        Canvas()->Brush().SetColor(Multiple ? clGray : clNavy);
        Canvas()->FillRect(GetClientRect());
    }
};

namespace {

// Rounds to the nearest grid point, halves away from zero. Negative values are mirrored because
// integer division truncates towards zero: were the grid 8, 11 gives 8, 12 gives 16 and -12 gives
// -16.
int Snap(int v) {
    const int half = kGridSize / 2;
    return (v >= 0 ? (v + half) / kGridSize : -((-v + half) / kGridSize)) * kGridSize;
}

// The grid point at or before `v`, so that a click leaves the pointer on what it made.
int SnapDown(int v) {
    // The negative branch rounds the magnitude up, which makes this a true floor: were the grid 8,
    // 13 gives 8 and -3 gives -8, where plain division would give 0.
    return (v >= 0 ? v / kGridSize : -((-v + kGridSize - 1) / kGridSize)) * kGridSize;
}

// Orders two drag corners, so a drag up or to the left still yields a rectangle with Left <= Right
// and Top <= Bottom.
TRect Normalized(TPoint a, TPoint b) {
    return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

// The messages the surface takes over. Others, the wheel among them, reach the control's own
// window procedure.
bool IsMouse(UINT msg) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return true;
    }
    return false;
}

// A control's rectangle on the screen.
TRect ScreenRectOf(const TControl& c) {
    // Without a parent there is no client area to convert from; the bounds are taken as screen
    // coordinates already.
    if (!c.Parent())
        return c.BoundsRect();
    const TPoint o = c.Parent()->ClientToScreen({c.Left(), c.Top()});
    return Bounds(o.X, o.Y, c.Width(), c.Height());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A line of spaces alone, or an empty one, counts as indented by its full length, so the result is
// a valid position for compare and substr.
size_t Indent(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos ? line.size()
                                                            : line.find_first_not_of(' ');
}

// The "object NAME: CLASS" line of a component, and the index of its "end".
std::optional<std::pair<size_t, size_t>> FindBlock(const std::vector<std::string>& lines,
                                                   const std::string& name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t indent = Indent(lines[i]);
        // The colon belongs to the match, so a search for Button1 does not stop at Button10.
        const std::string head = "object " + name + ":";
        if (lines[i].compare(indent, head.size(), head) != 0)
            continue;
        // Nested objects close with a deeper "end"; comparing the whole line at the same indent
        // skips those and finds the one that closes this block.
        const std::string end = std::string(indent, ' ') + "end";
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (lines[j] == end)
                return std::make_pair(i, j);
    }
    return std::nullopt;
}

// TButton becomes Button, the stem for generated names. A lone "T" stays as it is, so the stem
// does not become empty.
std::string ClassBaseName(const std::string& className) {
    return className.size() > 1 && (className[0] == 'T' || className[0] == 't')
               ? className.substr(1)
               : className;
}

} // namespace

std::string DesignClipboardText() {
    return Clipboard()->AsText();
}

void SetDesignClipboardText(const std::string& text) {
    Clipboard()->SetAsText(text);
}

// A null component clears the surface's selection altogether; it does not fall back to the form.
void TDesignerHost::SelectComponent(TComponent* component) {
    TFormDesigner::SelectComponent(component);
    surface_.Select(component ? std::vector<TComponent*>{component} : std::vector<TComponent*>{});
}

// Component editors report their edits here. HostModified leads to Changed, which records them as
// an undo step under the name given to BeginChange.
void TDesignerHost::Modified() {
    TFormDesigner::Modified();
    surface_.HostModified();
}

TDesignSurface::TDesignSurface(TCustomForm* form) : TComponent(nullptr) {
    // Checked before Adopt, so a refused form is neither hooked nor owned by the surface.
    if (!form || !form->Designing())
        throw EInvalidOperation("The design surface needs a form in design mode");
    Adopt(form);
    // The baseline that the first Changed compares with; it becomes that step's Before text.
    current_ = WriteComponentText(form_);
    // The stack starts from the form as it shows, once what its showing sets off is done.
    Application->Queue([this, alive = alive_] {
        if (*alive && form_ && steps_.empty())
            current_ = WriteComponentText(form_);
    });
}

TDesignSurface::~TDesignSurface() {
    *alive_ = false;
    // The band is inverted pixels on the screen itself, so it has to be taken off while the
    // surface still knows where it is.
    ShowBand(std::nullopt);
    UnhookAll();
    // Iterates over a copy, because freeing a handle can call Notification, which erases it from
    // handles_.
    for (TGrabHandle* h : std::vector<TGrabHandle*>(handles_))
        h->Free();
    handles_.clear();
    // The host works on the form and must go before the form is freed.
    host_.reset();
    // The surface owns the form. If the form was freed elsewhere, Notification has set form_ to
    // null and nothing is left to free here.
    if (TCustomForm* form = form_) {
        form_ = nullptr;
        RemoveFreeNotification(form);
        form->Free();
    }
}

// Takes ownership of a form and makes it the one being designed. Constructor and Reload both come
// through here; the host, hooks and handles of an earlier form must be gone by then.
void TDesignSurface::Adopt(TCustomForm* form) {
    form_ = form;
    FreeNotification(form_);
    host_ = std::make_unique<TDesignerHost>(form_, *this);
    HookAll();
    Select({form_});
}

void TDesignSurface::Notification(TComponent* component, TOperation operation) {
    // Drops each raw pointer the surface keeps to a component being freed, so later messages and
    // loops do not touch dead objects. This relies on FreeNotification having been requested in
    // Adopt, Hook and Select.
    if (operation == opRemove) {
        std::erase(selection_, component);
        std::erase_if(hooked_, [component](const auto& entry) {
            return static_cast<TComponent*>(entry.first) == component;
        });
        std::erase(handles_, component);
        if (component == form_)
            form_ = nullptr;
    }
    TComponent::Notification(component, operation);
}

// --- Hooks ---------------------------------------------------------------------------------

void TDesignSurface::HookAll() {
    // Can be called again at will, since Hook skips what it already has; Changed does so to reach
    // newly made controls. The walk descends only into children owned by the form, which leaves
    // out the grab handles and the inner windows of composite controls.
    if (!form_)
        return;
    std::function<void(TWinControl&)> walk = [&](TWinControl& w) {
        Hook(w);
        for (int i = 0; i < w.ControlCount(); ++i)
            if (auto* child = dynamic_cast<TWinControl*>(w.Controls(i));
                child && child->Owner() == form_)
                walk(*child);
    };
    walk(*form_);
}

void TDesignSurface::Hook(TWinControl& control) {
    if (hooked_.count(&control))
        return;
    // The entry is the hook's on switch: the lambda below looks itself up here on each message,
    // and removing the entry turns it into a plain pass-through.
    hooked_[&control] = true;
    FreeNotification(&control);
    TWndMethod old = control.WindowProc();
    // The lambda holds its own copy of alive_, because the control's window procedure can outlive
    // the surface; *alive is tested before any member is touched.
    control.WindowProc() = [this, alive = alive_, c = &control, old](TMessage& m) {
        if (*alive && hooked_.count(c)) {
            // The background is erased first and the dots go on top of it; the other way round the
            // erase would wipe them out.
            if (m.Msg == WM_ERASEBKGND && c == form_) {
                old(m);
                DrawGrid(m.WParam);
                return;
            }
            if (DesignMessage(*c, m))
                return;
        }
        old(m);
    };
}

void TDesignSurface::UnhookAll() {
    // The controls keep the hook, which passes everything on once it is no longer hooked.
    for (auto& [control, on] : hooked_)
        RemoveFreeNotification(control);
    hooked_.clear();
}

// Returns true when the message is used up and must not reach the control. Besides the hooks, the
// grab handles send their mouse messages here.
bool TDesignSurface::DesignMessage(TControl& control, TMessage& message) {
    // An error ends the gesture under way; the control's window procedure reports it.
    auto guarded = [this](auto&& action) {
        try {
            return action();
        } catch (...) {
            // Without this reset the next mouse move would go on dragging, and the next change
            // would carry the name of the failed one.
            drag_ = TDragState::None;
            pendingName_ = "Change";
            throw;
        }
    };
    if (IsMouse(message.Msg))
        return guarded([&] { return HandleMouse(control, message); });
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return guarded([&] { return HandleKey(message); });
    case WM_CLOSE:
        // The form being designed stays, whatever its close box says.
        return &control == form_;
    }
    return false;
}

// Sets one dot per grid point, counted from the client area's top-left corner, the same origin
// Snap uses for controls placed directly on the form.
void TDesignSurface::DrawGrid(uintptr_t dc) {
    if (!dc || !form_)
        return;
    TCanvas canvas(static_cast<HDC>(dc));
    const TRect r = form_->GetClientRect();
    for (int y = 0; y < r.Bottom; y += kGridSize)
        for (int x = 0; x < r.Right; x += kGridSize)
            canvas.SetPixels(x, y, clBlack);
}

// --- Selection -----------------------------------------------------------------------------

void TDesignSurface::Select(std::vector<TComponent*> components) {
    // Nulls and duplicates are dropped and the order is kept. The order matters: the first
    // component is the one that is sized, gets the context menu and is the starting point for Tab
    // and Escape.
    std::erase(components, nullptr);
    // An unchanged selection raises no OnSelectionChanged and leaves the handles alone.
    if (components == selection_)
        return;
    selection_.clear();
    for (TComponent* c : components)
        if (std::find(selection_.begin(), selection_.end(), c) == selection_.end()) {
            selection_.push_back(c);
            FreeNotification(c);
        }
    UpdateHandles();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

void TDesignSurface::ToggleSelected(TComponent* component) {
    std::vector<TComponent*> s = selection_;
    std::erase(s, form_); // the form is not selected together with its controls
    if (IsSelected(component))
        std::erase(s, component);
    else
        s.push_back(component);
    // Toggling off the last control selects the form, so the selection does not end up empty this
    // way.
    Select(s.empty() ? std::vector<TComponent*>{form_} : s);
}

bool TDesignSurface::IsSelected(const TComponent* component) const {
    return std::find(selection_.begin(), selection_.end(), component) != selection_.end();
}

// Changed calls this before it writes the form as text, since the tab orders in that text would
// otherwise count the handles in.
void TDesignSurface::KeepHandlesLastInTabOrder() {
    // The handles are windowed children of the form too; the form's own controls keep the
    // tab order they will have when the form is read back.
    for (TGrabHandle* h : handles_)
        if (h->Parent())
            h->SetTabOrder(h->Parent()->ControlCount());
}

void TDesignSurface::UpdateHandles() {
    if (!form_)
        return;
    std::vector<TControl*> controls;
    for (TComponent* c : selection_)
        if (auto* control = dynamic_cast<TControl*>(c); control && c != form_)
            controls.push_back(control);
    // The handles are a pool of eight per selected control. It grows on demand, and surplus
    // handles are hidden for later use instead of being freed.
    while (handles_.size() < controls.size() * 8) {
        auto* h = new TGrabHandle(this);
        h->SetParent(form_);
        // A handle lies over the control it belongs to and would swallow the press, so its mouse
        // messages join the same path as the form's.
        h->WindowProc() = [this, alive = alive_, h, old = h->WindowProc()](TMessage& m) {
            if (*alive && IsMouse(m.Msg) && DesignMessage(*h, m))
                return;
            old(m);
        };
        handles_.push_back(h);
    }
    for (size_t k = 0; k < handles_.size(); ++k) {
        TGrabHandle* h = handles_[k];
        // Handles k = 8n to 8n + 7 belong to the n-th control; those past the last control are
        // spare.
        if (k >= controls.size() * 8) {
            h->SetVisible(false);
            continue;
        }
        // A nested control's bounds are relative to its own parent, while the handles are children
        // of the form, so the rectangle goes through screen coordinates.
        const TRect s = ScreenRectOf(*controls[k / 8]);
        const TPoint o = form_->ScreenToClient({s.Left, s.Top});
        const TRect r = Bounds(o.X, o.Y, s.Width(), s.Height());
        const int half = TGrabHandle::kSize / 2;
        // For a control at 40,24 sized 75 by 25 the columns are 37, 74 and 112 and the rows 21, 33
        // and 46. Handle 3, middle right, thus sits at 112,33.
        const int xs[3] = {r.Left - half, (r.Left + r.Right) / 2 - half, r.Right - half};
        const int ys[3] = {r.Top - half, (r.Top + r.Bottom) / 2 - half, r.Bottom - half};
        // Clockwise from the top-left corner.
        static constexpr int kCol[8] = {0, 1, 2, 2, 2, 1, 0, 0};
        static constexpr int kRow[8] = {0, 0, 0, 1, 2, 2, 2, 1};
        const int j = static_cast<int>(k % 8);
        h->Multiple = controls.size() > 1;
        h->SetBounds(xs[kCol[j]], ys[kRow[j]], TGrabHandle::kSize, TGrabHandle::kSize);
        h->SetVisible(true);
        // Controls made or raised since the last call could otherwise cover the handle.
        h->BringToFront();
        h->Invalidate();
    }
}

// Finds the innermost visible control of the form at a screen point, or the form itself if none is
// hit. Parts owned by something other than the form are passed over, so a click inside a composite
// control picks the whole control.
TControl* TDesignSurface::DesignControlAt(TPoint screen) const {
    if (!form_)
        return nullptr;
    std::function<TControl*(TWinControl&)> at = [&](TWinControl& parent) -> TControl* {
        // Windowed children lie above graphic ones; the last in child order is on top.
        for (bool windowed : {true, false})
            for (int i = parent.ControlCount() - 1; i >= 0; --i) {
                TControl* c = parent.Controls(i);
                if (c->Owner() != form_ || !c->Visible() || c->Is<TWinControl>() != windowed)
                    continue;
                if (!PtInRect(ScreenRectOf(*c), screen))
                    continue;
                // A child is looked for only inside a parent that holds the point, so a part
                // sticking out of its parent cannot be hit.
                if (auto* w = dynamic_cast<TWinControl*>(c))
                    if (TControl* inner = at(*w))
                        return inner;
                return c;
            }
        return nullptr;
    };
    TControl* c = at(*form_);
    return c ? c : form_;
}

TWinControl* TDesignSurface::ContainerAt(TPoint screen) const {
    // Climbs from the hit control to the nearest one that takes children; a click on a button in a
    // panel gives the panel. The cast needs AcceptsChildren to be true for windowed controls only.
    for (TControl* c = DesignControlAt(screen); c; c = c->Parent())
        if (c == form_ || AcceptsChildren(*c))
            return static_cast<TWinControl*>(c);
    return form_;
}

// --- Mouse ---------------------------------------------------------------------------------

bool TDesignSurface::HandleMouse(TControl& control, TMessage& message) {
    if (!form_)
        return false;
    // Messages come from different windows, and after SetCapture from the form, so positions are
    // compared in screen coordinates throughout a drag.
    const TPoint screen = control.ClientToScreen(TWMMouse(message).Pos());
    const bool shift = (TWMMouse(message).Keys() & MK_SHIFT) != 0;
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        MouseDown(screen, shift, false, false);
        break;
    case WM_LBUTTONDBLCLK:
        MouseDown(screen, shift, false, true);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        MouseDown(screen, shift, true, false);
        break;
    case WM_MOUSEMOVE:
        MouseMove(screen);
        break;
    case WM_LBUTTONUP:
        MouseUp(screen, false);
        break;
    case WM_RBUTTONUP:
        MouseUp(screen, true);
        break;
    }
    // Even a move with no drag under way counts as handled, so the designed controls do not react
    // to the mouse.
    return true;
}

// Picks the gesture and stores its start; MouseMove carries it out and MouseUp ends it. The order
// of the tests is the priority: right button, double click, sizing handle, class to place, form,
// shift, move.
void TDesignSurface::MouseDown(TPoint screen, bool shift, bool right, bool dbl) {
    // Focus goes to the form so that the keys that follow arrive at HandleKey.
    if (form_->CanFocus())
        ::kw::SetFocus(form_->Handle());
    TControl* hit = DesignControlAt(screen);
    if (right) {
        // A right click inside a multiple selection keeps it, so the context menu applies to the
        // whole group.
        if (!IsSelected(hit))
            Select({hit});
        return;
    }
    // A double click on the bare form, or with a class waiting to be placed, is treated as an
    // ordinary press.
    if (dbl && hit != form_ && !picked_) {
        drag_ = TDragState::None;
        Select({hit});
        // Named before the editor runs, because the editor's report through Modified records the
        // step.
        BeginChange("Edit");
        host_->EditorFor(hit)->Edit();
        return;
    }
    dragStart_ = screen;
    dragMoved_ = false;
    // Keeps moves and the release coming when the pointer leaves the form.
    SetCapture(form_->Handle());
    // Handles react only while a single control is selected; with several they are mere markers.
    // They reach outside the control, so they are tested before the control that was hit.
    for (size_t k = 0; k < handles_.size() && k < 8; ++k)
        if (handles_[k]->Visible() && selection_.size() == 1 &&
            PtInRect(ScreenRectOf(*handles_[k]), screen)) {
            drag_ = TDragState::Size;
            sizeHandle_ = static_cast<int>(k);
            startBounds_ = {static_cast<TControl*>(selection_[0])->BoundsRect()};
            BeginChange("Size");
            return;
        }
    // The component is made in MouseUp, when it is known whether the user clicked or dragged out a
    // size.
    if (picked_) {
        drag_ = TDragState::Create;
        return;
    }
    if (hit == form_) {
        drag_ = TDragState::Rubber;
        // With shift held, a click that draws no band leaves the selection alone.
        if (!shift)
            Select({form_});
        return;
    }
    if (shift) {
        ToggleSelected(hit);
        drag_ = TDragState::Select;
        return;
    }
    // Pressing a control that is already selected keeps the group, so that all of it moves
    // together.
    if (!IsSelected(hit))
        Select({hit});
    drag_ = TDragState::Move;
    startBounds_.clear();
    // Filled in selection order; MouseMove pairs the entries with the controls by that order.
    for (TComponent* c : selection_)
        if (auto* control = dynamic_cast<TControl*>(c))
            startBounds_.push_back(control->BoundsRect());
    BeginChange("Move");
}

void TDesignSurface::MouseMove(TPoint screen) {
    const int dx = screen.X - dragStart_.X;
    const int dy = screen.Y - dragStart_.Y;
    switch (drag_) {
    case TDragState::Move: {
        // A few pixels of tremble in a click must not shift the control. Once the drag has begun
        // the threshold no longer applies, so the control can be brought back to its start.
        if (!dragMoved_ && std::abs(dx) < 3 && std::abs(dy) < 3)
            return;
        dragMoved_ = true;
        size_t i = 0;
        for (TComponent* c : std::vector<TComponent*>(selection_))
            if (auto* control = dynamic_cast<TControl*>(c); control && i < startBounds_.size()) {
                const TRect& r = startBounds_[i++];
                // Computed from the start bounds, not the current ones, so rounding does not add
                // up over many moves. Were the grid 8, a Left of 13 dragged by 6 gives Snap(19) =
                // 16.
                control->SetBounds(Snap(r.Left + dx), Snap(r.Top + dy), r.Width(), r.Height());
            }
        UpdateHandles();
        break;
    }
    case TDragState::Size: {
        if (selection_.empty())
            return;
        auto* control = dynamic_cast<TControl*>(selection_[0]);
        if (!control || !control->Parent())
            return;
        dragMoved_ = true;
        // The control's bounds are in its parent's coordinates, so the pointer is converted to the
        // same.
        const TPoint p = control->Parent()->ScreenToClient(screen);
        TRect r = startBounds_[0];
        const int j = sizeHandle_;
        // The handles are numbered clockwise from the top-left corner, and a corner handle passes
        // two of these tests. An edge stops one pixel short of the opposite one: with Right at
        // 115, dragging the left edge beyond it stops at 114, a width of 1.
        if (j == 0 || j == 6 || j == 7)
            r.Left = std::min(Snap(p.X), r.Right - 1);
        if (j == 2 || j == 3 || j == 4)
            r.Right = std::max(Snap(p.X), r.Left + 1);
        if (j == 0 || j == 1 || j == 2)
            r.Top = std::min(Snap(p.Y), r.Bottom - 1);
        if (j == 4 || j == 5 || j == 6)
            r.Bottom = std::max(Snap(p.Y), r.Top + 1);
        control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        UpdateHandles();
        break;
    }
    case TDragState::Rubber:
    case TDragState::Create:
        // The same three pixels as for a move decide in MouseUp between a click and a drawn
        // rectangle.
        if (std::abs(dx) >= 3 || std::abs(dy) >= 3)
            dragMoved_ = true;
        if (dragMoved_)
            ShowBand(Normalized(dragStart_, screen));
        break;
    default:
        break;
    }
}

void TDesignSurface::MouseUp(TPoint screen, bool right) {
    if (right) {
        if (OnContextMenu && !selection_.empty())
            OnContextMenu(selection_[0], screen);
        return;
    }
    // The state is cleared before anything else runs, so messages set off by the release or by the
    // new selection find no drag under way.
    const TDragState state = drag_;
    drag_ = TDragState::None;
    if (form_ && form_->HandleAllocated() && GetCapture() == form_->WindowHandle())
        ReleaseCapture();
    // Must come before the form changes, or the second inverting stroke would fall on different
    // pixels and leave marks.
    ShowBand(std::nullopt);
    switch (state) {
    case TDragState::Move:
    case TDragState::Size:
        if (dragMoved_)
            Changed();
        else
            pendingName_ = "Change";
        break;
    case TDragState::Rubber: {
        if (!dragMoved_)
            break;
        const TRect band = Normalized(dragStart_, screen);
        std::vector<TComponent*> picked;
        // Looks at the form's direct children only; touching the band is enough, a control need
        // not lie inside it.
        for (int i = 0; i < form_->ControlCount(); ++i) {
            TControl* c = form_->Controls(i);
            TRect overlap;
            if (c->Owner() == form_ && c->Visible() &&
                IntersectRect(overlap, band, ScreenRectOf(*c)))
                picked.push_back(c);
        }
        Select(picked.empty() ? std::vector<TComponent*>{form_} : picked);
        break;
    }
    case TDragState::Create: {
        const TClassInfo* cls = picked_;
        // One pick places one component; the next press selects again.
        picked_ = nullptr;
        if (!cls)
            break;
        // The container is chosen where the drag began, even if it ends over another one.
        TWinControl* parent = ContainerAt(dragStart_);
        const TPoint a = parent->ScreenToClient(dragStart_);
        // A width and height of 0 tell CreateComponent to keep the class's own size.
        TRect bounds = Bounds(SnapDown(a.X), SnapDown(a.Y), 0, 0);
        if (dragMoved_) {
            const TPoint b = parent->ScreenToClient(screen);
            const TRect r = Normalized(a, b);
            // At least one grid cell in each direction. Were the grid 8, a drag from 13,10 to
            // 50,30 gives 16,8 to 48,32.
            bounds =
                Rect(Snap(r.Left), Snap(r.Top), std::max(Snap(r.Right), Snap(r.Left) + kGridSize),
                     std::max(Snap(r.Bottom), Snap(r.Top) + kGridSize));
        }
        CreateComponent(*cls, parent, bounds);
        break;
    }
    default:
        break;
    }
}

void TDesignSurface::ShowBand(const std::optional<TRect>& screenRect) {
    // Drawing the same rectangle again would erase it, so an unchanged band is left alone. Passing
    // no rectangle just removes the old one.
    if (band_ == screenRect)
        return;
    // The band is drawn inverted on the screen, so a second stroke takes it away.
    const HDC dc = GetDC(0);
    if (band_)
        DrawFocusRect(dc, *band_);
    band_ = screenRect;
    if (band_)
        DrawFocusRect(dc, *band_);
    ReleaseDC(0, dc);
}

// --- Keys ----------------------------------------------------------------------------------

bool TDesignSurface::HandleKey(TMessage& message) {
    // Swallowed all the same, so that a selected edit box, say, does not receive typed text.
    if (message.Msg != WM_KEYDOWN)
        return true; // key releases and characters have nothing to do on the form
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const UINT key = static_cast<UINT>(message.WParam);
    // The arrow keys move by this step, or size when shift is held. It is a distance, not an
    // alignment: a control off the grid stays off it.
    const int step = ctrl ? kGridSize : 1;
    switch (key) {
    case VK_LEFT:
        Nudge(-step, 0, shift);
        break;
    case VK_RIGHT:
        Nudge(step, 0, shift);
        break;
    case VK_UP:
        Nudge(0, -step, shift);
        break;
    case VK_DOWN:
        Nudge(0, step, shift);
        break;
    case VK_DELETE:
        DeleteSelection();
        break;
    case VK_TAB:
        SelectNext(!shift);
        break;
    case VK_ESCAPE:
        // Steps outwards to the parent of the first selected control; a form without a parent
        // stays selected.
        if (!selection_.empty())
            if (auto* c = dynamic_cast<TControl*>(selection_[0]); c && c->Parent())
                Select({c->Parent()});
        break;
    case VK_F9:
        if (OnShortcut)
            OnShortcut(key, ctrl, shift);
        break;
    default:
        // Plain keys end here. The letters below are virtual key codes, which are upper case
        // whether or not shift is held.
        if (!ctrl)
            break;
        if (key == 'C' || key == 'X') {
            // Nothing selected to take: the clipboard keeps what it holds.
            const std::string text = key == 'C' ? CopySelection() : CutSelection();
            if (!text.empty())
                SetDesignClipboardText(text);
        } else if (key == 'V' && !DesignClipboardText().empty())
            Paste(DesignClipboardText());
        else if (key == 'Z' && shift)
            Redo();
        else if (key == 'Z')
            Undo();
        else if (key == 'Y')
            Redo();
        else if (key == 'A')
            SelectAll();
        else if (OnShortcut)
            OnShortcut(key, ctrl, shift);
        break;
    }
    return true;
}

// --- Changes -------------------------------------------------------------------------------

void TDesignSurface::BeginChange(std::string name) {
    // Only sets the name for the next Changed, which falls back to "Change" afterwards. A caller
    // that ends up changing nothing has to reset it itself.
    pendingName_ = std::move(name);
}

void TDesignSurface::Changed() {
    KeepHandlesLastInTabOrder();
    if (form_) {
        std::string after = WriteComponentText(form_);
        // The text decides whether there was a change: a drag that ends where it began adds no
        // step, though OnModified is still raised.
        if (after != current_) {
            // position_ is the number of steps in effect: steps_[position_ - 1] is undone next and
            // steps_[position_] redone next. A new change drops the steps that could have been
            // redone.
            steps_.resize(position_);
            // The saved state was among the dropped steps and can no longer be reached; -1 matches
            // no position. Saved at 5 and undone to 3, a new change leads to position 4 with no
            // saved position.
            if (savedPosition_ > static_cast<std::ptrdiff_t>(position_))
                savedPosition_ = -1;
            steps_.push_back({pendingName_, std::move(current_), after});
            current_ = std::move(after);
            if (steps_.size() > kUndoLimit) {
                // Dropping the oldest step shifts the rest down by one, and the saved position
                // with them. A saved position of 0 becomes -1, as that state is now out of reach.
                steps_.erase(steps_.begin());
                if (savedPosition_ >= 0)
                    --savedPosition_;
            }
            position_ = steps_.size();
            // What the change set off in later messages (a bar arranging its tools again)
            // belongs to the same step.
            Application->Queue([this, alive = alive_, step = position_] {
                if (*alive)
                    Settle(step);
            });
        }
    }
    pendingName_ = "Change";
    // The change may have made new controls, which need hooks, or moved selected ones, which their
    // handles must follow.
    HookAll();
    UpdateHandles();
    if (OnModified)
        OnModified();
}

void TDesignSurface::HostModified() {
    Changed();
}

void TDesignSurface::SetModified(bool value) {
    // False marks the current position as the saved one; true gives up the saved position, so that
    // undoing does not lead back to it.
    savedPosition_ = value ? -1 : static_cast<std::ptrdiff_t>(position_);
    if (OnModified)
        OnModified();
}

void TDesignSurface::Settle(size_t step) {
    // If another step, an undo or a redo has moved the position since, the late differences are
    // not this step's any more and are left out.
    if (!form_ || step != position_ || step == 0)
        return;
    std::string after = WriteComponentText(form_);
    if (after == current_)
        return;
    steps_[step - 1].After = after;
    current_ = std::move(after);
}

std::string TDesignSurface::UndoName() const {
    return CanUndo() ? steps_[position_ - 1].Name : std::string();
}

std::string TDesignSurface::RedoName() const {
    return CanRedo() ? steps_[position_].Name : std::string();
}

TComponent* TDesignSurface::CreateComponent(const TClassInfo& cls, TWinControl* parent,
                                            const TRect& bounds) {
    if (!form_)
        throw EInvalidOperation("There is no form to put a component on");
    BeginChange("Place " + cls.Name());
    TComponent* c = cls.Create(form_);
    try {
        c->SetDesigning(true);
        c->SetName(host_->UniqueName(ClassBaseName(cls.Name())));
        // A component that is no control has no place on the form, so bounds and parent are
        // ignored for it.
        if (auto* control = dynamic_cast<TControl*>(c)) {
            const int w = bounds.Width() > 0 ? bounds.Width() : control->Width();
            const int h = bounds.Height() > 0 ? bounds.Height() : control->Height();
            control->SetBounds(bounds.Left, bounds.Top, w, h);
            control->SetParent(parent ? parent : form_);
            // A control whose style asks for it starts with its name as its caption.
            if (control->ControlStyle().Contains(csSetCaption) && control->Caption().empty())
                control->SetCaption(c->Name());
        }
    } catch (...) {
        // Takes the half-made component off the form again, so a failed placement leaves neither a
        // component nor a step name behind.
        c->Free();
        pendingName_ = "Change";
        throw;
    }
    Select({c});
    Changed();
    return c;
}

void TDesignSurface::SelectAll() {
    if (!form_)
        return;
    // Takes in nested controls and components that are not controls, unlike the rubber band. The
    // grab handles are owned by the surface and do not appear here.
    std::vector<TComponent*> all;
    for (int i = 0; i < form_->ComponentCount(); ++i)
        all.push_back(form_->Components(i));
    Select(all.empty() ? std::vector<TComponent*>{form_} : all);
}

void TDesignSurface::SelectNext(bool forward) {
    if (!form_ || form_->ComponentCount() == 0)
        return;
    // The form's components in creation order, the form itself between the last and the first.
    const int count = form_->ComponentCount() + 1;
    // The last slot stands for the form, and an empty selection counts as the form. With three
    // components count is 4: forward from slot 3 gives 0, and backward from 0 gives (0 + 3) % 4 =
    // 3, the form.
    int at = count - 1;
    for (int i = 0; !selection_.empty() && i < form_->ComponentCount(); ++i)
        if (form_->Components(i) == selection_.front())
            at = i;
    const int next = (at + (forward ? 1 : count - 1)) % count;
    Select({next == count - 1 ? static_cast<TComponent*>(form_) : form_->Components(next)});
}

void TDesignSurface::DeleteSelection(const std::string& stepName) {
    // Gathered first, because the selection is replaced before anything is freed. The form itself
    // cannot be deleted.
    std::vector<TComponent*> doomed;
    for (TComponent* c : selection_)
        if (c != form_)
            doomed.push_back(c);
    if (doomed.empty())
        return;
    BeginChange(stepName);
    Select({form_});
    // Freeing a container frees what it holds, which may have been selected as well.
    for (TComponent* c : doomed) {
        // Compares addresses without touching the object, as c may already be freed.
        bool stillThere = false;
        for (int i = 0; form_ && i < form_->ComponentCount(); ++i)
            stillThere = stillThere || form_->Components(i) == c;
        if (stillThere)
            c->Free();
    }
    Changed();
}

std::string TDesignSurface::CopySelection() const {
    if (!form_)
        return {};
    // Copies by cutting blocks out of the form's own text, so the clipboard holds the same
    // notation as a stored form. Components without a name cannot be found there and are skipped.
    const std::vector<std::string> lines = Lines(WriteComponentText(form_));
    std::string text;
    for (TComponent* c : selection_) {
        if (c == form_ || c->Name().empty())
            continue;
        // A control inside another selected one comes with it.
        bool inside = false;
        if (auto* control = dynamic_cast<TControl*>(c))
            for (TWinControl* p = control->Parent(); p; p = p->Parent())
                inside = inside || IsSelected(p);
        if (inside)
            continue;
        const auto block = FindBlock(lines, c->Name());
        if (!block)
            continue;
        const size_t indent = Indent(lines[block->first]);
        // Takes the block's own indent off each line, so its "object" line starts in the first
        // column and the nesting inside it remains.
        for (size_t i = block->first; i <= block->second; ++i)
            text += lines[i].substr(std::min(indent, Indent(lines[i]))) + "\n";
    }
    return text;
}

std::string TDesignSurface::CutSelection() {
    const std::string text = CopySelection();
    // Deletes only when something was copied, and names the whole removal as a single step.
    if (!text.empty())
        DeleteSelection("Cut");
    return text;
}

// Inserts the pasted blocks into the form's text and reads the whole form again. An unknown class
// or unreadable text raises an error before the present form is touched.
void TDesignSurface::Paste(const std::string& text) {
    if (!form_ || text.empty())
        return;
    // Where the components go: into a selected container, else beside the selection.
    TComponent* target = form_;
    if (selection_.size() == 1 && selection_[0] != form_) {
        auto* c = dynamic_cast<TControl*>(selection_[0]);
        if (c && AcceptsChildren(*c))
            target = c;
        else if (c && c->Parent())
            target = c->Parent();
    }
    const std::string before = WriteComponentText(form_);
    std::vector<std::string> lines = Lines(before);
    // For the form the block is the whole text, whose last line is its "end".
    const auto block = target == form_ ? std::optional(std::make_pair(size_t{0}, lines.size() - 1))
                                       : FindBlock(lines, target->Name());
    if (!block)
        throw EInvalidOperation("Cannot paste into " + target->Name());
    const size_t indent = Indent(lines[block->first]) + 2;
    // Names already taken on the form get the designer's next free name instead.
    std::set<std::string> used;
    // Kept in upper case, because component names are compared without regard to case.
    for (int i = 0; i < form_->ComponentCount(); ++i)
        used.insert(UpperCase(form_->Components(i)->Name()));
    used.insert(UpperCase(form_->Name()));
    std::vector<std::string> pasted;
    std::vector<std::string> top;
    const std::vector<std::string> source = Lines(text);
    // The first line sets the base level, so text that was copied with an indent can be pasted
    // too.
    const size_t baseIndent = source.empty() ? 0 : Indent(source[0]);
    for (std::string line : source) {
        const size_t at = Indent(line);
        // A pasted control goes last in its new parent's tab order; inside it, its own
        // children keep theirs.
        if (at == baseIndent + 2 && line.compare(at, 11, "TabOrder = ") == 0)
            continue;
        if (line.compare(at, 7, "object ") == 0) {
            const size_t colon = line.find(':', at);
            if (colon != std::string::npos) {
                std::string name = line.substr(at + 7, colon - at - 7);
                std::string cls = line.substr(colon + 1);
                cls.erase(0, cls.find_first_not_of(' '));
                // The form may hold placeholders, but none are made from pasted text.
                if (!FindClass(cls.substr(0, cls.find_first_of(" \r"))))
                    throw EReadError("Class " + cls + " not found");
                // With Button1 taken, a pasted TButton of that name tries Button1, Button2 and so
                // on until one is free. Names given within this paste count as taken as well.
                if (used.count(UpperCase(name))) {
                    const std::string base = ClassBaseName(cls);
                    for (int n = 1;; ++n)
                        if (!used.count(UpperCase(base + IntToStr(n)))) {
                            name = base + IntToStr(n);
                            break;
                        }
                }
                used.insert(UpperCase(name));
                line = line.substr(0, at + 7) + name + line.substr(colon);
                // Only the outermost components are selected afterwards, not what they hold.
                if (at == baseIndent)
                    top.push_back(name);
            }
        }
        // Swaps the base indent for the target's. Pasting into a panel indented by 2 puts "object"
        // at 4 and its properties at 6.
        pasted.push_back(std::string(indent, ' ') + line.substr(std::min(at, baseIndent)));
    }
    // Goes in just before the target's "end", after the children it already has.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(block->second), pasted.begin(),
                 pasted.end());
    std::string combined;
    for (const std::string& l : lines)
        combined += l + "\n";
    // Frees the old form and with it `target`. current_ still holds the text from before the
    // paste, so Changed sees the difference and records it as one step.
    Reload(combined, top);
    BeginChange("Paste");
    Changed();
}

void TDesignSurface::BringToFront() {
    BeginChange("Bring to Front");
    // Raised in selection order, so the last one selected ends on top. Changed then puts the
    // handles above them again.
    for (TComponent* c : selection_)
        if (auto* control = dynamic_cast<TControl*>(c); control && c != form_)
            control->BringToFront();
    Changed();
}

void TDesignSurface::SendToBack() {
    BeginChange("Send to Back");
    // Lowered one by one, so the last one selected ends at the very back.
    for (TComponent* c : selection_)
        if (auto* control = dynamic_cast<TControl*>(c); control && c != form_)
            control->SendToBack();
    Changed();
}

void TDesignSurface::Nudge(int dx, int dy, bool size) {
    BeginChange(size ? "Size" : "Move");
    bool any = false;
    for (TComponent* c : std::vector<TComponent*>(selection_))
        if (auto* control = dynamic_cast<TControl*>(c); control && c != form_) {
            any = true;
            if (size)
                control->SetBounds(control->Left(), control->Top(),
                                   std::max(1, control->Width() + dx),
                                   std::max(1, control->Height() + dy));
            else
                control->SetBounds(control->Left() + dx, control->Top() + dy, control->Width(),
                                   control->Height());
        }
    if (any)
        Changed();
    else
        pendingName_ = "Change";
}

void TDesignSurface::Undo() {
    if (!CanUndo())
        return;
    // Reload frees the selected components, so they are remembered by name and looked up in the
    // new form.
    std::vector<std::string> names;
    for (TComponent* c : selection_)
        names.push_back(c->Name());
    // Done before position_ changes: if the text cannot be read, the history still fits the form.
    // With three steps in effect this loads steps_[2].Before and leaves position 2.
    Reload(steps_[position_ - 1].Before, names);
    --position_;
    current_ = steps_[position_].Before;
    if (OnModified)
        OnModified();
}

void TDesignSurface::Redo() {
    if (!CanRedo())
        return;
    std::vector<std::string> names;
    for (TComponent* c : selection_)
        names.push_back(c->Name());
    // The mirror of Undo: at position 2 this loads steps_[2].After and moves to 3. The step stays
    // in the list, so it can be undone again.
    Reload(steps_[position_].After, names);
    current_ = steps_[position_].After;
    ++position_;
    if (OnModified)
        OnModified();
}

// Replaces the form with one read from text and selects the named components. It records nothing
// and leaves current_ and the history to its callers.
void TDesignSurface::Reload(const std::string& text, const std::vector<std::string>& select) {
    // Read first: a text that cannot be read leaves the form as it is.
    // The text is this designer's own, placeholders of classes it lacks included.
    ReadOptions read;
    read.Designing = true;
    read.Lenient = true;
    TComponent* root = ReadComponentText(text, nullptr, read);
    auto* form = dynamic_cast<TCustomForm*>(root);
    if (!form) {
        root->Free();
        throw EInvalidOperation("The stored text holds no form");
    }
    // From here on the old form is taken down in the destructor's order: band, hooks, handles and
    // host before the form they work on.
    ShowBand(std::nullopt);
    UnhookAll();
    for (TGrabHandle* h : std::vector<TGrabHandle*>(handles_))
        h->Free();
    handles_.clear();
    selection_.clear();
    host_.reset();
    if (TCustomForm* old = form_) {
        // Cleared before the form is freed, so messages sent during its destruction find no form
        // to design.
        form_ = nullptr;
        RemoveFreeNotification(old);
        old->Free();
    }
    Adopt(form);
    form->Show();
    RebaseStoredText(form);
    std::vector<TComponent*> s;
    // Names the new form does not have, such as those of a component whose placing was undone, are
    // left out; if none remains, the form is selected.
    for (const std::string& name : select)
        if (TComponent* c = SameText(name, form->Name()) ? form : form->FindComponent(name))
            s.push_back(c);
    Select(s.empty() ? std::vector<TComponent*>{form} : s);
}

} // namespace kw
