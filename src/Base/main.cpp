#include "engine/OAK.h"

// Until the game shell exists: start the engine windowed at 1024 x 768 and run its loop until the window is
// closed or Escape is pressed.

namespace
{
OAK* g_oak = nullptr;

bool FrameFunc()
{
    return g_oak->Input_KeyDown(OAKK_ESCAPE);
}

bool RenderFunc()
{
    if (g_oak->Gfx_BeginScene())
    {
        g_oak->Gfx_Clear(0xFF000000);
        g_oak->Gfx_EndScene();
    }
    return false;
}
} // namespace

int main()
{
    g_oak = oakCreate(OAK_VERSION);
    if (!g_oak)
        return 1;
    g_oak->System_SetState(OAK_LOGFILE, "app.log");
    g_oak->System_SetState(OAK_TITLE, "Hidden Object Adventure");
    g_oak->System_SetState(OAK_WINDOWED, true);
    g_oak->System_SetState(OAK_SCREENWIDTH, 1024);
    g_oak->System_SetState(OAK_SCREENHEIGHT, 768);
    g_oak->System_SetState(OAK_HIDEMOUSE, false);
    g_oak->System_SetState(OAK_USESOUND, false);
    g_oak->System_SetState(OAK_FRAMEFUNC, &FrameFunc);
    g_oak->System_SetState(OAK_RENDERFUNC, &RenderFunc);
    const bool started = g_oak->System_Initiate();
    if (started)
        g_oak->System_Start();
    g_oak->System_Shutdown();
    g_oak->Release();
    return started ? 0 : 1;
}
