/*
 * Runs byte-encoded script calls against the whole game, one input at a time. RunGameInput starts
 * the game once, then for each input clears the current player's game state, calls FuzzOpen and
 * reads operation bytes with InputReader. Each byte either runs frames or calls a FuzzOps entry
 * through Call, with two names from PushName and two numbers from ReadNumber. Frame steps the
 * entities, audio and app at a fixed 0.02 s, renders, and drops the device's records;
 * CloseEverything destroys every screen before FuzzUseAllKept touches the kept values once more.
 */
#include "fuzz/support/GameFuzz.h"

#include "fuzz/support/FuzzSupport.h"
#include "src/Base/GameApp.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/bellwright/SaveFolder.h"
#include "framework/services/CScriptManager.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEntityManager.h"
#include "platform/GraphicsDevice.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingGraphicsDevice.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace fuzz
{
namespace
{

constexpr float kFrameTime = 0.02f;
// A frame byte runs at most 25 frames of 0.02 s, so one byte covers at most half a second of game
// time.
constexpr int kMaxFramesPerCall = 25;
// At most 64 operation bytes are read per input; any bytes after them are ignored.
constexpr int kMaxCalls = 64;

//! Reads the input front to back; past its end every read gives zeros.
class InputReader
{
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    std::string Bytes(std::size_t count)
    {
        // Takes what remains when fewer than count bytes are left: with size 10, position 7 and
        // count 5, taken is 3; at the end it gives an empty string.
        const std::size_t taken = std::min(count, m_size - std::min(m_at, m_size));
        std::string bytes(reinterpret_cast<const char*>(m_data + std::min(m_at, m_size)), taken);
        m_at += taken;
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Indexed directly by a number byte below 24, so the list must keep exactly 24 entries, as the
// static_assert checks.
const double kSpecialNumbers[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<float>::max(),
    -std::numeric_limits<float>::max(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    2147483647.0,
    -2147483648.0,
    2147483648.0,
    4294967296.0,
    9007199254740993.0,
    -1e300,
    1e-320,
    std::numeric_limits<float>::min(),
    12.0,
    1e6,
    -1e9,
    0.001,
};
static_assert(sizeof(kSpecialNumbers) / sizeof(kSpecialNumbers[0]) == 24);

constexpr std::size_t kLongName = 70000;

//! A name from the input (see the top of the file); known is the length of the script's list "FuzzNames".
void PushName(lua_State* L, InputReader& input, int known)
{
    const std::uint8_t b = input.Byte();
    if (b < 200)
    {
        lua_getglobal(L, "FuzzNames");
        // A byte below 200 chooses FuzzNames[b % known + 1], since Lua lists start at 1: with
        // known 16, byte 37 gives entry 6.
        lua_rawgeti(L, -1, b % known + 1);
        // Drops the FuzzNames table so that only the name is left on the stack.
        lua_remove(L, -2);
        return;
    }
    const std::string name =
        b < 250 ? input.Bytes(input.Byte()) : std::string(kLongName, static_cast<char>(input.Byte()));
    lua_pushlstring(L, name.data(), name.size());
}

double ReadNumber(InputReader& input)
{
    const std::uint8_t b = input.Byte();
    if (b < 24)
        return kSpecialNumbers[b];
    // Bytes 24 to 254 map to b - 128: 24 gives -104.0 and 200 gives 72.0.
    if (b < 255)
        return b - 128.0;
    const std::string bytes = input.Bytes(sizeof(double));
    double number = 0.0;
    // Byte 255 copies only the bytes that remain, up to eight; if the input ends early, the rest
    // of number stays zero.
    std::memcpy(&number, bytes.data(), bytes.size());
    return number;
}

struct SGame
{
    testing_support::FakePlatform platform;
    testing_support::RecordingGraphicsDevice* device = nullptr; //!< owned by the engine
    GameApp* app = nullptr;                                     //!< kept to the end of the process
};

void RunLua(const std::string& code)
{
    Bellwright::CScriptManager::Instance()->RunString(code);
}

CGameManager* Manager()
{
    return Bellwright::CSingleton<CGameManager>::Instance();
}

void Frame(SGame& game)
{
    TarnFramework::CEngine* engine = game.app;
    engine->GetEntityManager()->Update(kFrameTime);
    if (TarnFramework::CAudioManager* audio = engine->GetAudioManager())
        audio->Update(kFrameTime);
    // The app's own update and render come after the entity and audio managers have been stepped
    // for the same frame time.
    game.app->Update(kFrameTime);
    game.app->OnRenderFrame();
    // Records are dropped after every frame so that they do not grow across inputs.
    game.device->draws.clear();
    game.device->states.clear();
}

//! Destroys every screen there is (a level with its flights), so the next input starts with none.
void CloseEverything(SGame& game)
{
    // Each round destroys the current screen (a level through DestroySelf) and runs a frame so
    // that the destruction takes effect; 20 rounds bound a screen that keeps replacing itself.
    for (int round = 0; round < 20 && Manager()->GetCurrentScreen(); ++round)
    {
        CScreenEx* screen = Manager()->GetCurrentScreen();
        if (auto* level = dynamic_cast<CLevelScreen*>(screen))
            level->DestroySelf();
        else
            screen->Destroy();
        Frame(game);
    }
    if (Manager()->GetCurrentScreen())
    {
        std::fprintf(stderr, "fuzz: a screen stays after its destruction\n");
        // A screen left after 20 rounds aborts, because the next input would not start from the
        // same game.
        std::abort();
    }
    Frame(game);
}

SGame& Game()
{
    static SGame game;
    return game;
}

int KnownNames(lua_State* L)
{
    lua_getglobal(L, "FuzzNames");
    const int known = static_cast<int>(lua_objlen(L, -1));
    lua_pop(L, 1);
    return known;
}

//! One call of the script's list "FuzzOps" with two names and two numbers from the input; a script error is
//! reported as the game reports it.
void Call(lua_State* L, std::uint8_t operation, InputReader& input, int operations, int known)
{
    const int top = lua_gettop(L);
    // The error handler sits just below the function, so the handler index top + 1 that lua_pcall
    // receives points at it.
    lua_pushcfunction(L, &Bellwright::LuaErrorCallback);
    lua_getglobal(L, "FuzzOps");
    // Chooses FuzzOps[operation % operations + 1]; with 25 calls, byte 30 gives call 6.
    lua_rawgeti(L, -1, operation % operations + 1);
    lua_remove(L, -2);
    PushName(L, input, known);
    PushName(L, input, known);
    lua_pushnumber(L, ReadNumber(input));
    lua_pushnumber(L, ReadNumber(input));
    lua_pcall(L, 4, 0, top + 1);
    // Restores the stack to its size before the call, removing the handler and anything the call
    // left.
    lua_settop(L, top);
}

// What every driver script may use: "FuzzKept" holds up to eight things the calls kept, chosen by any number.
const char* const kSharedDriver = R"lua(
FuzzKept = {}
-- An index into a list of count entries, from any number.
function FuzzIndex(x, count)
    local index = math.floor(x % count)
    if not (index >= 0 and index < count) then index = 0 end
    return index + 1
end
function FuzzKeptAt(x) return FuzzKept[FuzzIndex(x, 8)] end
function FuzzKeep(x, value) FuzzKept[FuzzIndex(x, 8)] = value end
)lua";

void StartGame(const char* driver)
{
    SGame& game = Game();
    const std::string folder = fuzz::InputFolder();
    std::filesystem::create_directories(folder + "share");
    ::setenv("XDG_DATA_HOME", (folder + "share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (folder + "state").c_str(), 1);
    // Common data, XDG data and XDG state are placed inside the input folder, while the executable
    // folder and the working directory are the game's own folder, so the real data is read from
    // there.
    SetCommonDataFolder(folder + "common");
    platform::SetExecutableFolder(OAK_FUZZ_GAME_FOLDER);
    std::filesystem::current_path(OAK_FUZZ_GAME_FOLDER);

    platform::SetPlatform(&game.platform);
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    platform::SetGraphicsDeviceFactory(
        []
        {
            auto device = std::make_unique<testing_support::RecordingGraphicsDevice>();
            Game().device = device.get();
            return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
        });
    game.app = new GameApp();
    if (!game.app->Initialize())
    {
        std::fprintf(stderr, "fuzz: the game did not start\n");
        std::abort();
    }
    // The opening's screens go without leading anywhere; a player plays.
    RunLua("AfterScreen.logo = nil AfterScreen.intro = nil AfterScreen.PLAYERS = nil");
    CloseEverything(game);
    Manager()->AddPlayer("Fuzz");
    Manager()->SetCurrPlayer("Fuzz", true);
    RunLua(kSharedDriver);
    RunLua(driver);
}

} // namespace

int RunGameInput(const char* driver, const std::uint8_t* data, std::size_t size)
{
    // The comma expression runs StartGame once, while the static is being initialized on the first
    // input, so driver is only used then.
    static const bool started = (StartGame(driver), true);
    (void)started;
    SGame& game = Game();
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Static, so FuzzNames is measured once; the number of FuzzOps entries is read again for every
    // input.
    static const int known = KnownNames(L);
    lua_getglobal(L, "FuzzOps");
    const int operations = static_cast<int>(lua_objlen(L, -1));
    lua_pop(L, 1);

    // Together with FuzzOpen and a first frame, this resets what the previous input left before
    // any call runs.
    if (SPlayer* player = Manager()->GetCurrPlayer())
        player->m_gameState.Clear();
    RunLua("FuzzOpen()");
    Frame(game);

    InputReader input(data, size);
    for (int call = 0; call < kMaxCalls && !input.AtEnd(); ++call)
    {
        // Operation bytes past the script's calls run frames.
        const std::uint8_t op = input.Byte();
        // Frame bytes run (op - 0xE0) % 25 + 1 frames: 0xE5 runs 6 and 0xFF runs 7.
        if (op >= 0xE0)
        {
            for (int frame = 0; frame < (op - 0xE0) % kMaxFramesPerCall + 1; ++frame)
                Frame(game);
            continue;
        }
        Call(L, op, input, operations, known);
    }
    Frame(game);
    CloseEverything(game);
    // Runs only after every screen has been destroyed, so the kept values are used once their
    // screens are gone.
    RunLua("FuzzUseAllKept()");
    Frame(game);
    return 0;
}

} // namespace fuzz
