#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR) under the prefix /usr and checks that every
# file a desktop needs has landed, and that the desktop entry and the manual page are well formed.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[[ -x "$usr/bin/tesselveller" ]] || fail "no program at bin/tesselveller"

desktop="$usr/share/applications/tesselveller.desktop"
if [[ -f "$desktop" ]]; then
    entry() { sed -n "s/^$1=//p" "$desktop"; }
    [[ "$(entry Exec)" == "tesselveller %f" ]] || fail "Exec is '$(entry Exec)'"
    [[ "$(entry Icon)" == "tesselveller" ]] || fail "Icon is '$(entry Icon)'"
    for category in Graphics 2DGraphics; do
        [[ ";$(entry Categories)" == *";$category;"* ]] || fail "Categories lack $category"
    done
    for type in image/tiff image/png image/jpeg image/bmp; do
        [[ ";$(entry MimeType)" == *";$type;"* ]] || fail "MimeType lacks $type"
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
    else
        echo "desktop-file-validate not installed: the entry's syntax is not checked"
    fi
else
    fail "no desktop entry at share/applications/tesselveller.desktop"
fi

# The width and height of a PNG from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/tesselveller.png"
    if [[ ! -f "$icon" ]]; then
        fail "no ${size}x${size} icon"
    elif [[ "$(png_size "$icon")" != "${size}x${size}" ]]; then
        fail "the ${size}x${size} icon is $(png_size "$icon")"
    fi
done

manual="$usr/share/man/man1/tesselveller.1"
if [[ -f "$manual" ]]; then
    if command -v groff >/dev/null; then
        warnings="$(groff -man -Tutf8 -ww -z "$manual" 2>&1)"
        [[ -z "$warnings" ]] || fail "groff warns about the manual page: $warnings"
    fi
else
    fail "no manual page at share/man/man1/tesselveller.1"
fi

if ((failures > 0)); then
    exit 1
fi
echo "installed: program, desktop entry, icons at six sizes, manual page"
