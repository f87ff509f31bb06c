/*
 * Chooses the blend between two named cameras and tells how far along it is. Find picks a style
 * and time by name; Weight then turns elapsed seconds into a share from 0 to 1. The
 * DescribeContent methods tie content keys to fields.
 */
#include "platform/cameras/BlendSettings.h"

#include "platform/content/FieldCodecs.h"

namespace Platform {

void CameraBlend::DescribeContent(TypeBuilder<CameraBlend>& t) {
    t.Field("style", &CameraBlend::style);
    t.Field("time", &CameraBlend::time);
}

void CustomCameraBlend::DescribeContent(TypeBuilder<CustomCameraBlend>& t) {
    t.Field("from", &CustomCameraBlend::from);
    t.Field("to", &CustomCameraBlend::to);
    t.Field("style", &CustomCameraBlend::style);
    t.Field("time", &CustomCameraBlend::time);
}

void BlendSettings::DescribeContent(TypeBuilder<BlendSettings>& t) {
    t.Field("defaultBlend", &BlendSettings::defaultBlend);
    t.Field("customBlends", &BlendSettings::customBlends);
}

float CameraBlend::Weight(float elapsed) const {
    if (isCut()) return 1.0f;
    // Cuts have returned above, so `time` is positive here. With a time of 1.5, an elapsed 1.49995
    // already counts as 1.
    const float t = elapsed >= time - CameraTimeEpsilon ? 1.0f : Mathf::Clamp01(elapsed / time);
    return style == CameraBlendStyle::Linear ? t : Evaluate(Ease::InOutQuad, t);
}

CameraBlend BlendSettings::Find(std::string_view from, std::string_view to) const {
    const CustomCameraBlend* fromAny = nullptr;
    const CustomCameraBlend* anyTo = nullptr;
    for (const CustomCameraBlend& b : customBlends) {
        const bool fromMatches = b.from == from, toMatches = b.to == to;
        if (fromMatches && toMatches) return {b.style, b.time};
        // Only remembered, since an exact pair may still follow; among equals the first entry
        // wins.
        if (fromMatches && b.to == AnyCamera && !fromAny) fromAny = &b;
        if (b.from == AnyCamera && toMatches && !anyTo) anyTo = &b;
    }
    if (fromAny) return {fromAny->style, fromAny->time};
    if (anyTo) return {anyTo->style, anyTo->time};
    return defaultBlend;
}

} // namespace Platform
