/*
 * Builds a four-vertex quad from a pixel rectangle of a texture and hands it to the engine to
 * draw. Texture coordinates are fractions of the texture's surface size, kept in tex_width and
 * tex_height, so SetTexture rescales them when that size changes and SetTextureCoords re-applies
 * mirroring after rewriting them. Each render method places the corners on screen, recomputes the
 * second texture's offset from its position, origin and scale when one is attached, and then
 * draws. Mirroring swaps texture coordinates between corners, and the hot spot may be mirrored
 * along with it. Each sprite takes an engine reference on construction or copy and releases it on
 * destruction.
 */
#include "engine/oakSprite.h"

#include <cmath>
#include <utility>

OAK* oakSprite::oak = nullptr;

namespace
{
// Spans the quad's first (tx, ty) or second (tx2, ty2) texture coordinates over the rectangle, in texture space.
void SetCornerCoords(oakQuad& quad, float oakVertex::*u, float oakVertex::*v, float left, float top, float right,
                     float bottom)
{
    // u and v are member pointers, so one routine fills either coordinate pair; corner order is
    // top-left, top-right, bottom-right, bottom-left, as in SetCorners and the flip swaps.
    quad.v[0].*u = left;
    quad.v[0].*v = top;
    quad.v[1].*u = right;
    quad.v[1].*v = top;
    quad.v[2].*u = right;
    quad.v[2].*v = bottom;
    quad.v[3].*u = left;
    quad.v[3].*v = bottom;
}

// Swaps the first texture's coordinates of two corners, mirroring the picture between them.
void SwapTextureCoords(oakVertex& a, oakVertex& b)
{
    std::swap(a.tx, b.tx);
    std::swap(a.ty, b.ty);
}
} // namespace

oakSprite::oakSprite(HTEXTURE tex, float x, float y, float w, float h)
    : tx(x), ty(y), width(w), height(h), tex_width(1.0f), tex_height(1.0f), hotX(0.0f), hotY(0.0f), bXFlip(false),
      bYFlip(false), bHSFlip(false), tex2OriginX(0.0f), tex2OriginY(0.0f), tex2PosX(0.0f), tex2PosY(0.0f)
{
    oak = oakCreate(OAK_VERSION);
    // The surface size is read before SetTextureCoords below, which divides by it.
    tex_width = SurfaceWidth(tex);
    tex_height = SurfaceHeight(tex);

    for (oakVertex& v : quad.v)
    {
        // All four corners start with the same colour and with depth 0.5.
        v.col = 0xFFFFFFFF;
        v.z = 0.5f;
    }
    quad.tex = tex;
    quad.blend = BLEND_DEFAULT;
    // This runs last because it reads tex_width, tex_height and the flip flags; with both flags
    // false here, no mirroring is applied.
    SetTextureCoords(x, y, w, h);
}

oakSprite::oakSprite(const oakSprite& other)
    : quad(other.quad), tx(other.tx), ty(other.ty), width(other.width), height(other.height),
      tex_width(other.tex_width), tex_height(other.tex_height), hotX(other.hotX), hotY(other.hotY),
      bXFlip(other.bXFlip), bYFlip(other.bYFlip), bHSFlip(other.bHSFlip), tex2OriginX(other.tex2OriginX),
      tex2OriginY(other.tex2OriginY), tex2PosX(other.tex2PosX), tex2PosY(other.tex2PosY)
{
    // The copy takes its own engine reference, so the Release in its destructor stays balanced.
    oak = oakCreate(OAK_VERSION);
}

oakSprite::~oakSprite()
{
    if (oak != nullptr)
        oak->Release();
}

float oakSprite::SurfaceWidth(HTEXTURE tex) const
{
    // A texture whose size cannot be read counts as 1 x 1, like no texture, so coordinates stay finite.
    const int w = (tex != 0 && oak != nullptr) ? oak->Texture_GetWidth(tex, false) : 0;
    // E.g. a texture 256 pixels wide gives 256.0; no texture or a width of 0 gives 1.0.
    return w > 0 ? static_cast<float>(w) : 1.0f;
}

float oakSprite::SurfaceHeight(HTEXTURE tex) const
{
    const int h = (tex != 0 && oak != nullptr) ? oak->Texture_GetHeight(tex, false) : 0;
    return h > 0 ? static_cast<float>(h) : 1.0f;
}

void oakSprite::SetCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    quad.v[0].x = x0;
    quad.v[0].y = y0;
    quad.v[1].x = x1;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x3;
    quad.v[3].y = y3;
}

void oakSprite::SetSecondTextureOffset(float ox, float oy)
{
    quad.tex2OffsetX = ox;
    quad.tex2OffsetY = oy;
}

