#pragma once
// The keys the page view acts on, by the virtual-key codes its handlers take,
// and the translation of Qt's keys into them.

#include <Qt>

enum VirtualKey {
    VK_RETURN = 0x0D,
    VK_CONTROL = 0x11,
    // The same code stands for the Kanji key.
    VK_HANJA = 0x19,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_MINUS = 0xBD,
};

// The virtual key of a Qt key; the keypad's plus and minus keep their own
// codes. 0 for a key the view does not know.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
