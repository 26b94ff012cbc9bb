/*
 * Reads and moves the mouse through a short-lived engine reference, taken with oakCreate and
 * released after the single call.
 */
#include "framework/services/MousePosition.h"

#include "engine/OAK.h"

namespace Bellwright
{

Point GetMousePos()
{
    Point p;
    if (OAK* oak = oakCreate(OAK_VERSION))
    {
        oak->Input_GetMousePos(&p.x, &p.y);
        oak->Release();
    }
    return p;
}

void SetMousePos(float x, float y)
{
    if (OAK* oak = oakCreate(OAK_VERSION))
    {
        oak->Input_SetMousePos(x, y);
        oak->Release();
    }
}

} // namespace Bellwright
