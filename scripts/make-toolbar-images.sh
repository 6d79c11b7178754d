#!/usr/bin/env bash
# Draws the slide-show toolbar pictures into resources/images.
# The output is committed; run this again only to change the artwork. Needs ImageMagick 6.
set -euo pipefail
cd "$(dirname "$0")/../resources/images"

convert=/usr/bin/convert # the ImageMagick tool, whatever else PATH names "convert"
face='#fcf9e8'           # the toolbar's own colour
ink='#24487a'
edge='#9aa9bf'

# A 30 by 32 button: a rounded face with a thin edge, then the symbol's draw commands.
button() {
    local file=$1
    shift
    "$convert" -size 30x32 "xc:$face" \
        -fill '#ffffff' -stroke "$edge" -strokewidth 1 -draw 'roundrectangle 1,2 28,29 5,5' \
        -fill "$ink" -stroke none "$@" +dither -colors 32 "$file"
}

# A magnifying glass; the caller adds the sign inside it.
magnifier() {
    local file=$1
    shift
    button "$file" \
        -stroke "$ink" -strokewidth 3 -draw 'line 17,19 23,25' \
        -fill '#ffffff' -strokewidth 2 -draw 'circle 13,13 13,6' \
        -stroke none -fill "$ink" -draw 'rectangle 10,12 16,14' "$@"
}

button toolplay.gif -draw 'polygon 10,8 22,16 10,24'
button toolstop.gif -draw 'rectangle 9,9 20,22'
button toolprev.gif -draw 'rectangle 8,9 10,23' -draw 'polygon 21,9 11,16 21,23'
button toolnext.gif -draw 'rectangle 19,9 21,23' -draw 'polygon 8,9 18,16 8,23'
magnifier toolin.gif -draw 'rectangle 12,10 14,16'
magnifier toolout.gif
# Back to the first size: a turning arrow around a dot.
button toolreset.gif \
    -fill none -stroke "$ink" -strokewidth 2 -draw 'arc 7,8 22,23 -60,210' \
    -stroke none -fill "$ink" -draw 'polygon 19,5 24,11 17,12' -draw 'circle 14,16 14,18'

# A 5 by 32 separator: a groove, dark on the left and light on the right.
"$convert" -size 5x32 "xc:$face" -stroke "$edge" -draw 'line 2,3 2,28' \
    -stroke '#ffffff' -draw 'line 3,3 3,28' +dither -colors 8 toolsep.gif
