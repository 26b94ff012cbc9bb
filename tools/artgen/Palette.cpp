/*
 * Builds the shared brass, iron and wood paints. Brass and iron lay a gradient from corner to
 * corner of the shape's bounding box and then bevel its rim, while wood always uses a 3-pixel
 * bevel.
 */
#include "Palette.h"

Paint BrassPaint(const Shape& shape, float bevel)
{
    const Paint base = Linear(shape.x0, shape.y0, palette::BrassLight(), shape.x1, shape.y1, palette::BrassDark());
    return Bevel(shape, base, bevel, 0.55f);
}

Paint IronPaint(const Shape& shape, float bevel)
{
    const Paint base = Linear(shape.x0, shape.y0, Rgb(0x77706a), shape.x1, shape.y1, Rgb(0x2a2622));
    return Bevel(shape, base, bevel, 0.6f);
}

Paint WoodPaint(const Shape& shape, const Color& light, const Color& dark, bool vertical, int seed)
{
    return Bevel(shape, Wood(light, dark, 7.0f, vertical, seed), 3.0f, 0.35f);
}
