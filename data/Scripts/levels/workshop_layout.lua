-- Where the pictures of the level "workshop" stand, as composed by tools/artgen.
-- Generated: run tools/make_demo_data.sh instead of editing. x and y are the centre of the picture in
-- play-field pixels (1024 x 600); every picture is drawn with its hot spot at its centre.
WorkshopLayout = {
    background = "data\\Textures\\levels\\workshop\\background.png",
    objects = {
        { name = "hammer", texture = "data\\Textures\\levels\\workshop\\hammer.png", x = 278, y = 388, width = 115, height = 61, task = "hammer", role = "find" },
        { name = "screwdriver", texture = "data\\Textures\\levels\\workshop\\screwdriver.png", x = 852, y = 200, width = 51, height = 119, task = "screwdriver", role = "find" },
        { name = "pliers", texture = "data\\Textures\\levels\\workshop\\pliers.png", x = 690, y = 388, width = 112, height = 68, task = "pliers", role = "find" },
        { name = "oil_can", texture = "data\\Textures\\levels\\workshop\\oil_can.png", x = 352, y = 242, width = 96, height = 80, task = "oil_can", role = "find" },
        { name = "magnifier", texture = "data\\Textures\\levels\\workshop\\magnifier.png", x = 470, y = 380, width = 113, height = 82, task = "magnifier", role = "find" },
        { name = "spring", texture = "data\\Textures\\levels\\workshop\\spring.png", x = 620, y = 460, width = 92, height = 62, task = "spring", role = "find" },
        { name = "pencil", texture = "data\\Textures\\levels\\workshop\\pencil.png", x = 170, y = 392, width = 117, height = 36, task = "pencil", role = "find" },
        { name = "clock_hand_hour", texture = "data\\Textures\\levels\\workshop\\clock_hand_hour.png", x = 462, y = 264, width = 65, height = 48, task = "clock_hands", role = "find" },
        { name = "clock_hand_minute", texture = "data\\Textures\\levels\\workshop\\clock_hand_minute.png", x = 580, y = 560, width = 81, height = 63, task = "clock_hands", role = "find" },
    },
    tasks = {
        { name = "hammer", key = "WORKSHOP_HAMMER", objects = { "hammer" } },
        { name = "screwdriver", key = "WORKSHOP_SCREWDRIVER", objects = { "screwdriver" } },
        { name = "pliers", key = "WORKSHOP_PLIERS", objects = { "pliers" } },
        { name = "oil_can", key = "WORKSHOP_OIL_CAN", objects = { "oil_can" } },
        { name = "magnifier", key = "WORKSHOP_MAGNIFIER", objects = { "magnifier" } },
        { name = "spring", key = "WORKSHOP_SPRING", objects = { "spring" } },
        { name = "pencil", key = "WORKSHOP_PENCIL", objects = { "pencil" } },
        { name = "clock_hands", key = "WORKSHOP_CLOCK_HAND", plural = "WORKSHOP_CLOCK_HANDS", objects = { "clock_hand_hour", "clock_hand_minute" } },
    },
}
