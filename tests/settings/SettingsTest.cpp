// The player's settings where they land: the mixer's gains in the WAV output, the haptic
// records, the camera's pose under a shake, the analytics file; and the screens' controls.
#include "core/ReactiveVariable.h"
#include "core/SimpleEvent.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WaveMeasure.h"
#include "platform/cameras/ImpulseSource.h"
#include "platform/cameras/LensBrain.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Accessibility.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/HapticsBackend.h"
#include "platform/haptics/HapticsModule.h"
#include "platform/render/Camera.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/Analytics.h"
#include "settings/GameSettings.h"
#include "ui/UISystem.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

using namespace Platform;
using Norvane::Game::Settings::GameSettings;
using Norvane::Systems::Core::Events::SimpleEvent;
using Norvane::Systems::Core::ReactiveVariables::BoolVariable;
using Norvane::Systems::Core::ReactiveVariables::FloatVariable;
using Analytics = Lumetta::QuilloSDK::LumettaSDK::Analytics;

namespace {

// GameSettings ties each variable to what it controls. SFX has Master as its parent, so a sound in
// SFX is scaled by both volumes. All values start at full or on, except the two that reduce
// effects.
constexpr const char* SettingsAssets = R"({ "assets": [
  { "type": "AudioClip", "name": "A440", "file": "a440.wav" },
  { "type": "AudioMixerGroup", "name": "Master" },
  { "type": "AudioMixerGroup", "name": "SFX", "parent": "@Master" },
  { "type": "AudioMixer", "name": "Mixer", "groups": ["@Master", "@SFX"] },
  { "type": "FloatVariable", "name": "MasterVolume", "val": 1 },
  { "type": "FloatVariable", "name": "EffectsVolume", "val": 1 },
  { "type": "BoolVariable", "name": "HapticsOn", "val": true },
  { "type": "FloatVariable", "name": "HapticStrength", "val": 1 },
  { "type": "BoolVariable", "name": "ReducedMotion", "val": false },
  { "type": "BoolVariable", "name": "ReducedFlashes", "val": false },
  { "type": "BoolVariable", "name": "AnalyticsOn", "val": true },
  { "type": "GameSettings", "name": "GameSettings", "_masterVolume": "@MasterVolume",
    "_effectsVolume": "@EffectsVolume", "_masterGroup": "@Master", "_effectsGroup": "@SFX",
    "_haptics": "@HapticsOn", "_hapticStrength": "@HapticStrength", "_reducedMotion": "@ReducedMotion",
    "_reducedFlashes": "@ReducedFlashes", "_analytics": "@AnalyticsOn" } ] })";

// Content of the settings with a steady tone to play, in a directory of its own.
class SettingsTest : public ::testing::Test {
protected:
    // Writes one second of a 440 Hz tone and the two JSON files, all of which must exist before
    // Load() runs. The second holds 440 whole periods, so the clip loops without a click that
    // would disturb the measured level.
    SettingsTest() {
        WavData tone;
        tone.sampleRate = 44100;
        tone.channels = 1;
        tone.samples.resize(44100);
        for (size_t i = 0; i < tone.samples.size(); ++i)
            tone.samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * double(i) / 44100.0));
        std::string error;
        EXPECT_TRUE(WriteWavFile((dir.path() / "a440.wav").string(), tone, error)) << error;
        // The database is pointed at the directory; this file names the asset file to read from
        // it.
        std::ofstream(dir.path() / "game.json") << R"({ "assets": ["settings.json"] })";
        std::ofstream(dir.path() / "settings.json") << SettingsAssets;
    }

    // Loads the content into the current engine.
    Content::AssetDatabase& Load(Engine& engine) {
        // A new engine gets its own database, so variables begin at their values from the content
        // each time, whatever an earlier round set.
        auto& db = engine.AddModule<Content::AssetDatabase>();
        EXPECT_TRUE(db.Load(dir.path())) << (db.errors().empty() ? "" : db.errors().front().ToString());
        return db;
    }
    // The name must belong to an asset of type T: EXPECT_NE records a miss but does not stop, and
    // the pointer is dereferenced right after it.
    template <class T> static T& Var(Content::AssetDatabase& db, const char* name) {
        T* v = db.Find<T>(name);
        EXPECT_NE(v, nullptr) << name;
        return *v;
    }

    TempDir dir;
};

