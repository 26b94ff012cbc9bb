/*
 * Pulls SDL events one at a time and turns each into at most one engine Message, dropping those
 * the engine has no use for; messages given to Queue go out first. Along the way it keeps the key
 * table, what each key position pressed, the mouse in back-buffer pixels and the focus and
 * minimised state. Key-downs also consume the text event SDL posts right after them to fill in the
 * character.
 */
#include "platform/sdl/EventTranslator.h"

#include "platform/CodePage.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/Letterbox.h"

#include <cmath>
#include <cstring>

namespace platform
{
namespace
{

// Other buttons give 0, which TranslateButton drops.
int ButtonKey(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return vk::LButton;
    case SDL_BUTTON_RIGHT:
        return vk::RButton;
    case SDL_BUTTON_MIDDLE:
        return vk::MButton;
    default:
        return 0;
    }
}

// SDL sends the text a key typed as a separate event right behind the key-down; take it when it is there.
std::string TakeTextOfKeyDown()
{
    SDL_Event next;
    // Only the head of the queue is looked at; a text event further back is left for Translate,
    // which drops it.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
        return std::string();
    // The peek showed the head is text, so fetching by that type removes exactly this event.
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return next.text.text;
}

} // namespace

void EventTranslator::Reset(int backWidth, int backHeight, int windowWidth, int windowHeight, SDL_Keymod locks,
                            int mouseX, int mouseY, bool mouseInside)
{
    m_queued.clear();
    m_keys.Reset(locks);
    // Cleared so a key held through the reset releases by its current code.
    std::memset(m_downKey, 0, sizeof(m_downKey));
    std::memset(m_downCharacter, 0, sizeof(m_downCharacter));
    m_backWidth = backWidth;
    m_backHeight = backHeight;
    m_windowWidth = windowWidth;
    m_windowHeight = windowHeight;
    // Comes after the sizes are stored, since the mouse is mapped through them.
    PlaceMouse(mouseX, mouseY, mouseInside);
    m_focused = true;
    m_minimised = false;
}

void EventTranslator::Queue(const Message& message)
{
    m_queued.push_back(message);
}

void EventTranslator::SetWindowSize(int width, int height)
{
    m_windowWidth = width;
    m_windowHeight = height;
}

void EventTranslator::PlaceMouse(int windowX, int windowY, bool inside)
{
    MoveMouse(windowX, windowY);
    m_mouseInside = inside;
}

bool EventTranslator::Next(Message& message)
{
    if (!m_queued.empty())
    {
        message = m_queued.front();
        m_queued.pop_front();
        return true;
    }
    SDL_Event event;
    // Events that translate to nothing are used up and the loop goes on to the next.
    while (SDL_PollEvent(&event))
    {
        // A fresh Message per event keeps fields set by a dropped event out of the next.
        message = Message();
        if (Translate(event, message))
            return true;
    }
    return false;
}

bool EventTranslator::Translate(const SDL_Event& event, Message& message)
{
    switch (event.type)
    {
    case SDL_QUIT:
        message.type = MessageType::Close;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window, message);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key, message);
    case SDL_MOUSEMOTION:
        MoveMouse(event.motion.x, event.motion.y);
        MakeMouseMessage(MessageType::MouseMove, message);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button, message);
    case SDL_MOUSEWHEEL:
        return TranslateWheel(event.wheel, message);
    default:
        return false; // text without a key-down (input methods) and everything else
    }
}

bool EventTranslator::TranslateWindowEvent(const SDL_WindowEvent& event, Message& message)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        message.type = MessageType::Close;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        message.type = MessageType::Paint;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = true;
        MakeActivate(message);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focused = false;
        MakeActivate(message);
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimised = true;
        MakeActivate(message);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // A restore or maximise from a window that was not minimised gives no message.
        if (!m_minimised)
            return false;
        m_minimised = false;
        MakeActivate(message);
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        message.type = MessageType::Size;
        // Window points; the mouse mapping keeps the size given by Reset or SetWindowSize.
        message.width = event.data1;
        message.height = event.data2;
        return true;
    case SDL_WINDOWEVENT_ENTER:
        m_mouseInside = true;
        return false;
    case SDL_WINDOWEVENT_LEAVE:
        m_mouseInside = false;
        return false;
    default:
        return false;
    }
}

