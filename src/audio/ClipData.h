#pragma once
// One clip of a sound with the ranges its volume and pitch are drawn from.
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace Norvane::Systems::Audio {

class ClipData {
    BOWMAN_CONTENT(ClipData);

public:
    Platform::Ref<Platform::AudioClip> clip;

    // A new draw on every read, both ends possible.
    float Volume() const;
    float Pitch() const;

    // Minimum in x, maximum in y.
    void SetVolumeRange(Platform::Vector2 range) { volumeRange = range; }
    void SetPitchRange(Platform::Vector2 range) { pitchRange = range; }

private:
    // Content that leaves a range out plays at full volume and normal pitch.
    Platform::Vector2 volumeRange{1.0f, 1.0f};
    Platform::Vector2 pitchRange{1.0f, 1.0f};
};

} // namespace Norvane::Systems::Audio
