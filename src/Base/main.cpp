#include "engine/OAK.h"
#include "engine/oakFont.h"
#include "engine/oakSystemFont.h"

#include <memory>

// Until the game shell exists: start the engine windowed at 1024 x 768 and run its loop until the window is
// closed or Escape is pressed.

namespace
{
OAK* g_oak = nullptr;
std::unique_ptr<oakFont> g_font;

std::unique_ptr<oakFont> LoadSystemFont()
{
    const oakEmbeddedFile image = oakSystemFontImage();
    const oakEmbeddedFile description = oakSystemFontDescription();
    const HTEXTURE texture = g_oak->Texture_Load(reinterpret_cast<const char*>(image.data), image.size);
    return std::make_unique<oakFont>("SystemFont", texture, false, reinterpret_cast<const char*>(description.data),
                                     static_cast<int>(description.size));
}

bool FrameFunc()
{
    return g_oak->Input_KeyDown(OAKK_ESCAPE);
}

bool RenderFunc()
{
    if (g_oak->Gfx_BeginScene())
    {
        g_oak->Gfx_Clear(0xFF000000);
        g_font->Render(512, 340, OAKTEXT_CENTER, "Hidden Object Adventure");
        g_font->Printf(512, 400, OAKTEXT_CENTER, "%d frames per second - Escape quits", g_oak->Timer_GetFPS());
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
    {
        g_font = LoadSystemFont();
        g_oak->System_Start();
        g_font.reset();
    }
    g_oak->System_Shutdown();
    g_oak->Release();
    return started ? 0 : 1;
}
