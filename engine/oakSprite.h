#pragma once

#include "engine/CLifeToken.h"
#include "engine/OAK.h"
#include "engine/oakRect.h"

#include <memory>

//! A textured rectangle cut out of a texture, with hot spot, per-corner colour and depth, blend mode, mirroring
//! and an optional second texture that follows it. Owns its quad, not its texture. Holds one engine reference.
//! The fields are public because owners (fonts, particles, composition elements) read and copy them directly.
//! Whoever owns a sprite or animation deletes it; the script value of one learns of that through the life token.
class oakSprite
{
public:
    oakSprite(HTEXTURE tex, float x, float y, float w, float h);
    oakSprite(const oakSprite& other);
    oakSprite& operator=(const oakSprite& other) = default;
    ~oakSprite();

    //! Top-left corner at (x - hotX, y - hotY), unscaled and unrotated.
    void Render(float x, float y);
    //! Scaled and turned (radians) about the hot spot, which lands on (x, y); vscale 0 means vscale = hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    //! Corners (x1, y1) and (x2, y2); the hot spot is ignored. A stretch to zero width or height draws nothing.
    void RenderStretch(float x1, float y1, float x2, float y2);
    //! The four corners in vertex order: top-left, top-right, bottom-right, bottom-left of the texture rectangle.
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    //! Colour of corner i (0..3), or of all four for -1; other indices are ignored.
    void SetColor(DWORD col, int i = -1);
    //! Colour of corner i (0..3); -1 reads corner 0, the sprite's colour; other indices give 0.
    DWORD GetColor(int i = 0) const;
    void SetZ(float z);
    void SetBlendMode(int blend) { quad.blend = blend; }
    int GetBlendMode() const { return quad.blend; }
    void SetHotSpot(float x, float y);
    void GetHotSpot(float* x, float* y) const;
    //! Mirrors the texture left-right and/or top-bottom; with bHotSpot the hot spot is mirrored with it.
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);
    void GetFlip(bool* bX, bool* bY) const;
    //! Keeps the same pixel rectangle on screen when the new texture's size differs.
    void SetTexture(HTEXTURE tex);
    HTEXTURE GetTexture() const { return quad.tex; }
    //! Texture rectangle in pixels; with adjSize the sprite's size becomes w x h. Mirroring is kept.
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    //! Clears rect, grows it by the corners RenderEx would draw (vscale used as given) and returns it.
    oakRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, oakRect* rect) const;

    //! True until this sprite is deleted (a copy has its own).
    std::shared_ptr<const bool> LifeToken() const { return m_life.Get(); }

    //! Attaches a second texture over the pixel rectangle (x, y, w, h) of tex2; 0 detaches it.
    void SetSecondTexture(HTEXTURE tex2, float x, float y, float w, float h);
    void SetSecondTexturePos(float x, float y);
    void GetSecondTexturePos(float* x, float* y) const;

    oakQuad quad;
    float tx, ty;                 //!< texture rectangle's top-left corner, texture pixels
    float width, height;          //!< texture rectangle's size, the size on screen at scale 1
    float tex_width, tex_height;  //!< surface size of the texture, 1 x 1 without one
    float hotX, hotY;             //!< pixels from the sprite's top-left corner
    bool bXFlip, bYFlip, bHSFlip; //!< mirrored left-right, top-bottom; hot spot mirrored with them
    float tex2OriginX, tex2OriginY;
    float tex2PosX, tex2PosY; //!< places the second texture relative to the sprite

protected:
    static OAK* oak; //!< the shared engine; every sprite holds one reference

    //! Primary texture coordinates of the pixel rectangle (x, y, w, h), with the mirroring in force re-applied.
    void SetTextureCoords(float x, float y, float w, float h);

private:
    void SetCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
    void TransformedCorners(float x, float y, float rot, float hscale, float vscale, float* corners) const;
    float SurfaceWidth(HTEXTURE tex) const;
    float SurfaceHeight(HTEXTURE tex) const;
    void SetSecondTextureOffset(float ox, float oy);

    Bellwright::CLifeToken m_life;
};
