#pragma once
// TDesignSurface: the form being designed, shown in design mode on a dotted grid. It
// takes the mouse and keyboard input meant for the form's controls and turns it into
// the designer's actions: selecting (click, shift-click, rubber band), moving and sizing
// by mouse (snapped to the grid) and by the arrow keys, creating the class picked on the
// palette by a click or a dragged rectangle, deleting, cut, copy and paste as stored-form
// text, and an undo stack of named steps, each the form's stored text before and after.

#include "kwdock/core/Component.h"
#include "kwdock/core/Geometry.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/win/Types.h"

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

// What cut and copy put down and paste takes up: stored-form text on the platform's
// clipboard, so that it pastes into another designer or an editor too.
std::string DesignClipboardText();
void SetDesignClipboardText(const std::string& text);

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

    void DeleteSelection(const std::string& stepName = "Delete");
    // Every component of the form; the next or previous one in creation order (Tab).
    void SelectAll();
    void SelectNext(bool forward);
    // The selected components (with what they hold) as stored-form text.
    std::string CopySelection() const;
    // Deletes the selection and gives its text (empty: nothing was cut).
    std::string CutSelection();
    // Adds the components of the text to the selected container (or the selected
    // control's parent, or the form), renamed where their names are taken. Raises
    // EReadError for text that is not stored components; the form is then unchanged.
    void Paste(const std::string& text);
    void BringToFront();
    void SendToBack();
    // Moves or sizes the selected controls by a number of pixels.
    void Nudge(int dx, int dy, bool size);

    // Names the change about to be made ("Move", "Paste", "Width"); the step it makes
    // on the undo stack once it is reported carries that name.
    void BeginChange(std::string name = "Change");
    // Undo and redo reload the form as it was before or after a step; the stack keeps
    // the last kUndoLimit steps, and a new change drops what was undone.
    static constexpr size_t kUndoLimit = 200;
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    // The name of the step Undo or Redo would take, or empty.
    std::string UndoName() const;
    std::string RedoName() const;
    size_t UndoCount() const { return position_; }
    void Undo();
    void Redo();
    // Modified while the stack is not where the form was last saved or read.
    bool IsModified() const { return static_cast<std::ptrdiff_t>(position_) != savedPosition_; }
    // false: the form as it is now is the saved one; true: it differs from every state
    // on the stack (a form taken from a recovery file).
    void SetModified(bool value);
    // The stored text of the form as the stack has it now.
    const std::string& CurrentText() const { return current_; }

    // Told of selection changes, modifications, a right-click (the component and the
    // screen point) and a double-click.
    std::function<void()> OnSelectionChanged;
    std::function<void()> OnModified;
    std::function<void(TComponent*, TPoint)> OnContextMenu;
    // Told of a key the surface does not take itself (Ctrl+N, Ctrl+O, Ctrl+S, F9).
    std::function<void(UINT key, bool ctrl, bool shift)> OnShortcut;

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
    void Settle(size_t step);
    void KeepHandlesLastInTabOrder();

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

    struct TUndoStep {
        std::string Name;
        std::string Before;
        std::string After;
    };
    std::vector<TUndoStep> steps_;
    size_t position_ = 0;                // steps_[0, position_) are done, the rest undone
    std::ptrdiff_t savedPosition_ = 0;   // where the saved form is; -1 when on no step
    std::string current_;                // == the form's text at position_
    std::string pendingName_ = "Change"; // the name of the change under way
};

} // namespace kw
