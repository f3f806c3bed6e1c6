#!/usr/bin/env bash
# Builds Vornex for the web: a folder any static web server can serve (the
# page, the .js, the .wasm, the preloaded content), played in a phone's browser.
#   scripts/web.sh                  builds build-web/site/
#   scripts/web.sh --serve [PORT]   builds, then serves it on every interface (default port 8080), compressed
#   scripts/web.sh --test           builds, then plays it in headless Chromium at a phone size
# Installs emscripten and Chromium from Debian when missing. The C libraries
# (SDL2, SDL2_ttf, SDL2_image, FreeType, Bullet, SQLite) are built once from
# Debian's own source packages, at the versions this system has installed,
# into a cache folder that later runs reuse: VORNEX_WEB_CACHE, by default
# ~/.cache/vornex-web. VORNEX_WEB_JOBS caps the parallel jobs (default: nproc);
# VORNEX_WEB_BUILD moves the build folder (default: build-web).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=build
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      mode=serve
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --test) mode=test ;;
    *) echo "unknown option: $1 (expected --serve [PORT] or --test)" >&2; exit 2 ;;
  esac
  shift
done

jobs=${VORNEX_WEB_JOBS:-$(nproc)}
cache_root=${VORNEX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vornex-web}
# Debian's emscripten finds its JavaScript helpers only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
log() { echo "web: $*" >&2; }

# ---------------------------------------------------------------- packages
need=(emscripten chromium libstb-dev python3-fonttools python3-pil python3-brotli fonts-wqy-microhei dpkg-dev tcl cmake ninja-build
  libsdl2-dev libbullet-dev libsqlite3-dev libfreetype-dev libsdl2-ttf-dev libsdl2-image-dev
  libglm-dev nlohmann-json3-dev libfmt-dev libtweeny-dev libtinygltf-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages; run as root:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# ---------------------------------------------------------------- library cache
# The libraries are pinned to the source versions of the installed -dev
# packages, so the web build uses the same library versions as the desktop one.
libs=(libsdl2-dev:sdl2 libbullet-dev:bullet libsqlite3-dev:sqlite libfreetype-dev:freetype
  libsdl2-ttf-dev:sdl2-ttf libsdl2-image-dev:sdl2-image)
declare -A src_pkg src_ver
key_text="$(dpkg-query -W -f='${Version}' emscripten) $(sha256sum "$root/web/libraries.sh" | cut -c1-16)"
for entry in "${libs[@]}"; do
  bin=${entry%%:*}
  name=${entry##*:}
  read -r pkg ver < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$bin")
  src_pkg[$name]=$pkg
  src_ver[$name]=$ver
  key_text+=" $pkg=$ver"
done
cache=$cache_root/$(echo "$key_text" | sha256sum | cut -c1-12)
prefix=$cache/prefix

# How each library is fetched and built (its own file, so the cache's key
# changes with the recipes and not with the rest of this script).
# shellcheck source=web/libraries.sh
source "$root/web/libraries.sh"
build_libraries

# ---------------------------------------------------------------- the game
build=${VORNEX_WEB_BUILD:-$root/build-web}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
fi
# Unity builds (sixteen sources a compile) take a third of the time: most of
# it goes on the same library headers in every file. Should two files of one
# batch clash (equal names in anonymous namespaces), the build goes again
# file by file. VORNEX_WEB_UNITY=0 builds file by file from the start.
configure() {
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DVX_WEB_PREFIX="$prefix" -DCMAKE_UNITY_BUILD="$1" \
    -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 "${launcher[@]}" >"$build/configure.log" 2>&1 || {
    tail -n 40 "$build/configure.log" >&2
    exit 1
  }
}
t0=$SECONDS
mkdir -p "$build"
if [ "${VORNEX_WEB_UNITY:-1}" = 1 ]; then
  configure ON
  if ! cmake --build "$build" -j "$jobs"; then
    log "the unity build failed; building file by file"
    configure OFF
    cmake --build "$build" -j "$jobs"
  fi
else
  configure OFF
  cmake --build "$build" -j "$jobs"
fi
site=$build/site
log "built $site in $((SECONDS - t0)) s: $(du -sh "$site" | cut -f1)"

# Sizes of the first load, as a phone downloads it: each file's brotli copy
# where the build made one (web/finish_site.py), else the file.
kb() { echo "$((($1 + 512) / 1024)) KB"; }
first_load_sizes() {
  local sent n total=0 wasm=0 data=0 f
  for f in index.html vornex.js vornex.data.js vornex.wasm vornex.data manifest.webmanifest sw.js; do
    sent=$site/$f.br
    [ -f "$sent" ] || sent=$site/$f
    n=$(stat -c %s "$sent")
    total=$((total + n))
    case "$f" in vornex.wasm) wasm=$n ;; vornex.data) data=$n ;; esac
  done
  log "first load: $(kb "$total") brotli (wasm $(kb "$wasm"), content $(kb "$data"), page, scripts and the rest $(kb $((total - wasm - data))))"
}
first_load_sizes

# Any static server sends the site; web/serve.py (Debian's Python) sends each
# file's compressed copy with the headers a static host should send.
serve_site() {
  local addresses
  addresses=$(hostname -I 2>/dev/null || true)
  log "serving $site on port $port; on a phone on the same network open:"
  for a in $addresses; do log "  http://$a:$port/"; done
  exec /usr/bin/python3 "$root/web/serve.py" "$site" --port "$port"
}

case "$mode" in
  serve) serve_site ;;
  test)
    t1=$SECONDS
    node "$root/web/test/play.mjs" "$site" --test-content "$build/test-content" --shots "$build/shots"
    log "browser test took $((SECONDS - t1)) s"
    ;;
esac
