/*
 * Collects lines, triangles and quads in the device's vertex memory and draws them in batches. A
 * batch is flushed when the next primitive needs a different type, texture, blend mode or
 * second-stage transform, or when the buffer is full. m_vertArray is non-null only while a scene
 * is open, and every draw call returns early without it. m_prim counts the primitives written so
 * far, and RenderBatch turns them into one Draw call. SetBlendMode and BindTexture track the
 * applied state so the device is touched only on changes. Clipping and the view transform flush
 * the pending batch before changing device state.
 */
#include "engine/OAK_Impl.h"

#include <cstring>

// ---- Batched drawing, blend modes, clipping and the view transform ----

namespace
{

// Maps the engine's primitive constant to the device's. Any value other than lines or triples is
// drawn as quads.
platform::Primitive ToPrimitive(int primType)
{
    switch (primType)
    {
    case OAKPRIM_LINES:
        return platform::Primitive::Lines;
    case OAKPRIM_TRIPLES:
        return platform::Primitive::Triangles;
    default:
        return platform::Primitive::Quads;
    }
}

//! The first factor whose bit is set, tested in table order; the default when none is.
platform::BlendFactor CustomFactor(int blend, int firstBit, platform::BlendFactor fallback)
{
    // Bit i counted from firstBit selects entry i, so with firstBit 0x10 the bit 0x10 is Zero,
    // 0x20 is One and so on up to 0x2000. The fallback's own entry is skipped, so setting only its
    // bit gives the same result as setting none.
    static const platform::BlendFactor kOrder[] = {
        platform::BlendFactor::Zero,        platform::BlendFactor::One,          platform::BlendFactor::SrcColor,
        platform::BlendFactor::InvSrcColor, platform::BlendFactor::SrcAlpha,     platform::BlendFactor::InvSrcAlpha,
        platform::BlendFactor::DestAlpha,   platform::BlendFactor::InvDestAlpha, platform::BlendFactor::DestColor,
        platform::BlendFactor::InvDestColor};
    for (int i = 0; i < 10; ++i)
        if (kOrder[i] != fallback && (blend & (firstBit << i)))
            return kOrder[i];
    return fallback;
}

} // namespace

// Issues the pending primitives as one Draw with the current type and resets the count. It then
// fetches the vertex pointer again, or clears it when endScene is set, which makes every draw call
// return early until the next scene.
void OAK_Impl::RenderBatch(bool endScene)
{
    if (m_prim)
    {
        m_device->Draw(ToPrimitive(m_curPrimType), m_prim);
        m_prim = 0;
    }
    m_vertArray = endScene ? nullptr : static_cast<oakVertex*>(m_device->Vertices());
}

// A custom mode (BLEND_CUSTOM set) changes only the blend factors. A standard mode sets the
// factors, depth writes and colour op, each only when it differs from the applied state or when
// that state is unknown. The state is unknown when m_curBlendMode is negative, as InitLost leaves
// it.
void OAK_Impl::SetBlendMode(int blend)
{
    if (blend & BLEND_CUSTOM)
    {
        // The source factor comes from bits 0x10 to 0x2000 and defaults to SrcAlpha. The
        // destination factor comes from bits 0x4000 to 0x200000 and defaults to InvSrcAlpha.
        m_device->SetBlendFactors(CustomFactor(blend, 0x10, platform::BlendFactor::SrcAlpha),
                                  CustomFactor(blend, 0x4000, platform::BlendFactor::InvSrcAlpha));
        m_curBlendMode = blend;
        return;
    }
    // Compared with what is applied, not with the last raw bits: a custom mode left colour op and depth writes
    // alone and its factors must not outlive it.
    const bool unknown = m_curBlendMode < 0;
    const bool wasCustom = !unknown && (m_curBlendMode & BLEND_CUSTOM);
    // With the alpha-blend bit the factors are SrcAlpha/InvSrcAlpha; without it they are
    // SrcAlpha/One, which adds the source to what is already drawn.
    if (unknown || wasCustom || (blend & BLEND_ALPHABLEND) != (m_curBlendMode & BLEND_ALPHABLEND))
        m_device->SetBlendFactors(platform::BlendFactor::SrcAlpha, (blend & BLEND_ALPHABLEND)
                                                                       ? platform::BlendFactor::InvSrcAlpha
                                                                       : platform::BlendFactor::One);
    const bool zWrite = (blend & BLEND_ZWRITE) != 0;
    if (unknown || zWrite != m_zWrite)
        m_device->SetDepthWrite(zWrite);
    const bool colorAdd = (blend & BLEND_COLORADD) != 0;
    if (unknown || colorAdd != m_colorAdd)
        m_device->SetColorOp(colorAdd ? platform::ColorOp::Add : platform::ColorOp::Modulate);
    // A custom mode returns before these updates, so m_zWrite and m_colorAdd keep matching what
    // the device really has for the next standard mode to compare against.
    m_zWrite = zWrite;
    m_colorAdd = colorAdd;
    m_curBlendMode = blend;
}

