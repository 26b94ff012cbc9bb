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

dofile("data/Scripts/screens/intro.lua")
dofile("data/Scripts/screens/credits.lua")

-- The levels in the order they are played.
LEVELS = {
    { name = "Attic", script = "data\\Scripts\\levels\\attic.lua" },
    { name = "Workshop", script = "data\\Scripts\\levels\\workshop.lua" },
}

local function LevelAfter(name)
    for i, level in ipairs(LEVELS) do
        if level.name == name then
            return LEVELS[i + 1]
        end
    end
end

-- The ending: the sunrise picture with the game's name, shown once the last level has been played to its end.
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

-- Until the players screen and the menu exist, the opening leads straight into the first level and the credits
-- lead back to the ending picture.
function ShowPlayersScreen()
    load_level(LEVELS[1].name, LEVELS[1].script)
end

function ShowMainMenu()
    ShowEnding()
end

-- What the menu's buttons open, by button name.
MenuActions = {
    credits = ShowCredits,
}

-- What follows each screen, by the screen's name; a finished level is followed by the next one or the ending.
AfterScreen = {
    logo = function() ShowIntro() end,
    intro = function() ShowPlayersScreen() end,
    credits = function() ShowMainMenu() end,
}

function StartApplication()
    ShowLogo()
end

-- The mouse entered or left a button of a screen; the buttons make their own sounds.
function ScreenButtonMouseEnter(name)
end

function ScreenButtonMouseLeave(name)
end

-- A screen has ended; the script decides what follows it.
function ScreenDidFinish(screen)
    local name = screen:GetName()
    local after = AfterScreen[name]
    if after then
        after(screen)
        return
    end
    local level = LevelAfter(name)
    if level then
        load_level(level.name, level.script)
    elseif name == LEVELS[#LEVELS].name then
        ShowEnding()
    end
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
