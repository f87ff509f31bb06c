#pragma once
// Sound data played by audio sources: 16-bit samples, mono or stereo, from a WAV file.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct WavData;
struct Wav16;

// A clip's samples. In content they are named by their WAV file: "file": "sounds/coin.wav".
struct AudioSamples {
    int frequency = 0;
    int channels = 0;
    // Interleaved.
    std::vector<int16_t> data;
    // The file as content names it, and where it was found.
    std::string source;
    std::string path;
    // Changes whenever the data does, so outputs know to upload it again.
    uint64_t version = 0;

    // Mono or stereo from any WAV the reader takes; more channels fold into mono.
    static AudioSamples FromWav(const WavData& wav);
    static AudioSamples From16(Wav16 wav);
};

class AudioClip : public Asset {
    BOWMAN_CONTENT(AudioClip);

public:
    explicit AudioClip(std::string name = {});

    // Logs an error naming the file and returns null when it cannot be read.
    static std::unique_ptr<AudioClip> Load(const std::string& path, std::string name = {});
    // `samples` are interleaved, `channels` 1 or 2.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples);
    static std::unique_ptr<AudioClip> FromWav(std::string name, const WavData& wav);

    // Replaces the data with the file's; on failure keeps the old data and says why.
    bool LoadFile(const std::string& path, std::string& error);

    // Seconds at pitch 1.
    float length() const {
        return _samples.frequency > 0 ? static_cast<float>(frames()) / _samples.frequency : 0.0f;
    }
    int frequency() const { return _samples.frequency; }
    int channels() const { return _samples.channels; }
    // Sample frames (one sample per channel each).
    size_t frames() const {
        return _samples.channels > 0 ? _samples.data.size() / static_cast<size_t>(_samples.channels) : 0;
    }
    const std::vector<int16_t>& data() const { return _samples.data; }
    // The file it was loaded from, if any.
    const std::string& file() const { return _samples.path; }
    uint64_t version() const { return _samples.version; }

private:
    AudioSamples _samples;
};

} // namespace Platform
