/*
 * Defines the value-name tables the header declares for its enumerations. Each list follows its
 * enumeration's declaration order, so a name's position equals the value's ordinal: opLock,
 * ordinal 9, is the tenth string. A value inserted in an enumeration needs its name at the same
 * position here, or later names shift against their values.
 */
#include "kwdock/runtime/kwDockBrTypes.h"

namespace kw {

const TEnumNames kDockAlignNames{"TDockAlign",
                                 {"dkFloat", "dkTop", "dkBottom", "dkLeft", "dkRight"}};
const TEnumNames kDockBarStyleNames{"TDockBarStyle",
                                    {"kwdAuto", "kwdWin31", "kwdWin95", "kwdWin97"}};
// Fourteen names for ordinals 0 to 13, the bits kOptionsMask covers.
const TEnumNames kOptionNames{"TOption",
                              {"opAllowFloat", "opAllowSideDock", "opAllowTopBtmDock", "opAutoHide",
                               "opAutoSave", "opAutoAlign", "opAutoSize", "opCaption", "opCloseBox",
                               "opLock", "opSizeable", "opDblClkDock", "opShareRow", "opOverflow"}};
const TEnumNames kDockBackStyleNames{
    "TkwDockBackStyle",
    {"kwdSolid", "kwdPictureClip", "kwdPictureStretch", "kwdPicturePattern", "kwdGradient"}};
const TEnumNames kAlignChildrenNames{"TAlignChildren", {"acAcross", "acDown", "acSide", "acTop"}};
const TEnumNames kParentTypeNames{"TParentType", {"ptForm", "ptCoolbar"}};
const TEnumNames k3DEffectNames{"T3DEffect",
                                {"kw3Normal", "kw3Flat", "kw3Raised", "kw3Inset", "kw3Ridged",
                                 "kw3Grooved", "kw3Shadow", "kw3None", "kw3Disabled"}};

} // namespace kw
