-- The message board: a dialog over everything with a caption, the message and an OK button. While it is shown it
-- holds the focus, so the screen beneath it waits; OK closes it and gives the focus back.

local BOARD_LAYER = 90
local BOARD_TEXTURE = "data\\Textures\\ui\\dialog.png"
local BUTTON_UP = "data\\Textures\\ui\\button_small_up.png"
local BUTTON_OVER = "data\\Textures\\ui\\button_small_over.png"
local BUTTON_DOWN = "data\\Textures\\ui\\button_small_down.png"
local FONT = "data/Font/default.fnt"

local board = nil

local function AddText(screen, text, y)
    local entity = CreateTextEntityWOLocalization(FONT, text)
    entity:SetXY(SCR_W / 2, y)
    entity:SetZ(1)
    screen:AttachElement(entity)
    return entity
end

-- Closes the board shown now; nothing when none is shown.
function CloseMessage()
    if board == nil then
        return
    end
    ReleaseFocus(board)
    board:ScreenDestroy()
    board = nil
end

-- Shows caption and text on the board; a board shown already is replaced.
function ShowMessage(caption, text)
    CloseMessage()
    board = CreateScreen()
    board:SetLayer(BOARD_LAYER)
    local picture = CreateSprite()
    picture:SetSprite(BOARD_TEXTURE)
    picture:SetXY(SCR_W / 2, SCR_H / 2)
    board:AttachElement(picture)
    AddText(board, caption, SCR_H / 2 - 150)
    AddText(board, text, SCR_H / 2 - 40)
    local ok = CreateButton(BUTTON_UP, BUTTON_OVER, BUTTON_DOWN, "MessageOK", board)
    ok:SetXY(SCR_W / 2, SCR_H / 2 + 130)
    ok:SetZ(2)
    ok:SetTitle("OK")
    ok:SetAction("CloseMessage")
    board:AttachElement(ok)
    board:Show()
    SetFocusTo(board)
end
