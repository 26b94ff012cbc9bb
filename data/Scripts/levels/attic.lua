-- Level "Attic": the clockmaker's attic. load_level("Attic", "data\\Scripts\\levels\\attic.lua") runs this file and
-- then calls Attic("Attic"); the table it returns receives the level's callbacks as methods.
--
-- The scene and its pictures come from the layout that tools/artgen writes (AtticLayout). Fifteen hidden objects,
-- the ring among them, make six tasks: four of things alike and two of one thing each. The tool puzzle: the crank
-- and the oil can lie in the scene; a click puts each into the inventory, from where the player takes it with the
-- mouse and applies it to the music box. Oiled and wound, the box opens and shows the ring, the last keepsake.

dofile("data/Scripts/levels/level.lua")
dofile("data/Scripts/levels/attic_layout.lua")

local Level = setmetatable({}, HiddenObjectLevel)
Level.__index = Level

-- Play-field depths: the background at the back, every object in front of it.
local BACKGROUND_Z = 0
local OBJECT_Z = HiddenObjectLevel.OBJECT_Z
-- Seconds a picked-up tool takes to fly into its slot, and its size there.
local TOOL_FLIGHT = 0.6
local TOOL_SCALE = 0.6
-- A carried tool is drawn above everything else.
local CARRY_LAYER = 1000

local TASKS = {
    { key = "ATTIC_COIN", plural = "ATTIC_COINS", objects = { "coin_1", "coin_2", "coin_3" } },
    { key = "ATTIC_DESK_THING", plural = "ATTIC_DESK_THINGS", objects = { "quill", "ink_bottle", "letter", "papers" } },
    { key = "ATTIC_CLOCKWORK", plural = "ATTIC_CLOCKWORKS", objects = { "pocket_watch", "gear", "mouse_toy" } },
    { key = "ATTIC_KEEPSAKE", plural = "ATTIC_KEEPSAKES", objects = { "key", "teacup", "ring" } },
    { key = "ATTIC_CANDLE", objects = { "candle" } },
    { key = "ATTIC_SPECTACLES", objects = { "spectacles" } },
}

-- The second tool comes from the workshop's pictures.
local OIL_CAN = { name = "oil_can", texture = "data\\Textures\\levels\\workshop\\oil_can.png", x = 300, y = 250,
    role = "tool" }

-- The music box opens once both tools have been applied to it.
local BOX_TOOLS = { crank = true, oil_can = true }

local Play = HiddenObjectLevel.Play
local Note = HiddenObjectLevel.Note

local function SceneObjects()
    local objects = {}
    for _, object in ipairs(AtticLayout.objects) do
        table.insert(objects, object)
    end
    table.insert(objects, OIL_CAN)
    return objects
end

local function PlaceObjects(self)
    self.roles = {}
    for _, object in ipairs(SceneObjects()) do
        local picture = CreateAnimationByTextureName(object.texture)
        self.field:CreateObject(object.name, picture, object.x, object.y, OBJECT_Z, 0, 1, 1)
        self.roles[object.name] = object
    end
    -- The ring lies inside the closed box until the box opens.
    local ring = self.field:GetObject("ring")
    ring:SetVisible(false)
    self.field:IgnoreOnTestPoint("ring")
end

local function AddTasks(screen)
    for _, entry in ipairs(TASKS) do
        local task = entry.plural and CTask(entry.key, entry.plural) or CTask(entry.key)
        for _, name in ipairs(entry.objects) do
            task:AddObject(name)
        end
        screen:AddTask(task)
    end
end