void oakSprite::Render(float x, float y)
{
    // E.g. a 32 x 32 sprite with hot spot (16, 8) drawn at (100, 50) spans (84, 42) to (116, 74).
    const float left = x - hotX;
    const float top = y - hotY;
    const float right = left + width;
    const float bottom = top + height;
    SetCorners(left, top, right, top, right, bottom, left, bottom);

    if (quad.tex2 != 0)
    {
        const float w2 = SurfaceWidth(quad.tex2);
        const float h2 = SurfaceHeight(quad.tex2);
        // The position is divided by the second texture's scale, the origin is subtracted, and the
        // result becomes a fraction of that texture's size; e.g. position 64, scale 2, origin 0
        // and width 256 give 0.125.
        SetSecondTextureOffset((tex2PosX / quad.tex2ScaleX - tex2OriginX) / w2,
                               (tex2PosY / quad.tex2ScaleY - tex2OriginY) / h2);
    }
    oak->Gfx_RenderQuad(&quad);
}

void oakSprite::TransformedCorners(float x, float y, float rot, float hscale, float vscale, float* c) const
{
    // Corners are taken relative to the hot spot and scaled before any rotation, so the hot spot
    // is the pivot and lands on (x, y).
    const float x1 = -hotX * hscale;
    const float y1 = -hotY * vscale;
    const float x2 = (width - hotX) * hscale;
    const float y2 = (height - hotY) * vscale;
    const float corners[8] = {x1, y1, x2, y1, x2, y2, x1, y2};

    // Without rotation, sin and cos are skipped; the result equals a rotation by 0.
    if (rot == 0.0f)
    {
        for (int i = 0; i < 8; i += 2)
        {
            c[i] = corners[i] + x;
            c[i + 1] = corners[i + 1] + y;
        }
        return;
    }
    const float cs = std::cos(rot);
    const float sn = std::sin(rot);
    for (int i = 0; i < 8; i += 2)
    {
        // E.g. with rot = pi/2 the corner (10, 0) maps to (0, 10) before (x, y) is added.
        c[i] = corners[i] * cs - corners[i + 1] * sn + x;
        c[i + 1] = corners[i] * sn + corners[i + 1] * cs + y;
    }
}

void oakSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    if (vscale == 0.0f)
        vscale = hscale;
    float c[8];
    TransformedCorners(x, y, rot, hscale, vscale, c);
    SetCorners(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);

    if (quad.tex2 != 0)
    {
        const float w2 = SurfaceWidth(quad.tex2);
        const float h2 = SurfaceHeight(quad.tex2);
        float ox = (tex2PosX / quad.tex2ScaleX - tex2OriginX) / w2;
        float oy = (tex2PosY / quad.tex2ScaleY - tex2OriginY) / h2;
        // The second texture's offset is turned by the same angle as the corners.
        if (rot != 0.0f)
        {
            const float cs = std::cos(rot);
            const float sn = std::sin(rot);
            const float rx = ox * cs - oy * sn;
            oy = ox * sn + oy * cs;
            ox = rx;
        }
        SetSecondTextureOffset(ox, oy);
    }
    oak->Gfx_RenderQuad(&quad);
}

void oakSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    // The second texture's scale divides by the stretched size; an empty stretch draws nothing anyway.
    if (x2 == x1 || y2 == y1)
        return;
    SetCorners(x1, y1, x2, y1, x2, y2, x1, y2);

    if (quad.tex2 != 0)
    {
        const float w2 = SurfaceWidth(quad.tex2);
        const float h2 = SurfaceHeight(quad.tex2);
        // kx is texture pixels per screen pixel across: the span of texture coordinates times the
        // surface width, over the stretched width; e.g. a 64-pixel-wide rectangle stretched to 128
        // gives 0.5.
        const float kx = (quad.v[1].tx - quad.v[0].tx) * SurfaceWidth(quad.tex) / (x2 - x1);
        const float ky = (quad.v[2].ty - quad.v[1].ty) * SurfaceHeight(quad.tex) / (y2 - y1);
        // kx is 0 only when the texture rectangle has no width, and the guard keeps the origin
        // term from dividing by it.
        const float ox = kx != 0.0f ? (tex2PosX - tex2OriginX / kx) / w2 * kx : 0.0f;
        const float oy = ky != 0.0f ? (tex2PosY - tex2OriginY / ky) / h2 * ky : 0.0f;
        SetSecondTextureOffset(ox, oy);
    }
    oak->Gfx_RenderQuad(&quad);
}

void oakSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    SetCorners(x0, y0, x1, y1, x2, y2, x3, y3);

    if (quad.tex2 != 0)
    {
        const float w2 = SurfaceWidth(quad.tex2);
        const float h2 = SurfaceHeight(quad.tex2);
        // Here the second texture's scale is not applied; only position and origin count.
        SetSecondTextureOffset((tex2PosX - tex2OriginX) / w2, (tex2PosY - tex2OriginY) / h2);
    }
    oak->Gfx_RenderQuad(&quad);
}

void oakSprite::SetColor(DWORD col, int i)
{
    if (i == -1)
    {
        for (oakVertex& v : quad.v)
            v.col = col;
    }
    else if (i >= 0 && i < 4)
    {
        quad.v[i].col = col;
    }
}

