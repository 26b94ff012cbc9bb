#pragma once

#include "platform/flash/DeviceContext.h"
#include "platform/flash/ShockwaveFlash.h"

#include <memory>
#include <string>

namespace TarnFramework
{

class CControlSite;
class CFlashListener;
class CFlashSink;

//! Hosts the Flash Player control in-process and without a window: the control is activated windowless and
//! transparent, draws into a 32-bit surface of the player's when asked, reports changed pictures through the site,
//! takes mouse input as window messages and raises its events to the sink. Linux has no Flash player, so the
//! control is only found when something registered its class (the tests' fake control); without a control every
//! operation does nothing, IsPlaying reads false and the frame queries give -1. Main thread only.
class CFlashPlayer
{
public:
    enum EState
    {
        NotPlaying = 0, //!< paused or not started yet
        Playing = 1,
        Finished = 2, //!< stopped by itself; left only by a new LoadMovie
    };

    //! Creates the control and activates it; listener (not owned, may be null) hears of the movie's end and its
    //! FSCommands.
    explicit CFlashPlayer(CFlashListener* listener);
    virtual ~CFlashPlayer();
    CFlashPlayer(const CFlashPlayer&) = delete;
    CFlashPlayer& operator=(const CFlashPlayer&) = delete;

    bool HasControl() const { return m_flash != nullptr; }

    //! Loads the movie, plays it unless paused, and sizes the control and the surface to width x height. False
    //! without a control or when Play fails (the size and the surface are then left as they were).
    bool LoadMovie(const std::string& path, int width, int height);
    //! 0 "Low", 1 "Medium", 2 "High"; other values are ignored.
    void SetQuality(int index);
    //! Pauses nest: each Pause needs an Unpause before the movie plays on.
    void Pause();
    void Unpause();
    //! The control's own view of whether the movie plays.
    bool IsPlaying() const;
    // Each moves the playhead and plays; none leaves the finished state.
    void Back();
    void Forward();
    void Rewind();
    void GotoFrame(int frame);
    //! -1 without a control.
    int GetCurrentFrame() const;
    int GetTotalFrames() const;
    bool GetLoop() const;
    void SetLoop(bool loop);
    //! 0x00RRGGBB as the control gives it; 0 without a control.
    long GetBackgroundColor() const;
    void SetBackgroundColor(long colour);
    std::string GetFrameLabel(const std::string& target) const;
    void CallFrame(const std::string& target, int frame);
    void CallLabel(const std::string& target, const std::string& label);
    std::string GetVariable(const std::string& name) const;
    void SetVariable(const std::string& name, const std::string& value);

    //! While playing: when the control has stopped by itself the state becomes finished and, unless paused, the
    //! listener hears of it (once).
    void CheckFinished();
    //! Clears dc's rectangle (0, 0, width, height) to white and lets the control draw into it; false without a
    //! control, without a surface or when the control fails.
    bool Draw(platform::com::HDC dc);
    //! Draws into the surface when the control's picture changed since the last draw that succeeded.
    bool DrawIfDirty();
    bool IsDirty() const { return m_dirty != 0; }
    //! Called by the site when the control invalidates its picture.
    void SetDirty() { m_dirty = 1; }

    // Mouse input in control coordinates (16 bits each).
    void MouseMove(int x, int y);
    void LButtonDown(int x, int y);
    void LButtonUp(int x, int y);

    //! A new white-background surface of width x height; without a size there is none.
    void CreateDIB();
    void DeleteDIB();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    EState GetState() const { return m_state; }
    const platform::com::RECT& GetControlRect() const { return m_controlRect; }
    //! Null until a movie is loaded.
    platform::com::HDC GetSurfaceDC() const { return m_surface.get(); }
    //! GetWidth x GetHeight pixels, top row first, ARGB; null without a surface.
    const std::uint32_t* GetSurfacePixels() const { return m_surface ? m_surface->Pixels() : nullptr; }
    CFlashListener* GetListener() const { return m_listener; }

    //! The registered control's major version (for example 10.0); 0 when there is none.
    static float GetFlashVersion();
    //! Writes the surface as a BMP file (colours only), for inspection; false without a surface or when the file
    //! cannot be written.
    bool SaveBitmap(const std::string& fileName) const;

private:
    void CreateControl();
    void SendMouse(platform::com::UINT message, platform::com::WPARAM keys, int x, int y);
    //! The control's method, then Play.
    void MoveAndPlay(platform::com::HRESULT (platform::com::IShockwaveFlash::*move)());

    EState m_state;
    CControlSite* m_site;                                     //!< one reference held
    CFlashSink* m_sink;                                       //!< one reference held; null without a control
    platform::com::IShockwaveFlash* m_flash;                  //!< one reference held; null without a control
    platform::com::IOleObject* m_object;                      //!< one reference held
    platform::com::IOleInPlaceObjectWindowless* m_windowless; //!< one reference held
    int m_pauseCount;
    int m_dirty; //!< the control's picture changed since the last draw
    platform::com::RECT m_controlRect;
    int m_width;
    int m_height;
    std::unique_ptr<platform::com::DeviceContext> m_surface; //!< null until a movie is loaded
    CFlashListener* m_listener;                              //!< not owned
};

} // namespace TarnFramework
