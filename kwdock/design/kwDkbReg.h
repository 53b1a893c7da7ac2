#pragma once
// Registration of the dock bar with the form designer.

namespace kw {

// Puts TkwDockBar on the palette page "Quarn", makes TkwSpace known to the streaming
// system (no palette entry) and gives the bar its component editor.
void Register();

} // namespace kw
