#include "fuzz/support/GameFuzz.h"

// What a level script hands the game's C++: the demo's attic is opened as "load_level" opens it, and the input is
// a sequence of calls that its script could make on the level, its tasks, play field, panel, inventory, game
// objects and the player's game state, and on what it kept of them, with names and numbers from the input and runs
// of frames between them (the input's form: fuzz/support/GameFuzz.h). The level is closed and every screen
// destroyed after each input, so each input starts from the same level.

namespace
{

// The calls, each function(a, b, x, y) with two names and two numbers. "FuzzLevel" is the open level and "play_field"
// its play field; both are cleared when the level goes. What the script keeps on its own ("FuzzKept": objects, the
// level's parts, tools, the anchor, screens, timers, state records, objects' animations, animations it made and handed
// to a new object, the level's tasks, the list the panel's hint hands "GetAdditionalHintObjects", buttons and
// effectors) is not: later calls use it again after any of it may have been destroyed, renamed or deleted, and so does
// the end of every input, after the level and every screen are gone. Kept things also go back to C++, which keeps
// them in turn: as a button's listener, an observer's object, a notification's sender or an effector's target.
const char* const kDriver = R"lua(
local function Obj(name)
    return play_field and play_field:HasObject(name) and play_field:GetObject(name) or nil
end
local function Inventory() return FuzzLevel:GetInventory() end
local function Panel() return FuzzLevel:GetPanel() end
local function State() return GM:GetCurrPlayer().m_gameState end

local Index, Kept, Keep = FuzzIndex, FuzzKeptAt, FuzzKeep
local FuzzParts = {
    function() return FuzzLevel end,
    function() return play_field end,
    function() return Panel() end,
    function() return Inventory() end,
    function() return FuzzLevel:GetTimer() end,
    function() return Panel():GetTimer() end,
    function() return Inventory():GetTimer() end,
    function() return play_field:GetTimer() end,
    function(a) return State():GetState(a) end,
    function() return CreateScreen() end,
    function() return CreateScreen():GetTimer() end,
    function(a) local info = Inventory():GetToolInfo(a) return info and info.m_tool end,
    function(a) local info = Inventory():GetToolInfo(a) return info and info.m_icon end,
    function() return Panel():GetObjectUnderMouse() end,
    function() return Panel():GetLevelScreen() end,
    function() return play_field:GetLevelScreen() end,
    function() return GM:GetCurrentScreen() end,
    function(a) local object = Obj(a) return object and object:GetAnimation() end,
    function(a) return FuzzLevel:GetTask(a) end,
    function() return FuzzHintList end,
}
-- Every call a kept value of any kind may take; those its kind lacks are left out.
local function UseKept(value, a, x)
    if value == nil then return end
    if value.GetName then value:GetName() end
    if value.SetX then value:SetX(x) value:GetScrX() value:IsHidden() end
    if value.GetTimer then value:GetTimer() end
    if value.Clear then value:Clear() end
    if value.AddValue then value:AddValue(a) value:HasValue(a) value:Get(value:GetSize()) end
    if value.SetMaxOpacity then value:SetMaxOpacity(x) end
    if value.GetParent then value:GetParent() end
    if value.SetFrame then value:SetFrame(x) value:GetFrame() value:SetHotSpot(x, x) value:GetWidth() end
    if value.GetTextSingular then value:HasObject(a) value:GetNumberOfObjects() value:OnObjectFound(a) end
    if value.push_back then value:push_back(a) value:get(value:size() - 1) value:erase(0) end
end
function FuzzUseAllKept()
    for slot = 1, 8 do pcall(UseKept, FuzzKept[slot], "kept", 1) end
    for _, observer in ipairs(FuzzObservers) do
        NotificationCenter:PostNotification(observer[1], nil)
        pcall(NotificationCenter.RemoveObserver, NotificationCenter, "FuzzNotified", observer[1], observer[2])
        NotificationCenter:RemoveObserver("FuzzNotified", observer[1], nil)
    end
    FuzzObservers = {}
end

FuzzOps = {
    function(a, b) local task = CTask(a, b) task:AddObject(a) task:AddObject(b) FuzzLevel:AddTask(task) end,
    function(a, b, x)
        local task = CTask(a)
        for i = 1, math.min(#FuzzNames, x) do task:AddObject(FuzzNames[i]) end
        FuzzLevel:AddTask(task)
    end,
    function(a, b)
        FuzzLevel:IsTaskObject(a) FuzzLevel:HasTask(a) FuzzLevel:HasTaskObjects() FuzzLevel:GetNTasks()
        local task = FuzzLevel:GetTask(a)
        if task then task:HasObject(b) task:GetNumberOfObjects() task:GetTextSingular() task:GetTextPlural() end
    end,
    function(a, b) local task = FuzzLevel:GetTask(a) if task then task:OnObjectFound(b) end end,
    function(a) FuzzLevel:RemoveTasksActiveStates(a) end,
    function(a) play_field:OnObjectFound(Obj(a)) end,
    function(a) play_field:HasObject(a) play_field:GetObject(a) end,
    function(a) play_field:DeleteObject(a) end,
    function(a) play_field:SetTool(a) play_field:GetTool() end,
    function(a, b) play_field:OnToolFound(a, Obj(a), Obj(b)) end,
    function(a, b, x)
        if x > 0 then play_field:IgnoreOnTestPoint(a) else play_field:DoNotIgnoreOnTestPoint(a) end
    end,
    function(a, b, x, y) play_field:FindObjectByPos(Vector(x, y)) end,
    function(a, b, x, y) play_field:CreateObject(a, CreateAnimationByTextureName(b), x, y, x, y, y, x) end,
    function(a, b) Inventory():AddTool(a, CInventory.ToolInfo(Obj(a), Obj(b))) end,
    function(a) Inventory():RemoveTool(a) end,
    function(a, b, x) Inventory():MoveToolToFreeSlot(a, x) end,
    function(a, b, x, y) Inventory():SetToolsVisible(x > y, y) end,
    function(a) Inventory():SetToolsAnchor(Obj(a)) end,
    function(a, b)
        local inventory = Inventory()
        inventory:IsTool(a) inventory:IsToolMoving(a) inventory:GetToolInfo(a) inventory:IsTool(Obj(b))
        inventory:GetToolName(Obj(b)) inventory:IsToolLocked(Obj(b)) inventory:GetNTools() inventory:HasTools()
    end,
    function() Inventory():UnlockTools() end,
    function(a, b, x) Panel():SetMode(x) end,
    function(a) Panel():GetTaskTextPos(a) Panel():FillTaskList() end,
    function(a, b, x) Panel():SetDelayTimer(x) Panel():IsHintEnabled() end,
    function(a, b, x)
        if x > 0 then Panel():IgnoreOnTestPoint(a) else Panel():DoNotIgnoreOnTestPoint(a) end
    end,
    function(a, b) State():AddState(a, b) State():SetState(a, b) end,
    function(a, b) State():SetState(a, b, a) State():HasState(a) State():GetState(a) end,
    function(a, b) State():RemoveState(a, b) State():RemoveState(b) end,
    function(a, b, x)
        if x > 0 then State():RemoveAllWithPrefix(a) else State():RemoveAllWithoutPrefix(a) end
    end,
    function(a) FuzzLevel:ButtonPress(a) end,
    function(a) Panel():ButtonPress(a) end,
    function(a) Inventory():ButtonPress(a) end,
    function(a, b, x) local object = Obj(a) if object then object:SetMaxOpacity(x) end end,
    function(a, b, x)
        local object = Obj(a)
        if object then
            object:AddParticleSystem(b, a, x > 0) object:HasParticleSystem() object:ResetParticleSystem()
        end
    end,
    function(a, b, x) Keep(x, Obj(a)) end,
    function(a, b, x, y) Keep(x, FuzzParts[Index(y, #FuzzParts)](a)) end,
    function(a, b, x) UseKept(Kept(x), a, x) end,
    function(a, b, x) local value = Kept(x) if value and value.Destroy then value:Destroy() end end,
    function(a, b, x) local value = Kept(x) if value and value.DestroyChildren then value:DestroyChildren() end end,
    function(a, b, x) local value = Kept(x) if value and value.SetName then value:SetName(b) end end,
    function(a, b, x) local object = Obj(a) if object then object:SetName(b) end end,
    function(a, b, x) local object = Obj(a) if object then object:Destroy() end end,
    function(a, b, x, y) Timer("FuzzTick", x, Kept(y)) end,
    function(a, b, x)
        local value = Kept(x)
        if value and value.AttachTo then value:AttachTo(Obj(a) or Panel()) end
    end,
    function(a, b, x) Inventory():SetToolsAnchor(Kept(x)) end,
    function(a, b, x, y) Inventory():AddTool(a, CInventory.ToolInfo(Kept(x), Kept(y))) end,
    function(a, b, x)
        local screen = Kept(x)
        if screen and screen.ScreenShow then SetFocusTo(screen) ReleaseFocus(screen) end
    end,
    function(a, b, x) Panel():SetDelayTimer(0) Panel():ButtonPress("Hint") UseKept(FuzzHintList, a, x) end,
    function(a, b, x) local object = Obj(a) if object then Keep(x, object:GetAnimation()) end end,
    function(a, b, x) Keep(x, FuzzLevel:GetTask(a)) end,
    function(a, b, x, y)
        local made = CreateAnimation("data\\Textures\\levels\\attic\\key.png", 0, 0, 16, 16, 1, 0)
        Keep(x, made)
        play_field:CreateObject(a, made, x, y, x, y, y, x)
    end,
    function(a, b, x, y)
        local button = CreateButton("", "", "", a, Kept(x) or FuzzLevel)
        button:SetXY(x, y) button:SetRect(x, y, 60, 60)
        Keep(y, button)
    end,
    function(a, b, x) local value = Kept(x) if value and value.SetPressed then value:Stop() value:Go() end end,
    function(a, b, x, y)
        table.insert(FuzzObservers, { a, Kept(x) })
        NotificationCenter:AddObserver("FuzzNotified", a, Kept(x))
        NotificationCenter:PostNotification(a, Kept(y))
    end,
    function(a, b, x, y)
        local target = Kept(x)
        if target then local effector = CreateTextureEffector() effector:AttachTo(target) Keep(y, effector) end
    end,
}

FuzzTicks = 0
FuzzObservers = {}
function FuzzTick() FuzzTicks = FuzzTicks + 1 end
function FuzzNotified(notification)
    local sender = notification:GetObject()
    if sender and sender.GetName then sender:GetName() end
end

-- The hint's list is kept for later calls; the panel script's own answer, if any, still fills it.
local additionalHintObjects = GetAdditionalHintObjects
function GetAdditionalHintObjects(list)
    FuzzHintList = list
    if additionalHintObjects then additionalHintObjects(list) end
end

-- The names the level knows, so that inputs reach its objects and tasks; the layout names the attic's objects.
dofile("data/Scripts/levels/attic_layout.lua")
FuzzNames = { "", "Attic", "oil_can", "crank", "music_box", "ring", "ATTIC_COIN", "ATTIC_COINS",
    "ATTIC_DESK_THING", "ATTIC_CLOCKWORK", "ATTIC_KEEPSAKE", "Pause", "Resume", "Hint", "Close", "Exit",
    "data\\Particles\\tail.psi", "CompletedLevels", "HintTimer", "Scene" }
for _, object in ipairs(AtticLayout and AtticLayout.objects or {}) do table.insert(FuzzNames, object.name) end

function FuzzOpen()
    FuzzKept = {}
    FuzzObservers = {}
    FuzzLevel = load_level("Attic", "data\\Scripts\\levels\\attic.lua")
    local level = CurrentLevel
    local destroyed = level.OnDestroy
    level.OnDestroy = function(self, ...)
        FuzzLevel = nil
        play_field = nil
        if destroyed then return destroyed(self, ...) end
    end
end
)lua";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunGameInput(kDriver, data, size);
}
