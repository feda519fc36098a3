#!/usr/bin/env bash
# Builds everything and runs every test under Wine; further arguments go to ctest (for example -R bridge).
# Exits with ctest's status.
set -u
. "$(dirname "$0")/common.sh"

ensure_packages || exit
build_project || exit 1

cleanup() {
  stop_prefix "$key_prefix"
  stop_prefix "$desktop_prefix"
  stop_display
}
trap cleanup EXIT

start_display || exit 1
start_prefix "$key_prefix" || exit 1
start_prefix "$desktop_prefix" "$desktop_display" || exit 1

# ctest itself runs without a display; tools/wine-run gives it and the desktop prefix to the window tests alone.
export WINE_DESKTOP_DISPLAY=$desktop_display
export WINE_DESKTOP_PREFIX=$desktop_prefix
export WINEPREFIX=$key_prefix
unset DISPLAY
jobs=${TEST_JOBS:-$(( $(nproc) > 4 ? 4 : $(nproc) ))}
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "$@"
