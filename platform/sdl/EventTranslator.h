#pragma once

#include "platform/Platform.h"
#include "platform/sdl/KeyTable.h"

#include <SDL.h>

#include <deque>

// Turns SDL's events into the window messages the engine handles, and keeps the key table, the mouse
// position and the focus state as of the last message taken. Mouse points are mapped from window points to
// back-buffer pixels through the letterbox.

namespace platform
{

class EventTranslator
{
public:
    //! Starts over for a new window: back-buffer and window size, lock keys, mouse in window points.
    void Reset(int backWidth, int backHeight, int windowWidth, int windowHeight, SDL_Keymod locks, int mouseX,
               int mouseY, bool mouseInside);
    void Queue(const Message& message); //!< delivered before anything SDL has queued
    //! The window's real size in points, which mouse points are mapped through; SDL's own idea of it is only the
    //! size it asked for.
    void SetWindowSize(int width, int height);
    //! The pointer rests at this window point (and over the window or not) without an event telling it.
    void PlaceMouse(int windowX, int windowY, bool inside);

    //! The next message, false when SDL's queue holds nothing more for the engine.
    bool Next(Message& message);

    const KeyTable& Keys() const { return m_keys; }
    int MouseX() const { return m_mouseX; } //!< back-buffer pixels
    int MouseY() const { return m_mouseY; }
    bool MouseInside() const { return m_mouseInside; }
    int WindowWidth() const { return m_windowWidth; } //!< window points, as last set
    int WindowHeight() const { return m_windowHeight; }

private:
    bool Translate(const SDL_Event& event, Message& message);
    bool TranslateWindowEvent(const SDL_WindowEvent& event, Message& message);
    bool TranslateKey(const SDL_KeyboardEvent& event, Message& message);
    bool TranslateButton(const SDL_MouseButtonEvent& event, Message& message);
    bool TranslateWheel(const SDL_MouseWheelEvent& event, Message& message);
    int CharacterOfKeyDown(int virtualKey);
    void MoveMouse(int windowX, int windowY);
    void MakeActivate(Message& message) const;
    void MakeMouseMessage(MessageType type, Message& message) const;

    std::deque<Message> m_queued;
    KeyTable m_keys;
    // What each key position pressed down, so that its release reports the same code and character.
    int m_downKey[SDL_NUM_SCANCODES] = {};
    int m_downCharacter[SDL_NUM_SCANCODES] = {};
    int m_backWidth = 1;
    int m_backHeight = 1;
    int m_windowWidth = 1;
    int m_windowHeight = 1;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_mouseInside = true;
    bool m_focused = true;
    bool m_minimised = false;
};

} // namespace platform