bool EventTranslator::TranslateKey(const SDL_KeyboardEvent& event, Message& message)
{
    const SDL_Scancode scancode = event.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return false;
    const KeyCode code = KeyFromScancode(scancode, m_keys.IsToggled(vk::NumLock));
    const bool down = event.type == SDL_KEYDOWN;
    if (down)
    {
        if (code.virtualKey == 0)
        {
            // A key without a Windows code is dropped along with the text it typed.
            TakeTextOfKeyDown();
            return false;
        }
        m_keys.Press(code.virtualKey, scancode, event.repeat != 0);
        m_downKey[scancode] = code.virtualKey;
        // Must run straight after the key-down is taken, while its text event is still at the
        // head.
        m_downCharacter[scancode] = CharacterOfKeyDown(code.virtualKey);
        message.key = code.virtualKey;
        message.character = m_downCharacter[scancode];
        message.repeat = event.repeat != 0;
    }
    else
    {
        // Num Lock may have changed since the press: release what was pressed.
        message.key = m_downKey[scancode] != 0 ? m_downKey[scancode] : code.virtualKey;
        // A release whose press was never recorded and whose key has no code gives no message.
        if (message.key == 0)
            return false;
        message.character = m_downCharacter[scancode];
        m_downKey[scancode] = 0;
        m_downCharacter[scancode] = 0;
        m_keys.Release(message.key, scancode);
    }

    // Windows sends the "system" key messages for F10, for Alt itself and for keys pressed while Alt (but not
    // Ctrl, which makes Alt+Ctrl the AltGr shift) is held.
    const bool alt = m_keys.IsDown(vk::Menu) || message.key == vk::Menu;
    const bool system = message.key == vk::F10 || (alt && !m_keys.IsDown(vk::Control));
    if (down)
        message.type = system ? MessageType::SysKeyDown : MessageType::KeyDown;
    else
        message.type = system ? MessageType::SysKeyUp : MessageType::KeyUp;
    message.scanCode = code.scanCode;
    message.x = m_mouseX;
    message.y = m_mouseY;
    return true;
}

int EventTranslator::CharacterOfKeyDown(int virtualKey)
{
    // Taken first so the text event leaves the queue even when a control character wins.
    const std::string text = TakeTextOfKeyDown();
    // Ctrl counts only without Alt, as Ctrl+Alt is AltGr: Ctrl+C gives 3, AltGr+Q falls to its
    // text.
    const bool ctrl = m_keys.IsDown(vk::Control) && !m_keys.IsDown(vk::Menu);
    if (const int control = ControlCharacter(virtualKey, ctrl))
        return control;
    if (text.empty())
        return 0;
    // First byte of the converted text, read as unsigned so it lies in 0 to 255.
    return static_cast<unsigned char>(Utf8ToCodePage(text)[0]);
}

bool EventTranslator::TranslateButton(const SDL_MouseButtonEvent& event, Message& message)
{
    const int key = ButtonKey(event.button);
    if (key == 0)
        return false;
    MoveMouse(event.x, event.y);
    if (event.type == SDL_MOUSEBUTTONDOWN)
    {
        // Buttons have no key position, so they enter the table with SDL_SCANCODE_UNKNOWN.
        m_keys.Press(key, SDL_SCANCODE_UNKNOWN, false);
        // Windows reports every second click in quick succession as a double click.
        const bool doubleClick = event.clicks >= 2 && event.clicks % 2 == 0;
        MakeMouseMessage(doubleClick ? MessageType::ButtonDoubleClick : MessageType::ButtonDown, message);
    }
    else
    {
        m_keys.Release(key, SDL_SCANCODE_UNKNOWN);
        MakeMouseMessage(MessageType::ButtonUp, message);
    }
    message.key = key;
    return true;
}

bool EventTranslator::TranslateWheel(const SDL_MouseWheelEvent& event, Message& message)
{
    const float notches = event.preciseY != 0.0f ? event.preciseY : static_cast<float>(event.y);
    // One notch is 120: preciseY 0.5 gives 60, and a slide under 1/240 of a notch rounds to 0 and
    // is dropped.
    int delta = static_cast<int>(std::lround(notches * 120.0f));
    // SDL marks inverted scrolling FLIPPED; negating restores the physical direction.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        delta = -delta;
    if (delta == 0)
        return false;
    MakeMouseMessage(MessageType::Wheel, message);
    message.wheelDelta = delta;
    return true;
}

void EventTranslator::MoveMouse(int windowX, int windowY)
{
    // Uses the sizes as they stand, so they must be set before the mouse moves.
    Letterbox(m_backWidth, m_backHeight, m_windowWidth, m_windowHeight)
        .ToBackBuffer(windowX, windowY, m_mouseX, m_mouseY);
}

void EventTranslator::MakeActivate(Message& message) const
{
    message.type = MessageType::Activate;
    message.active = m_focused && !m_minimised;
}

void EventTranslator::MakeMouseMessage(MessageType type, Message& message) const
{
    message.type = type;
    message.x = m_mouseX;
    message.y = m_mouseY;
}

} // namespace platform
