#pragma once

#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"
#include "platform/LogWriter.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform
{
struct Message;
}

class FramePacer;

// The engine object behind OAK. Its operation groups live in one source file each:
// OAK_Impl_System.cpp (start-up, loop, log), OAK_Impl_State.cpp, OAK_Impl_Window.cpp (window messages, mode
// switch), OAK_Impl_Input.cpp, OAK_Impl_Resource.cpp (files, packs), OAK_Impl_Ini.cpp, OAK_Impl_Timer.cpp
// (timer, random numbers), OAK_Impl_Gfx.cpp, OAK_Impl_Texture.cpp (textures and render targets), OAK_Impl_Sound.cpp.
class OAK_Impl final : public OAK
{
public:
    static OAK_Impl* Interface(); //!< the shared instance, null before the first oakCreate

    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    char* System_GetErrorMessage() override;
    __attribute__((format(printf, 2, 3))) void System_Log(const char* format, ...) override;
    bool System_Launch(const char* url) override;
    void System_Snapshot(const char* filename) override;
    bool System_IsActive() override;

    void System_SetState(oakBoolState state, bool value) override;
    void System_SetState(oakFuncState state, oakCallback value) override;
    void System_SetState(oakHwndState state, HWND value) override;
    void System_SetState(oakIntState state, int value) override;
    void System_SetState(oakStringState state, const char* value) override;
    bool System_GetState(oakBoolState state) override;
    oakCallback System_GetState(oakFuncState state) override;
    HWND System_GetState(oakHwndState state) override;
    int System_GetState(oakIntState state) override;
    const char* System_GetState(oakStringState state) override;

    void* Resource_Load(const char* filename, DWORD* size) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char* filename, const char* password) override;
    void Resource_RemovePack(const char* filename) override;
    void Resource_RemoveAllPacks() override;
    char* Resource_MakePath(const char* filename) override;
    char* Resource_EnumFiles(const char* wildcard) override;
    char* Resource_EnumFolders(const char* wildcard) override;

    void Ini_SetInt(const char* section, const char* name, int value) override;
    int Ini_GetInt(const char* section, const char* name, int def_val) override;
    void Ini_SetFloat(const char* section, const char* name, float value) override;
    float Ini_GetFloat(const char* section, const char* name, float def_val) override;
    void Ini_SetString(const char* section, const char* name, const char* value) override;
    char* Ini_GetString(const char* section, const char* name, const char* def_val) override;

    void Random_Seed(int seed) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    float Timer_GetTime() override;
    float Timer_GetDelta() override;
    int Timer_GetFPS() override;

    HEFFECT Effect_Load(const char* filename, DWORD size) override;
    void Effect_Free(HEFFECT eff) override;
    HCHANNEL Effect_Play(HEFFECT eff) override;
    HCHANNEL Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) override;

    HMUSIC Music_Load(const char* filename, DWORD size) override;
    void Music_Free(HMUSIC mus) override;
    HCHANNEL Music_Play(HMUSIC mus, bool loop, int volume, int order, int row) override;
    void Music_SetAmplification(HMUSIC music, int ampl) override;
    int Music_GetAmplification(HMUSIC music) override;
    int Music_GetLength(HMUSIC music) override;
    void Music_SetPos(HMUSIC music, int order, int row) override;
    bool Music_GetPos(HMUSIC music, int* order, int* row) override;
    void Music_SetInstrVolume(HMUSIC music, int instr, int volume) override;
    int Music_GetInstrVolume(HMUSIC music, int instr) override;
    void Music_SetChannelVolume(HMUSIC music, int channel, int volume) override;
    int Music_GetChannelVolume(HMUSIC music, int channel) override;

    HSTREAM Stream_Load(const char* filename, DWORD size) override;
    void Stream_Free(HSTREAM stream) override;
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume) override;

    void Channel_SetPanning(HCHANNEL chn, int pan) override;
    void Channel_SetVolume(HCHANNEL chn, int volume) override;
    void Channel_SetPitch(HCHANNEL chn, float pitch) override;
    void Channel_Pause(HCHANNEL chn) override;
    void Channel_Resume(HCHANNEL chn) override;
    void Channel_Stop(HCHANNEL chn) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(HCHANNEL chn) override;
    float Channel_GetLength(HCHANNEL chn) override;
    float Channel_GetPos(HCHANNEL chn) override;
    void Channel_SetPos(HCHANNEL chn, float fSeconds) override;
    void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan, float pitch) override;
    bool Channel_IsSliding(HCHANNEL channel) override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override;
    bool Input_IsMouseOver() override;
    bool Input_KeyDown(int key) override;
    bool Input_KeyUp(int key) override;
    bool Input_GetKeyState(int key) override;
    const char* Input_GetKeyName(int key) override;
    int Input_GetKey() override;
    int Input_GetChar() override;
    bool Input_GetEvent(oakInputEvent* event) override;
    void Input_Consume() override;

    bool Gfx_BeginScene(HTARGET target) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(DWORD color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override;
    void Gfx_RenderTriple(const oakTriple* triple) override;
    void Gfx_RenderQuad(const oakQuad* quad) override;
    oakVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim) override;
    void Gfx_FinishBatch(int nprim) override;
    void Gfx_SetClipping(int x, int y, int w, int h) override;
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override;

    HTARGET Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(HTARGET target) override;
    HTEXTURE Target_GetTexture(HTARGET target) override;

    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size, bool bMipmap) override;
    void Texture_Free(HTEXTURE tex) override;
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal) override;
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal) override;
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height) override;
    void Texture_Unlock(HTEXTURE tex) override;

    void System_SetCursor(HCURSOR cursor);

    OAK_Impl(const OAK_Impl&) = delete;
    OAK_Impl& operator=(const OAK_Impl&) = delete;

