// What the engine plays, written by OpenAL's WAV writer in real time, read back and measured.
#include "platform/app/Engine.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/WaveMeasure.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace Platform;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<AudioClip> Sine(float hz, float seconds, int rate = 44100) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return AudioClip::FromSamples("sine", rate, 1, std::move(s));
}

// Every process writes its own file: the writer's path is fixed at its first open.
std::string OutputPath() {
    return (std::filesystem::temp_directory_path() / ("bowman-wave-" + std::to_string(getpid()) + ".wav"))
        .string();
}

class WaveOutputTest : public ::testing::Test {
protected:
    void Open() {
        std::string error;
        auto backend = OpenWaveFileOutput(path, error);
        ASSERT_TRUE(backend) << error;
        start = Clock::now();
        engine = std::make_unique<Engine>();
        module = &engine->AddModule<AudioModule>(std::move(backend));
        last = Clock::now();
    }
    // Runs frames against the wall clock, as the game does, until `untilSeconds` after the open.
    void RunUntil(double untilSeconds) {
        while (Now() < untilSeconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            const auto now = Clock::now();
            engine->Tick(std::chrono::duration<float>(now - last).count());
            last = now;
        }
    }
    double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }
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
    Clock::time_point start, last;
};

// The writer lags the wall clock by up to one mixing period; keep clear of every edge by more.
constexpr double Margin = 0.08;

} // namespace

TEST_F(WaveOutputTest, SoundsFromPlayUntilStopAndIsSilentAround) {
    Open();
    auto clip = Sine(440.0f, 3.0f);
    AudioSource& s = engine->scene().CreateObject("Speaker").AddComponent<AudioSource>();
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

    const Stretch before = Measure(wav, 0.05, played - Margin);
    const Stretch during = Measure(wav, played + Margin, stopped - Margin);
    const Stretch after = Measure(wav, stopped + Margin, 1.25);
    EXPECT_LT(before.rms, 1e-4);
    EXPECT_GT(during.rms, 0.05);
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
    EXPECT_NEAR(quarter.rms / full.rms, 0.25, 0.03);
    EXPECT_NEAR(half.rms / full.rms, 0.5, 0.05);
    EXPECT_LT(silent.rms, 1e-4);
}

TEST_F(WaveOutputTest, AnotherPathAfterTheFirstOpenIsRefusedWithAReason) {
    Open();
    std::string error;
    EXPECT_FALSE(OpenWaveFileOutput(path + ".other.wav", error));
    EXPECT_NE(error.find("a WAV output must be chosen before that"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    Finish();
}
