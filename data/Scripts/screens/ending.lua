-- The ending, shown once the last level has been played: the sunrise through the attic window, the game's name
-- and a word of thanks. Its button (or Enter) leads back to the main menu (AfterScreen.ENDING in GameInit.lua).

local KEY_ENTER = 0x0D

function ShowEnding()
    PlayTheme("MenuTheme")
    local screen = CreateScreen()
    screen:SetName("ENDING")
    screen:SetOpacity(0)
    AddPicture(screen, "data\\Textures\\screens\\ending.png", 512, 384, -10)
    AddText(screen, "data/Font/main.fnt", "GAME_TITLE", 512, 64)
    AddText(screen, "data/Font/ingame_menu.fnt", "ENDING_THANKS", 512, 646)
    local back = AddButton(screen, "Menu", "ENDING_MENU", 512, 712, "EndingDone")
    back:SetKeyEquivalent(KEY_ENTER)
    ShowScreen(screen)
    return screen
end

function EndingDone(button)
    local screen = GM:GetCurrentScreen()
    if screen ~= nil and screen:GetName() == "ENDING" then
        screen:ScreenDestroy()
    end
end