// Plays one looping tone through SFX, changes the volumes every 0.4 seconds, then measures each
// stretch of the finished file. The expected gain is the product of the two: 1, 0.5, 0.25 and 0.
// The last phase has the effects at full and is still silent, because the parent group is at 0.
TEST_F(SettingsTest, VolumesReachTheWavOutputThroughTheMixerGroupsAtOnce) {
    const std::string out = (dir.path() / "out.wav").string();
    std::string error;
    auto backend = OpenWaveFileOutput(out, error);
    ASSERT_TRUE(backend) << error;
    // Seconds of output at which each setting was made, and the gain expected after it.
    struct Phase {
        float master, effects;
        double from = 0.0;
    };
    std::vector<Phase> phases = {{1.0f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 1.0f}};
    {
        // The engine lives in this block alone so that it is gone before the file is read below.
        Engine engine;
        engine.AddModule<AudioModule>(std::move(backend));
        auto& db = Load(engine);
        auto& source = engine.scene().CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = Ref<AudioClip>(db.Find<AudioClip>("A440"));
        // The four phases take 1.6 seconds and the clip only one, so without looping the tone
        // would stop within the third phase.
        source.loop = true;
        source.outputAudioMixerGroup = Ref<AudioMixerGroup>(db.Find<AudioMixerGroup>("SFX"));
        source.Play();
        for (Phase& p : phases) {
            Var<FloatVariable>(db, "MasterVolume").SetValue(p.master);
            Var<FloatVariable>(db, "EffectsVolume").SetValue(p.effects);
            // Taken after the change and before time moves on, so it marks where in the output the
            // new gain begins.
            p.from = engine.time().unscaledTime;
            engine.Advance(0.4f);
        }
    } // the file is complete once the device closes with the engine
    WavData wav;
    ASSERT_TRUE(ReadWavFile(out, wav, error)) << error;
    // The window starts 0.1 seconds after the change and ends 0.05 before the next, which keeps
    // samples from around a change out of the measurement.
    const double full = Measure(wav, phases[0].from + 0.1, phases[0].from + 0.35).rms;
    // A sine of amplitude 0.5 has an RMS of about 0.35. The check makes sure there was sound at
    // all before the loop divides by this value.
    ASSERT_GT(full, 0.1);
    for (size_t i = 1; i < phases.size(); ++i) {
        const double rms = Measure(wav, phases[i].from + 0.1, phases[i].from + 0.35).rms;
        // Measured against the first phase, so only the ratio counts: 0.5 and 0.5 should give
        // 0.25, within 0.03.
        EXPECT_NEAR(rms / full, phases[i].master * phases[i].effects, 0.03)
            << "master " << phases[i].master << ", effects " << phases[i].effects;
    }
}

TEST_F(SettingsTest, AVolumeOutOfRangeInTheSaveIsBroughtIntoItAtStartUp) {
    Engine engine;
    auto& db = Load(engine);
    // As the storage system leaves them: overwritten without a notification.
    Var<FloatVariable>(db, "MasterVolume").SetValEventless(7.5f);
    Var<FloatVariable>(db, "EffectsVolume").SetValEventless(-2.0f);
    // The eventless writes told no listener, so it falls to this call to read the values. It has
    // to correct the variables and the groups alike: 7.5 becomes 1 and -2 becomes 0 in both.
    db.Find<GameSettings>("GameSettings")->Initialize();
    EXPECT_EQ(Var<FloatVariable>(db, "MasterVolume").Value(), 1.0f);
    EXPECT_EQ(Var<FloatVariable>(db, "EffectsVolume").Value(), 0.0f);
    EXPECT_EQ(db.Find<AudioMixerGroup>("Master")->volume, 1.0f);
    EXPECT_EQ(db.Find<AudioMixerGroup>("SFX")->volume, 0.0f);
}

