/*
 * Hands AudioSource's static type to the component registry.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

namespace vx {

void RegisterAudioComponents() { ComponentType::Register(AudioSource::StaticType()); }

}  // namespace vx
