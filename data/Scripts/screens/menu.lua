-- The main menu: the title wall with the great clock, and the hanging board with the current player's name and
-- one button per entry of MENU_BUTTONS. A button ends the menu; "ScreenDidFinish" then runs the entry of
-- MenuActions named after the button (GameInit.lua).

local FONT_BUTTON = "data/Font/ingame_menu.fnt"
local FONT_PLAYER = "data/Font/player_name.fnt"
local BOARD_X = 800
local FIRST_BUTTON_Y = 380
local BUTTON_STEP = 80

-- The board's buttons from the top: the button's name (its MenuActions entry) and its caption's text key.
-- The P key presses "SelectPlayer".
MENU_BUTTONS = {
    { name = "Play", key = "MENU_PLAY" },
    { name = "SelectPlayer", key = "MENU_PLAYERS" },
    { name = "Credits", key = "MENU_CREDITS" },
    { name = "Exit", key = "MENU_EXIT" },
}

-- The button that ended the menu; read by "ScreenDidFinish".
MenuChoice = nil

function ShowMenu()
    PlayTheme("MenuTheme")
    local menu = CreateMenuScreen("MENU")
    AddPicture(menu, "data\\Textures\\screens\\main_menu.png", 512, 384, -10)
    local player = GM:GetCurrPlayer()
    if player ~= nil then
        AddText(menu, "data/Font/options.fnt", "MENU_PLAYER", BOARD_X, 292)
        AddText(menu, FONT_PLAYER, player.name, BOARD_X, 324, 1, true)
    end
    for index, entry in ipairs(MENU_BUTTONS) do
        AddButton(menu, entry.name, entry.key, BOARD_X, FIRST_BUTTON_Y + (index - 1) * BUTTON_STEP,
                  "MenuButtonClicked")
    end
    MenuChoice = nil
    GM:SetCurrentScreen(menu)
    return menu
end

-- A menu button was pressed (or its key): the menu fades out and ends, once.
function MenuButtonClicked(button)
    local menu = GM:GetCurrentScreen()
    if MenuChoice ~= nil or menu == nil or menu:GetName() ~= "MENU" then
        return
    end
    MenuChoice = button:GetName()
    menu:ScreenDestroy()
end
