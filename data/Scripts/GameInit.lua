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

-- The music: one theme for the screens around the game, one for the levels.
local music = {
    MenuTheme = "data/Music/MenuTheme.ogg",
    LevelTheme = "data/Music/LevelTheme.ogg",
}

function PreloadSounds()
    -- A sound whose file is missing is simply not loaded; playing it later does nothing.
    for name, file in pairs(sounds) do
        LoadSound(name, file)
    end
    for name, file in pairs(music) do
        LoadMusic(name, file)
    end
end

-- The screens. A screen's script that fails to load is reported at the end of this file, once everything else is
-- defined: the game then starts all the same, with every screen that did load.
local failedScripts = {}
for _, file in ipairs({ "widgets", "players", "menu", "load", "ending", "intro", "credits", "message", "ingame_menu" }) do
    local loaded, message = pcall(dofile, "data/Scripts/screens/" .. file .. ".lua")
    if not loaded then
        table.insert(failedScripts, tostring(message))
    end
end

-- The levels in the order they are played: the name of the level (its script function and the screen's name),
-- its script file and the string table's key of its title.
LEVELS = {
    { name = "Attic", script = "data\\Scripts\\levels\\attic.lua", title = "LEVEL_ATTIC" },
    { name = "Workshop", script = "data\\Scripts\\levels\\workshop.lua", title = "LEVEL_WORKSHOP" },
}

-- The player's progress: the names of the levels played to their end, as values of one state record.
local COMPLETED_LEVELS = "CompletedLevels"

local function LevelIndex(name)
    for index, level in ipairs(LEVELS) do
        if level.name == name then
            return index
        end
    end
    return nil
end

local function IsCompleted(player, level)
    local state = player.m_gameState
    return state:HasState(COMPLETED_LEVELS) and state:GetState(COMPLETED_LEVELS):HasValue(level.name)
end

local function MarkCompleted(name)
    local player = GM:GetCurrPlayer()
    if player == nil or IsCompleted(player, LEVELS[LevelIndex(name)]) then
        return
    end
    player.m_gameState:AddState(COMPLETED_LEVELS, name)
    GM:SavePlayers()
end

-- The first level the current player has not played to its end; the first level once all are done.
local function LevelToPlay()
    local player = GM:GetCurrPlayer()
    for _, level in ipairs(LEVELS) do
        if player == nil or not IsCompleted(player, level) then
            return level
        end
    end
    return LEVELS[1]
end

-- A level has ended: the next one loads, or the ending shows after the last.
local function AfterLevel(name)
    MarkCompleted(name)
    local next = LEVELS[LevelIndex(name) + 1]
    if next ~= nil then
        ShowLoad(next)
    else
        ShowEnding()
    end
end

-- The level the player left for the main menu from the in-game menu: its end leads back to the menu and does not
-- count as played.
local levelLeftForMenu = nil

function LeaveLevelForMenu(level)
    levelLeftForMenu = level:GetName()
end

local function AfterLevelLeft(name)
    if levelLeftForMenu == name then
        levelLeftForMenu = nil
        ShowMenu()
    else
        AfterLevel(name)
    end
end

-- What the buttons of the main menu do, by the button's name.
MenuActions = {
    Play = function() ShowLoad(LevelToPlay()) end,
    SelectPlayer = function() ShowPlayers() end,
    Credits = function() ShowCredits() end,
    Exit = function() APP:Exit() end,
}

-- What follows each screen, by the screen's name; the levels follow their own rule (AfterLevel).
AfterScreen = {
    logo = function() ShowIntro() end,
    intro = function() ShowPlayers() end,
    credits = function() ShowMenu() end,
    PLAYERS = function() ShowMenu() end,
    MENU = function()
        local action = MenuActions[MenuChoice]
        if action ~= nil then
            action()
        end
    end,
    -- A level whose script fails does not open (the program has logged why): back to the menu.
    LOAD = function()
        if load_level(LevelToLoad.name, LevelToLoad.script) == nil then
            ShowMenu()
        end
    end,
    ENDING = function() ShowMenu() end,
}

function StartApplication()
    ShowLogo()
end

local function ShowNext(screen)
    local name = screen:GetName()
    local next = AfterScreen[name]
    if next ~= nil then
        next(screen)
    elseif LevelIndex(name) ~= nil then
        AfterLevelLeft(name)
    end
end

-- A screen has ended; the script decides what follows it. When that fails (a broken screen script), the player is
-- taken back to the menu rather than left without a screen, and the error goes on to the program's log.
function ScreenDidFinish(screen)
    local shown, message = pcall(ShowNext, screen)
    if shown then
        return
    end
    local menuShown, menuMessage = pcall(ShowMenu)
    if not menuShown then
        message = tostring(message) .. "\n" .. tostring(menuMessage)
    end
    error(message, 0)
end

-- The program's messages to the player (a refused switch to windowed mode comes with code 57) and its focus and
-- window-mode events; the game itself pauses a second after it loses the focus.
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

if #failedScripts > 0 then
    error(table.concat(failedScripts, "\n"), 0)
end
