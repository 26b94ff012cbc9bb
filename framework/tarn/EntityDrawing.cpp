#include "framework/tarn/EntityDrawing.h"

#include "framework/tarn/CEntity.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"

#include <algorithm>

namespace TarnFramework
{

void DrawTinted(const CEntity& entity, oakSprite& drawable, DWORD color, DWORD restoreColor)
{
    const float scaleX = entity.GetScrScaleX();
    const float scaleY = entity.GetScrScaleY();
    // The sprite reads a vertical scale of 0 as "same as horizontal" and would draw at full height.
    if (scaleX == 0.0f || scaleY == 0.0f)
        return;
    // A screen opacity composed by SetScrOpacity may leave 0..1; the alpha byte must not spill into red.
    const float alpha = static_cast<float>(GETA(color)) * entity.GetScrOpacity();
    const DWORD alphaByte = alpha > 0.0f ? static_cast<DWORD>(std::min(alpha, 255.0f)) : 0;
    drawable.SetColor(SETA(color, alphaByte));
    drawable.RenderEx(entity.GetScrX(), entity.GetScrY(), entity.GetScrAngle(), scaleX, scaleY);
    drawable.SetColor(restoreColor);
}

HTEXTURE EntityTexture(const SEngineServices& services, const std::string& name, const char* requester)
{
    if (!services.resourceManager)
    {
        CGameLog::Instance()->Error(std::string("Failed to create ") + requester + " from texture \"" + name +
                                    "\": no resource manager");
        return 0;
    }
    return services.resourceManager->GetTexture(name.c_str(), 0);
}

} // namespace TarnFramework
