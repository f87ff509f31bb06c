// The older audio pair: the same sources, without the cool-down and slow motion.
#include "audio/AudioSystem.h"

#include "AudioFixture.h"
#include "audio/AudioData.h"

using Norvane::Systems::Audio::AudioData;
using Orbix::Systems::Audio::AudioSystem;
using Platform::AudioSource;
using Platform::LogCapture;

namespace {

// Runs beside the newer system that the base fixture holds as system. The tests reach this older
// one through old and look at its sources alone.
class AudioSystemTest : public AudioFixture {
protected:
    void SetUp() override {
        Load(R"(
          { "type": "AudioSystem", "name": "OldAudioSystem",
            "audioSourceTemplate": "@SourceTemplate:AudioSource", "audioMixer": "@Mixer" },
          { "type": "AudioData", "name": "Door", "audioSystem": "@OldAudioSystem", "mixerChannel": "SFX",
            "sounds": [ { "clips": [ { "clip": "@HalfSecond", "pitchRange": [1.3, 1.3] } ] },
                        { "langKey": "en", "clips": [ { "clip": "@QuarterSecond" } ] } ] },
          { "type": "AudioData", "name": "Hum", "audioSystem": "@OldAudioSystem", "useDifferentAudioSource": true,
            "isLoop": true, "sounds": [ { "clips": [ { "clip": "@OneSecond" } ] } ] })");
        old = db.Find<AudioSystem>("OldAudioSystem");
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use old
        // without checking it.
        ASSERT_TRUE(old);
        // The tests dereference audioSourcesParent straight after SetUp, so initialising has to
        // come first.
        old->Initialize();
    }
    // Gathers the sources now in use. Both tests rely on it shrinking once a sound is over.
    std::vector<AudioSource*> OldSources() const {
        std::vector<AudioSource*> out;
        for (Platform::Transform* child : old->audioSourcesParent()->children())
            if (child->sceneObject().activeSelf()) // the pool's spares wait there inactive
                out.push_back(child->sceneObject().GetComponent<AudioSource>());
        return out;
    }
    AudioData& Data(const char* name) { return *db.Find<AudioData>(name); }

    AudioSystem* old = nullptr;
};

} // namespace

TEST_F(AudioSystemTest, PlaysStopsAndNeverReportsInitialised) {
    EXPECT_EQ(old->audioSourcesParent()->sceneObject().name(), "AudioSourcesParent");
    EXPECT_FALSE(old->IsInitialized()) << "only the newer audio system reports itself initialised";

    // This starts slow motion on the newer system. A pitch of 0.5 on Door would mean that the two
    // systems share state.
    system->StartSlowMotion();
    Data("Door").Play();
    Data("Door").Play();
    ASSERT_EQ(OldSources().size(), 2u);
    EXPECT_FLOAT_EQ(OldSources()[0]->pitch, 1.3f) << "no slow-motion pitch in the older system";
    EXPECT_EQ(OldSources()[0]->outputAudioMixerGroup->path(), "Master/SFX");
    // At pitch 1.3 the half-second clip lasts 0.5 / 1.3, about 0.38 s, so 0.55 s outlasts both
    // copies.
    engine.Advance(0.55f);
    EXPECT_TRUE(OldSources().empty());

    Data("Hum").Play();
    AudioSource* hum = old->DedicatedSource(Clip("OneSecond"));
    ASSERT_TRUE(hum);
    EXPECT_TRUE(hum->loop);
    EXPECT_EQ(system->DedicatedSource(Clip("OneSecond")), nullptr) << "each system keeps its own sources";
    Data("Hum").Stop();
    EXPECT_EQ(old->DedicatedSource(Clip("OneSecond")), nullptr);
    // Played again so that StopAll has a source to remove; after the Stop above the last check
    // would pass by itself.
    Data("Hum").Play();
    old->StopAll();
    EXPECT_EQ(old->DedicatedSource(Clip("OneSecond")), nullptr);
}

TEST_F(AudioSystemTest, SameKeyLookupAndStopRule) {
    LogCapture log;
    Data("Door").Play("en");
    ASSERT_EQ(OldSources().size(), 1u);
    EXPECT_EQ(OldSources()[0]->clip.Get(), Clip("QuarterSecond"));
    // Door lacks both the dedicated-source flag and a "de" set. Two messages in this order show
    // that Stop goes on to the key lookup after the first complaint.
    Data("Door").Stop("de");
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  ": You are trying to stop a sound that does not using a different audio source every time",
                  ": The sound with lang key de does not exist"}));
    EXPECT_TRUE(OldSources()[0]->isPlaying()) << "temporary sources are never stopped";
}
