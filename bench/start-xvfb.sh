# Sourced by the benchmark and profiling scripts: start_xvfb starts a private Xvfb and
# exports DISPLAY for it, with its process in xvfb_pid (the caller kills it). Xvfb picks
# a free display itself and writes its number to the descriptor once it listens, so two
# runs on one machine never race for a lock file. -br: a black root; no window manager,
# so windows are mapped where they ask to be. Gives non-zero when Xvfb does not start.
start_xvfb() {
    local display_fd display_number=""
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -br -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 10 -u "$display_fd" display_number || true
    exec {display_fd}>&-
    [[ "$display_number" =~ ^[0-9]+$ ]] || return 1
    export DISPLAY=":$display_number"
}