DWORD oakSprite::GetColor(int i) const
{
    if (i == -1)
        return quad.v[0].col;
    return (i >= 0 && i < 4) ? quad.v[i].col : 0;
}

void oakSprite::SetZ(float z)
{
    for (oakVertex& v : quad.v)
        v.z = z;
}

void oakSprite::SetHotSpot(float x, float y)
{
    hotX = x;
    hotY = y;
}

void oakSprite::GetHotSpot(float* x, float* y) const
{
    *x = hotX;
    *y = hotY;
}

void oakSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    // Take back the hot-spot mirroring of the flags in force, then apply it again under the new hot-spot flag.
    if (bHSFlip && bXFlip)
        hotX = width - hotX;
    if (bHSFlip && bYFlip)
        hotY = height - hotY;
    bHSFlip = bHotSpot;
    if (bHSFlip && bXFlip)
        hotX = width - hotX;
    if (bHSFlip && bYFlip)
        hotY = height - hotY;

    // Swapping only when a flag changes keeps a repeated call with the same flags from undoing the
    // mirroring.
    if (bX != bXFlip)
    {
        // A left-right mirror exchanges top-left with top-right and bottom-left with bottom-right.
        SwapTextureCoords(quad.v[0], quad.v[1]);
        SwapTextureCoords(quad.v[3], quad.v[2]);
        bXFlip = !bXFlip;
    }
    if (bY != bYFlip)
    {
        SwapTextureCoords(quad.v[0], quad.v[3]);
        SwapTextureCoords(quad.v[1], quad.v[2]);
        bYFlip = !bYFlip;
    }
}

void oakSprite::GetFlip(bool* bX, bool* bY) const
{
    *bX = bXFlip;
    *bY = bYFlip;
}

void oakSprite::SetTexture(HTEXTURE tex)
{
    quad.tex = tex;
    const float nw = SurfaceWidth(tex);
    const float nh = SurfaceHeight(tex);
    // With the same surface size the fractions still cover the same pixels, so nothing is
    // rescaled.
    if (nw == tex_width && nh == tex_height)
        return;

    // Each fraction is turned back into pixels with the old size and into a fraction of the new
    // one; e.g. 0.5 of a 64-wide texture is pixel 32, which is 0.25 of a 128-wide one.
    const float left = quad.v[0].tx * tex_width / nw;
    const float top = quad.v[0].ty * tex_height / nh;
    const float right = quad.v[2].tx * tex_width / nw;
    const float bottom = quad.v[2].ty * tex_height / nh;
    SetCornerCoords(quad, &oakVertex::tx, &oakVertex::ty, left, top, right, bottom);
    // The new size is stored only after the conversion, which needs the old one.
    tex_width = nw;
    tex_height = nh;
}

void oakSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    tx = x;
    ty = y;
    if (adjSize)
    {
        width = w;
        height = h;
    }
    SetTextureCoords(x, y, w, h);
}

void oakSprite::SetTextureCoords(float x, float y, float w, float h)
{
    const float left = x / tex_width;
    const float top = y / tex_height;
    const float right = (x + w) / tex_width;
    const float bottom = (y + h) / tex_height;
    SetCornerCoords(quad, &oakVertex::tx, &oakVertex::ty, left, top, right, bottom);

    // The coordinates are fresh, so re-apply the mirroring that was in force.
    const bool wasX = bXFlip;
    const bool wasY = bYFlip;
    bXFlip = false;
    bYFlip = false;
    SetFlip(wasX, wasY, bHSFlip);
}

void oakSprite::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = tx;
    *y = ty;
    *w = width;
    *h = height;
}

oakRect* oakSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, oakRect* rect) const
{
    // The box is cleared first, so the first corner sets it rather than growing an older box.
    rect->Clear();
    float c[8];
    TransformedCorners(x, y, rot, hscale, vscale, c);
    for (int i = 0; i < 8; i += 2)
        rect->Encapsulate(c[i], c[i + 1]);
    return rect;
}

void oakSprite::SetSecondTexture(HTEXTURE tex2, float x, float y, float w, float h)
{
    quad.tex2 = tex2;
    quad.tex2Mode = 2;
    // Attaching resets origin and position, so earlier placement does not carry over.
    tex2OriginX = tex2OriginY = 0.0f;
    tex2PosX = tex2PosY = 0.0f;

    const float w2 = SurfaceWidth(tex2);
    const float h2 = SurfaceHeight(tex2);
    // These are fractions of the second texture's size; with tex2 0 that size counts as 1 x 1, so
    // the values stay in pixels.
    const float left = x / w2;
    const float top = y / h2;
    const float right = (x + w) / w2;
    const float bottom = (y + h) / h2;
    SetCornerCoords(quad, &oakVertex::tx2, &oakVertex::ty2, left, top, right, bottom);
}

void oakSprite::SetSecondTexturePos(float x, float y)
{
    tex2PosX = x;
    tex2PosY = y;
}

void oakSprite::GetSecondTexturePos(float* x, float* y) const
{
    *x = tex2PosX;
    *y = tex2PosY;
}
