/*
 * Registers the two haptic waveform asset types with the type registry under their class names.
 */
#include "platform/haptics/HapticsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/haptics/Haptics.h"

namespace Platform {

void RegisterHapticsTypes() {
    TypeRegistry::Register<WaveFormAsset>("WaveFormAsset");
    TypeRegistry::Register<RumbleWaveFormAsset>("RumbleWaveFormAsset");
}

} // namespace Platform
