-- The players screen: the profiles on a parchment pinned to the wall, ten at a time with scroll arrows, a field
-- for a new player's name, and the buttons that add, delete and choose a player. Choosing one ends the screen.

local FONT_TITLE = "data/Font/ingame_menu.fnt"
local FONT_NOTE = "data/Font/items.fnt"
local NAME_LENGTH = 16

-- The screen being shown and its parts; nil while there is none.
local players = nil

-- The scroll arrows show only when they can move the list; the note only while there is no player.
local function Refresh()
    players.up:SetVisible(players.screen:ScrollUpEnabled())
    players.down:SetVisible(players.screen:ScrollDownEnabled())
    players.note:SetVisible(GM:GetProfilesCount() == 0)
end

local function Refused()
    PlaySound("WrongClick")
end

local function AddArrow(screen, name, picture, y, action)
    local look = CreateAnimationByTextureName("data\\Textures\\ui\\" .. picture .. ".png")
    local over = CreateAnimationByTextureName("data\\Textures\\ui\\" .. picture .. "_over.png")
    local arrow = CreateButton(look, over, over, name, screen)
    arrow:SetXY(772, y)
    arrow:SetZ(2)
    arrow:SetActionSound("OnButtonPress")
    arrow:SetAction(action)
    screen:AttachElement(arrow)
    return arrow
end

local function AddNameField(screen)
    AddPicture(screen, "data\\Textures\\ui\\text_field.png", 450, 612, 1)
    local field = CreateTextField()
    field:SetRect(257, 595, 386, 34)
    field:SetAttribute("data/Font/items.fnt", "Font name")
    field:SetMaxLength(NAME_LENGTH)
    field:SetAcceptsSeparatorCharacters(true)
    field:SetEditable(true)
    field:SetAction("PlayersAdd")
    field:SetZ(2)
    screen:AttachElement(field)
    return field
end

function ShowPlayers()
    PlayTheme("MenuTheme")
    local screen = CreatePlayersScreen()
    screen:SetName("PLAYERS")
    screen:SetOpacity(0)
    AddPicture(screen, "data\\Textures\\screens\\players.png", 512, 384, -10)
    local frame = AddPicture(screen, "data\\Textures\\ui\\list_box.png", 512, 384, 0)
    frame:SetScaleX(1.175)
    frame:SetScaleY(1.3)
    AddText(screen, FONT_TITLE, "PLAYERS_TITLE", 512, 152)
    players = {
        screen = screen,
        note = AddText(screen, FONT_NOTE, "PLAYERS_EMPTY", 512, 384, 2),
        up = AddArrow(screen, "ScrollUp", "scroll_up", 222, "PlayersScrollUp"),
        down = AddArrow(screen, "ScrollDown", "scroll_down", 546, "PlayersScrollDown"),
        field = AddNameField(screen),
    }
    AddButton(screen, "Add", "PLAYERS_ADD", 730, 612, "PlayersAdd", "small")
    AddButton(screen, "Delete", "PLAYERS_DELETE", 372, 716, "PlayersDelete")
    AddButton(screen, "OK", "PLAYERS_OK", 652, 716, "PlayersOK")
    Refresh()
    ShowScreen(screen)
    return screen
end

-- The typed name becomes a new player, current at once; a name that is empty or taken is refused.
function PlayersAdd()
    local name = players.field:GetText()
    if name == "" or not GM:AddPlayer(name) then
        Refused()
        return
    end
    GM:SetCurrPlayer(name, true)
    players.field:SetText("")
    players.screen:ReloadData()
    Refresh()
end

function PlayersDelete()
    local name = players.screen:GetSelectedPlayer()
    if name == "" or not GM:DeletePlayer(name) then
        Refused()
        return
    end
    GM:SavePlayers()
    players.screen:ReloadData()
    Refresh()
end

function PlayersScrollUp()
    if players.screen:ScrollUpEnabled() then
        players.screen:ScrollUp()
    end
    Refresh()
end

function PlayersScrollDown()
    if players.screen:ScrollDownEnabled() then
        players.screen:ScrollDown()
    end
    Refresh()
end

-- The selected player plays: it becomes current, the players are saved and the screen ends.
function PlayersOK()
    local name = players.screen:GetSelectedPlayer()
    if name == "" or GM:GetPlayer(name) == nil then
        Refused()
        return
    end
    players.screen:PerformOK()
    GM:SavePlayers()
    local screen = players.screen
    players = nil
    screen:ScreenDestroy()
end
