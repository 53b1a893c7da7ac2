#include "kwdock/present/X11Keys.h"

#include "kwdock/win/Keyboard.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <initializer_list>

namespace kw::x11 {
namespace {

struct KeyPair {
    unsigned long keysym;
    UINT vk;
};

// Named keys, the keypad, modifiers, and the signs of the OEM keys on the layouts most
// used (US, German, French): the key carrying a sign gets the code the platform gives it.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU}, // AltGr, which the platform sees as Alt
    {XK_Pause, VK_PAUSE},
    {XK_Break, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Select, VK_SELECT},
    {XK_Print, VK_SNAPSHOT},
    {XK_Sys_Req, VK_SNAPSHOT},
    {XK_Execute, VK_EXECUTE},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XF86XK_Sleep, VK_SLEEP},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    // The keypad: digits with Num Lock, navigation without.
    {XK_KP_Enter, VK_RETURN},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB},
    {XK_KP_Equal, VK_OEM_PLUS},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    // The OEM keys by the sign they carry unshifted.
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_dead_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
    // German.
    {XK_udiaeresis, VK_OEM_1},
    {XK_odiaeresis, VK_OEM_3},
    {XK_ssharp, VK_OEM_4},
    {XK_dead_circumflex, VK_OEM_5},
    {XK_dead_acute, VK_OEM_6},
    {XK_adiaeresis, VK_OEM_7},
    {XK_numbersign, VK_OEM_2},
    // French.
    {XK_dollar, VK_OEM_1},
    {XK_colon, VK_OEM_2},
    {XK_ugrave, VK_OEM_3},
    {XK_parenright, VK_OEM_4},
    {XK_asterisk, VK_OEM_5},
    {XK_dead_diaeresis, VK_OEM_6},
    {XK_twosuperior, VK_OEM_7},
    {XK_exclam, VK_OEM_8},
};

} // namespace

UINT VirtualKeyOf(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<UINT>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    for (const KeyPair& k : kKeys)
        if (k.keysym == keysym)
            return k.vk;
    return 0;
}

UINT VirtualKeyOf(unsigned long unshifted, unsigned long shifted) {
    // A letter or a digit is one wherever it is on the key (the French digits are
    // shifted), then what the key carries unshifted.
    for (const unsigned long keysym : {unshifted, shifted}) {
        const UINT vk = VirtualKeyOf(keysym);
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
            return vk;
    }
    if (const UINT vk = VirtualKeyOf(unshifted))
        return vk;
    return VirtualKeyOf(shifted);
}

} // namespace kw::x11
