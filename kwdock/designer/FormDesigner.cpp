/*
 * Implements the designer host around a helper component, TWatch, that holds the form and
 * selection pointers. Free notifications sent to it clear those pointers, so Form() and
 * Selection() return null instead of a dangling pointer. Editors name components, select them and
 * report changes through the host.
 */
#include "kwdock/designer/FormDesigner.h"

#include "kwdock/controls/Forms.h"
#include "kwdock/core/Component.h"
#include "kwdock/core/Strings.h"
#include "kwdock/designer/ComponentEditor.h"

namespace kw {

// A component of no owner that clears its references when what they name is freed.
class TFormDesigner::TWatch final : public TComponent {
  public:
    TWatch() : TComponent(nullptr) {}
    TCustomForm* form = nullptr;
    TComponent* selection = nullptr;

  protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove) {
            if (component == form)
                form = nullptr;
            if (component == selection)
                selection = nullptr;
        }
        TComponent::Notification(component, operation);
    }
};

TFormDesigner::TFormDesigner(TCustomForm* form) : watch_(new TWatch) {
    watch_->form = form;
    if (form)
        watch_->FreeNotification(form);
}

TFormDesigner::~TFormDesigner() {
    // The watch has no owner, so the designer has to free it.
    watch_->Free();
}

TCustomForm* TFormDesigner::Form() const {
    return watch_->form;
}

std::string TFormDesigner::UniqueName(const std::string& base) {
    TCustomForm* form = Form();
    for (long long n = 1;; ++n) {
        const std::string name = base + IntToStr(n);
        // With kwSpace1 and kwSpace2 taken, "kwSpace" gives kwSpace3; without a form the first
        // candidate is returned unchecked.
        if (!form || (!SameText(form->Name(), name) && !form->FindComponent(name)))
            return name;
    }
}

void TFormDesigner::SelectComponent(TComponent* component) {
    TComponent* old = watch_->selection;
    if (old == component)
        return;
    watch_->selection = component;
    // The form's notification stays even when the form is deselected, because the watch still
    // needs it to clear its form pointer.
    if (old && old != watch_->form)
        watch_->RemoveFreeNotification(old);
    if (component)
        watch_->FreeNotification(component);
}

TComponent* TFormDesigner::Selection() const {
    return watch_->selection;
}

void TFormDesigner::Modified() {
    ++modifiedCount_;
}

void TFormDesigner::ShowMethod(const std::string& name) {
    shownMethod_ = name;
}

std::unique_ptr<TComponentEditor> TFormDesigner::EditorFor(TComponent* component) {
    return GetComponentEditor(component, this);
}

} // namespace kw
