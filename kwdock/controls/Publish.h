/*
 * Provides small templates that each register a property or event of a control with a class
 * description builder, pairing its name with a getter and setter, or with an accessor. Where
 * given, a default value and a Stored test go with it. A class description calls the helpers it
 * wants, and the enumerated ones take their names from the tables declared first.
 */
#pragma once
// Shared pieces of the published-property tables of controls, so each leaf class (and a
// package's own controls) publishes the same properties with the same rules in its own
// order. Each helper adds one property to a TClassInfoBuilder<C> for a control class C.
// The parent rule: Color, Font, ShowHint and Ctl3D are not stored while the matching
// Parent... property is set.

#include "kwdock/controls/Controls.h"
#include "kwdock/controls/Menus.h"
#include "kwdock/core/TypeInfo.h"

namespace kw {

const TEnumNames& AlignNames();
const TEnumNames& AlignmentNames();
const TEnumNames& BevelCutNames();
const TEnumNames& BorderStyleNames();     // bsNone, bsSingle (panels)
const TEnumNames& FormBorderStyleNames(); // all six (forms)
const TEnumNames& DragModeNames();
const TEnumNames& BorderIconNames();
const TEnumNames& WindowStateNames();

// The default 0 is alNone, the first name in AlignNames().
template <class B> void PublishAlign(B& b) {
    b.Enum("Align", AlignNames(), &TControl::Align, &TControl::SetAlign).Default(0);
}
template <class B> void PublishCaption(B& b) {
    b.Str("Caption", &TControl::Caption, &TControl::SetCaption);
}
// The caller passes the default because classes start with different colours; it should match what
// the constructor sets. The Stored test casts the object to TControl without a check, so this
// helper belongs only in descriptions of TControl descendants.
template <class B> void PublishColor(B& b, TColor defaultColor) {
    b.Color("Color", &TControl::Color, &TControl::SetColor)
        .Default(defaultColor)
        .Stored([](const TObject& o) { return !static_cast<const TControl&>(o).ParentColor(); });
}
// Uses TWinControl members and an unchecked cast to it, so it is only for windowed controls.
template <class B> void PublishCtl3D(B& b) {
    b.Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Stored([](const TObject& o) {
        return !static_cast<const TWinControl&>(o).ParentCtl3D();
    });
}
template <class B> void PublishDragCursor(B& b) {
    b.Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag);
}
template <class B> void PublishDragMode(B& b) {
    b.Enum("DragMode", DragModeNames(), &TControl::DragMode, &TControl::SetDragMode).Default(0);
}
template <class B> void PublishEnabled(B& b) {
    b.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(1);
}
// Registers only an accessor for the font object and no setter: changes are made to the control's
// existing font, not by replacing it.
template <class B> void PublishFont(B& b) {
    b.Object("Font", [](TControl& c) -> TPersistent* {
         return c.Font();
     }).Stored([](const TObject& o) { return !static_cast<const TControl&>(o).ParentFont(); });
}
// The flag is given as 1 or 0 because Default takes a number here. Pass true for a class whose
// constructor turns ParentColor on.
template <class B> void PublishParentColor(B& b, bool defaultValue = false) {
    b.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
        .Default(defaultValue ? 1 : 0);
}
template <class B> void PublishParentCtl3D(B& b) {
    b.Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(1);
}
template <class B> void PublishParentFont(B& b, bool defaultValue = true) {
    b.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
        .Default(defaultValue ? 1 : 0);
}
template <class B> void PublishParentShowHint(B& b) {
    b.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(1);
}
// The property is handled as a plain TComponent, so the setter narrows it again. A component of
// another type becomes null in the dynamic_cast, and the control is then given no menu.
template <class B> void PublishPopupMenu(B& b) {
    b.Component(
        "PopupMenu", [](const TControl& c) -> TComponent* { return c.PopupMenu(); },
        [](TControl& c, TComponent* m) { c.SetPopupMenu(dynamic_cast<TPopupMenu*>(m)); });
}
template <class B> void PublishShowHint(B& b) {
    b.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored([](const TObject& o) {
        return !static_cast<const TControl&>(o).ParentShowHint();
    });
}
// The default -1 lies outside the valid positions, which start at 0, so a control placed first
// still differs from the default.
template <class B> void PublishTabOrder(B& b) {
    b.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
}
template <class B> void PublishTabStop(B& b, bool defaultValue = false) {
    b.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
        .Default(defaultValue ? 1 : 0);
}
// A control that hides itself in its constructor differs from this default of 1.
template <class B> void PublishVisible(B& b) {
    b.Bool("Visible", &TControl::Visible, &TControl::SetVisible).Default(1);
}
template <class B> void PublishOnClick(B& b) {
    b.Event("OnClick", &TControl::OnClick);
}
template <class B> void PublishOnDblClick(B& b) {
    b.Event("OnDblClick", &TControl::OnDblClick);
}
template <class B> void PublishOnMouseDown(B& b) {
    b.Event("OnMouseDown", &TControl::OnMouseDown);
}
template <class B> void PublishOnMouseMove(B& b) {
    b.Event("OnMouseMove", &TControl::OnMouseMove);
}
template <class B> void PublishOnMouseUp(B& b) {
    b.Event("OnMouseUp", &TControl::OnMouseUp);
}
template <class B> void PublishOnResize(B& b) {
    b.Event("OnResize", &TControl::OnResize);
}
// OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp, in that order.
template <class B> void PublishMouseEvents(B& b) {
    PublishOnClick(b);
    PublishOnDblClick(b);
    PublishOnMouseDown(b);
    PublishOnMouseMove(b);
    PublishOnMouseUp(b);
}

} // namespace kw
