#pragma once
// RIFF/WAVE reading and writing. Samples are kept as floats in [-1, 1], channels interleaved.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    // Length in seconds.
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    // The channels of one frame averaged.
    float Mono(size_t frame) const;
};

// What a player plays: 16-bit samples, mono or stereo, interleaved.
struct Wav16 {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    // Rounded and clamped; more than two channels fold into mono.
    static Wav16 From(const WavData& wav);
};

// Reads integer PCM of 8, 16, 24 or 32 bits and 32- or 64-bit float, plain or in the extensible
// layout. On failure returns false and `error` says why (the caller names the file).
bool ReadWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);
// As ReadWav; `error` starts with the path.
bool ReadWavFile(const std::string& path, WavData& out, std::string& error);
// As ReadWavFile into 16 bits; 16-bit mono or stereo, the usual game sound, is taken as it is.
bool ReadWav16File(const std::string& path, Wav16& out, std::string& error);

// 16-bit PCM, samples clamped to [-1, 1].
std::vector<uint8_t> EncodeWav16(const WavData& data);
bool WriteWavFile(const std::string& path, const WavData& data, std::string& error);

} // namespace Platform
