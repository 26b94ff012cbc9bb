-- The credits: the names scroll up over the credits picture; the "Back" button closes them, and
-- "ScreenDidFinish" (GameInit.lua) goes back to the menu.

local BACKGROUND = "data\\Textures\\screens\\credits.png"
local BUTTON_UP = "data\\Textures\\ui\\button_small_up.png"
local BUTTON_OVER = "data\\Textures\\ui\\button_small_over.png"
local BUTTON_DOWN = "data\\Textures\\ui\\button_small_down.png"
local BUTTON_FONT = "data/Font/options.fnt"
-- The scroll runs between the picture's frame bars; the button sits below them.
local SCROLL_TOP = 60
local SCROLL_HEIGHT = 620
local BUTTON_X = 512
local BUTTON_Y = 724

function ShowCredits()
    local credits = CreateCreditsScreen()
    local background = CreateSprite()
    background:SetSprite(BACKGROUND)
    background:SetXY(SCR_W / 2, SCR_H / 2)
    background:SetZ(-1)
    credits:AttachElement(background)
    credits:SetRect(0, SCROLL_TOP, SCR_W, SCROLL_HEIGHT)

    local back = CreateButton(CreateAnimationByTextureName(BUTTON_UP), CreateAnimationByTextureName(BUTTON_OVER),
        CreateAnimationByTextureName(BUTTON_DOWN), "back", credits)
    back:SetXY(BUTTON_X, BUTTON_Y)
    credits:AttachElement(back)
    local caption = CreateTextEntity(BUTTON_FONT, "BACK")
    caption:SetXY(BUTTON_X, BUTTON_Y)
    caption:SetZ(1)
    credits:AttachElement(caption)

    credits:Show()
    GM:SetCurrentScreen(credits)
    return credits
end
