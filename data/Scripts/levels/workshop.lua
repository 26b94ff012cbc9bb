-- Level "Workshop": the clockmaker's workshop, the second level. load_level("Workshop",
-- "data\\Scripts\\levels\\workshop.lua") runs this file and then calls Workshop("Workshop").
--
-- Besides its hidden objects (WorkshopLayout, written by tools/artgen) the workshop has a firefly circling the
-- lamp along a path, its name dropping in letter by letter when it opens, and a grandfather clock that chimes
-- when clicked: a click zone over the clock's case, which is part of the background picture.

dofile("data/Scripts/levels/level.lua")
dofile("data/Scripts/levels/workshop_layout.lua")

local Level = setmetatable({}, HiddenObjectLevel)
Level.__index = Level

local TITLE_TEXT = "The Workshop"
local TITLE_FONT = "data/Font/main.fnt"
local TITLE_X = 512
local TITLE_Y = 150
local TITLE_Z = 50

local CHIME_TEXT = "Dong!"
local CHIME_FONT = "data/Font/comics.fnt"
local CHIME_X = 960
local CHIME_Y = 170

local FIREFLY_TEXTURE = "data\\Textures\\particles\\glow.png"
local FIREFLY_PATH = "data\\Paths\\workshop_firefly.xml"

-- The grandfather clock on the right: its hood, waist and base, in window pixels.
local CLOCK_CASE = {
    { 968, 190 }, { 990, 190 }, { 1012, 215 }, { 1012, 300 }, { 1003, 300 }, { 1003, 470 },
    { 1020, 470 }, { 1020, 540 }, { 950, 540 }, { 950, 470 }, { 958, 470 }, { 958, 300 },
    { 946, 300 }, { 946, 215 },
}

local function AddFirefly(field)
    local firefly = field:CreateObject("firefly", CreateAnimationByTextureName(FIREFLY_TEXTURE), 690, 300,
        HiddenObjectLevel.OBJECT_Z + 5, 0, 1, 1)
    field:IgnoreOnTestPoint("firefly")
    CreatePathMoveEffector(FIREFLY_PATH, firefly)
    return firefly
end

local function ClockCase()
    local region = CreateRegionEntity()
    for _, corner in ipairs(CLOCK_CASE) do
        region:AddPoint(corner[1], corner[2])
    end
    return region
end

local function ShowTitle(screen, text, font, x, y, style)
    local title = CreateTitleEntity(screen)
    title:SetXY(x, y)
    title:SetZ(TITLE_Z)
    return title:ShowTitle(text, font, style)
end

function Workshop(levelName)
    local self = HiddenObjectLevel.New(Level, levelName, WorkshopLayout)
    self.firefly = AddFirefly(self.field)
    self.clockCase = ClockCase()
    LoadSound("ClockChime", "data/Sounds/MusicBox.ogg")
    return self
end

function Level:OnLoaded()
    HiddenObjectLevel.OnLoaded(self)
    ShowTitle(self.screen, TITLE_TEXT, TITLE_FONT, TITLE_X, TITLE_Y, 0)
end

-- A click on the scene that finds no object may be a click on the clock.
function Level:OnObjectMouseUp(object)
    if object == nil and self.clockCase:Intersect(MouseHolder:GetX(), MouseHolder:GetY()) then
        HiddenObjectLevel.Play("ClockChime")
        ShowTitle(self.screen, CHIME_TEXT, CHIME_FONT, CHIME_X, CHIME_Y, 1)
    end
end

function Level:OnDestroy()
    self.clockCase:Destroy()
    HiddenObjectLevel.OnDestroy(self)
end
