# Shared by the package checks: failing with a reason, a scratch folder that goes away
# with the check, the installed file list, and one scripted headless run of an installed
# program that must save its log beside the real program file.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvan-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Every file and link an install puts under its prefix.
installed_files=(
    bin/tolvan
    lib/tolvan/tolvan
    lib/tolvan/tolvan-access.so
    lib/tolvan/tolvan-wayland.so
    share/applications/tolvan.desktop
    share/doc/tolvan/README.md
    share/icons/hicolor/16x16/apps/tolvan.png
    share/icons/hicolor/32x32/apps/tolvan.png
    share/icons/hicolor/48x48/apps/tolvan.png
    share/icons/hicolor/64x64/apps/tolvan.png
    share/icons/hicolor/128x128/apps/tolvan.png
    share/icons/hicolor/256x256/apps/tolvan.png
    share/man/man1/tolvan.1
)

# Files and links under a folder, relative to it, sorted, one a line.
list_tree() {
    (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

expected_list() {
    printf '%s\n' "$@" | LC_ALL=C sort
}

# The checks an installed tree must pass wherever it lies: the link, the icon sizes, the
# desktop entry and the manual page.
check_installed_tree() {
    local prefix=$1
    [ -L "$prefix/bin/tolvan" ] || fail "bin/tolvan is not a symbolic link"
    [ "$(readlink "$prefix/bin/tolvan")" = "../lib/tolvan/tolvan" ] ||
        fail "bin/tolvan points at $(readlink "$prefix/bin/tolvan")"
    [ -x "$prefix/lib/tolvan/tolvan" ] || fail "the program is not executable"
    local size
    for size in 16 32 48 64 128 256; do
        file "$prefix/share/icons/hicolor/${size}x$size/apps/tolvan.png" |
            grep -q "PNG image data, $size x $size," ||
            fail "the ${size} px icon is not a $size x $size PNG"
    done
    desktop-file-validate "$prefix/share/applications/tolvan.desktop" ||
        fail "the desktop entry does not validate"
    local warnings
    warnings=$(man --warnings -l "$prefix/share/man/man1/tolvan.1" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
}

# One ping run and a tap on the log, then the window is closed.
run_script='click 100 106
type 127.0.0.1
click 195 106
click 100 40
close
'

# Starts the program at $1 headless, with the working folder elsewhere, and expects it to
# end with 0 and to have saved the log as $2.
run_and_expect_log() {
    local program=$1 log=$2
    printf '%s' "$run_script" > "$scratch/script"
    local code=0
    (cd / && TOLVAN_DISPLAY=headless TOLVAN_SCRIPT="$scratch/script" \
        timeout 60 "$program" 2> "$scratch/errors") || code=$?
    [ "$code" -eq 0 ] || fail "$program ended with $code: $(cat "$scratch/errors")"
    [ -f "$log" ] || fail "no log saved at $log"
    grep -q -e '127.0.0.1: size=32' -e 'code#1' "$log" || fail "the saved log holds: $(cat "$log")"
}

# Starts the program at $1 on a Wayland display that is not there and expects the module
# beside it to load (every symbol bound) and the start to stop at the compositor instead.
expect_wayland_module_loads() {
    local program=$1 code=0
    mkdir -p "$scratch/runtime"
    TOLVAN_DISPLAY=wayland WAYLAND_DISPLAY=tolvan-no-compositor XDG_RUNTIME_DIR="$scratch/runtime" \
        timeout 10 "$program" 2> "$scratch/wayland-errors" || code=$?
    [ "$code" -eq 1 ] || fail "$program on no compositor ended with $code"
    grep -q 'cannot connect to the Wayland compositor "tolvan-no-compositor"' \
        "$scratch/wayland-errors" || fail "the Wayland module did not load: $(cat "$scratch/wayland-errors")"
}
