/*
 * Keeps a list box of a form's components and turns list lines back into component names. Show
 * fills names_ and the visible lines through one helper, so a list index is also an index into
 * names_, and NameAt and LineOf convert between the two. A click goes through NameAt to OnSelect,
 * which gets a name and never a pointer. The list is a snapshot: it changes only when Show is
 * called again.
 */
#include "tools/kwdesign/ObjectTree.h"

#include "kwdock/controls/Forms.h"
#include "kwdock/controls/ListBox.h"

#include <algorithm>
#include <functional>

namespace kw {

TObjectTree::TObjectTree(TComponent* owner, const TRect& bounds) {
    window_ = new TForm(owner, TCustomForm::CreateNewTag{});
    window_->SetName("ObjectTree");
    window_->SetCaption("Object tree");
    window_->SetBorderStyle(bsSizeToolWin);
    window_->SetBoundsRect(bounds);
    list_ = new TListBox(window_);
    list_->SetName("ObjectList");
    list_->SetParent(window_);
    list_->SetAlign(alClient);
    list_->OnClick() = [this](TObject*) {
        const std::string name = NameAt(list_->ItemIndex());
        if (!name.empty() && OnSelect)
            OnSelect(name);
    };
    window_->Show();
}

void TObjectTree::Show(TCustomForm* form, const std::vector<TComponent*>& selection) {
    names_.clear();
    std::vector<std::string> lines;
    auto add = [&](TComponent* c, int depth) {
        names_.push_back(c->Name());
        // Two blanks a level: a control at depth 2 starts after four blanks. Only the visible line
        // is indented, names_ keeps the bare name.
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + c->Name() + ": " +
                        c->ClassName());
    };
    if (form) {
        std::function<void(TWinControl&, int)> children = [&](TWinControl& parent, int depth) {
            for (int i = 0; i < parent.ControlCount(); ++i) {
                TControl* c = parent.Controls(i);
                // Skipping here also leaves out everything parented below such a control.
                if (c->Owner() != form)
                    continue; // the designer's own, such as the handles
                add(c, depth);
                if (auto* w = dynamic_cast<TWinControl*>(c))
                    children(*w, depth + 1);
            }
        };
        add(form, 0);
        children(*form, 1);
        // Components that are no controls have no parent to sit under, so they follow the control
        // tree at depth 1.
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (!dynamic_cast<TControl*>(form->Components(i)))
                add(form->Components(i), 1);
    }
    list_->SetItems(lines);
    // The list marks one line, so only the first of several selected components shows. A name not
    // listed gives -1, which marks none.
    const int line = selection.empty() ? -1 : LineOf(selection.front()->Name());
    list_->SetItemIndex(line);
}

const std::vector<std::string>& TObjectTree::Lines() const {
    return list_->Items();
}

std::string TObjectTree::NameAt(int line) const {
    return line >= 0 && line < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(line)]
                                                               : std::string();
}

int TObjectTree::LineOf(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

} // namespace kw
