/*
 * Drives a Flash player from an entity's frame. Start makes a texture of the movie area and a
 * sprite over it, makes the player on its first call, then loads the movie. Each Update checks
 * whether the movie finished, copies the player's surface into the texture when the player drew a
 * changed picture, and passes the frame's mouse state to the player. Render stretches the sprite
 * over the area centred on the entity's screen position at its screen opacity. Calls that need the
 * player are guarded, so an entity without one draws nothing and returns neutral values.
 */
#include "framework/tarn/CFlashEntity.h"

#include "framework/tarn/CFlashPlayer.h"
#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "engine/oakSprite.h"

#include <algorithm>
#include <cstring>

namespace TarnFramework
{

CFlashEntity::CFlashEntity()
    : m_sprite(nullptr), m_texture(0), m_width(0.0f), m_height(0.0f), m_mouseSent(false), m_lastMouseX(0),
      m_lastMouseY(0)
{
}

CFlashEntity::~CFlashEntity()
{
    m_player.reset();
    ReleaseTexture();
}

void CFlashEntity::ReleaseTexture()
{
    delete m_sprite;
    m_sprite = nullptr;
    if (m_texture)
    {
        CEngineReference oak;
        if (oak)
            oak->Texture_Free(m_texture);
        m_texture = 0;
    }
}

bool CFlashEntity::Start(const std::string& file, float x, float y, float w, float h, CFlashListener* listener)
{
    // A repeated Start drops the previous sprite and texture first, so the entity holds one of
    // each; the player and its listener are kept.
    ReleaseTexture();
    CEngineReference oak;
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    if (oak)
        m_texture = oak->Texture_Create(width, height);
    // Without the engine, m_texture is still 0 from ReleaseTexture, so Start fails here.
    if (!m_texture)
    {
        CGameLog::Instance()->Warning("Flash texture not created.");
        return false;
    }
    SetXY(x, y);
    m_width = w;
    m_height = h;
    m_sprite = new oakSprite(m_texture, 0.0f, 0.0f, w, h);
    // Forces the next FeedMouse to send a position even when it equals the last one sent before
    // this Start.
    m_mouseSent = false;
    if (!m_player)
        m_player = std::make_unique<CFlashPlayer>(listener);
    // The texture and sprite stay made, but Render and Update check HasControl, so nothing is
    // drawn.
    if (!m_player->HasControl())
    {
        CGameLog::Instance()->Warning("FlashPlayer not created.");
        return false;
    }
    // oak is known valid here: m_texture can only be nonzero when the engine made it above.
    const std::string path = oak->Resource_MakePath(file.c_str());
    m_player->LoadMovie(path, width, height);
    m_player->SetQuality(2);
    m_player->GotoFrame(0);
    return true;
}

bool CFlashEntity::HasControl() const
{
    return m_player && m_player->HasControl();
}

void CFlashEntity::SetQuality(int quality)
{
    if (m_player)
        m_player->SetQuality(quality == 0 || quality == 1 ? quality : 2);
}

bool CFlashEntity::IsPlaying() const
{
    return m_player && m_player->IsPlaying();
}

void CFlashEntity::Pause()
{
    if (m_player)
        m_player->Pause();
}

void CFlashEntity::Unpause()
{
    if (m_player)
        m_player->Unpause();
}

void CFlashEntity::Back()
{
    if (m_player)
        m_player->Back();
}

void CFlashEntity::Rewind()
{
    if (m_player)
        m_player->Rewind();
}

void CFlashEntity::Forward()
{
    if (m_player)
        m_player->Forward();
}

void CFlashEntity::GotoFrame(int frame)
{
    if (m_player)
        m_player->GotoFrame(frame);
}

int CFlashEntity::GetCurrentFrame() const
{
    return m_player ? m_player->GetCurrentFrame() : -1;
}

int CFlashEntity::GetTotalFrames() const
{
    return m_player ? m_player->GetTotalFrames() : -1;
}

bool CFlashEntity::GetLoopPlay() const
{
    return m_player && m_player->GetLoop();
}

void CFlashEntity::SetLoopPlay(bool loop)
{
    if (m_player)
        m_player->SetLoop(loop);
}

void CFlashEntity::Update(float)
{
    if (!HasControl())
        return;
    // Runs before drawing so the listener hears of the end in the same frame that notices it.
    m_player->CheckFinished();
    if (m_player->DrawIfDirty())
        CopySurface();
    FeedMouse();
}

void CFlashEntity::CopySurface()
{
    const std::uint32_t* pixels = m_player->GetSurfacePixels();
    CEngineReference oak;
    if (!pixels || !m_texture || !oak)
        return;
    // A Start whose movie did not load leaves the surface of the previous size: copy only what both hold.
    const int pitch = oak->Texture_GetWidth(m_texture);
    // Example: a previous Start left an 800-pixel-wide surface, while the new area and texture are
    // 640 wide, so 640 columns are copied.
    const int columns = std::min({static_cast<int>(m_width), m_player->GetWidth(), pitch});
    const int rows = std::min({static_cast<int>(m_height), m_player->GetHeight(), oak->Texture_GetHeight(m_texture)});
    if (columns <= 0 || rows <= 0)
        return;
    DWORD* texels = oak->Texture_Lock(m_texture, false, 0, 0, columns, rows);
    if (!texels)
        return;
    // Texture rows advance by the texture's width and surface rows by the player's width, so they
    // stay aligned even when the two widths differ.
    for (int y = 0; y < rows; ++y)
        std::memcpy(texels + static_cast<std::size_t>(y) * pitch,
                    pixels + static_cast<std::size_t>(y) * m_player->GetWidth(), columns * sizeof(DWORD));
    oak->Texture_Unlock(m_texture);
}

void CFlashEntity::FeedMouse()
{
    CEngineReference oak;
    if (!oak)
        return;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    oak->Input_GetMousePos(&mouseX, &mouseY);
    // The entity's position is the movie's centre: with ScrX 400, width 200 and the mouse at 350,
    // the movie gets x = 350 - 300 = 50.
    const int x = static_cast<int>(mouseX - (GetScrX() - m_width * 0.5f));
    const int y = static_cast<int>(mouseY - (GetScrY() - m_height * 0.5f));
    // A move message goes out only on the first frame after Start or when the position changed.
    if (!m_mouseSent || x != m_lastMouseX || y != m_lastMouseY)
    {
        m_player->MouseMove(x, y);
        m_mouseSent = true;
        m_lastMouseX = x;
        m_lastMouseY = y;
    }
    const bool pressed = oak->Input_KeyDown(OAKK_LBUTTON);
    const bool released = oak->Input_KeyUp(OAKK_LBUTTON);
    if (pressed && released && oak->Input_GetKeyState(OAKK_LBUTTON))
    {
        // Released and pressed again within the frame: the button is still down.
        m_player->LButtonUp(x, y);
        m_player->LButtonDown(x, y);
        return;
    }
    // Otherwise a press and release in one frame with the button now up become down then up, a
    // full click.
    if (pressed)
        m_player->LButtonDown(x, y);
    if (released)
        m_player->LButtonUp(x, y);
}

void CFlashEntity::Render()
{
    if (!m_sprite || !HasControl())
        return;
    const float alpha = 255.0f * GetScrOpacity();
    // Clamps to 0..255: opacity 1.2 gives 306, which is cut to 255; a negative or NaN alpha fails
    // the test and gives 0.
    const DWORD alphaByte = alpha > 0.0f ? static_cast<DWORD>(std::min(alpha, 255.0f)) : 0;
    m_sprite->SetColor(ARGB(alphaByte, 255, 255, 255));
    const float x = GetScrX();
    const float y = GetScrY();
    m_sprite->RenderStretch(x - m_width / 2.0f, y - m_height / 2.0f, x + m_width / 2.0f, y + m_height / 2.0f);
}

} // namespace TarnFramework
