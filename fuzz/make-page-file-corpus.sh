#!/usr/bin/env bash
# Writes the seed corpus of the page file fuzz target: small pages saved by the program itself in
# every format it writes, and files of the layouts other programs write, made with libtiff's tools,
# ImageMagick and Python (scripts/packages-fuzz.txt): palette, run-length and bit-field BMPs,
# interlaced and deep PNGs, progressive, CMYK and restart-marker JPEGs, tiled, planar, 16-bit,
# compressed and BigTIFF TIFFs, and a few damaged ones. Builds the headless tool in build/corpus
# for the program's own saves. Run it again after changing it and commit what it writes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/fuzz/corpus/page-file"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$root/build/corpus" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTV_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/corpus" --target tesselveller-batch >/dev/null
batch="$root/build/corpus/bin/tesselveller-batch"

mkdir -p "$out"
rm -f "$out"/*

# The program's own saves: a layered page of three layers with a label, and its flat exports.
cat >"$work/own.tvs" <<SCRIPT
page 12 9
scale 100
brush 2 6 2 100 60 120 40
color 255 200 40 40
down 1 1 100
move 10 7 60
flush
up
label-down 10 10
label-move 60 40
label-flush
label-up
layer
active 1
color 128 20 90 250
down 11 0 100
move 0 8 100
flush
up
layer
save $work/layered.tif
save $work/flat.png
save $work/flat.jpg
save $work/flat.bmp
save $work/flat.other
SCRIPT
cat >"$work/one-layer.tvs" <<SCRIPT
page 5 3
save $work/one-layer.tif
SCRIPT
"$batch" replay "$work/own.tvs"
"$batch" replay "$work/one-layer.tvs"
cp "$work/layered.tif" "$out/own-layered-3.tif"
cp "$work/one-layer.tif" "$out/own-layered-1.tif"
cp "$work/flat.png" "$out/own-flat.png"
cp "$work/flat.jpg" "$out/own-flat.jpg"
cp "$work/flat.bmp" "$out/own-flat.bmp"
cp "$work/flat.other" "$out/own-flat-other-extension"

# TIFF layouts from libtiff's own copier (which drops the private layer count tag, so these are
# also pages without it) and from ImageMagick.
# Its warnings about the private tag say nothing here.
copy() { tiffcp "$@" 2> >(grep -v "Unknown field with tag 1825" >&2); }
src="$work/layered.tif"
pictures="$src,0,1,2"
copy -c none "$src,0" "$out/tiff-uncompressed.tif"
copy -c lzw:2 "$src" "$out/tiff-lzw-predictor.tif"
copy -c zip "$src" "$out/tiff-deflate.tif"
copy -c packbits "$src" "$out/tiff-packbits.tif"
copy -t -w 16 -l 16 "$pictures" "$out/tiff-tiled.tif"
copy -p separate "$src" "$out/tiff-planar.tif"
copy -t -w 16 -l 16 -p separate -c lzw "$pictures" "$out/tiff-tiled-planar-lzw.tif"
copy -r 1 "$pictures" "$out/tiff-strip-per-row.tif"
copy -8 "$src" "$out/bigtiff.tif"
copy -8 -t -w 16 -l 16 "$src,0" "$out/bigtiff-tiled-one-page.tif"
copy -B "$src" "$out/tiff-big-endian.tif"
copy "$src,0,3" "$out/tiff-two-pages.tif"
convert -size 9x7 gradient:red-blue -depth 16 -define tiff:alpha=unassociated \
    -alpha set "$out/tiff-16-bit.tif"
convert -size 9x7 gradient:white-black -colorspace Gray -depth 16 "$out/tiff-grey-16.tif"
convert -size 9x7 gradient:white-black -colorspace Gray -depth 8 "$out/tiff-grey-8.tif"
convert -size 9x7 pattern:checkerboard -monochrome "$out/tiff-bilevel.tif"
convert -size 9x7 gradient:red-green -type Palette "$out/tiff-palette.tif"
convert -size 16x16 gradient:red-green -compress jpeg "$out/tiff-jpeg.tif"
convert -size 9x7 gradient:red-green -colorspace CMYK "$out/tiff-cmyk.tif"
convert -size 9x7 gradient:red-green -alpha set -define tiff:alpha=associated \
    "$out/tiff-associated-alpha.tif"

# PNG layouts.
convert -size 9x7 gradient:red-blue -depth 8 -interlace PNG "$out/png-interlaced.png"
convert -size 9x7 gradient:red-blue -alpha set -interlace PNG PNG64:"$out/png-interlaced-64.png"
convert -size 9x7 gradient:red-blue PNG48:"$out/png-rgb-16.png"
convert -size 9x7 gradient:white-black -colorspace Gray -depth 16 "$out/png-grey-16.png"
convert -size 9x7 gradient:white-black -colorspace Gray -alpha set PNG:"$out/png-grey-alpha.png"
convert -size 9x7 gradient:red-green -transparent red PNG8:"$out/png-palette-transparent.png"
convert -size 9x7 pattern:checkerboard -monochrome PNG:"$out/png-bilevel.png"
convert -size 9x7 gradient:red-blue PNG24:"$out/png-rgb.png"

# JPEG layouts.
convert -size 16x16 gradient:red-blue -interlace JPEG "$out/jpeg-progressive.jpg"
convert -size 16x16 gradient:red-blue -colorspace CMYK "$out/jpeg-cmyk.jpg"
convert -size 16x16 gradient:red-blue -colorspace CMYK -interlace JPEG \
    "$out/jpeg-cmyk-progressive.jpg"
convert -size 16x16 gradient:white-black -colorspace Gray "$out/jpeg-grey.jpg"
convert -size 17x13 gradient:red-blue -sampling-factor 4:2:0 "$out/jpeg-420-odd-size.jpg"
convert -size 16x16 gradient:red-blue -sampling-factor 4:4:4 "$out/jpeg-444.jpg"
convert -size 24x24 gradient:red-blue -define jpeg:restart-interval=1 "$out/jpeg-restarts.jpg"
convert -size 16x16 gradient:red-blue -define jpeg:arithmetic-coding=true "$out/jpeg-arithmetic.jpg" \
    2>/dev/null || true

# BMP layouts, laid out byte by byte.
python3 "$root/fuzz/make-bmp-seeds.py" "$out"

# Damaged and foreign files.
head -c 300 "$out/own-layered-3.tif" >"$out/tiff-truncated.tif"
head -c 100 "$out/own-flat.png" >"$out/png-truncated.png"
head -c 200 "$out/jpeg-progressive.jpg" >"$out/jpeg-progressive-truncated.jpg"
printf 'GIF89a\001\000\001\000\000\000\000;' >"$out/gif-header.gif"
printf 'II*\000\010\000\000\000' >"$out/tiff-header-only.tif"
printf 'II+\000\010\000\000\000\020\000\000\000\000\000\000\000' >"$out/bigtiff-header-only.tif"
: >"$out/empty"

# Inputs the fuzzer once found slow, kept as named cases of the tests.
cp "$root"/tests/files/fuzz-findings/*.bmp "$out/"