// Stage 0 updates m_curTexture and any other stage updates m_curTexture2. The texture's size is
// cached for Stage1For and stays 0x0 when no texture is bound.
void OAK_Impl::BindTexture(int stage, HTEXTURE texture)
{
    (stage == 0 ? m_curTexture : m_curTexture2) = texture;
    m_device->SetTexture(stage, static_cast<platform::TextureId>(texture));
    m_texSize[stage][0] = m_texSize[stage][1] = 0;
    if (texture)
        m_device->TextureSize(static_cast<platform::TextureId>(texture), m_texSize[stage][0], m_texSize[stage][1]);
}

// Compares the quad's span in texels on the first texture with its scaled span in texels on the
// second. Horizontal spans run from vertex 0 to 1 and vertical spans from vertex 1 to 2. For
// example, a first texture 256 wide with du 0.5 spans 128 texels; a second texture 64 wide with
// du2 1 and tex2ScaleX 1 spans 64, so scaleX is 128/64 = 2.
OAK_Impl::Stage1Transform OAK_Impl::Stage1For(const oakQuad& quad) const
{
    const float du = quad.v[1].tx - quad.v[0].tx;
    const float dv = quad.v[2].ty - quad.v[1].ty;
    const float du2 = quad.v[1].tx2 - quad.v[0].tx2;
    const float dv2 = quad.v[2].ty2 - quad.v[1].ty2;
    const float denominatorX = m_texSize[1][0] * du2 * quad.tex2ScaleX;
    const float denominatorY = m_texSize[1][1] * dv2 * quad.tex2ScaleY;
    Stage1Transform t;
    // A degenerate quad keeps the unit scale instead of dividing by zero.
    if (denominatorX != 0.0f)
        t.scaleX = m_texSize[0][0] * du / denominatorX;
    if (denominatorY != 0.0f)
        t.scaleY = m_texSize[0][1] * dv / denominatorY;
    t.offsetX = -quad.tex2OffsetX;
    t.offsetY = -quad.tex2OffsetY;
    return t;
}

// Lines are always drawn untextured with BLEND_DEFAULT, so a bound texture or a non-default mode
// forces a flush and a reset of that state. The type constant doubles as the number of vertices
// per primitive, which sets the capacity at VERTEX_BUFFER_SIZE / OAKPRIM_LINES.
void OAK_Impl::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z)
{
    if (!m_vertArray)
        return;
    if (m_curPrimType != OAKPRIM_LINES || m_prim >= VERTEX_BUFFER_SIZE / OAKPRIM_LINES || m_curTexture ||
        m_curTexture2 || m_curBlendMode != BLEND_DEFAULT)
    {
        RenderBatch(false);
        m_curPrimType = OAKPRIM_LINES;
        if (m_curBlendMode != BLEND_DEFAULT)
            SetBlendMode(BLEND_DEFAULT);
        if (m_curTexture)
            BindTexture(0, 0);
        if (m_curTexture2)
            BindTexture(1, 0);
    }
    oakVertex* v = &m_vertArray[m_prim * OAKPRIM_LINES];
    v[0].x = x1;
    v[0].y = y1;
    v[1].x = x2;
    v[1].y = y2;
    // Only position, depth, colour and the first texture coordinates are written. tx2 and ty2 keep
    // whatever the buffer held.
    for (int i = 0; i < 2; ++i)
    {
        v[i].z = z;
        v[i].col = color;
        v[i].tx = v[i].ty = 0.0f;
    }
    ++m_prim;
}

