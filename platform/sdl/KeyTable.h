#pragma once

#include <SDL.h>

#include <cstdint>

// The Windows-style key table (what GetKeyboardState gives): one byte per virtual-key code, 0x80 while the
// key is down, 0x01 while a lock key is toggled on. It follows the events taken from the queue.

namespace platform
{

class KeyTable
{
public:
    static constexpr std::uint8_t kDown = 0x80;
    static constexpr std::uint8_t kToggled = 0x01;

    //! Everything up; the lock keys toggled as the modifier state says.
    void Reset(SDL_Keymod locks);

    //! A key went down (repeat: an auto-repeated press) or up. scancode tells left from right modifiers.
    void Press(int virtualKey, SDL_Scancode scancode, bool repeat);
    void Release(int virtualKey, SDL_Scancode scancode);

    bool IsDown(int virtualKey) const { return (State(virtualKey) & kDown) != 0; }
    bool IsToggled(int virtualKey) const { return (State(virtualKey) & kToggled) != 0; }
    std::uint8_t State(int virtualKey) const; //!< 0 outside 0..255
    const std::uint8_t* Data() const { return m_keys; }

private:
    void Set(int virtualKey, SDL_Scancode scancode, bool down);
    void SetDown(int virtualKey, bool down);

    std::uint8_t m_keys[256] = {};
};

} // namespace platform
