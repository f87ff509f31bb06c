/*
 * Maps clips and sound sets to their content fields and draws a random volume or pitch from a
 * clip's stored ranges at each call.
 */
#include "audio/ClipData.h"

#include "audio/Sounds.h"
#include "platform/content/FieldCodecs.h"
#include "platform/math/Random.h"

namespace Norvane::Systems::Audio {

void ClipData::DescribeContent(Platform::TypeBuilder<ClipData>& t) {
    t.Field("clip", &ClipData::clip);
    t.Field("volumeRange", &ClipData::volumeRange);
    t.Field("pitchRange", &ClipData::pitchRange);
}

void Sounds::DescribeContent(Platform::TypeBuilder<Sounds>& t) {
    t.Field("langKey", &Sounds::langKey);
    t.Field("clips", &Sounds::clips);
}

// With a range of (0.8, 1.0) a call may give 0.93; the default (1, 1) leaves only 1.
float ClipData::Volume() const {
    return Platform::Random::Range(volumeRange.x, volumeRange.y);
}

float ClipData::Pitch() const {
    return Platform::Random::Range(pitchRange.x, pitchRange.y);
}

} // namespace Norvane::Systems::Audio
