/*
 * Declares the engine interface that callers reach through oakCreate: handle aliases, state
 * selectors, drawing and input records, flag constants and colour macros around the abstract OAK
 * class. Each of the five state enums has its own System_SetState and System_GetState overload, so
 * the enum type fixes the value type. Drawing passes oakVertex, oakTriple and oakQuad records
 * carrying BLEND_* bits, and input returns oakInputEvent records with INPUT_* types and OAKINP_*
 * flags. The instance is given up through Release, since the destructor is protected.
 */
#pragma once

#include <cstdint>

// The engine interface: one reference-counted instance per process, reached through oakCreate.

#define OAK_VERSION 0x180

namespace platform
{
// These are only declared, because HWND and HCURSOR below are pointers to them and an incomplete
// type is enough for a pointer.
class Window;
struct Cursor;
}

using DWORD = std::uint32_t;

// Handles are ids or pointers wide enough for the machine; 0 means none.
using HTEXTURE = std::uintptr_t;
using HTARGET = std::uintptr_t;
using HEFFECT = std::uintptr_t;
using HMUSIC = std::uintptr_t;
using HSTREAM = std::uintptr_t;
using HCHANNEL = std::uintptr_t;
using HWND = platform::Window*;
using HCURSOR = const platform::Cursor*;

using oakCallback = bool (*)();

// State numbers never repeat across the five state enums (1 to 29, then 51 to 53 added to the bool
// and function enums), so an int value alone names one state.
enum oakBoolState
{
    OAK_WINDOWED = 1,
    OAK_ZBUFFER = 2,
    OAK_TEXTUREFILTER = 3,
    OAK_USESOUND = 4,
    OAK_DONTSUSPEND = 5,
    OAK_HIDEMOUSE = 6,
    OAK_SHOWSPLASH = 7,
    OAK_TEXTURECLAMP = 51,
    OAK_FRAMEPACING = 52,
};

enum oakFuncState
{
    OAK_FRAMEFUNC = 8,
    OAK_RENDERFUNC = 9,
    OAK_FOCUSLOSTFUNC = 10,
    OAK_FOCUSGAINFUNC = 11,
    OAK_GFXRESTOREFUNC = 12,
    OAK_EXITFUNC = 13,
    OAK_AFTERTOGGLEFUNC = 14,
    OAK_BEFORETOGGLEFUNC = 53,
};

enum oakHwndState
{
    OAK_HWND = 15,
    OAK_HWNDPARENT = 16,
};

enum oakIntState
{
    OAK_SCREENWIDTH = 17,
    OAK_SCREENHEIGHT = 18,
    OAK_SCREENBPP = 19,
    OAK_SAMPLERATE = 20,
    OAK_FXVOLUME = 21,
    OAK_MUSVOLUME = 22,
    OAK_STREAMVOLUME = 23,
    OAK_FPS = 24,
    OAK_POWERSTATUS = 25,
};

enum oakStringState
{
    // OAK_Impl holds OAK_ICON only as a pointer it does not own, so that string must outlive its
    // use; the title, ini and log names have std::string members.
    OAK_ICON = 26,
    OAK_TITLE = 27,
    OAK_INIFILE = 28,
    OAK_LOGFILE = 29,
};

// These are the special OAK_FPS values; OAK_Impl reads any other value as a cap in frames per
// second.
#define OAKFPS_UNLIMITED 0
#define OAKFPS_VSYNC -1

#define OAKPWR_AC -1
#define OAKPWR_UNSUPPORTED -2

// Blend bits of quads, triples, lines and batches.
#define BLEND_COLORADD 1
// Each on/off pair shares one bit and the name worth 0 is its cleared state, so OR picks one of
// each: BLEND_DEFAULT is 0 | 2 | 0 = 2, and BLEND_DEFAULT_Z is 0 | 2 | 4 = 6.
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_CUSTOM 8
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)

// Each value equals the vertices of one primitive: a line's two ends, oakTriple's three and
// oakQuad's four.
#define OAKPRIM_LINES 2
#define OAKPRIM_TRIPLES 3
#define OAKPRIM_QUADS 4

#define VERTEX_BUFFER_SIZE 4000

