#pragma once

#include "engine/OAK.h"

#include <string>

class oakResourceManager;

namespace TarnFramework
{

class CAudioManager;
class CEntityManager;

//! Brings the engine to life and owns the framework's managers: the resource-script manager, the entity manager
//! and the audio manager. The application derives from it, fills the settings in its constructor, calls
//! Initialize from its own start-up and overrides the virtual hooks. There is one engine owner per process.
class CEngine
{
public:
    //! Sets the defaults and becomes the instance; creates nothing else.
    CEngine();
    //! Deletes the entities, the audio manager and the resource manager, shuts the engine down and gives back its
    //! reference, logging each step; then stops being the instance.
    virtual ~CEngine();
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    //! The one engine owner; null before its construction and after its destruction.
    static CEngine* GetInstance() { return s_instance; }

    //! Frame work of the framework. The result is not used.
    virtual bool Update(float dt);
    //! Drawing after the entities. The result is not used.
    virtual bool Render();
    virtual bool OnGfxRestore();
    virtual bool FocusLost();
    virtual bool FocusGain();
    //! True when the program may end.
    virtual bool OnExit();

    //! Starts the audio device, the game log, the engine and the managers from the settings. False when the engine
    //! or the resource pack cannot be started; whatever was made so far is left to the destructor.
    bool Initialize();
    //! One frame: time step, mouse position, entities, audio, Update. Returns the quit flag.
    bool OnFrame();
    //! One drawing pass: clear, entities, Render, the cursor sprite. Always false.
    bool OnRenderFrame();
    //! Seeds the random generator from the clock and runs the engine loop.
    void Run();

    //! Outline of a width x height rectangle centred on (x, y), thickness lines thick, growing outwards.
    void DrawRectOutline(float x, float y, float width, float height, int thickness, DWORD color);

    // The engine's callbacks; each works on the instance.
    static bool FrameCallback();
    static bool RenderCallback();
    static bool GfxRestoreCallback();
    static bool FocusLostCallback();
    static bool FocusGainCallback();
    static bool ExitCallback();

    std::string GetCursor() const { return m_cursorSprite; }
    void SetCursor(const std::string& name) { m_cursorSprite = name; }
    std::string GetSaveDataPath() const { return m_saveDataPath; }

    OAK* GetOAK() const { return m_oak; }                                        //!< null before Initialize
    CEntityManager* GetEntityManager() const { return m_entityManager; }         //!< null before Initialize
    CAudioManager* GetAudioManager() const { return m_audioManager; }            //!< null before Initialize
    oakResourceManager* GetResourceManager() const { return m_resourceManager; } //!< null without a script
    float GetMouseX() const { return m_mouseX; }
    float GetMouseY() const { return m_mouseY; }
    //! Overrides this frame's mouse position (window pixels) until the next frame reads the engine's again.
    void SetMousePosition(float x, float y)
    {
        m_mouseX = x;
        m_mouseY = y;
    }
    bool IsQuitRequested() const { return m_quit; }
    //! Whether the engine draws the cursor sprite itself while it hides the system cursor.
    void SetDrawCursorSprite(bool draw) { m_drawCursorSprite = draw; }
    bool GetDrawCursorSprite() const { return m_drawCursorSprite; }

protected:
    int m_iconId;                 //!< icon resource id; its low 16 bits name the icon
    std::string m_iniFileName;    //!< relative to the working folder; copied into the save folder
    std::string m_logFileName;    //!< the engine's plain log, in the save folder
    std::string m_resourceScript; //!< empty: no resource-script manager
    std::string m_packName;       //!< resource pack attached before the script; empty: none
    std::string m_packPassword;
    std::string m_cursorSprite; //!< sprite of the resource script drawn as the mouse cursor
    std::string m_title;
    std::string m_version;      //!< shown in the logs only
    std::string m_saveDataPath; //!< ends with a path separator; logs and the ini copy live here
    bool m_quit;                //!< set when the program is to end; the frame function returns it
    bool m_drawCursorSprite;    //!< draw the cursor sprite while the engine hides the system cursor
    OAK* m_oak;                 //!< one counted reference; null before Initialize
    float m_fps;                //!< frame-rate cap handed to the engine
    float m_screenWidth;        //!< pixels
    float m_screenHeight;
    float m_mouseX; //!< mouse position of the current frame, window pixels
    float m_mouseY;
    float m_timeScale; //!< multiplier of the engine's frame time
    DWORD m_clearColor;
    oakResourceManager* m_resourceManager; //!< owned
    CEntityManager* m_entityManager;       //!< owned
    CAudioManager* m_audioManager;         //!< owned

private:
    void OpenAudio();
    void StartGameLog();
    void TakeEngine();
    void PrepareIniFile();
    //! Copies the game's ini file to copy in the save folder, whole or not at all.
    void CopyIniFile(const std::string& copy) const;
    void ConfigureEngine();
    void LogAudioState();
    bool AttachPack();
    void CreateResourceManager();
    void CreateEntityManager();
    void DrawCursorSprite();

    void DestroyEntityManager();
    void DestroyAudioManager();
    void DestroyResourceManager();
    void ReleaseEngine();

    //! One line to each log: the engine's plain log with its prefix, the game log at the matching level.
    void LogHint(const std::string& text);
    void LogWarning(const std::string& text);
    void LogError(const std::string& text);

    static CEngine* s_instance;
};

} // namespace TarnFramework
