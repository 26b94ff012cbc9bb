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
}

function PreloadSounds()
    -- A sound whose file is missing is simply not loaded; playing it later does nothing.
    if LoadSound == nil then
        return
    end
    for name, file in pairs(sounds) do
        LoadSound(name, file)
    end
end

-- The title picture: the game's name over the studio's, centred on the screen.
local function ShowTitle()
    local title = CreateTextEntity("data/Font/main.fnt", "GAME_TITLE")
    title:SetXY(SCR_W / 2, SCR_H / 2 - 40)
    local studio = CreateTextEntity("data/Font/default.fnt", "PRESENTS")
    studio:SetXY(SCR_W / 2, SCR_H / 2 + 50)
end

function StartApplication()
    ShowTitle()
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
