// What the engine plays, mixed by OpenAL's loopback device into a WAV file, read back and measured.
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/WaveMeasure.h"
#include "platform/engine/Engine.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Platform;

namespace {

// The peak of 16000 is about 0.49 of the 16-bit limit, so the rounded samples cannot overflow and
// the RMS is near 0.35 of full scale. At the default rate, 3 s gives 132300 mono samples.
std::unique_ptr<AudioClip> Sine(float hz, float seconds, int rate = 44100) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return AudioClip::FromSamples("sine", rate, 1, std::move(s));
}

// The process id keeps test processes that run side by side from writing the same file; `name`
// separates two files within one process.
std::string OutputPath(const std::string& name = "out") {
    return (std::filesystem::temp_directory_path() /
            ("bowman-wave-" + std::to_string(getpid()) + "-" + name + ".wav"))
        .string();
}

// The engine owns the module and its backend, so `module` is a borrowed pointer that must not be
// used once Finish has destroyed the engine.
class WaveOutputTest : public ::testing::Test {
protected:
    void Open() {
        std::string error;
        auto backend = OpenWaveFileOutput(path, error);
        ASSERT_TRUE(backend) << error;
        engine = std::make_unique<Engine>();
        module = &engine->AddModule<AudioModule>(std::move(backend));
    }
    // Ticks frames of 1/60 s, as fast as they come, until `untilSeconds` of game time.
    void RunUntil(double untilSeconds) {
        // The last frame may pass the requested time by up to one frame, so the tests note Now()
        // afterwards and measure from that.
        while (Now() < untilSeconds)
            engine->Tick(Engine::TestFrame);
    }
    double Now() const { return engine->time().unscaledTime; }
    // Closes the device so the file is complete, then reads it.
    WavData Finish() {
        engine.reset();
        WavData wav;
        std::string error;
        EXPECT_TRUE(ReadWavFile(path, wav, error)) << error;
        std::filesystem::remove(path);
        return wav;
    }

    std::string path = OutputPath();
    std::unique_ptr<Engine> engine;
    AudioModule* module = nullptr;
};

// A change made during a frame is heard from that frame's mix or the next one.
constexpr double Margin = 0.04;

} // namespace

TEST_F(WaveOutputTest, SoundsFromPlayUntilStopAndIsSilentAround) {
    Open();
    auto clip = Sine(440.0f, 3.0f);
    AudioSource& s = engine->scene().CreateObject("Speaker").AddComponent<AudioSource>();
    // The test keeps the clip. It outlives the source because Finish destroys the engine before
    // the clip leaves scope.
    s.clip = clip.get();
    RunUntil(0.3);
    const double played = Now();
    s.Play();
    RunUntil(0.9);
    const double stopped = Now();
    s.Stop();
    RunUntil(1.3);
    EXPECT_TRUE(module->backend().audible());
    const WavData wav = Finish();

    // Each window stops short of the change by Margin at both ends, so neither the frame-to-mix
    // delay nor the edge of the sound gets into the measurement.
    const Stretch before = Measure(wav, 0.05, played - Margin);
    const Stretch during = Measure(wav, played + Margin, stopped - Margin);
    const Stretch after = Measure(wav, stopped + Margin, 1.25);
    EXPECT_LT(before.rms, 1e-4);
    EXPECT_GT(during.rms, 0.05);
    // Over a window of about 0.52 s, one crossing more or less shifts the result by about 1.9 Hz,
    // well inside the tolerance of 8.
    EXPECT_NEAR(during.hz, 440.0, 8.0);
    EXPECT_LT(after.rms, 1e-4);
}

TEST_F(WaveOutputTest, PitchAndVolumeChangeWhatIsWritten) {
    Open();
    auto clip = Sine(440.0f, 4.0f);
    AudioMixer mixer;
    AudioMixerGroup& sfx = mixer.AddGroup("SFX");
    AudioSource& s = engine->scene().CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = clip.get();
    s.outputAudioMixerGroup = &sfx;
    s.pitch = 0.5f;
    RunUntil(0.1);
    s.Play();
    RunUntil(0.6);
    const double quieter = Now();
    s.volume = 0.25f;
    RunUntil(1.1);
    const double grouped = Now();
    s.volume = 1.0f;
    sfx.volume = 0.5f;
    RunUntil(1.6);
    const double muted = Now();
    sfx.mute = true;
    RunUntil(2.0);
    const WavData wav = Finish();

    const Stretch full = Measure(wav, 0.1 + Margin, quieter - Margin);
    const Stretch quarter = Measure(wav, quieter + Margin, grouped - Margin);
    const Stretch half = Measure(wav, grouped + Margin, muted - Margin);
    const Stretch silent = Measure(wav, muted + Margin, 1.95);
    EXPECT_NEAR(full.hz, 220.0, 6.0) << "pitch 0.5 sounds an octave lower";
    // Dividing by the level of the first window cancels any fixed gain in the path, leaving just
    // the effect of the volume change.
    EXPECT_NEAR(quarter.rms / full.rms, 0.25, 0.03);
    EXPECT_NEAR(half.rms / full.rms, 0.5, 0.05);
    EXPECT_LT(silent.rms, 1e-4);
}

TEST_F(WaveOutputTest, EachOutputHoldsExactlyTheTimeItsEngineTicked) {
    const std::string second = OutputPath("second");
    std::string error;
    auto other = OpenWaveFileOutput(second, error);
    ASSERT_TRUE(other) << error << ": two recordings at once";
    Open();
    // 100 frames of 1/60 s and one of 1/7 s, ticked far faster than real time.
    for (int i = 0; i < 100; ++i)
        engine->Tick(Engine::TestFrame);
    // At 44100 Hz a 1/60 s frame is 735 samples and this one is 6300, so the file should hold 100
    // * 735 + 6300 = 79800, checked to within one sample.
    engine->Tick(1.0f / 7.0f);
    // This output has no engine: it is advanced by hand, 30 steps of 0.1 s for 3 s, and must not
    // pick up any of the engine's time.
    for (int i = 0; i < 30; ++i)
        other->Advance(0.1f);
    ASSERT_TRUE(other->Flush(error)) << error;
    const WavData wav = Finish();
    EXPECT_NEAR(wav.seconds(), 100.0 / 60.0 + 1.0 / 7.0, 1.0 / 44100.0);
    WavData otherWav;
    ASSERT_TRUE(ReadWavFile(second, otherWav, error)) << error;
    EXPECT_NEAR(otherWav.seconds(), 3.0, 1.0 / 44100.0) << "complete after Flush, before it closes";
    other.reset();
    std::filesystem::remove(second);
}
