/*
 * Grows a rectangle point by point and tests points and other rectangles against it, finding
 * overlap by comparing centres with sizes.
 */
#include "engine/oakRect.h"

#include <cmath>

void oakRect::Encapsulate(float x, float y)
{
    if (bClean)
    {
        x1 = x2 = x;
        y1 = y2 = y;
        bClean = false;
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

bool oakRect::TestPoint(float x, float y) const
{
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

bool oakRect::Intersect(const oakRect* rect) const
{
    // Twice the distance between centres is compared with the summed widths and heights; e.g. x
    // ranges 0..2 and 2..4 give 4 < 4, which is false.
    return std::fabs(rect->x1 + rect->x2 - x1 - x2) < (rect->x2 - rect->x1) + (x2 - x1) &&
           std::fabs(rect->y1 + rect->y2 - y1 - y2) < (rect->y2 - rect->y1) + (y2 - y1);
}
