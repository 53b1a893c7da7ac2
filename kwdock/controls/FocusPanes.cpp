/*
 * Keeps one list, shared by all forms, of which control is a focus pane of which form, and answers
 * lookups from it. It holds plain pointers and owns nothing, so entries must go before their
 * objects do; a form's Destroy calls ForgetFocusPanes for that.
 */
#include "kwdock/controls/FocusPanes.h"

#include "kwdock/controls/Controls.h"

#include <algorithm>
#include <utility>

namespace kw {

namespace {

// (pane, form) in the order added; a pane appears once. One user-interface thread.
std::vector<std::pair<TWinControl*, TCustomForm*>>& Panes() {
    static std::vector<std::pair<TWinControl*, TCustomForm*>> panes;
    return panes;
}

} // namespace

void SetFocusPaneForm(TWinControl* pane, TCustomForm* form) {
    auto& panes = Panes();
    // Erasing first keeps a pane unique and moves one that is added again to the end.
    std::erase_if(panes, [pane](const auto& p) { return p.first == pane; });
    if (pane && form)
        panes.emplace_back(pane, form);
}

std::vector<TWinControl*> FocusPanes(const TCustomForm* form) {
    std::vector<TWinControl*> result;
    for (const auto& [pane, owner] : Panes())
        if (owner == form)
            result.push_back(pane);
    return result;
}

TCustomForm* FocusPaneForm(const TWinControl* control) {
    for (const auto& [pane, owner] : Panes())
        if (pane == control)
            return owner;
    return nullptr;
}

bool InFocusPane(const TCustomForm* form, const TWinControl* control) {
    // Without this test a null form would match any control that is no pane, since FocusPaneForm
    // returns null for it.
    if (!form)
        return false;
    for (const TWinControl* c = control; c; c = c->Parent())
        if (FocusPaneForm(c) == form)
            return true;
    return false;
}

void ForgetFocusPanes(const TCustomForm* form) {
    std::erase_if(Panes(), [form](const auto& p) { return p.second == form; });
}

} // namespace kw
