-- The in-game menu: Escape on a level's panel opens it over the dimmed level, with Resume, Main menu and Exit on
-- the dialog board. While it is shown it holds the focus, so the level beneath it stands still; the panel, told
-- "Exit", rests until it hears "Resume".

local MENU_LAYER = 85
local VEIL_TEXTURE = "data\\Textures\\screens\\pause_veil.png"
local BOARD_TEXTURE = "data\\Textures\\ui\\dialog.png"
local TITLE_FONT = "data/Font/main.fnt"
local TITLE_Y = 270
local FIRST_BUTTON_Y = 350
local BUTTON_STEP = 70
local KEY_ESCAPE = 0x1B

-- The board's buttons from the top: the button's name (its IngameMenuActions entry), its caption's text key and the
-- key that presses it.
local INGAME_MENU_BUTTONS = {
    { name = "Resume", key = "INGAME_MENU_RESUME", shortcut = KEY_ESCAPE },
    { name = "MainMenu", key = "INGAME_MENU_MAIN_MENU" },
    { name = "Exit", key = "INGAME_MENU_EXIT" },
}

-- The menu shown now and the panel of the level beneath it; nil when no menu is shown.
local shown = nil

local function Close()
    local menu = shown
    shown = nil
    ReleaseFocus(menu.screen)
    menu.screen:ScreenDestroy()
    return menu.panel
end

-- What the buttons do, by the button's name.
IngameMenuActions = {
    Resume = function()
        Close():OnQuestionAnswer("Resume", 0)
    end,
    -- The level closes without counting as played; "ScreenDidFinish" then shows the main menu.
    MainMenu = function()
        local panel = Close()
        LeaveLevelForMenu(panel:GetLevelScreen())
        panel:OnQuestionAnswer("EXIT_TO_MENU", 0)
    end,
    Exit = function()
        Close()
        APP:Exit()
    end,
}

function IngameMenuClicked(button)
    if shown == nil then
        return
    end
    local action = IngameMenuActions[button:GetName()]
    if action ~= nil then
        action()
    end
end

-- The panel of the level being played; nil when no level is.
local function LevelPanel()
    if not play_field then
        return nil
    end
    return play_field:GetLevelScreen():GetPanel()
end

-- The panel calls this when the player presses Escape on a level.
function StartIngameMenu()
    local panel = LevelPanel()
    if panel == nil or shown ~= nil then
        return
    end
    panel:ButtonPress("Exit")
    local screen = CreateScreen()
    screen:SetLayer(MENU_LAYER)
    AddPicture(screen, VEIL_TEXTURE, SCR_W / 2, SCR_H / 2, -2)
    AddPicture(screen, BOARD_TEXTURE, SCR_W / 2, SCR_H / 2, -1)
    AddText(screen, TITLE_FONT, "INGAME_MENU_TITLE", SCR_W / 2, TITLE_Y)
    for index, entry in ipairs(INGAME_MENU_BUTTONS) do
        local button = AddButton(screen, entry.name, entry.key, SCR_W / 2, FIRST_BUTTON_Y + (index - 1) * BUTTON_STEP,
                                 "IngameMenuClicked")
        if entry.shortcut ~= nil then
            button:SetKeyEquivalent(entry.shortcut)
        end
    end
    shown = { screen = screen, panel = panel }
    screen:Show()
    SetFocusTo(screen)
end

function IsIngameMenuShown()
    return shown ~= nil
end
