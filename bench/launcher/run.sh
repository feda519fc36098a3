#!/usr/bin/env bash
# Builds the tree and runs the launcher benchmark under Wine in the tree's key prefix.
# Not while tests run in the same build tree: the prefix's wineserver is stopped at the end.
set -u
. "$(dirname "$0")/../../tools/common.sh"

build_project || exit 1
trap 'stop_prefix "$key_prefix"' EXIT
start_prefix "$key_prefix" || exit 1
WINEPREFIX=$key_prefix "$repo_root/tools/wine-run" "$build_dir/bin/bench_launcher.exe"
