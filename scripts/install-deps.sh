#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Skips apt entirely when every package is already present, so a machine
# that has everything never touches the network.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libpango1.0-dev libharfbuzz-dev libfontconfig-dev
    libx11-dev libxext-dev libxdamage-dev libxtst-dev
    fonts-liberation2 fonts-dejavu-core
    xvfb xauth xdotool x11-utils xclip
    # the Wayland display: client libraries, keymaps, the protocol descriptions and their
    # code generator; and what its tests run: two compositors, keys, pictures, selections
    libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev
    sway weston wtype grim wl-clipboard
    iputils-ping iproute2 util-linux procps
    # the text look check: the same text laid out by pango-view, beside the window
    pango1.0-tools
    clang-14 libclang-rt-14-dev
    # llvm-symbolizer, which names the functions in the fuzz runs' coverage report
    llvm-14
    # `make package` (dpkg-shlibdeps, file) and the package tests (man, desktop-file-validate)
    dpkg-dev file man-db desktop-file-utils
    graphviz
    # tools/hot-text/profile.sh: which functions a run executes (callgrind)
    valgrind
    # assistive technology: ATK and its AT-SPI bridge (the program's access module, which
    # loads only when an accessibility bus is there), and what the tests drive it with
    libatk1.0-dev libatk-bridge2.0-dev libglib2.0-dev
    at-spi2-core python3-pyatspi dbus dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
