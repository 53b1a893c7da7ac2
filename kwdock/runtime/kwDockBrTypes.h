#pragma once
// Shared types of the run-time unit: the enumerations (one byte each, ordinals in the
// order listed), the option set and the unit's exception classes.

#include "kwdock/core/Exceptions.h"
#include "kwdock/core/Set.h"
#include "kwdock/core/TypeInfo.h"

#include <cstdint>

namespace kw {

// Where a bar sits. The ordinals 0..4 coincide with TAlign's alNone..alRight.
enum class TDockAlign : uint8_t { dkFloat, dkTop, dkBottom, dkLeft, dkRight };
using enum TDockAlign;

// The look of a bar's frame; kwdAuto follows the system's NewStyleControls.
enum class TDockBarStyle : uint8_t { kwdAuto, kwdWin31, kwdWin95, kwdWin97 };
using enum TDockBarStyle;

enum class TOption : uint8_t {
    opAllowFloat,
    opAllowSideDock,
    opAllowTopBtmDock,
    opAutoHide,
    opAutoSave,
    opAutoAlign,
    opAutoSize,
    opCaption,
    opCloseBox,
    opLock,
    opSizeable,
    opDblClkDock,
    opShareRow, // docked bars of one edge stand side by side in rows (DockRow, DockPos)
    opOverflow, // a docked bar too short for its tools lists the rest behind a chevron
};
using enum TOption;
// Held in 16 bits; bits 14 and 15 are always 0.
using TOptions = TSet<TOption>;
inline constexpr uint16_t kDefaultOptionsMask = 0x0DE7;
inline constexpr TOptions kDefaultOptions = TOptions::FromMask(kDefaultOptionsMask);
inline constexpr uint32_t kOptionsMask = 0x3FFF;

enum class TkwDockBackStyle : uint8_t {
    kwdSolid,
    kwdPictureClip,
    kwdPictureStretch,
    kwdPicturePattern,
    kwdGradient,
};
using enum TkwDockBackStyle;

// The arrangement handed to the layout and the measurement.
enum class TAlignChildren : uint8_t { acAcross, acDown, acSide, acTop };
using enum TAlignChildren;

enum class TParentType : uint8_t { ptForm, ptCoolbar };
using enum TParentType;

enum class T3DEffect : uint8_t {
    kw3Normal,
    kw3Flat,
    kw3Raised,
    kw3Inset,
    kw3Ridged,
    kw3Grooved,
    kw3Shadow,
    kw3None,
    kw3Disabled,
};
using enum T3DEffect;

// Value names for stored forms and the designer.
extern const TEnumNames kDockAlignNames;
extern const TEnumNames kDockBarStyleNames;
extern const TEnumNames kOptionNames;
extern const TEnumNames kDockBackStyleNames;
extern const TEnumNames kAlignChildrenNames;
extern const TEnumNames kParentTypeNames;
extern const TEnumNames k3DEffectNames;

// Hooking a handle that names no window.
class ENotOwnerError : public Exception {
    using Exception::Exception;
};

// A colour index beyond the gradient's table.
class EInvalidIndex : public Exception {
    using Exception::Exception;
};

} // namespace kw
