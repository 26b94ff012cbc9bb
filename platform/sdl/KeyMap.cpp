/*
 * Maps SDL key positions to Windows virtual-key codes and set-1 scan codes: letters, digits and
 * function keys by arithmetic on SDL's ordering, the rest through a switch, and keypad keys last
 * through a table where Num Lock picks the code. SideSpecificKey and ControlCharacter add the left
 * and right modifier codes and the characters keys give without text.
 */
#include "platform/sdl/KeyMap.h"

namespace platform
{
namespace
{

// KP_8 gives 0x68 with Num Lock on and 0x26 with it off, the same code as the Up arrow; the scan
// code is the same both ways, and a position not in the table gives {0, 0}.
KeyCode KeypadKey(SDL_Scancode scancode, bool numLock)
{
    struct Keypad
    {
        SDL_Scancode scancode;
        int digitKey;      // with Num Lock on
        int navigationKey; // with Num Lock off
        int scanCode;
    };
    static const Keypad keys[] = {
        {SDL_SCANCODE_KP_0, 0x60, 0x2D, 0x52},      {SDL_SCANCODE_KP_1, 0x61, 0x23, 0x4F},
        {SDL_SCANCODE_KP_2, 0x62, 0x28, 0x50},      {SDL_SCANCODE_KP_3, 0x63, 0x22, 0x51},
        {SDL_SCANCODE_KP_4, 0x64, 0x25, 0x4B},      {SDL_SCANCODE_KP_5, 0x65, vk::Clear, 0x4C},
        {SDL_SCANCODE_KP_6, 0x66, 0x27, 0x4D},      {SDL_SCANCODE_KP_7, 0x67, 0x24, 0x47},
        {SDL_SCANCODE_KP_8, 0x68, 0x26, 0x48},      {SDL_SCANCODE_KP_9, 0x69, 0x21, 0x49},
        {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E, 0x53},
    };
    for (const Keypad& key : keys)
    {
        if (key.scancode == scancode)
            return {numLock ? key.digitKey : key.navigationKey, key.scanCode};
    }
    return {};
}

} // namespace

KeyCode KeyFromScancode(SDL_Scancode scancode, bool numLock)
{
    // Letters and digits: SDL numbers A..Z and 1..9, 0 in keyboard order.
    static const int letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    {
        // SDL_SCANCODE_C gives index 2, so 'C' and scan code 0x2E.
        const int index = scancode - SDL_SCANCODE_A;
        return {'A' + index, letterScans[index]};
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return {'1' + (scancode - SDL_SCANCODE_1), 0x02 + (scancode - SDL_SCANCODE_1)};
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return {0x70 + (scancode - SDL_SCANCODE_F1), 0x3B + (scancode - SDL_SCANCODE_F1)};
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return {0x7C + (scancode - SDL_SCANCODE_F13), 0};

    switch (scancode)
    {
    case SDL_SCANCODE_0:
        return {'0', 0x0B};
    case SDL_SCANCODE_RETURN:
        return {vk::Return, 0x1C};
    // With the extended prefix dropped, keypad Enter shares the main Enter's code and scan code.
    case SDL_SCANCODE_KP_ENTER:
        return {vk::Return, 0x1C};
    case SDL_SCANCODE_ESCAPE:
        return {vk::Escape, 0x01};
    case SDL_SCANCODE_BACKSPACE:
        return {vk::Back, 0x0E};
    case SDL_SCANCODE_TAB:
        return {vk::Tab, 0x0F};
    case SDL_SCANCODE_SPACE:
        return {0x20, 0x39};
    case SDL_SCANCODE_MINUS:
        return {0xBD, 0x0C};
    case SDL_SCANCODE_EQUALS:
        return {0xBB, 0x0D};
    case SDL_SCANCODE_LEFTBRACKET:
        return {0xDB, 0x1A};
    case SDL_SCANCODE_RIGHTBRACKET:
        return {0xDD, 0x1B};
    case SDL_SCANCODE_BACKSLASH:
        return {0xDC, 0x2B};
    case SDL_SCANCODE_NONUSBACKSLASH:
        return {0xE2, 0x56};
    case SDL_SCANCODE_SEMICOLON:
        return {0xBA, 0x27};
    case SDL_SCANCODE_APOSTROPHE:
        return {0xDE, 0x28};
    case SDL_SCANCODE_GRAVE:
        return {0xC0, 0x29};
    case SDL_SCANCODE_COMMA:
        return {0xBC, 0x33};
    case SDL_SCANCODE_PERIOD:
        return {0xBE, 0x34};
    case SDL_SCANCODE_SLASH:
        return {0xBF, 0x35};
    case SDL_SCANCODE_CAPSLOCK:
        return {vk::Capital, 0x3A};
    case SDL_SCANCODE_F11:
        return {0x7A, 0x57};
    case SDL_SCANCODE_F12:
        return {0x7B, 0x58};
    case SDL_SCANCODE_PRINTSCREEN:
        return {0x2C, 0x37};
    case SDL_SCANCODE_SCROLLLOCK:
        return {vk::Scroll, 0x46};
    case SDL_SCANCODE_PAUSE:
        return {vk::Pause, 0x45};
    // Insert through the arrows share their scan codes with the keypad keys in KeypadKey.
    case SDL_SCANCODE_INSERT:
        return {0x2D, 0x52};
    case SDL_SCANCODE_HOME:
        return {0x24, 0x47};
    case SDL_SCANCODE_PAGEUP:
        return {0x21, 0x49};
    case SDL_SCANCODE_DELETE:
        return {0x2E, 0x53};
    case SDL_SCANCODE_END:
        return {0x23, 0x4F};
    case SDL_SCANCODE_PAGEDOWN:
        return {0x22, 0x51};
    case SDL_SCANCODE_RIGHT:
        return {0x27, 0x4D};
    case SDL_SCANCODE_LEFT:
        return {0x25, 0x4B};
    case SDL_SCANCODE_DOWN:
        return {0x28, 0x50};
    case SDL_SCANCODE_UP:
        return {0x26, 0x48};
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return {vk::NumLock, 0x45};
    case SDL_SCANCODE_KP_DIVIDE:
        return {0x6F, 0x35};
    case SDL_SCANCODE_KP_MULTIPLY:
        return {0x6A, 0x37};
    case SDL_SCANCODE_KP_MINUS:
        return {0x6D, 0x4A};
    case SDL_SCANCODE_KP_PLUS:
        return {0x6B, 0x4E};
    case SDL_SCANCODE_APPLICATION:
        return {0x5D, 0x5D};
    case SDL_SCANCODE_LGUI:
        return {0x5B, 0x5B};
    case SDL_SCANCODE_RGUI:
        return {0x5C, 0x5C};
    case SDL_SCANCODE_LSHIFT:
        return {vk::Shift, 0x2A};
    case SDL_SCANCODE_RSHIFT:
        return {vk::Shift, 0x36};
    case SDL_SCANCODE_LCTRL:
        return {vk::Control, 0x1D};
    // Both Ctrl keys and both Alt keys give one code here; SideSpecificKey tells the sides apart.
    case SDL_SCANCODE_RCTRL:
        return {vk::Control, 0x1D};
    case SDL_SCANCODE_LALT:
        return {vk::Menu, 0x38};
    case SDL_SCANCODE_RALT:
        return {vk::Menu, 0x38};
    default:
        // Anything else not in the keypad table gives {0, 0}, which TranslateKey treats as no
        // Windows key.
        return KeypadKey(scancode, numLock);
    }
}

int SideSpecificKey(SDL_Scancode scancode)
{
    // Only the six modifier positions have a side-specific code.
    switch (scancode)
    {
    case SDL_SCANCODE_LSHIFT:
        return vk::LShift;
    case SDL_SCANCODE_RSHIFT:
        return vk::RShift;
    case SDL_SCANCODE_LCTRL:
        return vk::LControl;
    case SDL_SCANCODE_RCTRL:
        return vk::RControl;
    case SDL_SCANCODE_LALT:
        return vk::LMenu;
    case SDL_SCANCODE_RALT:
        return vk::RMenu;
    default:
        return 0;
    }
}

int ControlCharacter(int virtualKey, bool ctrl)
{
    // These four give their character with or without Ctrl.
    switch (virtualKey)
    {
    case vk::Return:
        return 13;
    case vk::Back:
        return 8;
    case vk::Tab:
        return 9;
    case vk::Escape:
        return 27;
    default:
        break;
    }
    // Ctrl+A gives 1 and Ctrl+Z 26; without ctrl a letter gives 0 so its text is used.
    if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    return 0;
}

} // namespace platform
