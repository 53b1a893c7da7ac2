#pragma once
// Registers the controls layer's classes with the class registry so stored forms can
// create them by name: TForm, TPanel, TSpeedButton, TLabel, TTimer, TPopupMenu.

#include "kwdock/core/Object.h"

#include <vector>

namespace kw {

void RegisterControlClasses();
// The platform's standard controls (buttons, check boxes, group boxes, shapes, images ...),
// registered by RegisterControlClasses, in the order the designer's palette shows them.
const std::vector<const TClassInfo*>& StandardControlClasses();
void RegisterStandardControlClasses();

} // namespace kw
