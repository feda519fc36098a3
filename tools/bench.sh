#!/usr/bin/env bash
# Builds everything and runs one benchmark program under Wine in the build tree's key prefix (no display).
#   tools/bench.sh bench_throughput [args...]
set -u
. "$(dirname "$0")/common.sh"
[ $# -ge 1 ] || { echo "usage: tools/bench.sh <benchmark> [args...]" >&2; exit 2; }
ensure_packages || exit
build_project >/dev/null || exit 1
start_prefix "$key_prefix" || exit 1
trap 'stop_prefix "$key_prefix"' EXIT
program=$1
shift
WINEPREFIX=$key_prefix "$repo_root/tools/wine-run" "$build_dir/bin/$program.exe" "$@"
