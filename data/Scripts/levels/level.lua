-- What every level of the game shares: its scene built from the layout that tools/artgen writes, the tasks of
-- its hidden objects, the click that finds one, and the fade-out a moment after everything has been found.
-- A level script makes its object with HiddenObjectLevel.New(levelName, layout) and adds its own methods.

HiddenObjectLevel = {}
HiddenObjectLevel.__index = HiddenObjectLevel

-- Play-field depths: the background at the back, every object in front of it.
local BACKGROUND_Z = 0
HiddenObjectLevel.OBJECT_Z = 10
-- Seconds from "OnAllItemsFound" to the level fading out; the closing line fades out with the level.
local LEAVE_DELAY = 2.0
-- The closing line pops up in the middle of the play field, above every object.
local COMPLETE_FONT = "data/Font/main.fnt"
local COMPLETE_X = 512
local COMPLETE_Y = 300
local COMPLETE_Z = 50
local TITLE_POP = 1

-- Sounds by their loaded names, and lines for the game's log.
HiddenObjectLevel.Play = PlaySound
HiddenObjectLevel.Note = Log

-- Objects to find; the objects of tool puzzles are left to later versions of the levels.
local function IsToFind(object)
    return object.role == "find"
end

local function PlaceObjects(field, layout)
    for _, object in ipairs(layout.objects) do
        if IsToFind(object) or object.role == "tool" or object.role == "tool_target" then
            local picture = CreateAnimationByTextureName(object.texture)
            field:CreateObject(object.name, picture, object.x, object.y, HiddenObjectLevel.OBJECT_Z, 0, 1, 1)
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

-- The level object for the play field being built (the global "play_field"), with the layout's scene and tasks;
-- class is the level script's own table of methods (its __index leads to HiddenObjectLevel).
function HiddenObjectLevel.New(class, levelName, layout)
    local field = play_field
    local self = setmetatable({ name = levelName, field = field, screen = field:GetLevelScreen() }, class)
    PlayTheme("LevelTheme")
    local background = CreateAnimationByTextureName(layout.background)
    field:CreateObject("background", background, 512, 300, BACKGROUND_Z, 0, 1, 1)
    field:IgnoreOnTestPoint("background")
    PlaceObjects(field, layout)
    AddTasks(self.screen, layout)
    self.screen:GetPanel():SetMode(1)
    -- The level being played, for the console.
    CurrentLevel = self
    return self
end

function HiddenObjectLevel:OnLoaded()
    HiddenObjectLevel.Note("Level " .. self.name .. " loaded with " .. self.screen:GetNTasks() .. " tasks")
end

-- A click on a hidden object that is still to be found finds it; any other click is a miss.
function HiddenObjectLevel:OnObjectMouseDown(object)
    local name = object:GetName()
    if self.screen:IsTaskObject(name) and self.screen:GetTask(name):HasObject(name) then
        HiddenObjectLevel.Play("ObjectFound")
        self.field:OnObjectFound(object)
    else
        HiddenObjectLevel.Play("WrongClick")
    end
end

function HiddenObjectLevel:OnLastItemFound(name)
    HiddenObjectLevel.Note("Last object found: " .. name)
end

function HiddenObjectLevel:OnObjectReachPanel(object)
    HiddenObjectLevel.Note("Object reached the panel: " .. object:GetName())
end

-- Once everything is found the level plays its fanfare and shows its closing line for a moment, then fades out;
-- "ScreenDidFinish" decides what follows.
function HiddenObjectLevel:OnAllItemsFound()
    if self.leaveIn then
        return
    end
    HiddenObjectLevel.Play("LevelComplete")
    local line = CreateTitleEntity(self.screen)
    line:SetXY(COMPLETE_X, COMPLETE_Y)
    line:SetZ(COMPLETE_Z)
    line:ShowTitle(GetString("LEVEL_COMPLETE"), COMPLETE_FONT, TITLE_POP)
    self.leaveIn = LEAVE_DELAY
end

function HiddenObjectLevel:OnUpdate(dt)
    if not self.leaveIn then
        return
    end
    self.leaveIn = self.leaveIn - dt
    if self.leaveIn <= 0 then
        self.leaveIn = nil
        self.screen:ScreenDestroy()
    end
end

function HiddenObjectLevel:OnDestroy()
    HiddenObjectLevel.Note("Level " .. self.name .. " closed")
    if CurrentLevel == self then
        CurrentLevel = nil
    end
end
