# Shared by the scripts in tools/: the build tree, its Wine prefixes and the display for window tests.
# Source it; it defines functions and variables only.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$repo_root/build}
wine_loader=/usr/lib/wine/wine64
wine_server=/usr/lib/wine/wineserver
# One prefix for key injection (never given a display) and one for window tests (always given one).
key_prefix=$build_dir/wine/keys
desktop_prefix=$build_dir/wine/desktop
started_xvfb_pid=

build_project() {
  cmake --preset wine -B "$build_dir" >/dev/null || return
  cmake --build "$build_dir" -j "$(nproc)"
}

# Starts a persistent wineserver for the prefix and creates the prefix on first use (about 7 s). With a display
# as second argument the prefix's first processes start with it, so that its desktop has the X driver from the
# beginning (a desktop first started without one keeps window creation failing for a while).
start_prefix() {
  local prefix=$1 display=${2:-}
  local -a with_display=(env -u DISPLAY)
  [ -n "$display" ] && with_display=(env DISPLAY="$display")
  mkdir -p "$prefix"
  if [ ! -f "$prefix/system.reg" ]; then
    WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
      "${with_display[@]}" "$wine_loader" wineboot --init >/dev/null 2>&1
    # The first boot leaves work running in the background that slows every later process of that server
    # (window tests took 20 s instead of 2); let it finish and start the run with a fresh server.
    WINEPREFIX=$prefix timeout 120 "$wine_server" -w || WINEPREFIX=$prefix "$wine_server" -k
  fi
  WINEPREFIX=$prefix "$wine_server" -p || return
  WINEPREFIX=$prefix WINEDEBUG=-all "${with_display[@]}" "$wine_loader" cmd /c exit >/dev/null 2>&1
}

stop_prefix() {
  WINEPREFIX=$1 "$wine_server" -k >/dev/null 2>&1 || true
}

# Uses $DISPLAY when one is set, else starts an Xvfb on a free display number.
start_display() {
  if [ -n "${DISPLAY:-}" ]; then
    desktop_display=$DISPLAY
    return
  fi
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  started_xvfb_pid=$!
  local i
  for i in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start on :$n" >&2; return 1; }
  desktop_display=:$n
}

stop_display() {
  if [ -n "$started_xvfb_pid" ]; then
    kill "$started_xvfb_pid" 2>/dev/null || true
    wait "$started_xvfb_pid" 2>/dev/null || true
  fi
}
