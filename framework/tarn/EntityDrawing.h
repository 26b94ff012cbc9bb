#pragma once

#include "engine/OAK.h"

#include <string>

class oakSprite;

namespace TarnFramework
{

class CEntity;
struct SEngineServices;

//! Draws a sprite or animation at the entity's screen position, angle and scales, tinted by color with its alpha
//! multiplied by the entity's screen opacity; afterwards the drawable's colour is restoreColor. An entity scaled to
//! 0 in either direction draws nothing.
void DrawTinted(const CEntity& entity, oakSprite& drawable, DWORD color, DWORD restoreColor);

//! The texture of that name from the resource-script manager (loaded and registered when no script declares it).
//! Without a resource-script manager: 0, with an error in the game log naming what asked for it.
HTEXTURE EntityTexture(const SEngineServices& services, const std::string& name, const char* requester);

} // namespace TarnFramework
