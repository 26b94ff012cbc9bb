-- The level's tool inventory. The program runs this file when it builds a level's inventory, then calls
-- InventoryOnSceneLoad with the inventory (a game screen at (-4, -4)).
--
-- For now it holds only the anchor that will carry the tools: an object without a picture at the middle of the
-- panel's right well (932, 692 on the screen).

function InventoryOnSceneLoad(inventory)
    inventory:CreateObject("tools_anchor", nil, 936, 696, 1, 0, 1, 1)
end
