#!/usr/bin/env bash
# Builds the programs and starts input_bridge under Wine, reading this terminal: type one request per line,
# end with Ctrl+D.
set -u
. "$(dirname "$0")/common.sh"

build_project >/dev/null || exit 1
prefix=$build_dir/wine/interactive
start_prefix "$prefix" || exit 1
trap 'stop_prefix "$prefix"' EXIT
WINEPREFIX=$prefix WINEDEBUG=-all env -u DISPLAY "$wine_loader" "$build_dir/bin/input_bridge.exe"
