/*
 * Plays a small catalogue of sounds through the audio system and checks the sources that result:
 * their number, clip, pitch, volume, routing and lifetime. Sounds hold the settings, and playing
 * one makes the system set up either a temporary source, which goes back to a pool after its clip,
 * or a dedicated source kept per clip until it is stopped. Cool-down and slow motion are state of
 * the system, so one sound's play can affect another's. Time moves when a test advances the
 * engine, so checks made without an advance see the same instant. Tests that change the global
 * time scale set it back to 1.
 */
#include "AudioFixture.h"
#include "platform/time/Time.h"

using Platform::AudioSource;
using Platform::LogCapture;
using Platform::Time;

namespace {

// Sounds covering each flag; volumes and pitches are fixed ranges unless a test needs a draw.
const char* Sounds = R"(
  { "type": "VeskAudioData", "name": "Shot", "audioSystem": "@AudioSystem", "coolDownAfter": true,
    "sounds": [ { "clips": [ { "clip": "@HalfSecond", "volumeRange": [0.5, 0.5], "pitchRange": [1.2, 1.2] } ] } ] },
  { "type": "VeskAudioData", "name": "Coin", "audioSystem": "@AudioSystem", "coolDownAfter": true,
    "sounds": [ { "clips": [ { "clip": "@QuarterSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Step", "audioSystem": "@AudioSystem", "mixerChannel": "SFX",
    "sounds": [ { "clips": [ { "clip": "@HalfSecond", "pitchRange": [1.2, 1.2] } ] } ] },
  { "type": "VeskAudioData", "name": "Alarm", "audioSystem": "@AudioSystem", "useDifferentAudioSource": true,
    "isLoop": true, "mixerChannel": "Music",
    "sounds": [ { "clips": [ { "clip": "@OneSecond", "volumeRange": [0.8, 0.8], "pitchRange": [1.2, 1.2] } ] } ] },
  { "type": "VeskAudioData", "name": "Radio", "audioSystem": "@AudioSystem", "useDifferentAudioSource": true,
    "unscaledTime": true,
    "sounds": [ { "clips": [ { "clip": "@QuarterSecond", "pitchRange": [1.1, 1.1] } ] } ] },
  { "type": "VeskAudioData", "name": "Ambience", "audioSystem": "@AudioSystem", "isLoop": true,
    "sounds": [ { "clips": [ { "clip": "@QuarterSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Voice", "audioSystem": "@AudioSystem", "useDifferentAudioSource": true,
    "sounds": [ { "langKey": "default", "clips": [ { "clip": "@OneSecond" } ] },
                { "langKey": "en", "clips": [ { "clip": "@HalfSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Nowhere", "audioSystem": "@AudioSystem", "mixerChannel": "Voices",
    "sounds": [ { "clips": [ { "clip": "@QuarterSecond" } ] } ] })";

// The base fixture supplies the engine, the clips and the system; this class adds the sounds
// above. Each test gets a new fixture object, so cool-downs and sources do not carry over.
class VeskAudioSystemTest : public AudioFixture {
protected:
    void SetUp() override { Load(Sounds); }
};

} // namespace

TEST_F(VeskAudioSystemTest, InitializeMakesTheParentAndReportsInitialised) {
    ASSERT_TRUE(system->audioSourcesParent());
    EXPECT_EQ(system->audioSourcesParent()->sceneObject().name(), "AudioSourceParent");
    EXPECT_TRUE(system->IsInitialized());
}

// Shot and Coin both carry the flag and use different clips, so a dropped Coin proves that the
// cool-down belongs to the system and not to one sound.
TEST_F(VeskAudioSystemTest, SharedCoolDownDropsFlaggedSoundsForOneAndAHalfSecondsOfRealTime) {
    struct Case {
        float gap;
        float timeScale;
        bool secondPlays;
    };
    // Slow motion stretches game time, not the cool-down.
    const Case cases[] = {{1.0f, 1.0f, false}, {1.6f, 1.0f, true}, {1.0f, 0.2f, false}, {1.6f, 0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " at time scale " << c.timeScale);
        // Two seconds outlast the 1.5 s cool-down left by the previous case, whose time scale is
        // already back at 1.
        engine.Advance(2.0f);
        Time::SetTimeScale(c.timeScale);
        const size_t before = Sources().size();
        Sound("Shot").Play();
        EXPECT_EQ(Sources().size(), before + 1);
        engine.Advance(c.gap);
        // Counted again because Shot ends during the gap: 0.5 s at pitch 1.2 lasts about 0.42 s.
        // The difference below is then Coin's alone.
        const size_t between = Sources().size();
        Sound("Coin").Play();
        EXPECT_EQ(Sources().size(), between + (c.secondPlays ? 1 : 0));
        Time::SetTimeScale(1.0f);
    }
}

// Shot starts the cool-down at 0 s and Step plays at 1.0 s. At 1.6 s the cool-down must be over;
// had Step restarted it, it would run until 2.5 s.
TEST_F(VeskAudioSystemTest, UnflaggedSoundPlaysDuringTheCoolDownAndDoesNotRestartIt) {
    Sound("Shot").Play();
    engine.Advance(1.0f);
    Sound("Step").Play();
    EXPECT_EQ(Playing().size(), 1u) << "the shot has ended; the step plays";
    EXPECT_EQ(Playing()[0]->clip.Get(), Clip("HalfSecond"));
    EXPECT_TRUE(system->coolDownRunning());
    engine.Advance(0.6f);
    EXPECT_FALSE(system->coolDownRunning());
    // Step began 0.6 s ago and lasts about 0.42 s, so Coin is the one sound left to find.
    Sound("Coin").Play();
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->clip.Get(), Clip("QuarterSecond"));
}

TEST_F(VeskAudioSystemTest, DedicatedSourceRestartsWhileTemporarySourcesOverlap) {
    Sound("Alarm").Play();
    engine.Advance(0.3f);
    AudioSource* alarm = system->DedicatedSource(Clip("OneSecond"));
    ASSERT_TRUE(alarm);
    // time() is the position in the clip, not the time since the start, so 0.3 s at pitch 1.2
    // reads 0.36 s.
    EXPECT_NEAR(alarm->time(), 0.3f * 1.2f, 1e-3);
    Sound("Alarm").Play();
    EXPECT_EQ(system->DedicatedSource(Clip("OneSecond")), alarm);
    // An exact comparison works because no frame runs between the second Play and this line.
    EXPECT_EQ(alarm->time(), 0.0f) << "restarted from the beginning";
    EXPECT_TRUE(alarm->loop);
    EXPECT_FLOAT_EQ(alarm->volume, 0.8f);

    Sound("Step").Play();
    engine.Advance(0.1f);
    Sound("Step").Play();
    // Listed in the order they were started: the alarm, the first step, the second step. The first
    // step is 0.1 s ahead and, at about 0.42 s long, still playing.
    const auto playing = Playing();
    ASSERT_EQ(playing.size(), 3u);
    EXPECT_NE(playing[1], playing[2]);
    EXPECT_GT(playing[1]->time(), playing[2]->time());
}

// Follows two kept sources through a whole slow motion. Alarm is drawn at 1.2 and Radio at 1.1, so
// both have to move to reach 0.5 and neither can pass by standing still.
TEST_F(VeskAudioSystemTest, SlowMotionPitchForNewAndKeptSounds) {
    Sound("Alarm").Play();
    Sound("Radio").Play();
    AudioSource* alarm = system->DedicatedSource(Clip("OneSecond"));
    AudioSource* radio = system->DedicatedSource(Clip("QuarterSecond"));
    ASSERT_TRUE(alarm && radio);
    EXPECT_FLOAT_EQ(alarm->pitch, 1.2f);

    system->StartSlowMotion();
    EXPECT_TRUE(system->slowMotionStarted());
    // The glide must be unfinished at 0.25 s and complete at 0.55 s, the two moments checked here.
    engine.Advance(0.25f);
    EXPECT_LT(alarm->pitch, 1.2f);
    EXPECT_GT(alarm->pitch, 0.5f) << "glides, no jump";
    engine.Advance(0.3f);
    EXPECT_FLOAT_EQ(alarm->pitch, 0.5f);
    // Radio does not loop, and its quarter-second clip is over by now even at pitch 0.5
    // throughout. Its source is kept all the same, so its pitch can still be read.
    EXPECT_FLOAT_EQ(radio->pitch, 0.5f) << "kept sounds bend even when flagged unscaledTime";

    Sound("Step").Play();
    // The newest source is last in the list. Step has its own pitch of 1.2, so 0.5 shows that a
    // new sound takes the slow-motion pitch at once.
    EXPECT_FLOAT_EQ(Sources().back()->pitch, 0.5f);
    Sound("Radio").Play();
    EXPECT_FLOAT_EQ(radio->pitch, 1.1f) << "a sound flagged unscaledTime starts at its own pitch";

    system->StopSlowMotion();
    engine.Advance(0.55f);
    EXPECT_FLOAT_EQ(alarm->pitch, 1.0f) << "back to 1, not to its drawn pitch";
    Sound("Step").Play();
    EXPECT_FLOAT_EQ(Sources().back()->pitch, 1.2f);
}

// Reverses a glide before it has finished. The danger is that the downward glide goes on beside
// the upward one and the two pull the pitch back and forth.
TEST_F(VeskAudioSystemTest, SlowMotionGlidesRunOnGameTimeAndAReversalGlidesStraightBack) {
    Sound("Alarm").Play();
    AudioSource* alarm = system->DedicatedSource(Clip("OneSecond"));
    Time::SetTimeScale(0.5f);
    system->StartSlowMotion();
    engine.Advance(0.6f);
    EXPECT_GT(alarm->pitch, 0.5f) << "0.6 s of real time is 0.3 s of game time";
    system->StopSlowMotion();
    float last = alarm->pitch;
    // Frame 24 stands for 0.4 s in a later test, so 70 frames are about 1.17 s of real time, or
    // 0.58 s of game time at scale 0.5: enough for the glide back.
    for (int i = 0; i < 70; ++i) {
        engine.AdvanceFrames(1);
        // Checked every frame, as a pitch that dipped and then recovered would still end at 1.
        EXPECT_GE(alarm->pitch, last) << "frame " << i << ": only the glide back to 1 moves the pitch";
        last = alarm->pitch;
    }
    EXPECT_FLOAT_EQ(alarm->pitch, 1.0f);
    Time::SetTimeScale(1.0f);
}

// Voice has the sets "default" (one second) and "en" (half a second), so the clip that gets a
// source tells which set was chosen.
TEST_F(VeskAudioSystemTest, MissingLangKeyLogsAndPlaysTheDefaultSet) {
    LogCapture log;
    Sound("Voice").Play("en");
    EXPECT_TRUE(system->DedicatedSource(Clip("HalfSecond")));
    EXPECT_TRUE(log.Texts().empty());
    Sound("Voice").Play("fr");
    EXPECT_TRUE(system->DedicatedSource(Clip("OneSecond")));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{": The sound with lang key fr does not exist"});
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Error);
    // With keys compared regardless of case, "EN" would find the "en" set and log nothing.
    Sound("Voice").Play("EN");
    EXPECT_EQ(log.Count("lang key EN does not exist"), 1u) << "keys are case-sensitive";
}

TEST_F(VeskAudioSystemTest, OneShotTemporarySourceLivesUntilItsClipHasPlayedAtItsPitch) {
    // The half-second clip at its pitch 1.2, or at the slow-motion 0.5, whatever the time scale
    // and whatever happens to slow motion while it plays.
    struct Case {
        const char* what;
        float timeScale;
        bool slowMotion;
        bool endSlowMotionMidway;
        // Expected length in real time, or 0 where it is not checked. If slow motion ends midway,
        // 0.4 s at pitch 0.5 uses 0.2 s of the clip, and how long the rest takes depends on the
        // pitch after that.
        float realSeconds;
    };
    // The lengths are the clip's 0.5 s divided by its pitch: about 0.42 s at 1.2, and 1.0 s at
    // 0.5. The time scale plays no part, as the second case shows with 0.2.
    const Case cases[] = {
        {"pitch 1.2", 1.0f, false, false, 0.5f / 1.2f},
        {"pitch 1.2 in slowed time", 0.2f, false, false, 0.5f / 1.2f},
        {"slow motion, pitch 0.5", 0.5f, true, false, 1.0f},
        {"slow motion ending after 0.4 s", 0.5f, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::SetTimeScale(c.timeScale);
        if (c.slowMotion) system->StartSlowMotion();
        Sound("Step").Play();
        ASSERT_EQ(Sources().size(), 1u);
        AudioSource* step = Sources()[0];
        // Unscaled time, because three of the cases slow the game clock while the sound goes on in
        // real time.
        const double start = engine.time().unscaledTime;
        float played = 0.0f;
        // The cap of 600 frames ends the loop if the source is never released. The pitch is read
        // before each advance, while the source is still listed as in use.
        for (int frame = 0; frame < 600 && !Sources().empty(); ++frame) {
            if (c.endSlowMotionMidway && frame == 24) system->StopSlowMotion();
            // Adds up how much of the clip each frame consumes: frame length times current pitch.
            // The sum must reach 0.5 s however the pitch changes, with three frames allowed for
            // rounding to whole frames.
            played += step->pitch * Platform::Engine::TestFrame;
            engine.AdvanceFrames(1);
        }
        EXPECT_TRUE(Sources().empty());
        EXPECT_NEAR(played, 0.5f, 3.0f * Platform::Engine::TestFrame)
            << "the whole clip was heard, and no more";
        if (c.realSeconds > 0.0f) {
            EXPECT_NEAR(engine.time().unscaledTime - start, c.realSeconds, 3.0 * Platform::Engine::TestFrame);
        }
        if (c.slowMotion) system->StopSlowMotion();
        engine.Advance(1.0f);
    }
    Time::SetTimeScale(1.0f);

    Sound("Ambience").Play();
    // Two seconds are eight lengths of this clip, so a source released after one pass would be
    // long gone.
    engine.Advance(2.0f);
    ASSERT_EQ(Sources().size(), 1u) << "a looping temporary source stays";
    EXPECT_TRUE(Sources()[0]->isPlaying());
    EXPECT_EQ(system->dedicatedSourceCount(), 0u);
}

// Reuse must not show from outside: old handles go dead and the next sound finds template
// settings, while the object count proves that the object itself was reused.
TEST_F(VeskAudioSystemTest, APlayedTemporarySourceIsReusedAsAFreshCopyAndReadsAsDestroyed) {
    Sound("Step").Play(); // routed to SFX, pitch 1.2
    ASSERT_EQ(Sources().size(), 1u);
    const Platform::Ref<AudioSource> step(Sources()[0]);
    // The id is copied now because the handle cannot be followed once the source is back in the
    // pool.
    const uint64_t stepId = step->GetInstanceID();
    const Platform::Ref<Platform::SceneObject> stepObject(&step->sceneObject());
    step->mute = true; // a change of its own that must not carry over
    engine.Advance(1.0f);
    EXPECT_TRUE(Sources().empty());
    EXPECT_FALSE(step) << "a source back in the pool reads as destroyed";
    EXPECT_FALSE(stepObject);
    // Taken with the spare already waiting, so the count includes it. A play that made a new
    // object instead would raise the number.
    const size_t objects = engine.scene().objectCount();

    struct Case {
        const char* sound;
        const char* clip;
        const char* group; // null: the template's output
        float pitch;
    };
    // The order matters. Coin has no channel and follows a Step routed to SFX at pitch 1.2, so
    // leftovers of either would show; Step then has to be routed afresh.
    const Case cases[] = {{"Coin", "QuarterSecond", nullptr, 1.0f},
                          {"Step", "HalfSecond", "Master/SFX", 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        Sound(c.sound).Play();
        ASSERT_EQ(Sources().size(), 1u);
        AudioSource* s = Sources()[0];
        EXPECT_EQ(engine.scene().objectCount(), objects) << "the spare carried the sound";
        EXPECT_NE(s->GetInstanceID(), stepId);
        EXPECT_EQ(s->clip.Get(), Clip(c.clip));
        // A missing group becomes an empty string on both sides, so one comparison serves both
        // cases and no null is dereferenced.
        EXPECT_EQ(s->outputAudioMixerGroup ? s->outputAudioMixerGroup->path() : std::string(),
                  c.group ? c.group : "");
        EXPECT_FLOAT_EQ(s->pitch, c.pitch);
        EXPECT_FALSE(s->mute);
        EXPECT_EQ(s->priority, 64);
        EXPECT_FLOAT_EQ(s->spatialBlend, 0.25f);
        EXPECT_TRUE(s->isPlaying());
        engine.Advance(1.0f);
    }
    // Two at once: the one spare and a fresh copy.
    Sound("Coin").Play();
    Sound("Step").Play();
    EXPECT_EQ(Playing().size(), 2u);
    engine.Advance(1.0f);
    // The spares go with their parent like any source.
    engine.scene().Destroy(system->audioSourcesParent()->sceneObject());
    engine.AdvanceFrames(1);
    Sound("Step").Play();
    ASSERT_EQ(Sources().size(), 1u);
    EXPECT_TRUE(Sources()[0]->isPlaying());

    // A stopped kept source goes back too, and carries the next temporary sound: unlooped.
    Sound("Alarm").Play();
    // Counted while the alarm still has its source. The same count after Stop and a new Step means
    // that Step runs on the alarm's former object.
    const size_t withAlarm = engine.scene().objectCount();
    Sound("Alarm").Stop();
    Sound("Step").Play();
    EXPECT_EQ(engine.scene().objectCount(), withAlarm);
    ASSERT_EQ(Playing().size(), 2u);
    // Index 0 is the Step started just above, still playing as no time has passed. Index 1 carried
    // the alarm before, so its loop, clip and Music group must all have been replaced.
    AudioSource* second = Playing()[1];
    EXPECT_FALSE(second->loop);
    EXPECT_EQ(second->clip.Get(), Clip("HalfSecond"));
    EXPECT_EQ(second->outputAudioMixerGroup->path(), "Master/SFX");
}

TEST_F(VeskAudioSystemTest, StopStopAllAndFreshSourcesAfterwards) {
    Sound("Alarm").Play();
    Sound("Voice").Play();
    // Alarm and Voice's default set both use the one-second clip. Dedicated sources are found by
    // clip, so the second Play takes over the first one's source.
    EXPECT_EQ(system->dedicatedSourceCount(), 1u) << "sounds of the same clip share its kept source";
    Sound("Radio").Play();
    Sound("Step").Play();
    AudioSource* alarm = system->DedicatedSource(Clip("OneSecond"));
    EXPECT_EQ(system->dedicatedSourceCount(), 2u);

    LogCapture log;
    Sound("Alarm").Stop();
    EXPECT_FALSE(alarm->isPlaying());
    EXPECT_EQ(system->DedicatedSource(Clip("OneSecond")), nullptr);
    EXPECT_TRUE(system->DedicatedSource(Clip("QuarterSecond")));
    EXPECT_TRUE(log.Texts().empty());
    Sound("Step").Stop();
    EXPECT_EQ(
        log.Texts(),
        std::vector<std::string>{
            ": You are trying to stop a sound that does not using a different audio source every time"});
    engine.AdvanceFrames(1);
    // Radio's kept source and the temporary Step remain, in the order they were played.
    ASSERT_EQ(Sources().size(), 2u) << "the temporary step is not affected";
    EXPECT_EQ(Sources()[1]->clip.Get(), Clip("HalfSecond"));
    EXPECT_TRUE(Sources()[1]->isPlaying());

    Sound("Alarm").Play();
    Sound("Radio").Play();
    // Compares ids, not addresses: a pooled source can come back as the same object, but it gets a
    // new id.
    const uint64_t second = system->DedicatedSource(Clip("OneSecond"))->GetInstanceID();
    system->StopAll();
    EXPECT_EQ(system->dedicatedSourceCount(), 0u);
    engine.AdvanceFrames(1);
    Sound("Alarm").Play();
    AudioSource* third = system->DedicatedSource(Clip("OneSecond"));
    ASSERT_TRUE(third);
    EXPECT_NE(third->GetInstanceID(), second);
    EXPECT_TRUE(third->isPlaying());
}

TEST_F(VeskAudioSystemTest, RoutesByMixerGroupNameAndKeepsTheTemplateSettings) {
    Sound("Step").Play();
    Sound("Alarm").Play();
    Sound("Coin").Play();
    // The order of play gives the indexes: Step, Alarm, Coin. No time passes, so all three are
    // still in use.
    const auto sources = Sources();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0]->outputAudioMixerGroup->path(), "Master/SFX");
    EXPECT_EQ(sources[1]->outputAudioMixerGroup->path(), "Master/Music");
    EXPECT_FALSE(sources[2]->outputAudioMixerGroup) << "no channel: the template's output";
    for (auto* s : sources) {
        EXPECT_EQ(s->priority, 64);
        EXPECT_FLOAT_EQ(s->spatialBlend, 0.25f);
    }
    // "Voices" matches no mixer group. The sound must still play, with the problem reported once.
    LogCapture log;
    Sound("Nowhere").Play();
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  ": No audio mixer group matches \"Voices\"; the sound keeps its template's output"});
    EXPECT_TRUE(Sources().back()->isPlaying());
}

TEST_F(VeskAudioSystemTest, SetVolumeChangesTheKeptSourceUntilItIsPlayedAgain) {
    Sound("Alarm").Play();
    // Changes the live source and leaves the sound's own range of 0.8 to 0.8 alone, which is why
    // the next Play brings 0.8 back.
    Sound("Alarm").SetVolume(0.3f);
    EXPECT_FLOAT_EQ(system->DedicatedSource(Clip("OneSecond"))->volume, 0.3f);
    Sound("Alarm").Play();
    EXPECT_FLOAT_EQ(system->DedicatedSource(Clip("OneSecond"))->volume, 0.8f) << "a fresh draw, not the fade";
    LogCapture log;
    Sound("Radio").SetVolume(0.3f);
    EXPECT_EQ(system->DedicatedSource(Clip("QuarterSecond")), nullptr) << "no source yet: nothing to set";
    EXPECT_TRUE(log.Texts().empty());
}

// Covers the parent being removed by other code, as when a scene is cleared. The system must
// notice its dead references and build both parent and source anew on the next Play.
TEST_F(VeskAudioSystemTest, SourcesDestroyedFromOutsideAreMadeAgain) {
    Sound("Alarm").Play();
    engine.scene().Destroy(system->audioSourcesParent()->sceneObject());
    engine.AdvanceFrames(1);
    EXPECT_EQ(system->audioSourcesParent(), nullptr);
    Sound("Alarm").Play();
    ASSERT_TRUE(system->audioSourcesParent());
    AudioSource* alarm = system->DedicatedSource(Clip("OneSecond"));
    ASSERT_TRUE(alarm);
    EXPECT_TRUE(alarm->isPlaying());
    // The new source must hang below the new parent, or later cleanup through that parent would
    // miss it.
    EXPECT_EQ(&alarm->transform().parent()->sceneObject(), &system->audioSourcesParent()->sceneObject());
}
