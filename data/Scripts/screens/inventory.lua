-- The level's tool inventory. The program runs this file when it builds a level's inventory, then calls
-- InventoryOnSceneLoad with the inventory (a game screen at (-4, -4)).
--
-- The tools ride on an invisible anchor below the screen's bottom edge, in slots on a ring of radius 165 around
-- it: the first two slots lie side by side in the panel's right well (centre 932, 692 on the screen) and the ring
-- goes on clockwise. The inventory always lays its first slot out from the anchor towards the point (45, 473) of
-- the anchor's parent, so the anchor hangs on a handle placed to make that point fall where the first slot goes.

local WELL = { x = 932, y = 692 }
local RADIUS = 165
-- The first slot lies half a slot step left of the top of the ring, the second as far right of it.
local FIRST_SLOT_ANGLE = -0.3354959785938263 / 2
local INVENTORY_ORIGIN = { x = -4, y = -4 }

function InventoryOnSceneLoad(inventory)
    local firstSlot = { x = RADIUS * math.sin(FIRST_SLOT_ANGLE), y = -RADIUS * math.cos(FIRST_SLOT_ANGLE) }
    local anchorOnScreen = { x = WELL.x, y = WELL.y - firstSlot.y }
    -- The anchor's place in its handle's frame, such that (45, 473) - place = the first slot's offset.
    local place = { x = 45 - firstSlot.x, y = 473 - firstSlot.y }
    local handle = inventory:CreateObject("tools_wheel", nil, anchorOnScreen.x - INVENTORY_ORIGIN.x - place.x,
        anchorOnScreen.y - INVENTORY_ORIGIN.y - place.y, 1, 0, 1, 1)
    local anchor = inventory:CreateObject("tools_anchor", nil, 0, 0, 0, 0, 1, 1)
    anchor:AttachTo(handle)
    anchor:SetXY(place.x, place.y)
    inventory:SetToolsAnchor(anchor)
    inventory:SetToolsVisible(true, 0)
end

function InventoryOnUpdate(dt)
end

-- A tool in its slot is taken with the mouse; the level script carries it from there ("OnSetTool").
function InventoryOnObjectMouseDown(object)
    local inventory = CurrentInventory()
    if not inventory or not inventory:IsTool(object) or inventory:IsToolLocked(object) then
        return
    end
    if play_field:GetTool() == "" then
        play_field:SetTool(inventory:GetToolName(object))
    end
end

function InventoryOnButtonPress(name)
end

-- The inventory of the level being played.
function CurrentInventory()
    if not play_field then
        return nil
    end
    return play_field:GetLevelScreen():GetInventory()
end
