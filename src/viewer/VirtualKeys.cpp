/*
 * Translates Qt key codes into the virtual-key codes the page view's handlers take. The keypad
 * modifier separates the keypad's plus and minus from the main keyboard's, and any key not listed
 * gives 0.
 */
#include "viewer/VirtualKeys.h"

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    switch (qtKey) {
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Hangul_Hanja:
    // Both Qt codes share one virtual key.
    case Qt::Key_Kanji: return VK_HANJA;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    // The main keyboard's plus sits on the equals key.
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    // The shifted minus key counts as minus.
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    default: return 0;
    }
}
