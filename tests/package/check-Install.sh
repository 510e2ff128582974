#!/usr/bin/env bash
# The install rules into a scratch prefix whose name holds a space, beside files of
# another program: the installed files, the desktop entry's Exec line started as a
# launcher would start it (through the bin/ link, so the log must land beside the real
# program), then the uninstall, which must leave everything it did not install.
source "$(dirname "$0")/common.sh"
build=$1
uninstall_script="$(dirname "$0")/../../packaging/Uninstall.cmake"

# Reads a desktop entry's Exec value into the array exec_argv: first the string escapes
# of a value (\s \n \t \r \\), then the command line's double quotes with their
# backslash escapes, and %% for a percent sign.
parse_exec() {
    local value=$1 text="" word="" c i in_word=0 quoted=0
    for ((i = 0; i < ${#value}; i++)); do
        c=${value:i:1}
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            case ${value:i:1} in
                s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c=${value:i:1} ;;
            esac
        fi
        text+=$c
    done
    exec_argv=()
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if ((quoted)); then
            if [ "$c" = '\' ]; then
                i=$((i + 1))
                word+=${text:i:1}
            elif [ "$c" = '"' ]; then
                quoted=0
            else
                word+=$c
            fi
        elif [ "$c" = '"' ]; then
            quoted=1
            in_word=1
        elif [ "$c" = ' ' ]; then
            ((in_word)) && exec_argv+=("${word//%%/%}")
            word=""
            in_word=0
        else
            word+=$c
            in_word=1
        fi
    done
    ((quoted)) && fail "unterminated quote in Exec=$value"
    ((in_word)) && exec_argv+=("${word//%%/%}")
    return 0
}

prefix="$scratch/pre fix"
mkdir -p "$prefix/share/applications" "$prefix/bin"
echo "[Desktop Entry]" > "$prefix/share/applications/other.desktop"
echo "another program" > "$prefix/bin/other"
others=(bin/other share/applications/other.desktop)

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" ||
    fail "the install failed: $(cat "$scratch/install.log")"
# The build's manifest is rewritten by any later install from this build (a package
# build, say), so the uninstall works from a copy that names only this prefix.
manifest="$scratch/manifest"
cp "$build/install_manifest.txt" "$manifest"
if grep -vF "$prefix/" "$manifest"; then
    fail "the manifest names files outside $prefix (above)"
fi
[ "$(sed "s|^$prefix/||" "$manifest" | LC_ALL=C sort)" = "$(expected_list "${installed_files[@]}")" ] ||
    fail "the manifest lists: $(cat "$manifest")"
[ "$(list_tree "$prefix")" = "$(expected_list "${installed_files[@]}" "${others[@]}")" ] ||
    fail "installed: $(list_tree "$prefix")"
check_installed_tree "$prefix"

exec_value=$(sed -n 's/^Exec=//p' "$prefix/share/applications/tolvan.desktop")
parse_exec "$exec_value"
[ "${#exec_argv[@]}" -eq 1 ] && [ "${exec_argv[0]}" = "$prefix/bin/tolvan" ] ||
    fail "Exec=$exec_value does not name $prefix/bin/tolvan"
run_and_expect_log "${exec_argv[0]}" "$prefix/lib/tolvan/PingLog.txt"
expect_wayland_module_loads "$prefix/bin/tolvan"

# The saved log is the user's, not the install's: it stays, and so does its folder.
cmake -DMANIFEST="$manifest" -DPREFIX="$prefix" -P "$uninstall_script" > "$scratch/uninstall.log" ||
    fail "the uninstall failed: $(cat "$scratch/uninstall.log")"
[ "$(list_tree "$prefix")" = "$(expected_list "${others[@]}" lib/tolvan/PingLog.txt)" ] ||
    fail "left after the uninstall: $(list_tree "$prefix")"
[ ! -e "$prefix/share/doc/tolvan" ] || fail "share/doc/tolvan stays though it is empty"
[ -d "$prefix/share/icons/hicolor/16x16/apps" ] || fail "a shared folder was removed"

# Once the log is gone, a second uninstall finds nothing to remove but the empty folder.
rm "$prefix/lib/tolvan/PingLog.txt"
cmake -DMANIFEST="$manifest" -DPREFIX="$prefix" -P "$uninstall_script" > "$scratch/uninstall.log" ||
    fail "the second uninstall failed: $(cat "$scratch/uninstall.log")"
[ ! -e "$prefix/lib/tolvan" ] || fail "lib/tolvan stays though it is empty"
[ "$(list_tree "$prefix")" = "$(expected_list "${others[@]}")" ] ||
    fail "left after the second uninstall: $(list_tree "$prefix")"

# make install and make uninstall themselves, under a folder whose name the shell would
# otherwise act on. The build's own record of a real make install is put back after.
root="$(dirname "$0")/../.."
for kept in install_manifest_tolvan.txt install_prefix_tolvan.txt; do
    [ -e "$build/$kept" ] && cp -p "$build/$kept" "$scratch/$kept.real"
done
restore_records() {
    for kept in install_manifest_tolvan.txt install_prefix_tolvan.txt; do
        rm -f "$build/$kept"
        [ -e "$scratch/$kept.real" ] && cp -p "$scratch/$kept.real" "$build/$kept"
    done
    rm -rf "$scratch"
}
trap restore_records EXIT
odd="$scratch/a \"quote\" \`touch $scratch/ran\` \$HOME it's"
make -C "$root" -o configure -o deps install BUILD="$build" PREFIX="$odd" JOBS=2 \
    > "$scratch/make-install.log" 2>&1 || fail "make install failed: $(cat "$scratch/make-install.log")"
[ ! -e "$scratch/ran" ] || fail "make install ran a command from PREFIX"
[ "$(list_tree "$odd")" = "$(expected_list "${installed_files[@]}")" ] ||
    fail "make install put: $(list_tree "$odd")"
make -C "$root" -o configure -o deps install BUILD="$build" PREFIX="$scratch/semi;colon" \
    > "$scratch/make-install.log" 2>&1 && fail "make install took a PREFIX with a semicolon"
[ ! -e "$scratch/semi;colon" ] || fail "the refused install wrote files"

# The uninstall keeps what lies outside the prefix, even when the manifest names it, and
# what lies behind a folder below the prefix that became a link.
outside="$scratch/outside"
mkdir -p "$outside"
echo "not the install's" > "$outside/README.md"
echo "not the install's" > "$outside/other"
rm -r "$odd/share/doc/tolvan"
ln -s "$outside" "$odd/share/doc/tolvan"
printf '\n%s\n%s\n' "$outside/other" "$odd/../outside/other" >> "$build/install_manifest_tolvan.txt"
make -C "$root" -o deps uninstall BUILD="$build" > "$scratch/make-uninstall.log" 2>&1 ||
    fail "make uninstall failed: $(cat "$scratch/make-uninstall.log")"
[ "$(list_tree "$outside")" = "$(expected_list README.md other)" ] ||
    fail "the uninstall removed files outside the prefix: $(list_tree "$outside")"
[ "$(list_tree "$odd")" = "share/doc/tolvan" ] || fail "left after make uninstall: $(list_tree "$odd")"
echo "installed, started from the desktop entry and uninstalled under $prefix and $odd"
