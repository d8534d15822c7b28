#!/usr/bin/env bash
# Draws the window's pictures with ImageMagick: the program icon, the two page emblems, the six
# tool-bar glyphs and the two list markers. The PNGs are committed; run this only to redraw them.
set -euo pipefail
cd "$(dirname "$0")"

# A 32x32 shape filled with a vertical gradient: name, top colour, bottom colour, draw primitive.
gradient_shape() {
  convert -size 32x32 gradient:"$2-$3" -alpha set \
    \( -size 32x32 xc:none -fill white -draw "$4" \) -compose DstIn -composite "PNG32:$1"
}

# Adds draw primitives on top of a picture: name, then ImageMagick options.
over() {
  local name=$1
  shift
  convert "$name" "$@" "PNG32:$name"
}

# A round button face with a bold character on it: name, top, bottom, character.
round_glyph() {
  gradient_shape "$1" "$2" "$3" "circle 16,16 16,2"
  over "$1" -fill none -stroke "$3" -strokewidth 1 -draw "circle 16,16 16,2" \
    -fill 'rgba(255,255,255,0.35)' -stroke none -draw "ellipse 16,10 10,6 0,360" \
    -font DejaVu-Sans-Bold -pointsize 20 -fill white -gravity center -annotate +0+1 "$4"
}

# A glossy 12x9 block on a transparent 16x16 ground: name, light colour, dark colour.
marker() {
  convert -size 16x16 xc:none \
    \( -size 12x9 gradient:"$2-$3" \) -geometry +2+4 -composite \
    -fill 'rgba(255,255,255,0.45)' -draw "rectangle 3,5 12,7" \
    -fill none -stroke "$3" -strokewidth 1 -draw "rectangle 2,4 13,12" "$1"
}

# Program icon: a blue tile with a clock face and a green start mark.
gradient_shape vantor.png '#4f8fe0' '#1b4f9c' "roundrectangle 1,1 30,30 6,6"
over vantor.png -fill white -stroke '#0f3470' -strokewidth 1 -draw "circle 16,16 16,5" \
  -stroke '#0f3470' -strokewidth 2 -draw "line 16,16 16,9" -draw "line 16,16 21,18" \
  -fill '#3cc43c' -stroke white -strokewidth 1 -draw "circle 25,25 25,20"

# Emblem of the list page: a sheet with lines and a clock badge.
convert -size 32x32 xc:none -fill white -stroke '#7a7a7a' -strokewidth 1 \
  -draw "roundrectangle 4,2 24,29 2,2" -stroke '#5c8fd6' -strokewidth 2 \
  -draw "line 8,8 20,8" -draw "line 8,13 20,13" -draw "line 8,18 16,18" \
  -fill '#ffd75e' -stroke '#b8860b' -strokewidth 1 -draw "circle 23,23 23,16" \
  -stroke '#7a5200' -strokewidth 1.5 -draw "line 23,23 23,18" -draw "line 23,23 26,24" \
  emblem-log.png

# Emblem of the chart page: three bars on an axis.
convert -size 32x32 xc:none -fill none -stroke '#555555' -strokewidth 2 \
  -draw "line 3,3 3,28" -draw "line 3,28 29,28" -stroke none \
  -fill '#e0483c' -draw "rectangle 7,16 12,27" -fill '#3cb44b' -draw "rectangle 15,8 20,27" \
  -fill '#3c78d8' -draw "rectangle 23,12 28,27" \
  -fill 'rgba(255,255,255,0.4)' -draw "rectangle 8,16 9,27" -draw "rectangle 16,8 17,27" \
  -draw "rectangle 24,12 25,27" emblem-chart.png

# Refresh: a green circular arrow.
convert -size 32x32 xc:none -fill none -stroke '#2e9e3e' -strokewidth 4 \
  -draw "arc 5,5 27,27 300,590" -stroke none -fill '#2e9e3e' \
  -draw "polygon 21,2 30,11 19,13" glyph-refresh.png

round_glyph glyph-help.png '#6fb1f5' '#1c5fb8' '?'
round_glyph glyph-about.png '#7fd07f' '#1f8a2e' 'i'

# Update: an orange arrow down into a tray.
gradient_shape glyph-update.png '#ffc34d' '#e07b00' "polygon 11,2 21,2 21,13 27,13 16,24 5,13 11,13"
over glyph-update.png -fill none -stroke '#555555' -strokewidth 2 \
  -draw "polyline 3,22 3,29 29,29 29,22"

# Home page: a house with a red roof.
gradient_shape glyph-homepage.png '#ff7a5c' '#c0301a' "polygon 16,2 30,15 2,15"
over glyph-homepage.png -fill '#f3e3c0' -stroke '#8a6a3a' -strokewidth 1 \
  -draw "rectangle 6,15 26,29" -fill '#3c78d8' -stroke none -draw "rectangle 13,19 19,29" \
  -fill '#9fd0ff' -draw "rectangle 21,18 24,21"

# Exit: a red power button.
gradient_shape glyph-exit.png '#ff6b5c' '#b3140a' "circle 16,16 16,2"
over glyph-exit.png -fill none -stroke white -strokewidth 3 -draw "arc 9,9 23,23 300,600" \
  -draw "line 16,6 16,15"

marker marker-green.png '#a6f0a0' '#1f9a2a'
marker marker-orange.png '#ffd38a' '#e07000'
