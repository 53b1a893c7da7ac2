#pragma once
// Registers the controls layer's classes with the class registry so stored forms can
// create them by name: TForm, TPanel, TSpeedButton, TLabel, TTimer, TPopupMenu.

namespace kw {

void RegisterControlClasses();

} // namespace kw
