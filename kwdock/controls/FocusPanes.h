#pragma once
// Focus panes: windowed controls besides a form's own tab order that F6 / Shift+F6 cycle
// the focus through (a form's tool bars, docked in it or floating in windows of their
// own). A pane belongs to one form; it leaves the list when it or the form is freed.

#include <vector>

namespace kw {

class TCustomForm;
class TWinControl;

// Adds `pane` to `form`'s panes, moving it from another form's list; null removes it.
void SetFocusPaneForm(TWinControl* pane, TCustomForm* form);
// The panes of `form` in the order they were added.
std::vector<TWinControl*> FocusPanes(const TCustomForm* form);
// The form a pane belongs to, or null when `control` is no pane.
TCustomForm* FocusPaneForm(const TWinControl* control);
// Whether `control` is one of the form's panes or lies inside one.
bool InFocusPane(const TCustomForm* form, const TWinControl* control);
// Removes the form and its panes (the form is being freed).
void ForgetFocusPanes(const TCustomForm* form);

} // namespace kw
