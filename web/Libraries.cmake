# The web build's libraries, under the same target names the desktop's
# find_package calls give, so the modules link them alike. They come from the
# prefix scripts/web.sh builds from Debian's source packages (VX_WEB_PREFIX);
# header-only libraries are links there to Debian's own headers.
set(VX_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the web build's libraries")
if(NOT EXISTS "${VX_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VX_WEB_PREFIX (\"${VX_WEB_PREFIX}\") holds no web libraries: build with scripts/web.sh")
endif()
set(_inc "${VX_WEB_PREFIX}/include")
set(_lib "${VX_WEB_PREFIX}/lib")

function(vx_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}" ${ARGN})
endfunction()
function(vx_web_archive name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${_lib}/${file}" INTERFACE_INCLUDE_DIRECTORIES "${_inc}"
    ${ARGN})
endfunction()

vx_web_headers(glm::glm)
vx_web_headers(nlohmann_json::nlohmann_json)
# fmt as its header-only form: no library to build for it.
vx_web_headers(fmt::fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
set(TWEENY_INCLUDE_DIR "${_inc}/tweeny")
set(STB_INCLUDE_DIR "${_inc}")

vx_web_archive(SDL2::SDL2 libSDL2.a)
vx_web_archive(vx_web_freetype libfreetype.a)
vx_web_archive(PkgConfig::SDL2_TTF libSDL2_ttf.a)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE vx_web_freetype SDL2::SDL2)
vx_web_archive(PkgConfig::SDL2_IMAGE libSDL2_image.a)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE SDL2::SDL2)
vx_web_archive(SQLite::SQLite3 libsqlite3.a)
# OpenAL is the browser's WebAudio, through emscripten's own OpenAL.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)

set(BULLET_INCLUDE_DIRS "${_inc}/bullet")
set(BULLET_LIBRARIES "${_lib}/libBulletDynamics.a" "${_lib}/libBulletCollision.a" "${_lib}/libLinearMath.a")

# tinygltf is header-only here; its implementation is compiled once, from Debian's header.
add_library(vx_web_tinygltf STATIC "${CMAKE_CURRENT_LIST_DIR}/TinyGltf.cpp")
target_include_directories(vx_web_tinygltf SYSTEM PUBLIC "${_inc}")
target_link_libraries(vx_web_tinygltf PUBLIC nlohmann_json::nlohmann_json)
add_library(TinyGLTF::TinyGLTF ALIAS vx_web_tinygltf)

# libc++ 13 has coroutines only as the Coroutines TS (engine/core/Routine.h),
# which clang 14 accepts with a deprecation warning on every co_ statement.
add_compile_options(-Wno-deprecated-experimental-coroutine)
