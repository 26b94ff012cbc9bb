#!/bin/sh
# Makes the game's bitmap fonts in data/Font (a description and its image each) from Debian's DejaVu fonts
# (fonts-dejavu-core and fonts-dejavu-extra) with tools/fontgen. Run it again only to change them; the files are
# committed.
#
# The start-up sets a tracking of -8 on most fonts, so those cells carry 4 blank pixels on either side and no
# bearing: their letters then stand exactly one advance apart. Fonts whose tracking stays at the file's 0 get a
# bearing of minus their padding instead. "comics.fnt" is drawn with a line spacing of 0.5, so its cells are twice
# as tall as its letters.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
ttf=/usr/share/fonts/truetype/dejavu
out="$root/data/Font"
build="$root/build/fontgen"

cmake -S "$root/tools/fontgen" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$out"

font() { # name ttf-file options...
    name=$1
    file=$2
    shift 2
    "$build/fontgen" "$ttf/$file" "$out/$name" --width 1024 --bitmap "$@"
}

gold="--fill FFF6DE:E9C27A --outline 3A2412:2 --shadow 000000:1:2"
font default DejaVuSerif-Bold.ttf --height 30 --pad 4 --bearing 0 $gold
font options DejaVuSerif-Bold.ttf --height 24 --pad 4 --bearing 0 $gold
font items DejaVuSans.ttf --height 20 --pad 4 --bearing 0 --fill 3B2714
font comics DejaVuSerif-Italic.ttf --height 22 --pad 4 --bearing 0 --vpad 11 --fill 2E1E10
font player_name DejaVuSans-Bold.ttf --height 26 --pad 4 --bearing 0 --fill FFFFFF:F2D9A0 --outline 4A2E14:2
font main DejaVuSerif-Bold.ttf --height 48 --pad 4 --bearing -4 --fill FFF3D6:D9A24A --outline 2E1A0A:3 \
    --shadow 000000:2:3
font ingame_menu DejaVuSerif-Bold.ttf --height 30 --pad 4 --bearing -4 $gold
font System DejaVuSans.ttf --height 16 --pad 1 --bearing -1
