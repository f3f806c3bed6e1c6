/*
 * Defines the marker's component type, with no fields or operations described.
 */
#include "game/UI/post.h"

#include "engine/core/Reflection.h"

VX_DEFINE_COMPONENT(post)

void post::Describe(vx::TypeBuilder<post>&) {}
