#!/usr/bin/env bash
# Builds the programs and starts input_bridge under Wine, reading this terminal: type one request per line,
# end with Ctrl+D.
set -u
. "$(dirname "$0")/common.sh"

ensure_packages || exit
build_project >/dev/null || exit 1
prefix=$build_dir/wine/interactive
start_prefix "$prefix" || exit 1
trap 'stop_prefix "$prefix"' EXIT
# Pipes on both sides, as a host would use them: the terminal's Ctrl+D then ends the bridge's input, and the
# answers reach the terminal as the bytes the bridge wrote rather than through Wine's console emulation.
cat | WINEPREFIX=$prefix WINEDEBUG=-all env -u DISPLAY "$wine_loader" "$build_dir/bin/input_bridge.exe" | cat
status=${PIPESTATUS[1]}
echo "input_bridge exited with status $status" >&2
exit "$status"
