#pragma once

#include "framework/bellwright/CAnimation.h"
#include "framework/bellwright/CGUIControl.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/CListenerRef.h"

#include <memory>
#include <string>

class oakSprite;

namespace TarnFramework
{
class CButtonListener;
}

namespace Bellwright
{

//! A push button drawn with an up, an over and a down sprite, with a caption on top and an optional enlargement
//! while the mouse is over it. It tells its listener of presses, releases and the mouse entering and leaving, for
//! as long as the listener lives; a press and release over it performs the action. Both constructors hand the button to
//! the entity manager.
class CButtonEntity : public CGUIControl
{
public:
    //! Sprites by name from the resource script; an empty name leaves that sprite empty. listener may be null.
    CButtonEntity(const std::string& up, const std::string& over, const std::string& down, const std::string& name,
                  TarnFramework::CButtonListener* listener);
    //! Copies of the given sprites (the caller keeps its own); listener may be null.
    CButtonEntity(oakSprite* up, oakSprite* over, oakSprite* down, const std::string& name,
                  TarnFramework::CButtonListener* listener);
    //! Copies of the given animations' sprites, each keeping its texture loaded as long as the button uses it.
    CButtonEntity(CAnimation* up, CAnimation* over, CAnimation* down, const std::string& name,
                  TarnFramework::CButtonListener* listener);
    //! Deletes the caption.
    ~CButtonEntity() override;

    //! With DisableIfHidden set, nothing happens while the button is not visible.
    void Update(float dt) override;
    //! Draws nothing unless all three sprites are held.
    void Render() override;
    //! Tells the listener of the mouse leaving first.
    void Stop() override;
    //! Hovers again when the mouse is over the button; shows it up.
    void Go() override;
    void OnFocusLost() override {}
    void OnMouseButton(bool down) override;
    //! Tells the listener of the enter or leave (each call, changed or not), and switches the caption's colour.
    void OnMouseOver(bool inside) override;
    //! The over sprite's opaque pixels (or, without sprites, the rectangle); never while hidden or transparent.
    bool HitTest(float x, float y) override;

    CTextEntity* GetCaption() const { return m_caption.get(); }
    void SetTitle(const std::string& title) { m_caption->SetText(title); }
    const std::string& GetTitle() const { return m_caption->GetText(); }
    void SetMouseOverScale(float scale) { m_mouseOverScale = scale; }

    //! The resource script's sprite of that name, copied. An unknown name is refused with a log line.
    void SetSpriteUp(const std::string& name);
    void SetSpriteOver(const std::string& name);
    void SetSpriteDown(const std::string& name);
    //! A copy of the sprite. Null is refused with a log line.
    void SetSpriteUp(oakSprite* sprite);
    void SetSpriteOver(oakSprite* sprite);
    void SetSpriteDown(oakSprite* sprite);
    //! A copy of the animation's sprite that keeps its texture loaded while the button holds it. Null is refused.
    void SetSpriteUp(CAnimation* animation);
    void SetSpriteOver(CAnimation* animation);
    void SetSpriteDown(CAnimation* animation);
    //! Owned by the button; null when empty.
    oakSprite* GetSpriteUp() const { return m_spriteUp.get(); }
    oakSprite* GetSpriteOver() const { return m_spriteOver.get(); }
    oakSprite* GetSpriteDown() const { return m_spriteDown.get(); }

    //! Shows the button down (or up) until the next press or release on it.
    void SetPressed(bool pressed) { m_down = pressed; }
    //! When set, a point inside the rectangle hits even where the sprite is transparent.
    void UseRectAndTextureTestpoint(bool use) { m_useRectAndTexture = use; }
    void DisableIfHidden(bool disable) { m_disableIfHidden = disable; }

    bool IsHovered() const { return m_hover; }
    bool IsDown() const { return m_down; }
    //! The sprite the last Render drew; null before.
    oakSprite* GetCurrentSprite() const { return m_currentSprite; }

private:
    using SpriteSlot = std::unique_ptr<oakSprite> CButtonEntity::*;
    using TextureSlot = CTextureHandle CButtonEntity::*;

    void Build();
    void SetSpriteByName(SpriteSlot slot, TextureSlot texture, const std::string& name, const char* which);
    //! Replaces the slot's sprite with a copy of sprite and its texture reference with reference.
    void SetSpriteCopy(SpriteSlot slot, TextureSlot texture, const oakSprite* sprite, const CTextureHandle& reference,
                       const char* which);
    bool IsShown() const;

    //! Not owned; empty when none was given. A screen deleted before the button is told of nothing more.
    TarnFramework::CListenerRef<TarnFramework::CButtonListener> m_listener;
    std::unique_ptr<CTextEntity> m_caption; //!< a child of the button, not in the entity manager
    std::unique_ptr<oakSprite> m_spriteUp;
    std::unique_ptr<oakSprite> m_spriteOver; //!< also the sprite of the pixel hit test
    std::unique_ptr<oakSprite> m_spriteDown; //!< also drawn while disabled
    //! References to the textures of sprites copied from animations (empty for others): a copied sprite only
    //! names its texture, which the cache frees once the animation's last reference goes.
    CTextureHandle m_textureUp;
    CTextureHandle m_textureOver;
    CTextureHandle m_textureDown;
    oakSprite* m_currentSprite; //!< one of the three, chosen by the last Render; not owned
    float m_mouseOverScale;
    bool m_hover;
    bool m_down;
    bool m_disableIfHidden;
    bool m_useRectAndTexture;
};

//! The constructors' forms as script factories; the entity manager owns the button.
CButtonEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                            const std::string& name, TarnFramework::CButtonListener* listener);
CButtonEntity* CreateButton(oakSprite* up, oakSprite* over, oakSprite* down, const std::string& name,
                            TarnFramework::CButtonListener* listener);
CButtonEntity* CreateButton(CAnimation* up, CAnimation* over, CAnimation* down, const std::string& name,
                            TarnFramework::CButtonListener* listener);

} // namespace Bellwright