// Input event types, mouse buttons and flags.
#define INPUT_KEYDOWN 1
#define INPUT_KEYUP 2
#define INPUT_MBUTTONDOWN 3
#define INPUT_MBUTTONUP 4
#define INPUT_MOUSEMOVE 5
#define INPUT_MOUSEWHEEL 6

// These are single bits, ORed together in oakInputEvent::flags; Ctrl held on a repeated key gives
// 2 | 64 = 66.
#define OAKINP_SHIFT 1
#define OAKINP_CTRL 2
#define OAKINP_ALT 4
#define OAKINP_CAPSLOCK 8
#define OAKINP_SCROLLLOCK 16
#define OAKINP_NUMLOCK 32
#define OAKINP_REPEAT 64

// Virtual-key codes seen by the engine and by scripts.
#define OAKK_LBUTTON 0x01
// Mouse buttons take codes from the same space as keys, and every code here is below 0x100, so
// each can index a 256-entry table such as OAK_Impl's m_keyTable.
#define OAKK_RBUTTON 0x02
#define OAKK_MBUTTON 0x04
#define OAKK_BACKSPACE 0x08
#define OAKK_TAB 0x09
#define OAKK_ENTER 0x0D
#define OAKK_SHIFT 0x10
#define OAKK_CTRL 0x11
#define OAKK_ALT 0x12
#define OAKK_PAUSE 0x13
#define OAKK_CAPSLOCK 0x14
#define OAKK_ESCAPE 0x1B
#define OAKK_SPACE 0x20
#define OAKK_PGUP 0x21
#define OAKK_PGDN 0x22
#define OAKK_END 0x23
#define OAKK_HOME 0x24
#define OAKK_LEFT 0x25
#define OAKK_UP 0x26
#define OAKK_RIGHT 0x27
#define OAKK_DOWN 0x28
#define OAKK_INSERT 0x2D
#define OAKK_DELETE 0x2E
#define OAKK_LWIN 0x5B
#define OAKK_RWIN 0x5C
#define OAKK_APPS 0x5D
#define OAKK_F4 0x73
#define OAKK_F10 0x79
#define OAKK_NUMLOCK 0x90
#define OAKK_SCROLLLOCK 0x91
#define OAKK_GRAVE 0xC0

struct oakVertex
{
    float x, y; //!< screen pixels, y down
    float z;    //!< depth, 0..1
    // The ARGB macro below packs this value: ARGB(255, 255, 0, 0) gives 0xFFFF0000.
    DWORD col;  //!< ARGB
    float tx, ty;
    float tx2, ty2; //!< second texture coordinates
};

// It is an aggregate with no initializers, so a default-initialized oakTriple leaves its vertices,
// tex and blend indeterminate; set every field before Gfx_RenderTriple.
struct oakTriple
{
    oakVertex v[3];
    HTEXTURE tex;
    int blend;
};

struct oakQuad
{
    // Zeroes the vertices and both textures and sets the stage-1 scale to 1; blend 0 means
    // BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE, which differs from BLEND_DEFAULT (2).
    oakQuad()
        : v{}, tex(0), blend(0), tex2(0), tex2Mode(0), tex2OffsetX(0.0f), tex2OffsetY(0.0f), tex2ScaleX(1.0f),
          tex2ScaleY(1.0f)
    {
    }

    oakVertex v[4]; //!< top left, top right, bottom right, bottom left
    HTEXTURE tex;   //!< 0 for an untextured quad
    int blend;
    HTEXTURE tex2; //!< second texture modulating the first, 0 when none
    int tex2Mode;  //!< set by sprites that attach a second texture; not read by the engine
    // OAK_Impl's Stage1For turns a quad into a Stage1Transform, whose defaults of scale 1 and
    // offset 0 match this constructor's.
    float tex2OffsetX, tex2OffsetY;
    float tex2ScaleX, tex2ScaleY;
};

struct oakInputEvent
{
    int type;  //!< INPUT_*
    int key;   //!< virtual-key code, mouse button, or 0
    int flags; //!< OAKINP_*
    int chr;   //!< character of a key event in the game's code page, 0 when none
    int wheel; //!< wheel steps, positive away from the user
    float x;   //!< client pixels
    float y;
};

