#!/bin/sh
# Regenerates every picture, sound, music loop, particle description, level layout and the intro movie of the
# demo game in data/. The results are committed; run this again only after changing a generator.
# Needs the build dependencies (tools/setup.sh), python3 and, for the movie, ffmpeg (apt-get install ffmpeg).
#
#   tools/make_demo_data.sh [build folder]      (default build/tools; level previews go to <build>/previews)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/tools}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOAK_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --target artgen soundgen

"$build/tools/artgen/artgen" "$root" --previews "$build/previews"
"$build/tools/soundgen/soundgen" "$root"
python3 "$root/tools/psigen.py" "$root"

# The intro movie: frames drawn by artgen, encoded as Ogg Theora without sound (its sound track is
# data/Movies/intro.ogg, which the movie entity plays beside it).
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
"$build/tools/artgen/artgen" "$root" --movie-frames "$frames"
ffmpeg -hide_banner -loglevel error -y -framerate 25 -i "$frames/frame_%04d.png" -c:v libtheora -q:v 6 \
    -pix_fmt yuv420p -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$root/data/Movies/intro.ogv"
echo "make_demo_data: data/ regenerated"
