#include "fuzz/support/GameFuzz.h"

// What the game's screen scripts hand the C++: the input is a sequence of calls that a script could make on the
// screens (made plainly or by the game's own "Show..." functions), their timers, the focus and the entities on
// them, and on what it kept of them, with names and numbers from the input and runs of frames between them (the
// input's form: fuzz/support/GameFuzz.h). Every screen is destroyed after each input.

namespace
{

// "FuzzKept" holds what the calls kept: screens, their timers, entities attached to them. Later calls use it after
// any of it may have been finished, destroyed, renamed or deleted, and so does the end of every input.
const char* const kDriver = R"lua(
local Index, Kept, Keep = FuzzIndex, FuzzKeptAt, FuzzKeep
local function Screen(x)
    local value = Kept(x)
    if value and value.ScreenShow then return value end
    return GM:GetCurrentScreen()
end

local FuzzScreens = {
    function() return CreateScreen() end,
    function(a) return CreateMenuScreen(a) end,
    function(a) return CreateLoadScreen(a) end,
    function() return CreatePlayersScreen() end,
    function() return CreateCreditsScreen() end,
    function(a) return CreateMovieScreen(a) end,
    function(a) return CreateLogoScreen(a) end,
    function() ShowMenu() return GM:GetCurrentScreen() end,
    function() ShowCredits() return GM:GetCurrentScreen() end,
    function() ShowPlayers() return GM:GetCurrentScreen() end,
    function(a) ShowMessage(a, a) return GM:GetCurrentScreen() end,
    function() return GM:GetCurrentScreen() end,
}

-- Every call a kept value of any kind may take; those its kind lacks are left out.
local function UseKept(value, a, x)
    if value == nil then return end
    if value.GetName then value:GetName() end
    if value.SetX then value:SetX(x) value:GetScrX() value:IsHidden() value:GetParent() end
    if value.GetTimer then value:GetTimer() end
    if value.Clear then value:Clear() end
    if value.GetFadeSpeedMultiplier then value:GetFadeSpeedMultiplier() value:ButtonPress(a) end
end
-- The screens an input made that are not current are destroyed with what it kept, some of them twice.
FuzzMade = {}
function FuzzUseAllKept()
    for slot = 1, 8 do pcall(UseKept, FuzzKept[slot], "kept", 1) end
    for _, screen in ipairs(FuzzMade) do pcall(screen.Destroy, screen) end
    FuzzMade = {}
end

FuzzTicks = 0
function FuzzTick() FuzzTicks = FuzzTicks + 1 end

FuzzOps = {
    function(a, b, x, y)
        local screen = FuzzScreens[Index(y, #FuzzScreens)](a)
        table.insert(FuzzMade, screen)
        Keep(x, screen)
    end,
    function(a, b, x, y) Keep(y, Screen(x):GetTimer()) end,
    function(a, b, x) Keep(x, CreateAutoRegisterEntity()) end,
    function(a, b, x, y) local value = Kept(x) if value and value.AttachTo then value:AttachTo(Screen(y)) end end,
    function(a, b, x, y) local value = Kept(x) if value and value.SetX then Screen(y):AttachElement(value) end end,
    function(a, b, x) UseKept(Kept(x), a, x) end,
    function(a, b, x) local value = Kept(x) if value and value.Destroy then value:Destroy() end end,
    function(a, b, x) local value = Kept(x) if value and value.DestroyChildren then value:DestroyChildren() end end,
    function(a, b, x) local value = Kept(x) if value and value.SetName then value:SetName(b) end end,
    function(a, b, x) Screen(x):ScreenDestroy() end,
    function(a, b, x) Screen(x):ScreenHide() end,
    function(a, b, x) Screen(x):ScreenShow() end,
    function(a, b, x) Screen(x):Finish() end,
    function(a, b, x) Screen(x):ButtonPress(a) end,
    function(a, b, x, y) Screen(x):SetFadeSpeedMultiplier(y) end,
    function(a, b, x) Screen(x):StopChildren() Screen(x):ActivateChildren() end,
    function(a, b, x) SetFocusTo(Screen(x)) end,
    function(a, b, x) ReleaseFocus(Screen(x)) end,
    function(a, b, x) GM:SetCurrentScreen(Screen(x)) end,
    function(a, b, x, y) Timer("FuzzTick", y, Kept(x)) end,
    function(a, b, x, y) TimerDoString("FuzzTick()", y, Kept(x)) end,
    function(a, b, x, y) Timer("FuzzTick", y) GTimerDoString("FuzzTick()", x) end,
    function(a, b, x)
        if x > 0 then GTimerPause() else GTimerContinue() end
    end,
    function() GTimerClear() end,
    function(a, b, x) Screen(x):CreateAnimation(a) end,
}

FuzzNames = { "", "MENU", "LOAD", "PLAYERS", "credits", "logo", "intro", "ENDING", "Play", "Credits",
    "SelectPlayer", "OK", "Cancel", "Delete", "Attic", "Workshop" }

function FuzzOpen()
    FuzzKept = {}
    FuzzTicks = 0
end
)lua";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunGameInput(kDriver, data, size);
}
