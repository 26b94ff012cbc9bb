#pragma once

#include "framework/tarn/CEntity.h"

#include "engine/OAK.h"

#include <string>

class oakAnimation;

namespace TarnFramework
{

//! Draws a frame animation at the entity's screen position, angle and scales, tinted by m_color with the alpha
//! multiplied by the screen opacity, and advances it every update.
class CAnimEntity : public CEntity
{
public:
    CAnimEntity();
    //! Deletes an owned animation; one set by reference stays the caller's.
    ~CAnimEntity() override;

    //! An owned animation of frames frames at fps over the named texture, frame 0 at (x, y, w, h), hot spot at the
    //! frame's centre.
    void CreateAnimation(const std::string& textureName, int frames, float fps, float x, float y, float w, float h);
    //! Uses animation without owning it; the colours become its current colour.
    void SetAnimationRef(oakAnimation* animation);
    //! Owns a copy of animation; the colours become its current colour.
    void SetAnimationCopy(const oakAnimation& animation);
    oakAnimation* GetAnimation() const { return m_animation; }

    void Update(float dt) override;
    void Render() override;

protected:
    oakAnimation* m_animation; //!< owned when m_ownsAnimation; null draws and advances nothing
    bool m_ownsAnimation;
    DWORD m_color;        //!< tint, ARGB
    DWORD m_restoreColor; //!< put back on the animation after drawing

private:
    void Replace(oakAnimation* animation, bool owned);
};

} // namespace TarnFramework
