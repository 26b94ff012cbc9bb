#pragma once

#include <SDL.h>

// SDL reports keys by their position on the keyboard (USB scancodes); the engine and the scripts speak
// Windows virtual-key codes and PC scan codes. Positions map as on a US layout.

namespace platform
{

namespace vk
{
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int MButton = 0x04;
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Clear = 0x0C;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; //!< Alt
constexpr int Pause = 0x13;
constexpr int Capital = 0x14; //!< Caps Lock
constexpr int Escape = 0x1B;
constexpr int F10 = 0x79;
constexpr int NumLock = 0x90;
constexpr int Scroll = 0x91;
constexpr int LShift = 0xA0;
constexpr int RShift = 0xA1;
constexpr int LControl = 0xA2;
constexpr int RControl = 0xA3;
constexpr int LMenu = 0xA4;
constexpr int RMenu = 0xA5;
} // namespace vk

struct KeyCode
{
    int virtualKey = 0; //!< 0: the key has no Windows counterpart
    int scanCode = 0;   //!< PC set-1 scan code, without the extended-key prefix
};

//! The Windows key code of a key position. With Num Lock off the keypad reports its navigation keys, as
//! Windows does. Shift, Ctrl and Alt report the generic codes 0x10, 0x11 and 0x12.
KeyCode KeyFromScancode(SDL_Scancode scancode, bool numLock);

//! For the left/right Shift, Ctrl and Alt keys, the side-specific code (0xA0..0xA5); else 0.
int SideSpecificKey(SDL_Scancode scancode);

//! The character Windows gives a key that SDL sends no text for: Enter 13, Backspace 8, Tab 9, Escape 27,
//! Ctrl+letter 1..26; 0 for any other key.
int ControlCharacter(int virtualKey, bool ctrl);

} // namespace platform
