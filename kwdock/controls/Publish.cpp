/*
 * Holds the name tables for the enumerated properties of controls. Each table is built on the
 * first call of its function and the same object is returned from then on, so callers can keep the
 * reference.
 */
#include "kwdock/controls/Publish.h"

namespace kw {

// The names carry no numbers, so their order is all that ties them to values: append or reorder
// only together with the enum.
const TEnumNames& AlignNames() {
    static const TEnumNames names{"TAlign",
                                  {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
    return names;
}

const TEnumNames& AlignmentNames() {
    static const TEnumNames names{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
    return names;
}

const TEnumNames& BevelCutNames() {
    static const TEnumNames names{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
    return names;
}

const TEnumNames& BorderStyleNames() {
    static const TEnumNames names{"TBorderStyle", {"bsNone", "bsSingle"}};
    return names;
}

// Shares bsNone and bsSingle with BorderStyleNames, but is a separate, longer table.
const TEnumNames& FormBorderStyleNames() {
    static const TEnumNames names{
        "TFormBorderStyle",
        {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
    return names;
}

const TEnumNames& DragModeNames() {
    static const TEnumNames names{"TDragMode", {"dmManual", "dmAutomatic"}};
    return names;
}

const TEnumNames& BorderIconNames() {
    static const TEnumNames names{"TBorderIcons",
                                  {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
    return names;
}

const TEnumNames& WindowStateNames() {
    static const TEnumNames names{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
    return names;
}

} // namespace kw
