#!/usr/bin/env bash
# Writes the seed corpus of the brush library fuzz target: small library files, good and damaged,
# laid out byte by byte. Run it again after changing it and commit what it writes.
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus/brush-library"
mkdir -p "$out"
rm -f "$out"/*

byte() { printf "\\x$(printf %02x "$1")"; }
word() { byte $(($1 & 255)); byte $((($1 >> 8) & 255)); }
dword() { word $(($1 & 65535)); word $((($1 >> 16) & 65535)); }
class_description() { word 0xFFFF; word 0; word 10; printf CvellBrush; }
class_reference() { word 0x8001; }
# record NAME KIND P0 P1 P2 P3 P4 P5, for names shorter than 255 characters
record() {
    local name="$1"
    shift
    byte ${#name}
    printf %s "$name"
    for value in "$@"; do dword $((value & 0xFFFFFFFF)); done
}
# library NAME-PREFIX: ten slots, slot n named "NAME-PREFIX n"
library() {
    class_description
    record "$1 0" 1 3 1 100 100 100 10
    for slot in 1 2 3 4 5 6 7 8 9; do
        class_reference
        record "$1 $slot" 5 20 20 70 10 150 100
    done
}
free_library() {
    class_description
    record "" 6 0 0 0 0 0 0
    for _ in 1 2 3 4 5 6 7 8 9; do class_reference; record "" 6 0 0 0 0 0 0; done
}
nine_objects() {
    class_description
    record "a" 1 3 1 100 100 100 10
    for _ in 1 2 3 4 5 6 7 8; do class_reference; record "b" 2 1 1 1 1 1 1; done
}

free_library >"$out/first-run"
library "Custom Brush" >"$out/custom-brushes"
{ class_description; record "Custom Brush" 5 20 20 70 10 150 100
  for _ in 1 2 3 4 5 6 7 8 9; do class_description; record "x" 7 1 2 3 4 5 6; done; } \
    >"$out/class-before-every-object"
{ class_description; record "a" 1 1 1 1 1 1 1; class_description; record "b" 1 1 1 1 1 1 1
  for slot in 2 3 4 5 6 7 8 9; do word $((slot % 2 ? 0x8001 : 0x8003)); record "c" 1 1 1 1 1 1 1
  done; } >"$out/references-to-both-descriptions"
{ free_library; printf 'extra bytes after the tenth object'; } >"$out/extra-bytes"
nine_objects >"$out/nine-objects"
{ class_description; record "k" 7 -1 0 1000 -2147483648 2147483647 256
  for _ in 1 2 3 4 5 6 7 8 9; do class_reference; record "n" -1 0 0 0 0 0 0; done; } \
    >"$out/odd-kinds-and-parameters"
# A 254-character name with its one-byte prefix, then one of 255 characters with FF FF 00.
{ class_description; byte 254; head -c 254 /dev/zero | tr '\0' a; dword 1; for _ in 1 2 3 4 5 6; do dword 1; done
  class_reference; byte 255; word 255; head -c 255 /dev/zero | tr '\0' b; dword 1; for _ in 1 2 3 4 5 6; do dword 1; done
  for _ in 3 4 5 6 7 8 9 10; do class_reference; record "" 6 0 0 0 0 0 0; done; } >"$out/names-254-and-255"
# A name in 16-bit characters: FF FE FF, a one-byte length, UTF-16LE "Pinsel" and a surrogate pair.
{ class_description; byte 0xFF; word 0xFFFE; byte 8
  for c in 0x50 0x69 0x6E 0x73 0x65 0x6C 0xD83D 0xDD8C; do word $c; done
  dword 1; for _ in 1 2 3 4 5 6; do dword 1; done
  for _ in 1 2 3 4 5 6 7 8 9; do class_reference; record "" 6 0 0 0 0 0 0; done; } >"$out/wide-name"
{ class_description; byte 5; printf 'ab\0cd'; for _ in 1 2 3 4 5 6 7; do dword 1; done
  for _ in 1 2 3 4 5 6 7 8 9; do class_reference; record "" 6 0 0 0 0 0 0; done; } >"$out/nul-in-name"
head -c 100 "$out/custom-brushes" >"$out/truncated"
{ word 0xFFFF; word 0; word 10; printf CvellBrusX; record "x" 1 1 1 1 1 1 1; } >"$out/other-class-name"
{ word 0xFFFF; word 0; word 64; head -c 64 /dev/zero | tr '\0' C; } >"$out/class-name-64"
{ word 0xFFFF; word 0; word 65000; printf CvellBrush; } >"$out/class-name-length-65000"
{ word 0xFFFF; word 1; word 10; printf CvellBrush; record "x" 1 1 1 1 1 1 1; } >"$out/schema-1"
{ word 0x8001; record "x" 1 1 1 1 1 1 1; } >"$out/reference-first"
{ class_description; record "x" 1 1 1 1 1 1 1; word 0x8002; record "y" 1 1 1 1 1 1 1; } \
    >"$out/reference-to-object"
{ class_description; record "x" 1 1 1 1 1 1 1; word 0; } >"$out/null-object"
{ class_description; record "x" 1 1 1 1 1 1 1; word 0x7FFF; dword 2; } >"$out/big-tag"
{ class_description; byte 0xFF; word 0xFFFF; dword 0xFFFFFFFF; printf abc; } >"$out/name-length-4-billion"
{ class_description; byte 0xFF; word 0xFFFE; byte 0xFF; word 0xFFFF; dword 0x80000000; printf ab; } \
    >"$out/wide-name-length-2-billion"
: >"$out/empty"
