#pragma once

#include "framework/tarn/CSpriteEntity.h"

#include "engine/OAK.h"
#include "engine/oakRect.h"

//! A sprite entity with a colour of its own, always drawn with one uniform scale: the larger of its two screen
//! scales. Never updated (inactive from construction, as every sprite entity).
class CSpriteExEntity : public TarnFramework::CSpriteEntity
{
public:
    CSpriteExEntity();
    ~CSpriteExEntity() override;

    //! Draws the sprite tinted by the colour, its alpha times the screen opacity; the sprite's colours are put back.
    void Render() override;

    void SetColor(DWORD color) { m_colour = color; }
    DWORD GetColor() const { return m_colour; }

    //! Replaces the sprite by an owned one over the rectangle (x, y, w, h) of texture (not owned).
    void SetSpriteFromTexture(HTEXTURE texture, float x, float y, float w, float h);
    //! Pixels from the sprite's top-left corner, flips left as they are; nothing without a sprite.
    void SetHotSpot(float x, float y);
    //! x1 and y1 hold the texture rectangle's left and top, x2 and y2 its width and height (not its right and
    //! bottom); all 0 without a sprite.
    oakRect GetTextureRect() const;
    //! Reads the rectangle as GetTextureRect gives it; the sprite's size follows. Nothing without a sprite.
    void SetTextureRect(const oakRect& rect);

private:
    DWORD m_colour; //!< ARGB; the base class's colours are not used
};

//! A new sprite entity without a sprite, handed to the entity manager, which owns it.
CSpriteExEntity* CreateSprite();
