// The key symbols that become virtual-key codes, and that any other gives 0.
#include "platform/display/KeySymbols.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

// Runs virtualKeyFromKeySym over a table of X key symbols with their expected codes, then over
// symbols that must give 0.
TEST(KeySymbols, MapsTheKeysTheControlsUse) {
    struct Row {
        unsigned long keySym;
        UINT virtualKey;
    };
    // Several symbols share one code: both cases of a letter give the capital, and left and right
    // Shift give 0x10. The function keys run on from 0x70, so F12 is 0x70 + 11 = 0x7B.
    const Row rows[] = {
        {XK_a, 'A'},          {XK_A, 'A'},
        {XK_z, 'Z'},          {XK_Z, 'Z'},
        {XK_0, '0'},          {XK_9, '9'},
        {XK_Return, 0x0D},    {XK_KP_Enter, 0x0D},
        {XK_Tab, 0x09},       {XK_ISO_Left_Tab, 0x09},
        {XK_space, 0x20},     {XK_BackSpace, 0x08},
        {XK_Delete, 0x2E},    {XK_Escape, 0x1B},
        {XK_Left, 0x25},      {XK_Up, 0x26},
        {XK_Right, 0x27},     {XK_Down, 0x28},
        {XK_Home, 0x24},      {XK_End, 0x23},
        {XK_Prior, 0x21},     {XK_Next, 0x22},
        {XK_Shift_L, 0x10},   {XK_Shift_R, 0x10},
        {XK_Control_L, 0x11}, {XK_Control_R, 0x11},
        {XK_F1, 0x70},        {XK_F12, 0x7B},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(virtualKeyFromKeySym(row.keySym), row.virtualKey) << "keysym " << row.keySym;
    }
}

TEST(KeySymbols, UnknownSymbolsGiveNoKey) {
    // XK_F13 lies just past the last mapped function key. XK_exclam has the value 0x21, which is
    // also the code for Prior, so a symbol passed through unchanged would be caught.
    const unsigned long unknown[] = {0, XK_exclam, XK_adiaeresis, XK_Menu, XK_F13, 0xFFFFFFFFul};
    for (unsigned long keySym : unknown) {
        EXPECT_EQ(virtualKeyFromKeySym(keySym), 0u) << "keysym " << keySym;
    }
}

} // namespace