// Triangles batch on the triple's texture and blend mode. The second stage is unbound because only
// triple->tex is used. The three vertices are copied as given.
void OAK_Impl::Gfx_RenderTriple(const oakTriple* triple)
{
    if (!m_vertArray || !triple)
        return;
    if (m_curPrimType != OAKPRIM_TRIPLES || m_prim >= VERTEX_BUFFER_SIZE / OAKPRIM_TRIPLES ||
        m_curTexture != triple->tex || m_curBlendMode != triple->blend)
    {
        RenderBatch(false);
        m_curPrimType = OAKPRIM_TRIPLES;
        if (m_curBlendMode != triple->blend)
            SetBlendMode(triple->blend);
        if (m_curTexture != triple->tex)
            BindTexture(0, triple->tex);
        if (m_curTexture2)
            BindTexture(1, 0);
    }
    std::memcpy(&m_vertArray[m_prim * OAKPRIM_TRIPLES], triple->v, sizeof(triple->v));
    ++m_prim;
}

// Quads batch on the texture, the second texture and the blend mode. A quad with tex2 may also
// flush when its stage-1 transform differs from the applied one.
void OAK_Impl::Gfx_RenderQuad(const oakQuad* quad)
{
    if (!m_vertArray || !quad)
        return;
    if (m_curPrimType != OAKPRIM_QUADS || m_prim >= VERTEX_BUFFER_SIZE / OAKPRIM_QUADS || m_curTexture != quad->tex ||
        m_curTexture2 != quad->tex2 || m_curBlendMode != quad->blend)
    {
        RenderBatch(false);
        m_curPrimType = OAKPRIM_QUADS;
        if (m_curBlendMode != quad->blend)
            SetBlendMode(quad->blend);
        if (m_curTexture != quad->tex)
            BindTexture(0, quad->tex);
        if (m_curTexture2 != quad->tex2)
            BindTexture(1, quad->tex2);
    }
    if (quad->tex2)
    {
        // The transform applies to the whole batch when it is drawn, so quads with another one start a new batch.
        const Stage1Transform transform = Stage1For(*quad);
        if (transform != m_stage1)
        {
            // The flush comes before the device change so that the quads already queued are drawn
            // with the old transform.
            RenderBatch(false);
            m_stage1 = transform;
            m_device->SetStage1Transform(transform.scaleX, transform.scaleY, transform.offsetX, transform.offsetY);
        }
    }
    std::memcpy(&m_vertArray[m_prim * OAKPRIM_QUADS], quad->v, sizeof(quad->v));
    ++m_prim;
}

// Opens a batch that the caller fills directly. It flushes, applies the state, and returns the
// vertex buffer with *max_prim set to the number of primitives that fit. The caller then reports
// its count through Gfx_FinishBatch. Outside a scene, or for an unknown type, it returns nullptr
// without touching any state.
oakVertex* OAK_Impl::Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim)
{
    if (!m_vertArray || (prim_type != OAKPRIM_LINES && prim_type != OAKPRIM_TRIPLES && prim_type != OAKPRIM_QUADS))
        return nullptr;
    RenderBatch(false);
    m_curPrimType = prim_type;
    if (m_curBlendMode != blend)
        SetBlendMode(blend);
    if (m_curTexture != tex)
        BindTexture(0, tex);
    if (m_curTexture2 != tex2)
        BindTexture(1, tex2);
    if (max_prim)
        *max_prim = VERTEX_BUFFER_SIZE / prim_type;
    return m_vertArray;
}

