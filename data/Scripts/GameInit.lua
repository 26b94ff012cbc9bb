-- The start of "The Clockmaker's Attic". The program runs this file once, while it builds the game manager
-- ("GM" is already set), then calls PreloadSounds and, when everything is loaded, StartApplication.

-- The sounds every screen may play, by the names the program and the scripts use.
local sounds = {
    hint = "data/Sounds/hint.ogg",
    MouseOver = "data/Sounds/MouseOver.ogg",
    OnButtonPress = "data/Sounds/OnButtonPress.ogg",
    BtnPress = "data/Sounds/BtnPress.ogg",
    BtnOver = "data/Sounds/BtnOver.ogg",
    OnTitleLetterAppear = "data/Sounds/OnTitleLetterAppear.ogg",
    ObjectFound = "data/Sounds/ObjectFound.ogg",
    WrongClick = "data/Sounds/WrongClick.ogg",
    LevelComplete = "data/Sounds/LevelComplete.ogg",
}

function PreloadSounds()
    -- A sound whose file is missing is simply not loaded; playing it later does nothing.
    for name, file in pairs(sounds) do
        LoadSound(name, file)
    end
end

-- The game starts with its first level until the menus exist.
local FIRST_LEVEL = "Attic"
local FIRST_LEVEL_SCRIPT = "data\\Scripts\\levels\\attic.lua"

function StartApplication()
    load_level(FIRST_LEVEL, FIRST_LEVEL_SCRIPT)
end

-- The ending: the sunrise picture with the game's name, shown once the level has been played to its end.
local function ShowEnding()
    local screen = CreateScreen()
    local picture = CreateSprite()
    picture:SetSprite("data\\Textures\\screens\\ending.png")
    picture:SetXY(SCR_W / 2, SCR_H / 2)
    screen:AttachElement(picture)
    local title = CreateTextEntity("data/Font/main.fnt", "GAME_TITLE")
    title:SetXY(SCR_W / 2, 60)
    title:SetZ(1)
    screen:AttachElement(title)
    screen:Show()
    GM:SetCurrentScreen(screen)
end

-- A screen has ended; the script decides what follows it.
function ScreenDidFinish(screen)
    if screen:GetName() == FIRST_LEVEL then
        ShowEnding()
    end
end

-- The program's messages to the player (a refused switch to windowed mode comes with code 57) and its focus and
-- window-mode events; the game itself pauses a second after it loses the focus.
dofile("data/Scripts/screens/message.lua")

function DisplayMessage(caption, text, code)
    ShowMessage(caption, text)
end

function AppFocusLost()
    Log("The game lost the focus")
end

function AppFocusGain()
    Log("The game has the focus again")
end

function FullScreenChange()
    Log("The window mode changed; full screen: " .. tostring(APP:IsFullScreen()))
end

-- The console (the grave-accent key) runs what is typed as a piece of script; its answer is the error, if any.
function RegisterConsoleCommands()
end

function ProcessConsoleCommand(console, line)
    local chunk, message = loadstring(line, "console")
    if chunk == nil then
        return message
    end
    local ok, failure = pcall(chunk)
    if not ok then
        return tostring(failure)
    end
    return ""
end
