/* stb_vorbis's implementation, for the web build's decoder (VorbisDecoder.cpp). */
#include <stb_vorbis.h>