// Sets the pending count to the number the caller wrote, so the next flush draws them. A count
// below 0 or above capacity is logged and ignored, and m_prim stays as it was.
void OAK_Impl::Gfx_FinishBatch(int nprim)
{
    if (!m_vertArray)
        return;
    if (nprim < 0 || nprim > VERTEX_BUFFER_SIZE / m_curPrimType)
    {
        System_Log("Gfx_FinishBatch: %d primitives do not fit the vertex buffer (at most %d)", nprim,
                   VERTEX_BUFFER_SIZE / m_curPrimType);
        return;
    }
    m_prim = nprim;
}

// ---- Projection, clipping and the view transform ----

void OAK_Impl::SetProjectionMatrix(int width, int height)
{
    // A zero-sized target has nothing to show; a unit box keeps the matrix finite.
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    // Composes a y flip, a shift by half a pixel and by the height, and an orthographic projection
    // over 0..w by 0..h.
    m_projMatrix = platform::Matrix::Scaling(1.0f, -1.0f, 1.0f) * platform::Matrix::Translation(-0.5f, h + 0.5f, 0.0f) *
                   platform::Matrix::OrthoOffCenter(0.0f, w, 0.0f, h, 0.0f, 1.0f);
}

// Restricts drawing to a rectangle clamped to the current target; w 0 means the whole target. For
// example, on an 800x600 target, (-10, 50, 100, 600) becomes x 0 and w 90, then h is cut to 550
// because 50 + 600 passes 600.
void OAK_Impl::Gfx_SetClipping(int x, int y, int w, int h)
{
    if (!m_device)
        return;
    int targetWidth = 0, targetHeight = 0;
    TargetSize(m_curTarget, targetWidth, targetHeight);
    if (w == 0)
    {
        x = y = 0;
        w = targetWidth;
        h = targetHeight;
    }
    else
    {
        if (x < 0)
        {
            w += x;
            x = 0;
        }
        if (y < 0)
        {
            h += y;
            y = 0;
        }
        if (x + w > targetWidth)
            w = targetWidth - x;
        if (y + h > targetHeight)
            h = targetHeight - y;
        // A rectangle wholly outside or thinner than a pixel clips everything (an empty viewport), which is
        // not the same as no clipping at all.
        if (w <= 0 || h <= 0)
            w = h = 0;
    }
    // The pending batch is flushed first so it is drawn with the viewport and projection it was
    // queued under.
    if (m_vertArray)
        RenderBatch(false);
    m_device->SetViewport(x, y, w, h);
    // The projection spans the clip rectangle, widened to one pixel when it is empty so the
    // orthographic matrix stays finite.
    const float right = static_cast<float>(x + (w > 0 ? w : 1));
    const float bottom = static_cast<float>(y + (h > 0 ? h : 1));
    m_projMatrix =
        platform::Matrix::Scaling(1.0f, -1.0f, 1.0f) * platform::Matrix::Translation(-0.5f, 0.5f, 0.0f) *
        platform::Matrix::OrthoOffCenter(static_cast<float>(x), right, -bottom, static_cast<float>(-y), 0.0f, 1.0f);
    m_device->SetProjection(m_projMatrix);
}

// The matrix is composed as written: translate by (-x, -y), scale, rotate by -rot, then translate
// by (x+dx, y+dy). A vscale of 0 selects the identity whatever the other arguments are.
void OAK_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    if (!m_device)
        return;
    if (vscale == 0.0f)
        m_viewMatrix = platform::Matrix::Identity();
    else
        m_viewMatrix = platform::Matrix::Translation(-x, -y, 0.0f) * platform::Matrix::Scaling(hscale, vscale, 1.0f) *
                       platform::Matrix::RotationZ(-rot) * platform::Matrix::Translation(x + dx, y + dy, 0.0f);
    // Flushed before SetView so the primitives already queued keep the old view.
    if (m_vertArray)
        RenderBatch(false);
    m_device->SetView(m_viewMatrix);
}