private:
    friend OAK* oakCreate(int version);
    OAK_Impl();
    ~OAK_Impl();

    // ---- System (OAK_Impl_System.cpp, OAK_Impl_State.cpp, OAK_Impl_Window.cpp) ----
    void PostError(const std::string& message); //!< logs the message and keeps it as the error text
    void LogStartBanner();
    bool CreateEngineWindow();
    void HandleMessage(const platform::Message& message); //!< the window procedure
    void HandleSysKeyDown(const platform::Message& message);
    void HandleClose();
    void FocusChange(bool active);
    bool ToggleWindowed(); //!< true only when the mode really changed
    void SetWindowMode(bool windowed);
    void SetFrameRate(int fps);
    void UpdateCursor();
    void UpdatePowerStatus();
    bool PumpMessages();         //!< false when a quit ended the loop
    bool RunFrame(std::uint32_t interval); //!< true when the frame callback asked to end the loop
    void ResetTiming();

    std::string m_error;   //!< last failure message

    HWND m_hwnd = nullptr; //!< not owned: the platform's main window, null outside System_Initiate..Shutdown
    HWND m_hwndParent = nullptr;
    bool m_active = false;
    bool m_gfxReady = false;      //!< the graphics device exists
    bool m_quitRequested = false; //!< sticky: a close ends every nested loop until the next System_Initiate
    int m_startDepth = 0;         //!< System_Start nesting

    oakCallback m_frameFunc = nullptr;
    oakCallback m_renderFunc = nullptr;
    oakCallback m_focusLostFunc = nullptr;
    oakCallback m_focusGainFunc = nullptr;
    oakCallback m_gfxRestoreFunc = nullptr;
    oakCallback m_exitFunc = nullptr;
    oakCallback m_afterToggleFunc = nullptr;
    oakCallback m_beforeToggleFunc = nullptr;

    const char* m_icon = nullptr; //!< not owned: the caller keeps the name alive
    std::string m_winTitle = "OAK";
    int m_screenWidth = 800;
    int m_screenHeight = 600;
    int m_screenBPP = 32;
    bool m_windowed = false;
    bool m_zBuffer = false;
    bool m_textureFilter = true;
    bool m_textureClamp = false;
    std::string m_iniFile; //!< native absolute path, empty: no ini file
    std::string m_logFile; //!< native absolute path, empty: no log
    platform::LogWriter m_log; //!< writes m_logFile
    bool m_useSound = true;
    int m_sampleRate = 44100;
    int m_fxVolume = 100;
    int m_musVolume = 100;
    int m_streamVolume = 100;
    int m_fpsSetting = 0; //!< OAK_FPS: 0 no cap, -1 vsync, else the cap in frames per second
    bool m_hideMouse = true;
    bool m_dontSuspend = false;
    HCURSOR m_cursor = nullptr; //!< not owned; null until the platform hands out the arrow
    int m_powerStatus = OAKPWR_UNSUPPORTED;

    // Frame timing, read by the Timer operations.
    float m_time = 0.0f;             //!< seconds: sum of the frame deltas
    float m_deltaTime = 0.0f;        //!< seconds of the current frame
    std::uint32_t m_fixedDelta = 0;  //!< milliseconds per frame under a cap, 0 without one
    int m_fps = 0;                   //!< frames counted in the last whole second
    std::uint32_t m_t0 = 0;          //!< clock at the last frame
    std::uint32_t m_t0fps = 0;       //!< clock at the start of the running second
    std::uint32_t m_dt = 0;          //!< last measured frame interval, milliseconds
    int m_cfps = 0;                  //!< frames of the running second
    bool m_framePacing = false;
    std::uint32_t m_pacerExtraWait = 0; //!< milliseconds
    std::unique_ptr<FramePacer> m_framePacer;

    // ---- Input (OAK_Impl_Input.cpp) ----
    //! Queues an event; x -1 takes the stored mouse position.
    void BuildEvent(int type, int key, int chr, int flags, int x, int y);
    //! True for a repeat or the release of a key held when the input was consumed (which it then forgets).
    bool SkipsConsumedKey(int type, int key, int flags);
    void ReleaseMouse();
    void UpdateMouse();
    //! The mouse lies where the platform now says, told as a move: after a change of window mode the pointer
    //! rests at another place of the back buffer without a message.
    void FollowPointer();
    void UpdateMouseOver();
    void ClearQueue();
    //! The frame's events, key, character and wheel; the key table stays.
    void DropEvents();

    std::vector<oakInputEvent> m_queue; //!< oldest first from m_queueHead; keeps its capacity between frames
    std::size_t m_queueHead = 0;
    float m_xPos = 0.0f; //!< mouse, client pixels
    float m_yPos = 0.0f;
    int m_zPos = 0; //!< wheel steps of the frame
    int m_vKey = 0;  //!< last key of the frame
    int m_char = 0;  //!< last character of the frame
    bool m_mouseOver = false;
    bool m_captured = false;
    std::uint8_t m_keyTable[256] = {}; //!< bit 1 pressed this frame, bit 2 released this frame
    std::bitset<256> m_consumedKeys;   //!< held when the input was consumed, until released or pressed anew
    bool m_pointerToFollow = false;    //!< the window mode changed: FollowPointer before the next frame

    // ---- Resource, ini, random, timer (OAK_Impl_Resource.cpp, OAK_Impl_Ini.cpp, OAK_Impl_Timer.cpp) ----
    struct ResourcePack
    {
        std::string key;      //!< absolute path upper-cased, for comparisons
        std::string path;     //!< native path to open
        std::string password; //!< empty when none
    };
    void* LoadFromPacks(const char* filename, DWORD* size, bool& found);
    void* LoadFromDisk(const char* filename, DWORD* size);
    struct SearchEntry
    {
        std::string name; //!< bare name, without folder
        bool folder;
    };
    char* EnumEntries(const char* wildcard, bool folders);
    void StartSearch(const char* wildcard);

    std::string m_iniString;  //!< result of Ini_GetString
    std::string m_pathBuffer; //!< result of Resource_MakePath
    std::vector<ResourcePack> m_packs; //!< newest first
    std::vector<SearchEntry> m_searchEntries; //!< the open file search, sorted by name; empty when none
    std::size_t m_searchNext = 0;                //!< next entry to look at
    std::string m_searchResult; //!< result of Resource_EnumFiles / Resource_EnumFolders

    // ---- Graphics, textures and render targets (OAK_Impl_Gfx.cpp, OAK_Impl_Batch.cpp, OAK_Impl_Texture.cpp) ----
    //! Back-buffer and display formats, ranked for choosing modes and deriving bits per pixel.
    enum class PixelFormat
    {
        Unknown,
        R5G6B5,
        X1R5G5B5,
        A1R5G5B5,
        X8R8G8B8,
        A8R8G8B8,
    };

    struct TextureRecord
    {
        bool owned = false;  //!< made by Texture_Create or Texture_Load (Texture_Free releases only these)
        bool listed = false; //!< made by Texture_Load: image size known
        int imageWidth = 0;
        int imageHeight = 0;
        bool locked = false;
        bool lockReadOnly = false;
        int lockRect[4] = {0, 0, 0, 0};  //!< left, top, width, height
        std::vector<DWORD> lockBuffer;   //!< the whole surface, row pitch = surface width; kept for the next lock
    };

    //! Stage-1 coordinate transform of a quad with a second texture.
    struct Stage1Transform
    {
        float scaleX = 1.0f, scaleY = 1.0f, offsetX = 0.0f, offsetY = 0.0f;
        bool operator!=(const Stage1Transform& o) const
        {
            return scaleX != o.scaleX || scaleY != o.scaleY || offsetX != o.offsetX || offsetY != o.offsetY;
        }
    };

    bool GfxInit();
    void GfxDone();
    bool GfxRestore();    //!< after a window-mode or vsync switch; runs the graphics-restore callback
    bool GfxSceneOpen() const; //!< between Gfx_BeginScene and Gfx_EndScene
    void GfxApplyTextureStates(); //!< draws the pending batch, applies m_textureFilter and m_textureClamp
    void SaveSnapshot(const std::string& path); //!< the back buffer as a BMP file
    bool ChooseFormats(); //!< desktop and full-screen formats; false (error posted) when the mode cannot run
    bool InitLost();      //!< buffers, states and render targets after creation and after every reset
    void RenderBatch(bool endScene);
    void SetBlendMode(int blend);
    void SetProjectionMatrix(int width, int height);
    void BindTexture(int stage, HTEXTURE texture); //!< also caches the surface size for the stage-1 transform
    Stage1Transform Stage1For(const oakQuad& quad) const;
    void TargetSize(HTARGET target, int& width, int& height) const; //!< the screen size for 0
    void ReleaseTextureRecords(); //!< frees every texture the engine made
    static int FormatRank(PixelFormat format);
    static const char* FormatName(PixelFormat format);
    static PixelFormat FormatOfDepth(int bitsPerPixel);

    std::unique_ptr<platform::GraphicsDevice> m_device; //!< null outside GfxInit..GfxDone
    PixelFormat m_windowedFormat = PixelFormat::Unknown;
    PixelFormat m_fullscreenFormat = PixelFormat::Unknown;
    std::vector<HTARGET> m_targets;   //!< render targets, newest first; HTARGET is the device's target id
    HTARGET m_curTarget = 0;          //!< 0: the screen
    std::unordered_map<HTEXTURE, TextureRecord> m_textures; //!< HTEXTURE is the device's texture id
    platform::Matrix m_viewMatrix = platform::Matrix::Identity();
    platform::Matrix m_projMatrix = platform::Matrix::Identity();

    // The batch: primitives written into the device's vertex memory since the last draw.
    oakVertex* m_vertArray = nullptr; //!< not owned; non-null exactly while a scene is open
    int m_prim = 0;
    int m_curPrimType = OAKPRIM_QUADS;
    int m_curBlendMode = -1; //!< -1: unknown, the next blend mode sets every state
    bool m_colorAdd = false; //!< stage-0 colour op and depth writes as applied (custom modes leave them)
    bool m_zWrite = true;
    HTEXTURE m_curTexture = 0;
    HTEXTURE m_curTexture2 = 0;
    int m_texSize[2][2] = {{0, 0}, {0, 0}}; //!< surface sizes of the bound textures
    Stage1Transform m_stage1;

    // ---- Sound layer (OAK_Impl_Sound.cpp) ----
    bool SoundInit();
    void SoundDone();
};
