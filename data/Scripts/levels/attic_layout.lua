-- Where the pictures of the level "attic" stand, as composed by tools/artgen.
-- Generated: run tools/make_demo_data.sh instead of editing. x and y are the centre of the picture in
-- play-field pixels (1024 x 600); every picture is drawn with its hot spot at its centre.
AtticLayout = {
    background = "data\\Textures\\levels\\attic\\background.png",
    objects = {
        { name = "key", texture = "data\\Textures\\levels\\attic\\key.png", x = 186, y = 384, width = 100, height = 58, task = "key", role = "find" },
        { name = "pocket_watch", texture = "data\\Textures\\levels\\attic\\pocket_watch.png", x = 900, y = 380, width = 103, height = 109, task = "pocket_watch", role = "find" },
        { name = "quill", texture = "data\\Textures\\levels\\attic\\quill.png", x = 778, y = 330, width = 124, height = 53, task = "quill", role = "find" },
        { name = "candle", texture = "data\\Textures\\levels\\attic\\candle.png", x = 492, y = 382, width = 54, height = 102, task = "candle", role = "find" },
        { name = "spectacles", texture = "data\\Textures\\levels\\attic\\spectacles.png", x = 408, y = 548, width = 101, height = 61, task = "spectacles", role = "find" },
        { name = "coin_1", texture = "data\\Textures\\levels\\attic\\coin_1.png", x = 146, y = 218, width = 44, height = 44, task = "coins", role = "find" },
        { name = "coin_2", texture = "data\\Textures\\levels\\attic\\coin_2.png", x = 672, y = 574, width = 44, height = 44, task = "coins", role = "find" },
        { name = "coin_3", texture = "data\\Textures\\levels\\attic\\coin_3.png", x = 626, y = 426, width = 55, height = 55, task = "coins", role = "find" },
        { name = "gear", texture = "data\\Textures\\levels\\attic\\gear.png", x = 820, y = 246, width = 56, height = 56, task = "gear", role = "find" },
        { name = "teacup", texture = "data\\Textures\\levels\\attic\\teacup.png", x = 96, y = 300, width = 80, height = 62, task = "teacup", role = "find" },
        { name = "mouse_toy", texture = "data\\Textures\\levels\\attic\\mouse_toy.png", x = 214, y = 566, width = 94, height = 60, task = "mouse_toy", role = "find" },
        { name = "crank", texture = "data\\Textures\\levels\\attic\\crank.png", x = 404, y = 452, width = 74, height = 74, role = "tool" },
        { name = "music_box", texture = "data\\Textures\\levels\\attic\\music_box_closed.png", x = 572, y = 378, width = 142, height = 122, role = "tool_target", open_texture = "data\\Textures\\levels\\attic\\music_box_open.png", tool = "crank" },
        { name = "ring", texture = "data\\Textures\\levels\\attic\\ring.png", x = 572, y = 384, width = 44, height = 44, task = "ring", role = "reveal", revealed_by = "music_box" },
    },
    tasks = {
        { name = "key", key = "ATTIC_KEY", objects = { "key" } },
        { name = "pocket_watch", key = "ATTIC_POCKET_WATCH", objects = { "pocket_watch" } },
        { name = "quill", key = "ATTIC_QUILL", objects = { "quill" } },
        { name = "candle", key = "ATTIC_CANDLE", objects = { "candle" } },
        { name = "spectacles", key = "ATTIC_SPECTACLES", objects = { "spectacles" } },
        { name = "coins", key = "ATTIC_COIN", plural = "ATTIC_COINS", objects = { "coin_1", "coin_2", "coin_3" } },
        { name = "gear", key = "ATTIC_GEAR", objects = { "gear" } },
        { name = "teacup", key = "ATTIC_TEACUP", objects = { "teacup" } },
        { name = "mouse_toy", key = "ATTIC_MOUSE_TOY", objects = { "mouse_toy" } },
        { name = "ring", key = "ATTIC_RING", objects = { "ring" } },
    },
}
