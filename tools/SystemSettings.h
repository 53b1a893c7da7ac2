#pragma once
// What a script reaches beside components: the screen (Screen.Cursor, the cursor shown,
// by its cursor name; Screen.NewStyleControls), the system metrics (Metrics.SM_CXFRAME)
// and the system colours (Colors.clBtnFace, as a colour value).

#include "kwdock/win/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kw {

// Whether NAME.PROP names a setting: NAME is Screen, Metrics or Colors.
bool IsSettingPath(std::string_view path);
// The setting's present value; raises EConvertError for an unknown setting.
std::string SettingText(std::string_view path);
// How SettingText would show `text`; raises EConvertError when it is no value of it.
std::string CanonicalSettingText(std::string_view path, std::string_view text);
// Sets it, then has every window take the new frame and paint again. Screen.Cursor is
// read only.
void SetSetting(std::string_view path, std::string_view text);

// The cursor's name: crDrag for the cursor Screen gives for crDrag, else the standard
// cursor's IDC_ name, crNone for no cursor.
std::string CursorName(HCURSOR cursor);

} // namespace kw
