-- The panel at the bottom of a level. The program runs this file when it builds a level's panel, then calls
-- PanelOnSceneLoad with the panel (a game screen at the screen's origin); the panel looks its parts up by name.
--
-- The panel back is 168 pixels high and fills the screen below the play field (600 to 768). Its left well holds
-- the hint button (and the skip button in mini-games), its right well the inventory's tools.

local UI = "data\\Textures\\ui\\"
local LEFT_WELL = { x = 92, y = 692 }
local RIGHT_WELL = { x = 932, y = 692 }
-- The back stands at y 720 with the task list (PANEL_BACK_HIDDEN_Y when lowered); its picture starts 120 above.
local BACK_Y = 720
local BACK_TOP = 120

local function Picture(file, hotX, hotY)
    local picture = CreateAnimationByTextureName(UI .. file)
    if hotX then
        picture:SetHotSpot(hotX, hotY)
    end
    return picture
end

-- A part without a picture: a handle that carries others and is never found under the mouse.
local function Handle(panel, name, x, y)
    return panel:CreateObject(name, nil, x, y, 0, 0, 1, 1)
end

-- A button's three state pictures, children of its handle, the plain one shown.
local function StateImages(panel, button, prefix, file)
    local states = { { prefix, file .. ".png" }, { prefix .. "_mouse_over", file .. "_over.png" },
        { prefix .. "_mouse_pressed", file .. "_pressed.png" } }
    for index, state in ipairs(states) do
        local image = panel:CreateObject(state[1], Picture(state[2]), 0, 0, 0.5, 0, 1, 1)
        image:AttachTo(button)
        image:SetXY(0, 0)
        image:SetVisible(index == 1)
    end
end

function PanelOnSceneLoad(panel)
    local back = panel:CreateObject("background", Picture("panel_background.png", 512, BACK_TOP), 512, BACK_Y, 0, 0, 1, 1)
    local comics = panel:CreateObject("background_comics", Picture("panel_background.png", 512, BACK_TOP), 512, BACK_Y,
        0, 0, 1, 1)
    comics:SetVisible(false)
    panel:CreateObject("Shadow", Picture("panel_shadow.png", 512, 24), 512, 600, 0.2, 0, 1, 1)
    -- The shade the panel casts over the scene's lower edge leaves the mouse to what lies there.
    panel:IgnoreOnTestPoint("Shadow")
    panel:CreateObject("drop_curtain", Picture("panel_tab.png"), 512, 612, 2, 0, 1, 1)
    panel:CreateObject("cornice", Picture("panel_cornice.png", 512, 20), 512, 604, 3, 0, 1, 1)

    Handle(panel, "left", LEFT_WELL.x, LEFT_WELL.y)
    Handle(panel, "right", RIGHT_WELL.x, RIGHT_WELL.y)
    local hint = Handle(panel, "button_l_hint", LEFT_WELL.x, LEFT_WELL.y)
    StateImages(panel, hint, "hint", "hint")
    local skip = Handle(panel, "button_l_skip", LEFT_WELL.x, LEFT_WELL.y)
    StateImages(panel, skip, "skip", "skip")
    skip:Hide()
    local inventory = panel:CreateObject("button_l_inventory", Picture("inventory_slot.png"), LEFT_WELL.x, LEFT_WELL.y,
        0.5, 0, 1, 1)
    inventory:Hide()
    panel:CreateObject("button_r", Picture("menu_button_up.png"), 986, 636, 1, 0, 1, 1)
    panel:CreateObject("button_down_l", Picture("panel_tab.png"), 160, 748, 1, 0, 1, 1)
    panel:CreateObject("button_down_r", Picture("panel_tab.png"), 864, 748, 1, 0, 1, 1)

    -- The recharge display over the active button.
    panel:CreateObject("timer_back1", Picture("hint_timer_back.png"), 0, 0, 1, 0, 1, 1)
    panel:CreateObject("timer_back2", Picture("hint_timer_fill.png"), 0, 0, 1.5, 0, 1, 1)
    panel:CreateObject("timer_filled", Picture("hint_timer_full.png"), 0, 0, 4, 0, 1, 1)
    for _, name in ipairs({ "timer_back1", "timer_back2", "timer_filled" }) do
        local image = panel:GetObject(name)
        image:AttachTo(hint)
        image:SetXY(0, 0)
        image:Hide()
        -- Drawn over the button, the recharge pictures leave the mouse to it.
        panel:IgnoreOnTestPoint(name)
    end
end

-- The panel of the level being played (the part callbacks receive only the part); nil when no level is.
function CurrentPanel()
    if not play_field then
        return nil
    end
    return play_field:GetLevelScreen():GetPanel()
end

-- Which button a part belongs to, by the names of its state pictures.
local function ButtonOf(object)
    local name = object:GetName()
    if name:sub(1, 4) == "hint" then
        return "hint"
    elseif name:sub(1, 4) == "skip" then
        return "skip"
    end
    return name
end

local function ShowState(prefix, state)
    local panel = CurrentPanel()
    for _, suffix in ipairs({ "", "_mouse_over", "_mouse_pressed" }) do
        panel:GetObject(prefix .. suffix):SetVisible(suffix == state)
    end
end

local function IsStateButton(button)
    return button == "hint" or button == "skip"
end

function PanelOnObjectMouseEnter(object)
    local button = ButtonOf(object)
    if IsStateButton(button) and CurrentPanel():IsHintEnabled() then
        ShowState(button, "_mouse_over")
    end
end

function PanelOnObjectMouseLeave(object)
    local button = ButtonOf(object)
    if IsStateButton(button) and CurrentPanel():IsHintEnabled() then
        ShowState(button, "")
    end
end

function PanelOnObjectMouseDown(object)
    local button = ButtonOf(object)
    if IsStateButton(button) and CurrentPanel():IsHintEnabled() then
        ShowState(button, "_mouse_pressed")
    end
end

-- A button acts when it is released over it: the hint button, the skip button (the level script decides what a
-- skip does) and the menu button, which pauses the level.
function PanelOnObjectMouseUp(object)
    local panel = CurrentPanel()
    local button = ButtonOf(object)
    if button == "hint" then
        panel:ButtonPress("Hint")
    elseif button == "skip" and panel:IsHintEnabled() then
        panel:ButtonPress("Skip")
        panel:GetLevelScreen():ButtonPress("Skip")
    elseif button == "button_r" then
        panel:GetLevelScreen():ButtonPress("Pause")
    end
end

function PanelOnUpdate(dt)
end

function PanelOnModeChanged(panel)
end

-- What the panel asks of the game's scripts, for a game that does not say otherwise: the hint chooses among the
-- task objects still in the scene, and when none is left in sight the level being played may name the objects
-- that lead on (its method AddHintObjects appends them to the list); the hint circles above the play field's
-- objects; Escape pauses the level.
if not GetAdditionalHintObjects then
    function GetAdditionalHintObjects(list)
        if CurrentLevel and CurrentLevel.AddHintObjects then
            CurrentLevel:AddHintObjects(list)
        end
    end
end

if not GetHintZ then
    function GetHintZ(object)
        return 100
    end
end

if not StartIngameMenu then
    function StartIngameMenu()
        local panel = CurrentPanel()
        if panel then
            panel:GetLevelScreen():ButtonPress("Pause")
        end
    end
end
