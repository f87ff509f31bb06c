/*
 * Gives each audio test a running engine and a throwaway content folder on disk. A test calls Load
 * with its own asset entries; that writes the tones and the JSON lists, loads them through the
 * asset database and initialises the audio system, after which `system` may be used. Sound and
 * Clip look assets up by name, while Sources and Playing show what the system is doing through the
 * scene objects it keeps. TearDown deletes the folder again.
 */
#pragma once
// An engine with the null audio output and the game's audio assets loaded from a small content
// folder made for the test: clips of known lengths, a mixer, a source template and the system.
#include "audio/AudioHandler.h"
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

class AudioFixture : public ::testing::Test {
protected:
    // `assets` are more entries of the asset list, after the shared ones.
    void Load(const std::string& assets) {
        namespace fs = std::filesystem;
        // Process id and test name together give each test its own folder, even when several test
        // processes run at once.
        dir = fs::temp_directory_path() / ("bowman-audio-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        WriteTone("one_second.wav", 1.0);
        WriteTone("half_second.wav", 0.5);
        WriteTone("quarter_second.wav", 0.25);
        std::ofstream(dir / "game.json") << R"({ "assets": ["audio.json"] })";
        // The caller's entries are spliced in before the closing bracket, with a comma only if
        // there are any, because JSON allows no trailing comma. They must therefore be
        // comma-separated objects without a comma at either end.
        std::ofstream(dir / "audio.json") << std::string(R"({ "assets": [
          { "type": "AudioClip", "name": "OneSecond", "file": "one_second.wav" },
          { "type": "AudioClip", "name": "HalfSecond", "file": "half_second.wav" },
          { "type": "AudioClip", "name": "QuarterSecond", "file": "quarter_second.wav" },
          { "type": "AudioMixerGroup", "name": "Master" },
          { "type": "AudioMixerGroup", "name": "SFX", "parent": "@Master" },
          { "type": "AudioMixerGroup", "name": "Music", "parent": "@Master" },
          { "type": "AudioMixer", "name": "Mixer", "groups": ["@Master", "@SFX", "@Music"] },
          { "type": "Template", "name": "SourceTemplate",
            "components": [ { "type": "AudioSource", "priority": 64, "spatialBlend": 0.25 } ] },
          { "type": "VeskAudioSystem", "name": "AudioSystem",
            "audioSourceTemplate": "@SourceTemplate:AudioSource", "audioMixer": "@Mixer" })") +
                                                 (assets.empty() ? "" : ",\n") + assets + "] }";
        ASSERT_TRUE(db.Load(dir)) << (db.errors().empty() ? "" : db.errors().front().ToString());
        system = db.Find<VeskAudioSystem>("AudioSystem");
        ASSERT_TRUE(system);
        // Initialised here by hand, so tests can play sounds as soon as Load returns.
        system->Initialize();
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    VeskAudioData& Sound(const char* name) {
        auto* d = db.Find<VeskAudioData>(name);
        EXPECT_TRUE(d) << name;
        return *d;
    }
    Platform::AudioClip* Clip(const char* name) { return db.Find<Platform::AudioClip>(name); }

    // Every source in use under "AudioSourceParent", in the parent's order (the pool's spares
    // wait there inactive).
    std::vector<Platform::AudioSource*> Sources() const {
        // Stays empty while the system has no parent object, so a test can check that nothing was
        // ever played.
        std::vector<Platform::AudioSource*> out;
        if (Platform::Transform* parent = system->audioSourcesParent())
            for (Platform::Transform* child : parent->children())
                if (auto* s = child->sceneObject().GetComponent<Platform::AudioSource>();
                    s && child->sceneObject().activeSelf())
                    out.push_back(s);
        return out;
    }
    std::vector<Platform::AudioSource*> Playing() const {
        std::vector<Platform::AudioSource*> out;
        for (auto* s : Sources())
            if (s->isPlaying()) out.push_back(s);
        return out;
    }

    // The engine has to be declared first: the two references below are bound to modules that it
    // creates, and members are initialised in declaration order.
    Platform::Engine engine;
    Platform::AudioModule& audio = engine.AddModule<Platform::AudioModule>();
    Platform::Content::AssetDatabase& db = engine.AddModule<Platform::Content::AssetDatabase>();
    VeskAudioSystem* system = nullptr;
    std::filesystem::path dir;

private:
    void WriteTone(const char* file, double seconds) {
        Platform::WavData wav;
        wav.sampleRate = 8000;
        wav.channels = 1;
        // The length follows from the sample count: at 8000 samples a second, 0.25 s takes 2000.
        wav.samples.resize(static_cast<size_t>(seconds * wav.sampleRate));
        // A sine at half amplitude, so the clips hold real sound well inside the range of -1 to 1.
        for (size_t i = 0; i < wav.samples.size(); ++i)
            wav.samples[i] = 0.5f * static_cast<float>(std::sin(i * 0.3));
        std::string error;
        ASSERT_TRUE(Platform::WriteWavFile((dir / file).string(), wav, error)) << error;
    }
};
