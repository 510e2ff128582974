#!/usr/bin/env bash
# Starts the built tool, or says plainly that it does not exist yet. Before it starts,
# it says how to allow ICMP when the user has neither the datagram ICMP socket nor a raw
# one, since every request would otherwise log "code#1".
set -euo pipefail
build="${1:-build}"
tool="$build/app/tolvan"
if [ ! -x "$tool" ]; then
    echo "The Tolvan program is not built yet: $tool does not exist." >&2
    exit 1
fi

icmp_allowed() {
    [ "$(id -u)" -eq 0 ] && return 0
    if command -v getcap > /dev/null && getcap "$tool" 2>/dev/null | grep -q cap_net_raw; then
        return 0
    fi
    local range low high group
    range=$(cat /proc/sys/net/ipv4/ping_group_range 2>/dev/null || echo "1 0")
    read -r low high <<< "$range"
    for group in $(id -G); do
        if [ "$group" -ge "$low" ] && [ "$group" -le "$high" ]; then
            return 0
        fi
    done
    return 1
}

if ! icmp_allowed; then
    echo "tolvan: this user may not send ICMP, so every request will log code#1." >&2
    echo "  Allow it with: sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"" >&2
    echo "  or: sudo setcap cap_net_raw+ep $tool" >&2
fi
exec "$tool"