class OAK
{
public:
    // Gives back the reference oakCreate took, so each successful oakCreate needs one Release.
    virtual void Release() = 0;

    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    // OAK_Impl counts nested System_Start calls in m_startDepth, and a close request stays set
    // across every nested loop until the next System_Initiate.
    virtual bool System_Start() = 0;
    virtual char* System_GetErrorMessage() = 0;
    // Argument 1 is the implicit this, so format is argument 2 and the variadic values start at 3;
    // compilers that know the attribute check them against the format string.
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual bool System_Launch(const char* url) = 0;
    // Default arguments bind to the static type: OAK_Impl's overrides declare none, so a call
    // through an OAK_Impl pointer must pass every argument.
    virtual void System_Snapshot(const char* filename = nullptr) = 0;
    virtual bool System_IsActive() = 0;

    // A bare int does not convert to an enum implicitly, so each call must name its state.
    virtual void System_SetState(oakBoolState state, bool value) = 0;
    virtual void System_SetState(oakFuncState state, oakCallback value) = 0;
    virtual void System_SetState(oakHwndState state, HWND value) = 0;
    virtual void System_SetState(oakIntState state, int value) = 0;
    virtual void System_SetState(oakStringState state, const char* value) = 0;
    virtual bool System_GetState(oakBoolState state) = 0;
    virtual oakCallback System_GetState(oakFuncState state) = 0;
    virtual HWND System_GetState(oakHwndState state) = 0;
    virtual int System_GetState(oakIntState state) = 0;
    virtual const char* System_GetState(oakStringState state) = 0;

    virtual void* Resource_Load(const char* filename, DWORD* size = nullptr) = 0;
    virtual void Resource_Free(void* res) = 0;
    virtual bool Resource_AttachPack(const char* filename, const char* password = nullptr) = 0;
    virtual void Resource_RemovePack(const char* filename) = 0;
    virtual void Resource_RemoveAllPacks() = 0;
    // OAK_Impl keeps one string member per result kind: m_pathBuffer here, m_searchResult for both
    // enumerations and m_iniString for Ini_GetString.
    virtual char* Resource_MakePath(const char* filename = nullptr) = 0;
    virtual char* Resource_EnumFiles(const char* wildcard = nullptr) = 0;
    virtual char* Resource_EnumFolders(const char* wildcard = nullptr) = 0;

    virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
    virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
    virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
    virtual float Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
    virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
    virtual char* Ini_GetString(const char* section, const char* name, const char* def_val) = 0;

    virtual void Random_Seed(int seed = 0) = 0;
    virtual int Random_Int(int min, int max) = 0;
    virtual float Random_Float(float min, float max) = 0;

    virtual float Timer_GetTime() = 0;
    virtual float Timer_GetDelta() = 0;
    virtual int Timer_GetFPS() = 0;

    virtual HEFFECT Effect_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Effect_Free(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f,
                                   bool loop = false) = 0;

    virtual HMUSIC Music_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Music_Free(HMUSIC mus) = 0;
    virtual HCHANNEL Music_Play(HMUSIC mus, bool loop, int volume = 100, int order = -1, int row = -1) = 0;
    virtual void Music_SetAmplification(HMUSIC music, int ampl) = 0;
    virtual int Music_GetAmplification(HMUSIC music) = 0;
    virtual int Music_GetLength(HMUSIC music) = 0;
    virtual void Music_SetPos(HMUSIC music, int order, int row) = 0;
    virtual bool Music_GetPos(HMUSIC music, int* order, int* row) = 0;
    virtual void Music_SetInstrVolume(HMUSIC music, int instr, int volume) = 0;
    virtual int Music_GetInstrVolume(HMUSIC music, int instr) = 0;
    virtual void Music_SetChannelVolume(HMUSIC music, int channel, int volume) = 0;
    virtual int Music_GetChannelVolume(HMUSIC music, int channel) = 0;

    virtual HSTREAM Stream_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Stream_Free(HSTREAM stream) = 0;
    virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;

