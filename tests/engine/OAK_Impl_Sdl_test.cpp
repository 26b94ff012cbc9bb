/*
 * Runs the engine on its real SDL backend and drives one whole System_Start loop with the plain
 * Frame and Render functions as callbacks. The frame function pushes SDL key and text events
 * itself, and later frames check that they arrive as virtual keys and a character. Globals carry
 * the results out, because the engine calls these functions without any context.
 */
#include "engine/OAK.h"
#include "engine/OAK_Impl.h"
#include "platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

// The engine on the real SDL backend, headless: the window opens and pushed SDL events reach the frame function
// as virtual-key codes with their characters.

namespace
{

OAK* g_oak = nullptr;
int g_frames = 0;
bool g_escapeSeen = false;
int g_char = 0;
bool g_aDown = false;

// Pushes the key event and, when text is given, a separate SDL_TEXTINPUT event after it. The event
// is zeroed and strncpy leaves its last byte alone, so the text always stays terminated.
void PushKey(SDL_Scancode scancode, bool down, const char* text)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
    if (text)
    {
        SDL_Event input{};
        input.type = SDL_TEXTINPUT;
        std::strncpy(input.text.text, text, sizeof(input.text.text) - 1);
        SDL_PushEvent(&input);
    }
}

bool Frame()
{
    ++g_frames;
    if (g_oak->Input_KeyDown('A'))
    {
        g_aDown = true;
        g_char = g_oak->Input_GetChar();
    }
    if (g_oak->Input_KeyDown(OAKK_ESCAPE))
        g_escapeSeen = true;
    // On the second frame A is pressed with its character and released in the same batch. A later
    // frame must still see it down, so a press counts even with its release queued right behind
    // it.
    if (g_frames == 2)
    {
        PushKey(SDL_SCANCODE_A, true, "a");
        PushKey(SDL_SCANCODE_A, false, nullptr);
    }
    // Once A was seen, Escape is pushed on every frame until a frame sees it, which ends the loop.
    // Without that, 300 frames stop it and the frame count check fails.
    if (g_aDown && !g_escapeSeen)
        PushKey(SDL_SCANCODE_ESCAPE, true, nullptr);
    return g_escapeSeen || g_frames >= 300;
}

bool Render()
{
    if (g_oak->Gfx_BeginScene(0))
    {
        g_oak->Gfx_Clear(0xFF000000);
        g_oak->Gfx_EndScene();
    }
    return false;
}

TEST(EngineOnSdlTest, WindowOpensAndPushedKeysReachTheFrame)
{
    // Null leaves the engine on its real SDL backend instead of a test fake.
    platform::SetPlatform(nullptr);
    g_oak = oakCreate(OAK_VERSION);
    ASSERT_NE(g_oak, nullptr);
    g_oak->System_SetState(OAK_WINDOWED, true);
    g_oak->System_SetState(OAK_USESOUND, false);
    g_oak->System_SetState(OAK_SCREENWIDTH, 1024);
    g_oak->System_SetState(OAK_SCREENHEIGHT, 768);
    g_oak->System_SetState(OAK_FRAMEFUNC, &Frame);
    g_oak->System_SetState(OAK_RENDERFUNC, &Render);
    ASSERT_TRUE(g_oak->System_Initiate()) << g_oak->System_GetErrorMessage();
    EXPECT_NE(g_oak->System_GetState(OAK_HWND), nullptr);
    EXPECT_TRUE(g_oak->System_Start());
    EXPECT_TRUE(g_escapeSeen);
    EXPECT_TRUE(g_aDown);
    EXPECT_EQ(g_char, 'a');
    EXPECT_LT(g_frames, 300);
    g_oak->System_Shutdown();
    EXPECT_EQ(g_oak->System_GetState(OAK_HWND), nullptr);
    g_oak->Release();
    // The Release drops the only reference, so the shared instance is gone.
    EXPECT_EQ(OAK_Impl::Interface(), nullptr);
}

} // namespace
