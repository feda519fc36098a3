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

# What the build and the tests need, as Debian packages. README.md lists the same.
# wine64-preloader is only suggested by wine64, but without it Wine cannot reserve its fixed addresses before
# the system loader maps anything, and now and then a process dies at its start ("failed to map the shared user
# data"): a test that never starts, or a program that a test cannot start.
required_packages=(cmake make g++-mingw-w64-x86-64-posix wine64 wine64-preloader xvfb googletest)

# Installs the packages that are missing, before anything is built, so that a fresh machine fails early and
# legibly or not at all. Costs one dpkg-query when everything is there. apt-get's own output goes to stderr:
# standard output belongs to the program that the command runs.
ensure_packages() {
  local -a missing=()
  local package
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "tools: this is not a Debian system; install these packages' equivalents: ${required_packages[*]}" >&2
    return 1
  fi
  for package in "${required_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local -a as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
      echo "tools: missing packages; run: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo -n)
  fi
  echo "tools: installing ${missing[*]} with apt-get; this takes a few minutes" >&2
  local status=0
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update >&2 || status=$?
  if [ "$status" -eq 0 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y --no-install-recommends "${missing[@]}" >&2 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "tools: apt-get failed with status $status; nothing was built" >&2
    return "$status"
  fi
}

# The presets are read from the current folder, so configure from the project's root whatever folder the command
# was started in.
build_project() {
  (cd "$repo_root" && cmake --preset wine -B "$build_dir" >/dev/null) || return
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