    virtual void Channel_SetPanning(HCHANNEL chn, int pan) = 0;
    virtual void Channel_SetVolume(HCHANNEL chn, int volume) = 0;
    virtual void Channel_SetPitch(HCHANNEL chn, float pitch) = 0;
    virtual void Channel_Pause(HCHANNEL chn) = 0;
    virtual void Channel_Resume(HCHANNEL chn) = 0;
    virtual void Channel_Stop(HCHANNEL chn) = 0;
    virtual void Channel_PauseAll() = 0;
    virtual void Channel_ResumeAll() = 0;
    virtual void Channel_StopAll() = 0;
    virtual bool Channel_IsPlaying(HCHANNEL chn) = 0;
    virtual float Channel_GetLength(HCHANNEL chn) = 0;
    virtual float Channel_GetPos(HCHANNEL chn) = 0;
    virtual void Channel_SetPos(HCHANNEL chn, float fSeconds) = 0;
    virtual void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101, float pitch = -1) = 0;
    virtual bool Channel_IsSliding(HCHANNEL channel) = 0;

    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    virtual int Input_GetMouseWheel() = 0;
    virtual bool Input_IsMouseOver() = 0;
    virtual bool Input_KeyDown(int key) = 0;
    virtual bool Input_KeyUp(int key) = 0;
    virtual bool Input_GetKeyState(int key) = 0;
    virtual const char* Input_GetKeyName(int key) = 0;
    virtual int Input_GetKey() = 0;
    virtual int Input_GetChar() = 0;
    virtual bool Input_GetEvent(oakInputEvent* event) = 0;
    //! The input taken so far has done its work (it ended a screen, say) and reaches nothing more: the frame's key,
    //! character and wheel are cleared, its unread events dropped, and the keys and buttons held now report neither
    //! their repeats nor their release. The key table keeps the frame's presses for the keys the whole program
    //! reads after the screens (the console key); a screen that joins now is first updated in the next frame.
    virtual void Input_Consume() = 0;

    // A target of 0 means the screen, as it does for OAK_Impl's m_curTarget; OAK_Impl treats the
    // span up to Gfx_EndScene as the open scene.
    virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(DWORD color) = 0;
    // The default colour 0xFFFFFFFF is opaque white in ARGB, and z 0.5 is the middle of the 0..1
    // depth range.
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const oakTriple* triple) = 0;
    virtual void Gfx_RenderQuad(const oakQuad* quad) = 0;
    virtual oakVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim) = 0;
    virtual void Gfx_FinishBatch(int nprim) = 0;
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                  float hscale = 0, float vscale = 0) = 0;

    virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
    virtual void Target_Free(HTARGET target) = 0;
    virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

    virtual HTEXTURE Texture_Create(int width, int height) = 0;
    virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) = 0;
    // OAK_Impl releases only the textures it made through Texture_Create or Texture_Load, which
    // TextureRecord::owned marks.
    virtual void Texture_Free(HTEXTURE tex) = 0;
    virtual int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0,
                                int height = 0) = 0;
    virtual void Texture_Unlock(HTEXTURE tex) = 0;

protected:
    // The destructor is protected and non-virtual, so code holding an OAK* cannot delete it and
    // gives it up through Release instead.
    ~OAK() = default;
};

//! Hands out the shared engine and takes one reference; null unless version is OAK_VERSION.
OAK* oakCreate(int version);

// Colour helpers shared by everything that draws.
#define ARGB(a, r, g, b) ((DWORD(a) << 24) + (DWORD(r) << 16) + (DWORD(g) << 8) + DWORD(b))
// GETA needs no mask only because col is a 32-bit unsigned DWORD; GETR(0x80FF4020) is 0xFF and
// GETA of it is 0x80.
#define GETA(col) ((col) >> 24)
#define GETR(col) (((col) >> 16) & 0xFF)
#define GETG(col) (((col) >> 8) & 0xFF)
#define GETB(col) ((col)&0xFF)
// Each SET macro clears its byte and adds the new value, which must lie in 0..255;
// SETA(0x80FF4020, 0x10) gives 0x10FF4020.
#define SETA(col, a) (((col)&0x00FFFFFF) + (DWORD(a) << 24))
#define SETR(col, r) (((col)&0xFF00FFFF) + (DWORD(r) << 16))
#define SETG(col, g) (((col)&0xFFFF00FF) + (DWORD(g) << 8))
#define SETB(col, b) (((col)&0xFFFFFF00) + DWORD(b))
