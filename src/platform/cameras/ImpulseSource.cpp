/*
 * Exposes the shake's settings to content and starts shakes from them. Each impulse is a copy, so
 * changing the component later leaves running shakes alone. AddImpulse ignores one with no
 * amplitude or no positive duration.
 */
#include "platform/cameras/ImpulseSource.h"

#include "platform/cameras/CameraModule.h"
#include "platform/content/FieldCodecs.h"

namespace Platform {

void ImpulseSource::DescribeContent(TypeBuilder<ImpulseSource>& t) {
    t.Field("amplitude", &ImpulseSource::amplitude);
    t.Field("frequency", &ImpulseSource::frequency);
    t.Field("duration", &ImpulseSource::duration);
    t.Field("ignoreTimeScale", &ImpulseSource::ignoreTimeScale);
}

void ImpulseSource::GenerateImpulse() {
    CameraImpulse impulse;
    impulse.amplitude = amplitude;
    impulse.frequency = frequency;
    impulse.duration = duration;
    impulse.ignoreTimeScale = ignoreTimeScale;
    CameraModule::Get().AddImpulse(impulse);
}

} // namespace Platform
