-- Level "Attic": the clockmaker's attic. load_level("Attic", "data\\Scripts\\levels\\attic.lua") runs this file and
-- then calls Attic("Attic"); the table it returns receives the level's callbacks as methods.
--
-- The scene and its hidden objects come from the layout that tools/artgen writes (AtticLayout). The crank and the
-- music box are part of a tool puzzle that is not played yet: they stand in the scene as decoration, and the ring
-- inside the box is not shown.

dofile("data/Scripts/levels/level.lua")
dofile("data/Scripts/levels/attic_layout.lua")

local Level = setmetatable({}, HiddenObjectLevel)
Level.__index = Level

function Attic(levelName)
    return HiddenObjectLevel.New(Level, levelName, AtticLayout)
end
