#!/usr/bin/env bash
# The Debian package as CPack builds it from this build: its control fields and
# dependencies, its file list and modes (no setuid, no capability), its maintainer
# scripts, and the program unpacked under a scratch root with dpkg -x and run headless.
source "$(dirname "$0")/common.sh"
build=$1

timeout 120 cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

dpkg-deb --info "$deb" > "$scratch/info" || fail "dpkg-deb --info cannot read the package"
field() { dpkg-deb --field "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$(field Package)" = tolvan ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = net ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
[ "$(field Recommends)" = at-spi2-core ] || fail "Recommends: $(field Recommends)"
depends=$(field Depends)
depended=$(tr ',' '\n' <<< "$depends" | awk '{ print $1 }')
for needed in libc6 libcairo2 libpango-1.0-0 libx11-6 libwayland-client0 libwayland-cursor0 libxkbcommon0 \
    fonts-liberation2 libatk-bridge2.0-0; do
    grep -qxF "$needed" <<< "$depended" || fail "Depends lacks $needed: $depends"
done
# libstdc++6 is not asked for: the program links the C++ library in (app/CMakeLists.txt),
# except in a sanitizer build.
for script in postinst postrm; do
    grep -Eq "^ +[0-9]+ bytes, +[0-9]+ lines +\* +$script " "$scratch/info" ||
        fail "no executable $script in the control archive"
done

# Every entry owned by root, none setuid or setgid, and the files a user gets.
dpkg-deb --contents "$deb" > "$scratch/contents"
awk '$2 != "root/root" || $1 ~ /[sS]/ { print; bad = 1 } END { exit bad }' "$scratch/contents" ||
    fail "entries not root-owned or with a set-id bit (above)"
listed=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$scratch/contents" | LC_ALL=C sort)
[ "$listed" = "$(expected_list "${installed_files[@]}")" ] || fail "the package holds: $listed"

# The maintainer scripts change no permission; the post-install note says how to.
dpkg-deb --control "$deb" "$scratch/control"
if grep -En '^[[:space:]]*(sudo[[:space:]]+)?(setcap|chmod|chown|chgrp)\b' \
    "$scratch/control/postinst" "$scratch/control/postrm"; then
    fail "a maintainer script changes permissions (above)"
fi
note=$(sh "$scratch/control/postinst" configure) || fail "postinst configure failed"
grep -q 'net.ipv4.ping_group_range' <<< "$note" || fail "the post-install note says: $note"
grep -q '\.local/state/tolvan/PingLog.txt' <<< "$note" ||
    fail "the post-install note does not say where other users' logs go: $note"

# The purge takes the log and every temporary name a save may leave beside it, and
# nothing else; tried on a folder of its own in place of /usr/lib/tolvan.
purged="$scratch/purged"
mkdir "$purged"
touch "$purged/PingLog.txt" "$purged/PingLog.txt.tmp" "$purged/PingLog.txt.0123456789abcdef.tmp" \
    "$purged/PingLog.txt.fedcba9876543210.tmp" "$purged/kept"
sed "s|/usr/lib/tolvan|$purged|g" "$scratch/control/postrm" > "$scratch/postrm-here"
sh "$scratch/postrm-here" purge || fail "postrm purge failed"
[ "$(ls -A "$purged")" = kept ] || fail "after the purge the folder holds: $(ls -A "$purged")"
[ -z "$(sh "$scratch/control/postinst" abort-upgrade)" ] || fail "postinst speaks outside configure"

root="$scratch/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
[ "$(list_tree "$root/usr")" = "$(expected_list "${installed_files[@]}")" ] ||
    fail "unpacked: $(list_tree "$root/usr")"
check_installed_tree "$root/usr"
grep -qx 'Exec=/usr/bin/tolvan' "$root/usr/share/applications/tolvan.desktop" ||
    fail "the packaged desktop entry says: $(grep Exec "$root/usr/share/applications/tolvan.desktop")"
run_and_expect_log "$root/usr/bin/tolvan" "$root/usr/lib/tolvan/PingLog.txt"
expect_wayland_module_loads "$root/usr/bin/tolvan"
echo "built $(basename "$deb"), checked it and ran it from $root"
