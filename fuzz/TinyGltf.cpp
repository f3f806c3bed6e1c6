// tinygltf compiled into the glTF harness, so that its parser is instrumented
// too (the system's shared library is not): the harness's definitions take
// precedence over the library's. Images are never decoded by the engine, so
// stb_image is left out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