TEST_F(SettingsTest, TheHapticsSwitchAndStrengthShowInTheRecords) {
    struct Case {
        bool on;
        float strength;
        size_t records;       // an impulse and a pattern, when on
        float intensity;      // of the impulse played at 0.8
        float rumbleLow;      // of the pattern's first segment, played at 0.6
        int androidAmplitude; // of the pattern's first segment, played at 200
    };
    const Case cases[] = {
        {true, 1.0f, 2, 0.8f, 0.6f, 200},
        {true, 0.5f, 2, 0.4f, 0.3f, 100},
        {false, 1.0f, 0, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        // The null backend stands in for a device; the checks read what Haptics recorded. Each
        // case builds its engine and sets the backend again, and expects a count of its own, not
        // one added to the case before.
        HapticsModule::Get().SetBackend(CreateNullHapticsBackend());
        auto& db = Load(engine);
        Var<BoolVariable>(db, "HapticsOn").SetValue(c.on);
        Var<FloatVariable>(db, "HapticStrength").SetValue(c.strength);
        Haptics::Impulse(HapticImpact::Medium, 0.8f);
        HapticPattern pattern;
        // The lists run in parallel, one entry per segment: the first segment is on and the second
        // is silent, so index 0 is the one to check.
        pattern.androidPattern = pattern.rumblePattern = {50, 50};
        pattern.androidAmplitudes = {200, 0};
        pattern.rumbleLowFrequency = pattern.rumbleHighFrequency = {0.6f, 0.0f};
        Haptics::Pattern(pattern);
        const auto& records = Haptics::records();
        // Stops the test on a wrong count, because the lines below index the records.
        ASSERT_EQ(records.size(), c.records) << "on " << c.on;
        // With haptics off there is no record to look into.
        if (!c.on) continue;
        EXPECT_FLOAT_EQ(records[0].impulse.intensity, c.intensity) << "strength " << c.strength;
        EXPECT_FLOAT_EQ(records[1].pattern->rumbleLowFrequency[0], c.rumbleLow);
        EXPECT_EQ(records[1].pattern->androidAmplitudes[0], c.androidAmplitude);
    }
}

// The round without reduced motion comes first and shows that this setup does move the camera;
// otherwise a camera that never shakes would pass the second round.
TEST_F(SettingsTest, ReducedMotionStillsTheCameraShake) {
    for (bool reduced : {false, true}) {
        Engine engine;
        auto& db = Load(engine);
        SceneObject& main = engine.scene().CreateObject("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<Camera>();
        main.AddComponent<LensBrain>();
        // The rest position from which the loop below measures each frame's distance.
        main.transform().SetPosition({1, 1, 1});
        auto& source = engine.scene().CreateObject("Barrel").AddComponent<ImpulseSource>();
        source.amplitude = 0.3f;
        source.duration = 1.0f;
        engine.AdvanceFrames(1);
        Var<BoolVariable>(db, "ReducedMotion").SetValue(reduced);
        // The flag is checked in both rounds before the impulse, so a failure here points to the
        // setting and not to the camera.
        EXPECT_EQ(Accessibility::reducedMotion(), reduced);
        source.GenerateImpulse();
        float largest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            engine.AdvanceFrames(1);
            // A shake passes near its rest position on the way, so a single frame proves little;
            // the largest offset over 30 frames is kept.
            largest = std::max(largest, glm::length(main.transform().position() - Vector3(1, 1, 1)));
        }
        // Reduced motion means no movement whatever, hence the exact zero. Otherwise the offset
        // must pass 0.15, half the source's amplitude of 0.3.
        if (reduced)
            EXPECT_EQ(largest, 0.0f);
        else
            EXPECT_GT(largest, 0.15f);
    }
}

TEST_F(SettingsTest, WithoutTheConsentNoAnalyticsFileIsWritten) {
    // Apart from the content's directory, so the only file looked for here is the one the
    // analytics write.
    TempDir data;
    Application::SetPersistentDataPath(data.path().string());
    const auto file = data.path() / Analytics::FileName;
    // The round without consent has to come first: the file written with consent stays on disk and
    // would make the other round fail.
    for (bool consent : {false, true}) {
        Engine engine;
        auto& db = Load(engine);
        Var<BoolVariable>(db, "AnalyticsOn").SetValue(consent);
        // Events come in by two routes, the level tracker and a custom event, and the consent has
        // to hold back both.
        Lumetta::QuilloSDK::LevelTracker(3).ProgressionStart();
        Analytics::CustomEvent("level_complete", 3);
        // Without the flush, a missing file might only mean that events were still waiting to be
        // written.
        Analytics::Flush();
        EXPECT_EQ(std::filesystem::exists(file), consent);
    }
    // Unloaded, the content gives the consent back: the next run's content decides afresh.
    EXPECT_TRUE(Analytics::enabled());
    // Comes after the check of enabled() and while the data directory still exists, since the
    // analytics file lies in it.
    Analytics::Shutdown();
    Application::SetPersistentDataPath("");
}

} // namespace
