/*
 * Fills audio clips with 16-bit samples from WAV files, from decoded WAV data or straight from
 * code. The file and WAV routes meet in AudioSamples::From16, which takes over the sample buffer
 * and stamps it with a new version, while FromSamples fills the same fields itself. In content a
 * clip's samples are just a file path: the codec reads the file on loading and writes only the
 * path back.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/WavFile.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <filesystem>

namespace Platform {

// Declared ahead of DescribeContent, which needs this codec for its field. The samples themselves
// are not written to content.
template <> struct FieldCodec<AudioSamples> {
    static void Read(const Json& j, AudioSamples& v, FieldReader& r);
    static Json Write(const AudioSamples& v, FieldWriter&) { return v.source; }
};
namespace {
// Numbers start at 1 and are not repeated within a run, even when clips load on several threads,
// so two sets of samples can be told apart without comparing their data.
uint64_t NextVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
} // namespace

AudioSamples AudioSamples::FromWav(const WavData& wav) {
    return From16(Wav16::From(wav));
}

AudioSamples AudioSamples::From16(Wav16 wav) {
    AudioSamples s;
    s.frequency = wav.sampleRate;
    s.channels = wav.channels;
    s.data = std::move(wav.samples);
    s.version = NextVersion();
    return s;
}

void FieldCodec<AudioSamples>::Read(const Json& j, AudioSamples& v, FieldReader& r) {
    if (!j.is_string()) {
        r.Error("expected the path of a WAV file, found " + ContentDetail::Found(j));
        return;
    }
    const std::string relative = j.get<std::string>();
    const std::filesystem::path full = r.ResolveFile(relative);
    // Nothing is reported here for a path that does not resolve; the value keeps what it had.
    if (full.empty()) return;
    Wav16 wav;
    std::string error;
    if (!ReadWav16File(full.string(), wav, error)) {
        r.Error(error);
        return;
    }
    // Replaced only once the whole file has been read, so a failed read leaves the old samples.
    // The paths come after it because this assignment overwrites the entire value.
    v = AudioSamples::From16(std::move(wav));
    // Kept as content spelled it, since Write gives this back; the resolved path is held
    // separately.
    v.source = relative;
    v.path = full.string();
}

void AudioClip::DescribeContent(TypeBuilder<AudioClip>& t) {
    t.Field("file", &AudioClip::_samples);
}

AudioClip::AudioClip(std::string name) : Asset(std::move(name)) {}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string name) {
    // A clip without a name takes the file's, less folder and extension: "sounds/step.wav" gives
    // "step".
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    auto clip = std::make_unique<AudioClip>(std::move(name));
    std::string error;
    if (!clip->LoadFile(path, error)) {
        EngineLog::Error("Audio clip " + error);
        return nullptr;
    }
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples) {
    assert((channels == 1 || channels == 2) && frequency > 0);
    auto clip = std::make_unique<AudioClip>(std::move(name));
    // Integer division drops an incomplete last frame: 7 stereo samples become 7 / 2 * 2 = 6. The
    // channel count must not be 0 here.
    samples.resize(samples.size() / channels * channels);
    clip->_samples.frequency = frequency;
    clip->_samples.channels = channels;
    clip->_samples.data = std::move(samples);
    clip->_samples.version = NextVersion();
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const WavData& wav) {
    auto clip = std::make_unique<AudioClip>(std::move(name));
    clip->_samples = AudioSamples::FromWav(wav);
    return clip;
}

bool AudioClip::LoadFile(const std::string& path, std::string& error) {
    Wav16 wav;
    // On failure the clip keeps the samples it had, and the error text is left to the caller to
    // report.
    if (!ReadWav16File(path, wav, error)) return false;
    _samples = AudioSamples::From16(std::move(wav));
    _samples.source = path;
    _samples.path = path;
    return true;
}

} // namespace Platform
