#pragma once

#include "framework/tarn/CEntity.h"

#include "engine/OAK.h"

#include <string>

class oakSprite;

namespace TarnFramework
{

//! Draws a sprite at the entity's screen position, angle and scales, tinted by m_color with the alpha multiplied by
//! the screen opacity. Never updated (inactive from construction).
class CSpriteEntity : public CEntity
{
public:
    CSpriteEntity();
    //! Deletes an owned sprite; a sprite set by reference stays the caller's.
    ~CSpriteEntity() override;

    //! An owned sprite over the rectangle (x, y, w, h) of the named texture, hot spot at its centre; an empty name
    //! gives an untextured sprite.
    void CreateSprite(const std::string& textureName, float x, float y, float w, float h);
    //! An owned sprite over the whole image of the named texture, hot spot at its centre; an empty name gives an
    //! untextured 1 x 1 sprite.
    void CreateSpriteFromTexture(const std::string& textureName);
    //! Uses sprite without owning it; the colours become its current colour.
    void SetSpriteRef(oakSprite* sprite);
    //! Owns a copy of sprite; the colours become its current colour.
    void SetSpriteCopy(const oakSprite& sprite);
    oakSprite* GetSprite() const { return m_sprite; }

    void Render() override;

protected:
    oakSprite* m_sprite;  //!< owned when m_ownsSprite; null draws nothing
    DWORD m_color;        //!< tint, ARGB
    DWORD m_restoreColor; //!< put back on the sprite after drawing
    bool m_ownsSprite;

private:
    void Replace(oakSprite* sprite, bool owned);
};

} // namespace TarnFramework
