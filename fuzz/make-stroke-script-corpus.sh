#!/usr/bin/env bash
# Writes the seed corpus of the stroke script fuzz target: scripts of every command, sound ones on
# small pages and ones with extreme coordinates, pressures and brush values, plus lines that do
# not parse or cannot run. Run it again after changing it and commit what it writes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/fuzz/corpus/stroke-script"
mkdir -p "$out"
rm -f "$out"/*

# The example script, on a page the fuzz target accepts.
sed 's/^page 320 200$/page 64 40/' "$root/examples/first-strokes.tvs" >"$out/first-strokes"

cat >"$out/every-command" <<'SCRIPT'
page 32 24
scale 1024
brush 2 12 4 80 60 120 30
color 255 10 200 30
down 2 3 512
move 20 10 1024
move 30 22 100
flush
up
layer
active 1
label-down 5 5
label-move 170 55
label-flush
label-up
grow 8 4
save-pam layers.pam
save page.tif
save page.png
save page.jpg
save page.bmp
open page.tif
down 1 1 1024
up
SCRIPT

cat >"$out/extreme-coordinates" <<'SCRIPT'
page 16 16
down -2147483648 -2147483648 1024
move 2147483647 2147483647 1024
move 0 2147483647 1024
move -2147483648 0 1024
flush
up
down 8 8 1024
move 8 -2147483648 -2147483648
flush
up
label-down 2147483647 -2147483648
label-move -2147483648 2147483647
label-flush
label-up
SCRIPT

# Samples at the ends of the int range, a few pixels apart, so the strokes are short.
cat >"$out/extreme-coordinates-short-steps" <<'SCRIPT'
page 16 16
down 2147483647 2147483647 1024
move 2147483640 2147483645 1024
move 2147483647 2147483600 1024
flush
up
down -2147483648 -2147483648 1024
move -2147483640 -2147483648 1024
flush
up
down 8 8 1024
move 8 -20 1024
flush
up
label-down -2147483648 2147483647
label-move -2147483640 2147483647
label-flush
label-up
SCRIPT

cat >"$out/extreme-brush" <<'SCRIPT'
page 16 16
scale 2147483647
brush 2147483647 2147483647 2147483647 2147483647 2147483647 2147483647 2147483647
down 8 8 2147483647
move 9 9 2147483647
flush
up
scale 0
brush -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648
down 8 8 -2147483648
move 0 0 0
flush
up
brush 0 0 0 0 0 0 0
down 1 1 1
move 2 2 1
flush
up
SCRIPT

cat >"$out/pen-off-page" <<'SCRIPT'
page 20 20
brush 1 10 3 100 100 255 100
down -5 -5 300
move 10 10 600
move 25 10 600
move 10 25 600
flush
up
SCRIPT

{ echo "page 8 8"; echo "down 0 0 100"
  for i in $(seq 1 140); do echo "move $((i % 8)) $((i * 3 % 8)) $((i * 7 % 1024))"; done
  echo flush; echo up; } >"$out/more-than-128-samples"

{ echo "page 8 8"; for _ in $(seq 1 40); do echo layer; done; echo "active 39"
  echo "down 1 1 100"; echo up; } >"$out/many-layers"

cat >"$out/undo-depth" <<'SCRIPT'
page 8 8
down 1 1 100
up
down 2 2 100
up
down 3 3 100
up
grow 0 0
grow 1 0
SCRIPT

cat >"$out/layer-commands-and-undo" <<'SCRIPT'
page 16 12
down 2 2 1024
move 12 9 1024
flush
up
insert-layer
label-down 3 3
label-move 40 30
label-flush
label-up
select-layer 1
down 10 1 1024
up
move-layer-up 1
move-layer-down 0
hide-layer 1
show-layer 1
merge-down
undo
redo
undo
undo
layer
merge-all
delete-layer
undo
grow 4 4
undo
redo
save-pam layers.pam
SCRIPT

printf 'page 4 4\nundo\n' >"$out/nothing-to-undo"
printf 'page 4 4\ndown 1 1 1\ndelete-layer\n' >"$out/layer-command-with-pen-down"
printf 'page 4 4\r\ncolor 1 2 3 4 # a comment\r\n\t down 1 1 1\n\nup\n' >"$out/crlf-tabs-comments"
printf 'open page.png\nopen page.jpg\nopen page.bmp\nopen missing.tif\n' >"$out/open-each-format"
printf 'page 4 4\nsave name with spaces.other\nsave-pam out.pam\n' >"$out/save-other-extension"
printf 'page 0 4\n' >"$out/page-zero"
printf 'page 4 4\nactive 1\n' >"$out/active-missing-layer"
printf 'down 1 1 1\n' >"$out/no-page"
printf 'page 4 4\ncolor 256 0 0 0\n' >"$out/color-out-of-range"
printf 'page 4 4\nmove 1 2\n' >"$out/too-few-numbers"
printf 'page 4 4\nup now\n' >"$out/extra-word"
printf 'page 4 4\nbrush 1 2 3 4 5 6 99999999999\n' >"$out/number-too-big"
printf 'page 4 4\nsave\n' >"$out/save-without-path"
printf 'paint 1 2\n' >"$out/unknown-command"
printf 'page 4 4\ndown 1 1 1\0up\n' >"$out/nul-byte"
: >"$out/empty"
