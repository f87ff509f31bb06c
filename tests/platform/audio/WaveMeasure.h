#pragma once
// Loudness and pitch of a stretch of a written WAV file, for the tests that play through the
// WAV writer.
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

struct Stretch {
    double rms;
    // From the rising zero crossings.
    double hz;
};

// Seconds from the device's start.
inline Stretch Measure(const Platform::WavData& wav, double from, double to) {
    const size_t a = static_cast<size_t>(from * wav.sampleRate);
    const size_t b = std::min(wav.frames(), static_cast<size_t>(to * wav.sampleRate));
    EXPECT_LT(a, b) << "the file ends at " << wav.seconds() << " s";
    double sum = 0.0;
    int crossings = 0;
    for (size_t f = a; f < b; ++f) {
        const float s = wav.Mono(f);
        sum += s * s;
        if (f > a && wav.Mono(f - 1) < 0.0f && s >= 0.0f) ++crossings;
    }
    const double n = static_cast<double>(b > a ? b - a : 1);
    return {std::sqrt(sum / n), crossings / (n / wav.sampleRate)};
}
