#include "kwdock/design/kwDkbDsn.h"

#include "kwdock/core/TypeInfo.h"
#include "kwdock/designer/FormDesigner.h"
#include "kwdock/runtime/kwDockBr.h"
#include "kwdock/win/Input.h"

namespace kw {

namespace {
constexpr const char* kSpaceBaseName = "kwSpace";
}

int TKWDockBarEditor::GetVerbCount() {
    return 1;
}

std::string TKWDockBarEditor::GetVerb(int index) {
    return index == 0 ? "Add &Space" : "";
}

void TKWDockBarEditor::ExecuteVerb(int index) {
    if (index != 0)
        return;
    auto* bar = dynamic_cast<TkwDockBar*>(Component());
    if (!bar || !Designer())
        return;
    // Owned by the designed form, so the spacer is stored with it.
    auto* space = new TkwSpace(Designer()->Form());
    try {
        TPoint mouse;
        GetCursorPos(mouse);
        mouse = bar->ScreenToClient(mouse);
        space->SetName(Designer()->UniqueName(kSpaceBaseName));
        // Placed before it has a parent, so it keeps the size it was created with.
        space->SetLeft(mouse.X);
        space->SetTop(mouse.Y);
        space->SetParent(bar);
        // With opAutoAlign the arrangement orders the spacer in by its position.
        bar->Realign();
    } catch (...) {
        space->Free();
        throw;
    }
    Designer()->SelectComponent(space);
    Designer()->Modified();
}

void TDockPropEdit::GetValues(const TGetStrProc& proc) {
    const TEnumNames* names = GetPropType();
    if (!names)
        return;
    for (int ordinal : {1, 2})
        if (ordinal < static_cast<int>(names->Names.size()))
            proc(GetEnumName(*names, ordinal));
}

} // namespace kw