function Attic(levelName)
    LoadSound("ToolPickUp", "data/Sounds/ToolPickUp.ogg")
    LoadSound("MusicBox", "data/Sounds/MusicBox.ogg")
    PlayTheme("LevelTheme")
    local field = play_field
    local self = setmetatable({ name = levelName, field = field, screen = field:GetLevelScreen(), applied = {},
        taken = {} }, Level)
    self.panel = self.screen:GetPanel()
    self.inventory = self.screen:GetInventory()
    local background = CreateAnimationByTextureName(AtticLayout.background)
    field:CreateObject("background", background, 512, 300, BACKGROUND_Z, 0, 1, 1)
    field:IgnoreOnTestPoint("background")
    PlaceObjects(self)
    AddTasks(self.screen)
    self.panel:SetMode(1)
    -- The level being played, for the console.
    CurrentLevel = self
    return self
end

-- A tool flies into the inventory; a hidden object that is still to be found is found; any other click misses.
function Level:OnObjectMouseDown(object)
    local name = object:GetName()
    local role = self.roles[name] and self.roles[name].role
    if role == "tool" then
        Play("ToolPickUp")
        self.taken[name] = true
        self.inventory:AddTool(name, CInventory.ToolInfo(object, nil))
        object:SetScale(TOOL_SCALE)
        self.inventory:MoveToolToFreeSlot(name, TOOL_FLIGHT)
    else
        HiddenObjectLevel.OnObjectMouseDown(self, object)
    end
end

-- The player took a tool from the inventory: it follows the mouse until it is applied or put back.
function Level:OnSetTool(name)
    local tool = self.inventory:GetToolInfo(name).m_tool
    tool:SetVisible(false)
    self.carried = self.screen:CreateAnimation(self.roles[name].texture)
    self.carried:SetScale(TOOL_SCALE)
    self.carried:SetLayer(CARRY_LAYER)
    self:FollowMouse()
end

function Level:FollowMouse()
    if self.carried and MouseHolder then
        self.carried:SetXY(MouseHolder:GetX(), MouseHolder:GetY())
    end
end

function Level:DropCarried()
    if self.carried then
        self.carried:Destroy()
        self.carried = nil
    end
end

-- The held tool back into its slot.
function Level:PutBack(name)
    self:DropCarried()
    self.field:SetTool("")
    local tool = self.inventory:GetToolInfo(name).m_tool
    tool:SetVisible(true)
    self.inventory:MoveToolToFreeSlot(name, 0.2)
end

function Level:OnToolApply(name, object)
    if object:GetName() ~= "music_box" or not BOX_TOOLS[name] then
        Play("WrongClick")
        self:PutBack(name)
        return
    end
    Play("MusicBox")
    local tool = self.inventory:GetToolInfo(name).m_tool
    self:DropCarried()
    self.field:SetTool("")
    self.inventory:RemoveTool(name)
    tool:Destroy()
    self.applied[name] = true
    for needed in pairs(BOX_TOOLS) do
        if not self.applied[needed] then
            return
        end
    end
    self:OpenMusicBox(object)
end

function Level:OpenMusicBox(box)
    self.boxOpen = true
    box:SetAnimation(CreateAnimationByTextureName(self.roles["music_box"].open_texture))
    self.field:IgnoreOnTestPoint("music_box")
    local ring = self.field:GetObject("ring")
    ring:SetVisible(true)
    ring:SetZ(OBJECT_Z + 1)
    self.field:DoNotIgnoreOnTestPoint("ring")
    Note("The music box opens")
end

-- While the box is closed, the ring inside is out of the hint's sight: once nothing else is left to find, the hint
-- points at what leads to it, a tool still lying in the scene, then the box itself.
function Level:AddHintObjects(list)
    if self.boxOpen then
        return
    end
    for _, object in ipairs(SceneObjects()) do
        if BOX_TOOLS[object.name] and not self.taken[object.name] then
            list:push_back(object.name)
        end
    end
    if list:size() == 0 then
        list:push_back("music_box")
    end
end

-- A carried tool follows the mouse; the rest of the frame is every level's.
function Level:OnUpdate(dt)
    self:FollowMouse()
    HiddenObjectLevel.OnUpdate(self, dt)
end
