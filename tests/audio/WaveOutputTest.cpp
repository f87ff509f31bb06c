// The game's sound path on the real output: OpenAL's loopback device into a WAV file, read back and measured.
#include "AudioFixture.h"
#include "platform/audio/WaveMeasure.h"

#include <cmath>

// The same kind of content as the other tests, on an engine whose output is the WAV writer.
TEST(GameWaveOutput, SlowMotionSoundIsAnOctaveLowerAndSetVolumeFadesIt) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("bowman-audio-wave-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        Platform::WavData tone;
        tone.sampleRate = 44100;
        tone.channels = 1;
        // Three seconds of tone. At pitch 0.5 the roughly 1.2 s of playing use about 0.6 s of it,
        // so the loop point never falls into a measurement.
        tone.samples.resize(3 * 44100);
        for (size_t i = 0; i < tone.samples.size(); ++i)
            tone.samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
        std::string error;
        ASSERT_TRUE(Platform::WriteWavFile((dir / "a440.wav").string(), tone, error)) << error;
    }
    std::ofstream(dir / "game.json") << R"({ "assets": ["audio.json"] })";
    std::ofstream(dir / "audio.json") << R"({ "assets": [
      { "type": "AudioClip", "name": "A440", "file": "a440.wav" },
      { "type": "Template", "name": "SourceTemplate", "components": [ { "type": "AudioSource" } ] },
      { "type": "VeskAudioSystem", "name": "AudioSystem", "audioSourceTemplate": "@SourceTemplate:AudioSource" },
      { "type": "VeskAudioData", "name": "Alarm", "audioSystem": "@AudioSystem", "useDifferentAudioSource": true,
        "isLoop": true, "sounds": [ { "clips": [ { "clip": "@A440" } ] } ] } ] })";

    const std::string out = (dir / "out.wav").string();
    std::string error;
    auto backend = Platform::OpenWaveFileOutput(out, error);
    ASSERT_TRUE(backend) << error;
    double played = 0.0, faded = 0.0;
    {
        // The engine lives in its own block so that it is destroyed before the file is read.
        Platform::Engine engine;
        engine.AddModule<Platform::AudioModule>(std::move(backend));
        auto& db = engine.AddModule<Platform::Content::AssetDatabase>();
        ASSERT_TRUE(db.Load(dir)) << db.errors().front().ToString();
        auto* system = db.Find<VeskAudioSystem>("AudioSystem");
        auto* alarm = db.Find<VeskAudioData>("Alarm");
        system->Initialize();
        // Real time, as positions in the recorded file are later looked up by these values.
        auto now = [&] { return engine.time().unscaledTime; };
        auto runUntil = [&](double t) {
            while (now() < t)
                engine.Tick(Platform::Engine::TestFrame);
        };
        system->StartSlowMotion();
        runUntil(0.1);
        // The loop stops at the first frame at or past its target, so the time reached is noted
        // instead of assuming 0.1.
        played = now();
        alarm->Play();
        runUntil(0.7);
        faded = now();
        alarm->SetVolume(0.2f);
        runUntil(1.3);
    } // the device closes with the engine, which completes the file

    Platform::WavData wav;
    ASSERT_TRUE(Platform::ReadWavFile(out, wav, error)) << error;
    // The 0.08 s margins keep the start of the sound and the volume change out of both windows.
    const Stretch loud = Measure(wav, played + 0.08, faded - 0.08);
    const Stretch quiet = Measure(wav, faded + 0.08, 1.2);
    // Pitch 0.5 halves the 440 Hz tone to 220 Hz, one octave down.
    EXPECT_NEAR(loud.hz, 220.0, 6.0) << "started in slow motion at pitch 0.5";
    EXPECT_GT(loud.rms, 0.05);
    // Dividing the two levels cancels the tone's own amplitude and leaves the volume set, 0.2,
    // against the level before.
    EXPECT_NEAR(quiet.rms / loud.rms, 0.2, 0.03);
    fs::remove_all(dir);
}
