#!/bin/sh
# Writes the contact sheet of the scene's key moments from headless dumps.
#   make_contact_sheet.sh INTRO SCENE_RETRACES COMPOSER OUT.png
#
# The retraces are worked out from the run itself (SCENE_RETRACES reads them
# from its trace): the scene starts in the frame of the switch to mode 13h
# (retrace S), and the key is taken at retrace T, after its end, so that the
# close's first table shows at T + 1 (checked against the dumps). A dump at retrace N shows what was
# drawn before it:
#   logo faded in    S + 62    the first fade's 62nd pass (largest component 62)
#   title            S + 189   after three fades of 63 retraces
#   first pass       S + 190   the band once, rows 30..154 cleared
#   band wrapped     S + 389   pass 200: the lines run on onto the next rows
#   pulse at black   S + 254   after 64 pulse steps
#   scroller         S + 670   frame 480's strip: full width from column 161
#   flash            T + 21    cross-fade step 20 of 32 towards white
#   collapse         T + 83    collapse frame 50
# in this order, four to a row.
set -eu
intro=$1 retraces=$2 composer=$3 out=$4
key=900
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$intro" --headless --no-fm --key $key --trace "$work/trace.json" >/dev/null
scene=$("$retraces" "$work/trace.json")
start=${scene% *} taken=${scene#* }

set -- \
  "logo:$((start + 62))" \
  "title:$((start + 189))" \
  "first pass:$((start + 190))" \
  "band wrapped:$((start + 389))" \
  "pulse black:$((start + 254))" \
  "scroller:$((start + 670))" \
  "flash:$((taken + 21))" \
  "collapse 50:$((taken + 83))"
dumps="" cells=""
for moment in "$@"; do
  retrace=${moment##*:}
  dumps="$dumps --dump $retrace:$work/$retrace.bin"
done
"$intro" --headless --no-fm --key $key $dumps >/dev/null
for moment in "$@"; do
  echo "contact sheet: ${moment%:*} at retrace ${moment##*:}"
done
# Captions carry spaces, so the composer's arguments are built one by one.
i=0
for moment in "$@"; do
  set -- "$@" "${moment%:*} ${moment##*:}=$work/${moment##*:}.bin"
  i=$((i + 1))
done
shift $i
"$composer" "$out" 4 "$@"
echo "contact sheet: wrote $out"
