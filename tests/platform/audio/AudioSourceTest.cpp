/*
 * Drives audio sources in a scene and checks what reaches the output. The fixture gives an engine
 * an AudioModule on top of a recording backend; playing a source leads through the module to a
 * backend voice, and later changes to its settings are checked after a frame has advanced. Tests
 * look at the source's own state, the module's voice count or the last recorded settings. The
 * closing tests leave the fixture out, to cover an engine without the module and the choice of the
 * default output.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/log/EngineLog.h"

#include <gtest/gtest.h>
#include <map>

using namespace Platform;

namespace {

// The null backend underneath, with the last settings of every voice kept for inspection.
class RecordingBackend final : public AudioBackend {
public:
    // An entry appears with the first Play or Apply of a voice and goes with DestroyVoice. Stop
    // leaves it in place, so the size counts voices that still exist, not those that sound.
    std::map<Voice, VoiceParams> params;
    // Counts restarts as well as first starts.
    int plays = 0;

    std::string_view name() const override { return "recording"; }
    bool audible() const override { return false; }
    Voice CreateVoice() override { return _inner->CreateVoice(); }
    void DestroyVoice(Voice v) override {
        params.erase(v);
        _inner->DestroyVoice(v);
    }
    void Play(Voice v, const AudioClip& clip, const VoiceParams& p) override {
        ++plays;
        params[v] = p;
        _inner->Play(v, clip, p);
    }
    void Stop(Voice v) override { _inner->Stop(v); }
    void Apply(Voice v, const VoiceParams& p) override {
        params[v] = p;
        _inner->Apply(v, p);
    }
    VoiceState State(Voice v) const override { return _inner->State(v); }
    void Advance(float s) override { _inner->Advance(s); }

private:
    // Voices and their progress come from here, so clips can run to their end without a sound
    // device.
    std::unique_ptr<AudioBackend> _inner = CreateNullAudioBackend();
};

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto b = std::make_unique<RecordingBackend>();
        // Taken before the move. The module owns the backend afterwards, and the pointer holds for
        // as long as the engine keeps the module.
        backend = b.get();
        module = &engine.AddModule<AudioModule>(std::move(b));
        // 1000 mono samples at 1000 Hz, so seconds and clip position convert without rounding
        // trouble.
        clip = AudioClip::FromSamples("tone", 1000, 1, std::vector<int16_t>(1000, 100)); // 1 s
    }

    AudioSource& NewSource(const char* name = "Source") {
        AudioSource& s = engine.scene().CreateObject(name).AddComponent<AudioSource>();
        s.clip = clip.get();
        return s;
    }
    // The settings the output has for the one voice of the test.
    const VoiceParams& Params() {
        // The check does not stop the test, and begin() needs an entry, so call this after a
        // source has played. With two voices it would be unclear whose settings are meant.
        EXPECT_EQ(backend->params.size(), 1u);
        return backend->params.begin()->second;
    }

    Engine engine;
    RecordingBackend* backend;
    AudioModule* module;
    // Declared after the engine and so destroyed before it: sources still in the scene at teardown
    // see their clip go first.
    std::unique_ptr<AudioClip> clip;
};

} // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnRealTimeScaledByPitch) {
    struct Case {
        float pitch;
        float timeScale;
        float after;
        bool playing;
        float time;
    };
    // Audio keeps real time: slow motion of the game does not slow it.
    const Case cases[] = {
        {1.0f, 1.0f, 0.5f, true, 0.5f},  {1.0f, 0.2f, 0.5f, true, 0.5f},   {0.5f, 1.0f, 1.5f, true, 0.75f},
        {2.0f, 1.0f, 0.25f, true, 0.5f}, {1.0f, 1.0f, 1.05f, false, 0.0f}, {2.0f, 1.0f, 0.55f, false, 0.0f},
    };
    // Position is elapsed time times pitch: 1.5 s at 0.5 gives 0.75, and 0.55 s at 2 gives 1.1,
    // past the 1 s clip, so the source has stopped and its time is back at 0.
    for (const Case& c : cases) {
        AudioSource& s = NewSource();
        s.pitch = c.pitch;
        // The time scale is a global setting. Every case sets it, and the last one leaves it at 1
        // for the tests that follow.
        Time::SetTimeScale(c.timeScale);
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0f);
        engine.Advance(c.after);
        EXPECT_EQ(s.isPlaying(), c.playing) << "pitch " << c.pitch << " after " << c.after;
        EXPECT_NEAR(s.time(), c.time, 1e-3) << "pitch " << c.pitch << " after " << c.after;
        // Removed at once, so each case runs with a single source in the scene.
        engine.scene().DestroyImmediate(s.sceneObject());
    }
}

TEST_F(AudioSourceTest, LoopWrapsAndPlayRestartsFromTheStart) {
    AudioSource& s = NewSource();
    s.loop = true;
    s.Play();
    engine.Advance(2.25f);
    EXPECT_TRUE(s.isPlaying());
    // 2.25 s over a 1 s clip is two full rounds and a quarter.
    EXPECT_NEAR(s.time(), 0.25f, 1e-3);
    // Play on a source that is already playing jumps back to the start instead of being ignored.
    s.Play();
    EXPECT_EQ(s.time(), 0.0f);
    engine.Advance(0.1f);
    EXPECT_NEAR(s.time(), 0.1f, 1e-3);
    EXPECT_EQ(module->voiceCount(), 1u) << "a restart reuses the voice";
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    // Time moves on after Stop to show that the loop setting does not bring the sound back.
    engine.Advance(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndDestroyingFreesTheVoice) {
    AudioSource& a = NewSource("A");
    AudioSource& b = NewSource("B");
    a.Play();
    b.Play();
    EXPECT_EQ(module->voiceCount(), 2u);
    a.sceneObject().SetActive(false);
    EXPECT_FALSE(a.isPlaying());
    engine.scene().Destroy(b.sceneObject());
    engine.AdvanceFrames(1);
    // Stopping by disabling keeps the voice for later use; destroying gives it back. What is left
    // after the frame is therefore the voice of A.
    EXPECT_EQ(module->voiceCount(), 1u);
    EXPECT_EQ(backend->params.size(), 1u);
}

TEST_F(AudioSourceTest, PlayWithoutClipOrWhileDisabledWarnsAndDoesNothing) {
    LogCapture log;
    AudioSource& s = NewSource("Speaker");
    s.clip = nullptr;
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.clip = clip.get();
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    // Compares the whole log, so each refused Play must give exactly one line, in this order, and
    // nothing else may be logged.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"AudioSource on 'Speaker': Play without a clip",
                                        "AudioSource on 'Speaker': can not play a disabled audio source"}));
    EXPECT_EQ(backend->plays, 0);
}

TEST_F(AudioSourceTest, ClipDestroyedWhilePlayingLeavesTheSourceSafe) {
    AudioSource& s = NewSource();
    s.Play();
    clip.reset();
    // The reference notices the destroyed clip and reads as empty.
    EXPECT_FALSE(s.clip);
    // The voice was started with the clip that is now gone; this frame has to get through without
    // touching it.
    engine.Advance(0.2f);
    LogCapture log;
    s.Play();
    EXPECT_TRUE(log.Contains("Play without a clip"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    // The object is held back while clip and flag are set, so both are in place when Release
    // enables the source.
    SceneObject& o = engine.scene().CreateHeld("Ambience");
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = clip.get();
    s.playOnAwake = true;
    engine.scene().Release(o);
    EXPECT_TRUE(s.isPlaying());
    o.SetActive(false);
    // Switching off stopped the sound, so the object must start it again on every enabling, not
    // just the first.
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, GainFollowsVolumeMuteAndMixerGroupEachFrame) {
    AudioMixer mixer;
    AudioMixerGroup& master = mixer.AddGroup("Master");
    AudioMixerGroup& sfx = mixer.AddGroup("SFX", &master);
    AudioSource& s = NewSource();
    s.volume = 0.8f;
    s.outputAudioMixerGroup = &sfx;
    master.volume = 0.5f;
    s.Play();
    // 0.8 * 1 * 0.5 = 0.4 from source, SFX and master, recorded by Play itself before any frame
    // has run.
    EXPECT_FLOAT_EQ(Params().gain, 0.4f) << "the start already has the settings";
    s.volume = 2.0f;
    s.pitch = -1.0f;
    engine.AdvanceFrames(1);
    // 1 * 0.5, where an unclamped volume of 2 would give 1.
    EXPECT_FLOAT_EQ(Params().gain, 0.5f) << "volume is clamped to 1";
    // A negative pitch reaches the output as 0; there is no backward playing.
    EXPECT_EQ(Params().pitch, 0.0f);
    sfx.mute = true;
    engine.AdvanceFrames(1);
    EXPECT_EQ(Params().gain, 0.0f);
    // The group's mute is lifted before the source's own is set, so each is shown to silence by
    // itself.
    sfx.mute = false;
    s.mute = true;
    engine.AdvanceFrames(1);
    EXPECT_EQ(Params().gain, 0.0f);
    s.mute = false;
    s.loop = true;
    engine.AdvanceFrames(1);
    // Muting left the volumes alone, so the earlier gain returns.
    EXPECT_FLOAT_EQ(Params().gain, 0.5f);
    EXPECT_TRUE(Params().loop);
}

TEST_F(AudioSourceTest, PositionIsRelativeToTheListener) {
    AudioSource& s = NewSource();
    s.spatialBlend = 1.0f;
    s.transform().SetPosition({10.0f, 0.0f, 5.0f});
    // Set by hand until a listener exists: at (10,0,0) looking along +x, the source is 5 m to the left.
    module->SetListenerPose({10.0f, 0.0f, 0.0f}, glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    s.Play();
    // The offset in the world is (0, 0, 5). Turned into the view of a listener facing +x, that is
    // 5 to the left, hence x = -5 and z = 0.
    EXPECT_NEAR(Params().position.x, -5.0f, 1e-4);
    EXPECT_NEAR(Params().position.z, 0.0f, 1e-4);

    SceneObject& camera = engine.scene().CreateObject("Main Camera");
    camera.AddComponent<AudioListener>();
    camera.transform().SetPosition({0.0f, 0.0f, -5.0f});
    engine.AdvanceFrames(1);
    // The listener component replaces the pose set by hand. Unrotated, it sees the plain
    // difference: (10, 0, 5) - (0, 0, -5) = (10, 0, 10).
    EXPECT_NEAR(Params().position.x, 10.0f, 1e-4);
    EXPECT_NEAR(Params().position.z, 10.0f, 1e-4);
    EXPECT_EQ(module->listenerPosition(), Vector3(0.0f, 0.0f, -5.0f));

    camera.transform().SetPosition({0.0f, 0.0f, 5.0f});
    engine.AdvanceFrames(1);
    EXPECT_NEAR(Params().position.z, 0.0f, 1e-4) << "the listener is followed every frame";

    // A disabled listener no longer moves the pose.
    camera.SetActive(false);
    camera.transform().SetPosition({100.0f, 0.0f, 0.0f});
    engine.AdvanceFrames(1);
    // The last pose stays in force; it neither follows the moved object nor falls back to the
    // origin.
    EXPECT_EQ(module->listenerPosition(), Vector3(0.0f, 0.0f, 5.0f));
}

TEST_F(AudioSourceTest, CopyOfASourceKeepsSettingsButDoesNotPlay) {
    AudioSource& s = NewSource("Template");
    s.volume = 0.3f;
    s.priority = 7;
    s.spatialBlend = 0.5f;
    s.Play();
    // Made while the original is sounding, so the copy would be playing if playback state were
    // copied along with the settings.
    SceneObject& copy = engine.scene().Instantiate(s.sceneObject());
    AudioSource* c = copy.GetComponent<AudioSource>();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->clip, s.clip);
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_EQ(c->priority, 7);
    EXPECT_FLOAT_EQ(c->spatialBlend, 0.5f);
    c->Play();
    // The copy gets a voice of its own instead of taking over the original's.
    EXPECT_EQ(module->voiceCount(), 2u);
}

TEST(AudioModule, WithoutModuleASourceKeepsOnlyTheRequest) {
    Engine engine;
    auto clip = AudioClip::FromSamples("c", 1000, 1, std::vector<int16_t>(100));
    AudioSource& s = engine.scene().CreateObject("S").AddComponent<AudioSource>();
    s.clip = clip.get();
    s.Play();
    // No output exists to ask, so isPlaying answers from what Play and Stop last requested.
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioModule, DefaultDeviceOrNullBackendWithOneLine) {
    LogCapture log;
    // Whether a device opens depends on the machine, so both outcomes are accepted, each with its
    // exact log: nothing on success, one line on the fallback.
    auto backend = AudioModule::OpenDefaultOrNull();
    ASSERT_TRUE(backend);
    if (backend->audible()) {
        EXPECT_TRUE(log.Texts().empty()) << "success is not logged";
    } else {
        EXPECT_EQ(backend->name(), "null");
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                                   "Audio: no output device could be opened; the game runs without sound"}));
    }
    // Whichever backend was found must also survive being installed, advanced and torn down with
    // the engine.
    Engine engine;
    engine.AddModule<AudioModule>(std::move(backend));
    engine.Advance(0.1f);
}
