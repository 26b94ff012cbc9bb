#!/bin/sh
# Makes the small Ogg Theora movies the movie entity tests decode (tests/framework/tarn/fixtures). Run it again
# only to change them; the files are committed. Needs ffmpeg (apt-get install ffmpeg).
#
# Every movie has 5 frames at 25 frames per second and four flat quadrants whose Y'CbCr values are known to the
# tests: the quadrants split at column SX and row SY (luma coordinates), and luma of two of them changes with
# the frame number N:
#   top left Y 60+25N, Cb 90, Cr 170      top right Y 180-20N, Cb 160, Cr 100
#   bottom left Y 120, Cb 200, Cr 60      bottom right Y 90, Cb 110, Cr 140
set -eu
out="$(dirname "$0")/../tests/framework/tarn/fixtures"
mkdir -p "$out"

# The picture is drawn at full chroma resolution and subsampled afterwards, so odd sizes stay odd (the colour
# source itself rounds 4:2:0 sizes down to even ones).
# quadrant VALUE_TL VALUE_TR VALUE_BL VALUE_BR: a geq expression in luma coordinates (X/SW, Y/SH)
quadrant() {
    echo "if(lt(Y/SH,SY),if(lt(X/SW,SX),$1,$2),if(lt(X/SW,SX),$3,$4))"
}

movie() { # name pixel-format width height split-x split-y
    lum=$(quadrant "60+25*N" "180-20*N" 120 90 | sed "s/SX/$5/g; s/SY/$6/g")
    cb=$(quadrant 90 160 200 110 | sed "s/SX/$5/g; s/SY/$6/g")
    cr=$(quadrant 170 100 60 140 | sed "s/SX/$5/g; s/SY/$6/g")
    ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=black:s=$3x$4:r=25,format=yuv444p" \
        -vf "geq=lum='$lum':cb='$cb':cr='$cr',scale=flags=neighbor,format=$2" -frames:v 5 -c:v libtheora -q:v 10 -pix_fmt "$2" \
        -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$out/$1"
}

movie movie420.ogv yuv420p 33 17 16 8
movie movie422.ogv yuv422p 33 17 16 8
movie movie444.ogv yuv444p 31 15 15 7

# An Ogg file without a video stream: a tenth of a second of silence as Vorbis.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "anullsrc=r=22050:cl=mono" -t 0.1 -c:a libvorbis \
    -map_metadata -1 -fflags +bitexact "$out/novideo.ogg"
