#pragma once

#include "framework/tarn/CEntity.h"

#include "engine/OAK.h"

#include <memory>
#include <string>

class oakSprite;

namespace TarnFramework
{

class CFlashListener;
class CFlashPlayer;

//! Shows a Flash movie as a rectangle centred on the entity's position. Its player draws into a surface whenever
//! the control reports a changed picture, and the entity copies that surface into its texture. The mouse reaches
//! the control as window messages in movie coordinates, read from the frame's mouse state so that no input event
//! is taken from the rest of the game. Without a Flash player (always so on Linux, unless a control is registered)
//! the entity stays valid and draws nothing.
class CFlashEntity : public CEntity
{
public:
    CFlashEntity();
    //! Deletes the player, frees the texture, deletes the sprite.
    ~CFlashEntity() override;

    //! Places the movie area of w x h pixels centred on (x, y) and loads file into the player, made on the first
    //! Start with listener (not owned; later Starts keep the first listener). False, with a warning in the game
    //! log, when the texture or the player cannot be made; true even when the movie itself cannot be played.
    bool Start(const std::string& file, float x, float y, float w, float h, CFlashListener* listener);
    //! 0 "Low", 1 "Medium", any other value "High".
    void SetQuality(int quality);
    bool IsPlaying() const;
    void Pause();
    void Unpause();
    // Each moves the playhead and plays, even when paused.
    void Back();
    void Rewind();
    void Forward();
    void GotoFrame(int frame);
    //! -1 without a player.
    int GetCurrentFrame() const;
    int GetTotalFrames() const;
    bool GetLoopPlay() const;
    void SetLoopPlay(bool loop);
    //! Null before the first Start.
    CFlashPlayer* GetPlayer() const { return m_player.get(); }
    //! The texture the movie's pictures are copied into; 0 when there is none.
    HTEXTURE GetTexture() const { return m_texture; }

    void Update(float dt) override;
    void Render() override;

private:
    bool HasControl() const;
    void ReleaseTexture();
    //! Copies the player's surface into the texture, as much of it as both hold.
    void CopySurface();
    void FeedMouse();

    std::unique_ptr<CFlashPlayer> m_player;
    oakSprite* m_sprite; //!< owned; covers the whole movie area of the texture
    HTEXTURE m_texture;  //!< owned; 0 when none
    float m_width;       //!< movie area, pixels
    float m_height;
    bool m_mouseSent; //!< a mouse position has been sent since Start
    int m_lastMouseX; //!< last position sent, movie coordinates
    int m_lastMouseY;
};

} // namespace TarnFramework
