#pragma once
// The ease curves of tweens: pure functions of the normalised time t in [0, 1], each 0 at t = 0
// and 1 at t = 1 (Back and Elastic overshoot in between).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;
inline constexpr Ease DefaultEase = Ease::OutQuad;

std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);
// The names content uses for the enum ("OutQuad"); the content codec finds them by this name.
const std::vector<std::pair<std::string_view, Ease>>& BowmanEnumNames(Ease*);

namespace EaseDetail {
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float BackOvershoot = 1.70158f;
inline constexpr float ElasticPeriod = 0.3f;

// The arc is picked by weighing comparisons, not by branches: over many tweens t falls on
// any arc, and a branch would be mispredicted about every other time. No table either, so a
// pass over many tweens vectorises.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    const float second = static_cast<float>(t >= 1.0f / d);
    const float third = static_cast<float>(t >= 2.0f / d);
    const float fourth = static_cast<float>(t >= 2.5f / d);
    const float u = t - (second * (1.5f / d) + third * (0.75f / d) + fourth * (0.375f / d));
    return n * u * u + (second * 0.75f + third * 0.1875f + fourth * 0.046875f);
}

// sin(x) for |x| <= pi/2 by its series to x^11, within 6e-8 there: no branches and no call,
// so a pass over many tweens of one sine ease compiles to straight arithmetic.
inline float QuarterSine(float x) {
    const float x2 = x * x;
    return x * (1.0f +
                x2 * (-1.0f / 6.0f +
                      x2 * (1.0f / 120.0f +
                            x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f + x2 * (-1.0f / 39916800.0f))))));
}
} // namespace EaseDetail

namespace EaseDetail {
// Penner's formulas with amplitude 1; t outside [0, 1] is the caller's business. Forced inline
// for per-frame loops over many tweens; call Evaluate elsewhere.
[[gnu::always_inline]] inline float EvaluateInline(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad: {
        // Both halves from the nearer end, joined without a branch (see OutBounce).
        const float u = std::min(t, 1.0f - t);
        const float half = 2.0f * u * u;
        const float upper = static_cast<float>(t >= 0.5f);
        return upper + (1.0f - 2.0f * upper) * half;
    }
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = t - 1.0f;
        return 16.0f * u * u * u * u * u + 1.0f;
    }
    case Ease::InSine:
        return 1.0f - QuarterSine((1.0f - t) * Pi * 0.5f);
    case Ease::OutSine:
        return QuarterSine(t * Pi * 0.5f);
    case Ease::InOutSine:
        return 0.5f + 0.5f * QuarterSine((t - 0.5f) * Pi);
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 0.5f * (2.0f - std::exp2(-20.0f * t + 10.0f));
    case Ease::InCirc:
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(std::max(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc: {
        float u = 2.0f * t;
        if (u < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
        u -= 2.0f;
        return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
    }
    case Ease::InBack: {
        constexpr float s = BackOvershoot;
        return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
        constexpr float s = BackOvershoot;
        float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        constexpr float s = BackOvershoot * 1.525f;
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
        u -= 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        constexpr float p = ElasticPeriod, s = p / 4.0f;
        float u = t - 1.0f;
        return -(std::exp2(10.0f * u) * std::sin((u - s) * (2.0f * Pi) / p));
    }
    case Ease::OutElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        constexpr float p = ElasticPeriod, s = p / 4.0f;
        return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * Pi) / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        constexpr float p = ElasticPeriod * 1.5f, s = p / 4.0f;
        float u = 2.0f * t - 1.0f;
        if (u < 0.0f) return -0.5f * (std::exp2(10.0f * u) * std::sin((u - s) * (2.0f * Pi) / p));
        return 0.5f * std::exp2(-10.0f * u) * std::sin((u - s) * (2.0f * Pi) / p) + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    return t;
}
} // namespace EaseDetail

// The eased value of t in [0, 1].
inline float Evaluate(Ease ease, float t) {
    return EaseDetail::EvaluateInline(ease, t);
}

} // namespace Platform
