#pragma once
// TDesignSurface: the form being designed, shown in design mode on a dotted grid. It
// takes the mouse and keyboard input meant for the form's controls and turns it into
// the designer's actions: selecting (click, shift-click, rubber band), moving and sizing
// by mouse (snapped to the grid) and by the arrow keys, creating the class picked on the
// palette by a click or a dragged rectangle, deleting, cut, copy and paste as stored-form
// text, and undoing the last change.

#include "kwdock/core/Component.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/designer/FormDesigner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kw {

class TControl;
class TCustomForm;
class TWinControl;
class TGrabHandle;
struct TMessage;

inline constexpr int kGridSize = 8;

// What cut and copy put down and paste takes up: stored-form text.
std::string& DesignClipboard();

class TDesignSurface;

// The designer host of the form: editors select and report changes through it.
class TDesignerHost : public TFormDesigner {
  public:
    TDesignerHost(TCustomForm* form, TDesignSurface& surface)
        : TFormDesigner(form), surface_(surface) {}
    void SelectComponent(TComponent* component) override;
    void Modified() override;

  private:
    TDesignSurface& surface_;
};

class TDesignSurface : public TComponent {
  public:
    // Takes over a form read or made in design mode (it must have csDesigning) and frees
    // it when done.
    explicit TDesignSurface(TCustomForm* form);
    ~TDesignSurface() override;

    TCustomForm* Form() const { return form_; }
    TDesignerHost& Designer() const { return *host_; }

    // Selection, in the order components were selected; the first one is the inspector's.
    const std::vector<TComponent*>& Selection() const { return selection_; }
    void Select(std::vector<TComponent*> components);
    void ToggleSelected(TComponent* component);
    bool IsSelected(const TComponent* component) const;

    // The class a click on the form creates, or null for selecting.
    const TClassInfo* PickedClass() const { return picked_; }
    void SetPickedClass(const TClassInfo* cls) { picked_ = cls; }
    // Makes a component of the class, owned by the form and named by the designer's rule,
    // with `bounds` in the parent's client coordinates (an empty size keeps the class's
    // own), under `parent` when it is a control. Selects it.
    TComponent* CreateComponent(const TClassInfo& cls, TWinControl* parent, const TRect& bounds);

    void DeleteSelection();
    // The selected components (with what they hold) as stored-form text.
    std::string CopySelection() const;
    void CutSelection(std::string& clipboard);
    // Adds the components of the text to the selected container (or the selected
    // control's parent, or the form), renamed where their names are taken. Raises
    // EReadError for text that is not stored components; the form is then unchanged.
    void Paste(const std::string& text);
    void BringToFront();
    void SendToBack();
    // Moves or sizes the selected controls by a number of pixels.
    void Nudge(int dx, int dy, bool size);

    // Every change first keeps the form as it was; Undo goes back to it (once).
    void BeginChange();
    bool CanUndo() const { return !undo_.empty(); }
    void Undo();
    bool IsModified() const { return modified_; }
    void SetModified(bool value);

    // Told of selection changes, modifications, a right-click (the component and the
    // screen point) and a double-click.
    std::function<void()> OnSelectionChanged;
    std::function<void()> OnModified;
    std::function<void(TComponent*, TPoint)> OnContextMenu;

    // Called by the host.
    void HostModified();
    // The control a screen point falls on, among the form's own (the form when none).
    TControl* DesignControlAt(TPoint screen) const;
    void UpdateHandles();

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    enum class TDragState { None, Select, Move, Size, Rubber, Create };

    bool DesignMessage(TControl& control, TMessage& message);
    bool HandleMouse(TControl& control, TMessage& message);
    bool HandleKey(TMessage& message);
    void MouseDown(TPoint screen, bool shift, bool right, bool dbl);
    void MouseMove(TPoint screen);
    void MouseUp(TPoint screen, bool right);
    void DrawGrid(uintptr_t dc);
    void HookAll();
    void Hook(TWinControl& control);
    void UnhookAll();
    void ShowBand(const std::optional<TRect>& screenRect);
    TWinControl* ContainerAt(TPoint screen) const;
    void Reload(const std::string& text, const std::vector<std::string>& select);
    void Adopt(TCustomForm* form);
    void Changed();

    TCustomForm* form_ = nullptr;
    std::unique_ptr<TDesignerHost> host_;
    std::vector<TComponent*> selection_;
    const TClassInfo* picked_ = nullptr;
    std::vector<TGrabHandle*> handles_;
    std::map<TWinControl*, bool> hooked_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    TDragState drag_ = TDragState::None;
    TPoint dragStart_;               // screen point of the press
    int sizeHandle_ = -1;            // which of the eight handles is dragged
    std::vector<TRect> startBounds_; // of the selected controls at the press
    std::optional<TRect> band_;      // the rubber band shown now, screen coordinates
    bool dragMoved_ = false;

    std::string undo_;        // the form before the last change
    std::string pendingUndo_; // the form before the change now under way
    bool modified_ = false;
};

} // namespace kw
