// Internal to the renderer and the UI overlay: the OpenGL API. The desktop
// loads OpenGL 3.3 core through libepoxy; the web build talks to WebGL 2
// (OpenGL ES 3.0) through emscripten's headers. Everything drawn uses only the
// part the two share.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
