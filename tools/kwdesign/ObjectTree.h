#pragma once
// TObjectTree: the designer's window with the form's components as a tree: each control
// under its parent, the components that are no controls under the form, indented by
// depth. Its selection follows the design surface's, and a click on a line selects that
// component on the surface.

#include "kwdock/core/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace kw {

class TComponent;
class TCustomForm;
class TListBox;

class TObjectTree {
  public:
    // Makes the window at the screen rectangle, owned by `owner`.
    TObjectTree(TComponent* owner, const TRect& bounds);
    TObjectTree(const TObjectTree&) = delete;
    TObjectTree& operator=(const TObjectTree&) = delete;

    TCustomForm* Window() const { return window_; }
    TListBox* List() const { return list_; }
    // Lists the form's components again (null: none), the selected one marked.
    void Show(TCustomForm* form, const std::vector<TComponent*>& selection);
    // The names in list order, indented by two blanks a level.
    const std::vector<std::string>& Lines() const;
    // The name of a line's component (empty for none), and the line of a name (-1).
    // Names, not pointers: an undo makes the form's components again.
    std::string NameAt(int line) const;
    int LineOf(const std::string& name) const;
    // Told of a click on a line, with the component's name.
    std::function<void(const std::string&)> OnSelect;

  private:
    TCustomForm* window_;
    TListBox* list_;
    std::vector<std::string> names_; // by line
};

} // namespace kw
