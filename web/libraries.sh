# Sourced by scripts/web.sh: fetches the C libraries' Debian source packages
# and builds them with emscripten into $prefix. Uses $cache, $cache_root,
# $prefix, $jobs and the src_pkg/src_ver tables set there.

# Fetches and unpacks a source package through a private apt configuration
# (deb-src entries made from the system's own deb entries); the system's apt
# configuration is left as it is.
apt_dir=$cache_root/apt
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root" -qq)
declare -A src_dir
apt_refreshed=0
refresh_source_lists() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list.d/web-src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$apt_dir/sources.list.d/web-src.sources"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list.d/web-src.list" || true
  fi
  apt-get "${apt_opts[@]}" update >&2
  touch "$apt_dir/updated"
  apt_refreshed=1
}
fetch_source() {
  local name=$1 dest=$cache/src/$1
  [ -f "$apt_dir/updated" ] || refresh_source_lists
  rm -rf "$dest"
  mkdir -p "$dest"
  if ! (cd "$dest" && apt-get "${apt_opts[@]}" source "${src_pkg[$name]}=${src_ver[$name]}" >/dev/null 2>&1); then
    # Lists from an earlier run may predate the installed version: read them again once.
    [ $apt_refreshed -eq 0 ] && refresh_source_lists
    (cd "$dest" && apt-get "${apt_opts[@]}" source "${src_pkg[$name]}=${src_ver[$name]}" >/dev/null 2>&1) || {
      echo "cannot fetch the source of ${src_pkg[$name]} ${src_ver[$name]} from Debian" >&2
      exit 1
    }
  fi
  # The unpacked tree is the one folder apt-get source leaves.
  src_dir[$name]=$(find "$dest" -mindepth 1 -maxdepth 1 -type d | head -n 1)
}

emflags=(-O2)
em_cmake() {
  # $1 source folder, $2 build folder, then options
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=${emflags[*]}" \
    "-DCMAKE_CXX_FLAGS_RELEASE=${emflags[*]}" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 || {
    tail -n 30 "$bld.log" >&2
    exit 1
  }
  cmake --build "$bld" -j "$jobs" >>"$bld.log" 2>&1 && cmake --install "$bld" >>"$bld.log" 2>&1 || {
    tail -n 30 "$bld.log" >&2
    exit 1
  }
}

build_sdl2() {
  local s=${src_dir[sdl2]}
  em_cmake "$s" "$cache/obj/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_freetype() {
  local s=${src_dir[freetype]}
  em_cmake "$s" "$cache/obj/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2_ttf() {
  local s=${src_dir[sdl2-ttf]}
  em_cmake "$s" "$cache/obj/sdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
}
build_sdl2_image() {
  local s=${src_dir[sdl2-image]}
  # PNG through stb_image (the one format the content holds), no other codec libraries.
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  em_cmake "$s" "$cache/obj/sdl2-image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_INSTALL=ON "${off[@]}"
}
build_bullet() {
  local s=${src_dir[bullet]}
  em_cmake "$s" "$cache/obj/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}
build_sqlite() {
  local s=${src_dir[sqlite]}
  # The amalgamation is generated from the full source tree with the host's tools.
  mkdir -p "$cache/obj/sqlite"
  (cd "$cache/obj/sqlite" && "$s/configure" --disable-tcl >"$cache/obj/sqlite.log" 2>&1 &&
    make sqlite3.c sqlite3.h >>"$cache/obj/sqlite.log" 2>&1) || {
    tail -n 30 "$cache/obj/sqlite.log" >&2
    exit 1
  }
  emcc "${emflags[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1 \
    -c "$cache/obj/sqlite/sqlite3.c" -o "$cache/obj/sqlite/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$cache/obj/sqlite/sqlite3.o"
  cp "$cache/obj/sqlite/sqlite3.h" "$prefix/include/"
}

# Header-only libraries come from Debian's headers through a folder of links,
# so the web build sees exactly these and none of the host's other headers.
link_headers() {
  local inc=$prefix/include
  mkdir -p "$inc"
  ln -sfn /usr/include/glm "$inc/glm"
  ln -sfn /usr/include/nlohmann "$inc/nlohmann"
  ln -sfn /usr/include/fmt "$inc/fmt"
  ln -sfn /usr/include/tweeny "$inc/tweeny"
  ln -sfn /usr/include/tiny_gltf.h "$inc/tiny_gltf.h"
  for h in stb_image.h stb_image_write.h stb_vorbis.h; do ln -sfn "/usr/include/stb/$h" "$inc/$h"; done
}

# Runs build_NAME for each NAME at once; fails when any of them fails.
in_parallel() {
  local pids=() name failed=0
  for name in "$@"; do
    "build_$name" &
    pids+=($!)
  done
  for name in "${pids[@]}"; do wait "$name" || failed=1; done
  if [ $failed -ne 0 ]; then
    echo "web: a library did not build (its log is in $cache/obj)" >&2
    exit 1
  fi
}

build_libraries() {
  [ -f "$cache/done" ] && return 0
  log "building the libraries into $cache (once)"
  local t0=$SECONDS
  rm -rf "$cache/obj" "$prefix"
  mkdir -p "$cache/obj" "$prefix"
  link_headers
  for name in sdl2 freetype sdl2-ttf sdl2-image bullet sqlite; do fetch_source "$name"; done
  # SDL2's configure runs its checks one by one for minutes: the libraries
  # that do not need SDL2 build beside it. SDL2_ttf and SDL2_image find SDL2
  # and FreeType in the prefix afterwards.
  in_parallel sdl2 freetype bullet sqlite
  in_parallel sdl2_ttf sdl2_image
  rm -rf "$cache/src" "$cache/obj"
  touch "$cache/done"
  log "libraries built in $((SECONDS - t0)) s"
}

