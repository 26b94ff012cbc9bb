-- The pieces every screen of "The Clockmaker's Attic" is built from: pictures, texts and buttons in the game's
-- brass-and-wood look, each attached to its screen.

-- Each button look: its pictures' file name prefix and the font of its caption.
local BUTTON_LOOKS = {
    wide = { pictures = "data\\Textures\\ui\\button_menu_", font = "data/Font/ingame_menu.fnt" },
    small = { pictures = "data\\Textures\\ui\\button_small_", font = "data/Font/options.fnt" },
}
-- Text alignment: centred on the entity's position in both directions.
TEXT_CENTRED = 2 + 8

-- The named theme plays, cross-faded from the one before; a theme that already plays goes on.
function PlayTheme(name)
    if GetCurrentMusicTrackName() ~= name then
        PlayMusic(name, true)
    end
end

-- A picture centred on (x, y).
function AddPicture(screen, texture, x, y, z)
    local picture = CreateSprite()
    picture:SetSprite(texture)
    picture:SetXY(x, y)
    picture:SetZ(z or 0)
    screen:AttachElement(picture)
    return picture
end

-- A line of text centred on (x, y): key names a text of the string table; with literal set, the text itself.
function AddText(screen, font, key, x, y, z, literal)
    local text
    if literal then
        text = CreateTextEntityWOLocalization(font, key)
    else
        text = CreateTextEntity(font, key)
    end
    text:SetTextAlignment(TEXT_CENTRED)
    text:SetXY(x, y)
    text:SetZ(z or 1)
    screen:AttachElement(text)
    return text
end

-- A button named name centred on (x, y) with the caption of the string table's key, telling the screen of the
-- mouse; a press plays "OnButtonPress" and calls the global script function action with the button.
function AddButton(screen, name, key, x, y, action, look)
    local style = BUTTON_LOOKS[look or "wide"]
    local prefix = style.pictures
    local button = CreateButton(CreateAnimationByTextureName(prefix .. "up.png"),
                                CreateAnimationByTextureName(prefix .. "over.png"),
                                CreateAnimationByTextureName(prefix .. "down.png"), name, screen)
    button:SetXY(x, y)
    button:SetZ(2)
    button:SetActionSound("OnButtonPress")
    button:SetAction(action)
    screen:AttachElement(button)
    local caption = CreateTextEntity(style.font, key)
    caption:SetTextAlignment(TEXT_CENTRED)
    caption:SetXY(0, -1)
    caption:SetZ(1)
    caption:AttachTo(button)
    return button
end

-- Shows the screen and makes it current: it takes the focus and reports its end to "ScreenDidFinish".
function ShowScreen(screen)
    screen:Show()
    GM:SetCurrentScreen(screen)
end

-- The mouse entering a button of a screen (the main menu plays its own sound).
function ScreenButtonMouseEnter(name)
    PlaySound("BtnOver")
end

function ScreenButtonMouseLeave(name)
end
