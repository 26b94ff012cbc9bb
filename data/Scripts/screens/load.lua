-- The load screen before a level: the clock in the dark with the level's name and the brass bar that fills;
-- then "press any key". Its end opens the level (AfterScreen.LOAD in GameInit.lua).

local BAR_X = 232
local BAR_Y = 610

-- The level the load screen leads to; read by "ScreenDidFinish".
LevelToLoad = nil

function ShowLoad(level)
    LevelToLoad = level
    local screen = CreateLoadScreen("LOAD")
    AddPicture(screen, "data\\Textures\\screens\\load.png", 512, 384, -10)
    AddText(screen, "data/Font/ingame_menu.fnt", level.title, 512, 576)
    -- The brass frame hangs behind the bar, which fills the frame's channel.
    AddPicture(screen, "data\\Textures\\screens\\progress_frame.png", BAR_X + 280, BAR_Y + 22, 0)
    local bar = CreateProgressBar()
    bar:SetRect(BAR_X, BAR_Y, 560, 44)
    bar:SetHorizontalMargin(12)
    bar:SetVerticalMargin(10)
    bar:SetProgressTexture("data\\Textures\\screens\\progress_fill.png")
    bar:SetZ(1)
    screen:SetProgressBar(bar)
    ShowScreen(screen)
    return screen
end
