// tinygltf's implementation for the web build (the desktop links Debian's
// libtinygltf), compiled from Debian's header with the stb image codecs it uses.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <tiny_gltf.h>
