#pragma once
// What a stored form says about its form beyond the window: where it first appears, its
// style, and the query before it closes.

#include "kwdock/core/Events.h"
#include "kwdock/core/TypeInfo.h"

#include <cstdint>

namespace kw {

class TObject;

// Where a form is placed when it is first shown. The default positions leave it where it
// is (the window system has no cascade of its own).
enum class TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
using enum TPosition;

// Multiple-document styles are stored and shown as normal forms.
enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
using enum TFormStyle;

// Sets CanClose to false to keep the form open.
using TCloseQueryEvent = TEvent<TObject*, bool&>;

const TEnumNames& PositionNames();
const TEnumNames& FormStyleNames();

// The logical pixels per inch of the screen: what a form designed at another density is
// scaled to when it is read.
inline constexpr int kScreenPixelsPerInch = 96;

} // namespace kw
