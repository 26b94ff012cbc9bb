-- Level "Attic": the clockmaker's attic. load_level("Attic", "data\\Scripts\\levels\\attic.lua") runs this file and
-- then calls Attic("Attic"); the table it returns receives the level's callbacks as methods.
--
-- The scene and its hidden objects come from the layout that tools/artgen writes (AtticLayout). The crank and the
-- music box are part of a tool puzzle that is not played yet: they stand in the scene as decoration, and the ring
-- inside the box is not shown.

dofile("data/Scripts/levels/attic_layout.lua")

local Level = {}
Level.__index = Level

-- Play-field depths: the background at the back, every object in front of it.
local BACKGROUND_Z = 0
local OBJECT_Z = 10
-- Seconds from "OnAllItemsFound" to the level fading out.
local LEAVE_DELAY = 2.0

-- Sounds and log lines go through the game's script functions when they exist.
local function Play(sound)
    if PlaySound then
        PlaySound(sound)
    end
end

local function Note(text)
    if Log then
        Log(text)
    end
end

-- Objects to find; the tool puzzle's objects are left to a later version of the level.
local function IsToFind(object)
    return object.role == "find"
end

local function PlaceObjects(field, layout)
    local decoration = {}
    for _, object in ipairs(layout.objects) do
        if IsToFind(object) or object.role == "tool" or object.role == "tool_target" then
            local picture = CreateAnimationByTextureName(object.texture)
            field:CreateObject(object.name, picture, object.x, object.y, OBJECT_Z, 0, 1, 1)
            if not IsToFind(object) then
                field:IgnoreOnTestPoint(object.name)
            end
        end
    end
end

local function AddTasks(level, layout)
    local toFind = {}
    for _, object in ipairs(layout.objects) do
        if IsToFind(object) then
            toFind[object.name] = true
        end
    end
    for _, entry in ipairs(layout.tasks) do
        local task = entry.plural and CTask(entry.key, entry.plural) or CTask(entry.key)
        local count = 0
        for _, name in ipairs(entry.objects) do
            if toFind[name] then
                task:AddObject(name)
                count = count + 1
            end
        end
        if count > 0 then
            level:AddTask(task)
        end
    end
end

function Attic(levelName)
    local field = play_field
    local self = setmetatable({ name = levelName, field = field, screen = field:GetLevelScreen() }, Level)
    local background = CreateAnimationByTextureName(AtticLayout.background)
    field:CreateObject("background", background, 512, 300, BACKGROUND_Z, 0, 1, 1)
    field:IgnoreOnTestPoint("background")
    PlaceObjects(field, AtticLayout)
    AddTasks(self.screen, AtticLayout)
    -- The level being played, for the console.
    CurrentLevel = self
    return self
end

function Level:OnLoaded()
    Note("Level " .. self.name .. " loaded with " .. self.screen:GetNTasks() .. " tasks")
end

-- A click on a hidden object that is still to be found finds it; any other click is a miss.
function Level:OnObjectMouseDown(object)
    local name = object:GetName()
    if self.screen:IsTaskObject(name) and self.screen:GetTask(name):HasObject(name) then
        Play("ObjectFound")
        self.field:OnObjectFound(object)
    else
        Play("WrongClick")
    end
end

function Level:OnLastItemFound(name)
    Note("Last object found: " .. name)
end

function Level:OnObjectReachPanel(object)
    Note("Object reached the panel: " .. object:GetName())
end

-- Once everything is found the level waits a moment, then fades out; "ScreenDidFinish" decides what follows.
function Level:OnAllItemsFound()
    Play("LevelComplete")
    self.leaveIn = self.leaveIn or LEAVE_DELAY
end

function Level:OnUpdate(dt)
    if not self.leaveIn then
        return
    end
    self.leaveIn = self.leaveIn - dt
    if self.leaveIn <= 0 then
        self.leaveIn = nil
        self.screen:ScreenDestroy()
    end
end

function Level:OnDestroy()
    Note("Level " .. self.name .. " closed")
end
