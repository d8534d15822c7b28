#!/usr/bin/env bash
# Draws the program icon for the desktop and for Windows, at the hicolor sizes and as one
# vantor.ico, with ImageMagick: the window's own 32x32 icon (src/mainwindow/resources/
# draw-pictures.sh) drawn again on a 256x256 canvas, so the large sizes are sharp rather than
# blown up. The pictures are committed; run this only to redraw them.
set -euo pipefail
cd "$(dirname "$0")/icons"

big=vantor-256.png
# The same primitives in 32x32 coordinates, scaled by 8.
convert -size 256x256 gradient:'#4f8fe0-#1b4f9c' -alpha set \
  \( -size 256x256 xc:none -fill white -draw "scale 8,8 roundrectangle 1,1 30,30 6,6" \) \
  -compose DstIn -composite \
  -compose Over -fill white -stroke '#0f3470' -strokewidth 8 -draw "circle 128,128 128,40" \
  -stroke '#0f3470' -strokewidth 16 -draw "line 128,128 128,72" -draw "line 128,128 168,144" \
  -fill '#3cc43c' -stroke white -strokewidth 8 -draw "circle 200,200 200,160" "PNG32:$big"

sizes=(16 24 32 48 64 128)
for size in "${sizes[@]}"; do
  convert "$big" -filter Lanczos -resize "${size}x${size}" "PNG32:vantor-$size.png"
done
# Explorer picks the size it needs from the one file; 256 is kept as PNG inside it.
convert vantor-16.png vantor-24.png vantor-32.png vantor-48.png vantor-64.png "$big" vantor.ico
