#include "platform/sdl/KeyTable.h"

#include "platform/sdl/KeyMap.h"

#include <cstring>

namespace platform
{

void KeyTable::Reset(SDL_Keymod locks)
{
    std::memset(m_keys, 0, sizeof(m_keys));
    m_keys[vk::Capital] = (locks & KMOD_CAPS) ? kToggled : 0;
    m_keys[vk::NumLock] = (locks & KMOD_NUM) ? kToggled : 0;
    m_keys[vk::Scroll] = (locks & KMOD_SCROLL) ? kToggled : 0;
}

void KeyTable::Press(int virtualKey, SDL_Scancode scancode, bool repeat)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    if (!repeat && (virtualKey == vk::Capital || virtualKey == vk::NumLock || virtualKey == vk::Scroll))
        m_keys[virtualKey] ^= kToggled;
    Set(virtualKey, scancode, true);
}

void KeyTable::Release(int virtualKey, SDL_Scancode scancode)
{
    if (virtualKey <= 0 || virtualKey > 255)
        return;
    Set(virtualKey, scancode, false);
}

std::uint8_t KeyTable::State(int virtualKey) const
{
    return (virtualKey >= 0 && virtualKey <= 255) ? m_keys[virtualKey] : 0;
}

void KeyTable::SetDown(int virtualKey, bool down)
{
    if (down)
        m_keys[virtualKey] |= kDown;
    else
        m_keys[virtualKey] &= static_cast<std::uint8_t>(~kDown);
}

// Shift, Ctrl and Alt have a left and a right entry (0xA0..0xA5, in pairs) beside the generic one, which
// stays down while either side is, as on Windows.
void KeyTable::Set(int virtualKey, SDL_Scancode scancode, bool down)
{
    const int side = SideSpecificKey(scancode);
    if (side == 0)
    {
        SetDown(virtualKey, down);
        return;
    }
    SetDown(side, down);
    SetDown(virtualKey, IsDown(side) || IsDown(side ^ 1));
}

} // namespace platform
