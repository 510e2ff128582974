// The table from key symbols to virtual-key codes. Letters map case-blind to 'A'..'Z'
// and digits to '0'..'9', as the handheld's keyboard driver reports them whatever the
// shift state; the rest is a short fixed table.
#include "platform/display/KeySymbols.h"

#include <X11/keysym.h>

namespace {

struct KeyRow {
    unsigned long keySym;
    UINT virtualKey;
};

// The handheld's codes, written out so this file needs nothing but the key symbols.
constexpr KeyRow keyTable[] = {
    {XK_BackSpace, 0x08}, {XK_Tab, 0x09},      {XK_ISO_Left_Tab, 0x09}, {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},  {XK_Shift_L, 0x10},  {XK_Shift_R, 0x10},      {XK_Control_L, 0x11},
    {XK_Control_R, 0x11}, {XK_Alt_L, 0x12},    {XK_Alt_R, 0x12},        {XK_Escape, 0x1B},
    {XK_space, 0x20},     {XK_Prior, 0x21},    {XK_Next, 0x22},         {XK_End, 0x23},
    {XK_Home, 0x24},      {XK_Left, 0x25},     {XK_Up, 0x26},           {XK_Right, 0x27},
    {XK_Down, 0x28},      {XK_Insert, 0x2D},   {XK_Delete, 0x2E},       {XK_KP_Left, 0x25},
    {XK_KP_Up, 0x26},     {XK_KP_Right, 0x27}, {XK_KP_Down, 0x28},      {XK_KP_Home, 0x24},
    {XK_KP_End, 0x23},    {XK_KP_Prior, 0x21}, {XK_KP_Next, 0x22},      {XK_KP_Delete, 0x2E},
};

} // namespace

UINT virtualKeyFromKeySym(unsigned long keySym) {
    if (keySym >= XK_a && keySym <= XK_z) {
        return static_cast<UINT>('A' + (keySym - XK_a));
    }
    if (keySym >= XK_A && keySym <= XK_Z) {
        return static_cast<UINT>('A' + (keySym - XK_A));
    }
    if (keySym >= XK_0 && keySym <= XK_9) {
        return static_cast<UINT>('0' + (keySym - XK_0));
    }
    if (keySym >= XK_F1 && keySym <= XK_F12) {
        return static_cast<UINT>(0x70 + (keySym - XK_F1));
    }
    for (const KeyRow& row : keyTable) {
        if (row.keySym == keySym) {
            return row.virtualKey;
        }
    }
    return 0;
}
