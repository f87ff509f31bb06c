/*
 * Raises the alarm channels by hand and checks what follows: which camera view is live, how the
 * alarm sound fades, whether the walk channel fires and whether the beacon is lit. SetUp binds
 * fresh virtual cameras to the reference assets the game content loads, so the tests and the code
 * they exercise reach the same objects. A stop changes the priorities during the raise itself,
 * whereas the live view is compared only after a frame has run.
 */
#include "HeistFixture.h"
#include "audio/VeskAudioData.h"
#include "heist/AlarmController.h"
#include "platform/audio/AudioSource.h"

using namespace HeistTest;
using Norvane::Game::AlarmController;

namespace {

class Alarm : public Heist {
protected:
    void SetUp() override {
        Heist::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lookups below would run on a database that did not load.
        if (HasFatalFailure()) return;
        // The level's views: the one the walk uses, the alarm's, and a third live before it.
        for (const char* name : {"AlarmPrevCamera", "AlarmCamera"}) {
            Platform::SceneObject& o = engine.scene().CreateObject(name);
            db.Find<Norvane::Game::VirtualCameraReference>(name)->camera =
                &o.AddComponent<Platform::VirtualCamera>();
        }
        Platform::SceneObject& walk = engine.scene().CreateObject("Walk view");
        walkView = &walk.AddComponent<Platform::VirtualCamera>();
        walkView->SetPriority(10);
        engine.AdvanceFrames(1);
    }
    Platform::VirtualCamera* walkView = nullptr;
};

TEST_F(Alarm, TheAlarmViewCutsInAfterTheDelayUnlessALevelIsSpawned) {
    struct Case {
        const char* what;
        bool spawnDuringDelay;
    } cases[] = {{"an alarm", false}, {"a level spawned during the delay", true}};
    for (const Case& c : cases) {
        // The first case ends with the alarm view at 10 and the walk view at 0, so both are put
        // back before the second case runs.
        walkView->SetPriority(10);
        Camera("AlarmCamera")->SetPriority(0);
        engine.AdvanceFrames(1);

        Channel("OnAlarmStart").Invoke();
        engine.Advance(0.5f); // the content's delay is 0.8 s
        EXPECT_EQ(brain->ActiveVirtualCamera(), walkView) << c.what;
        // At 0.5 s the cut is still waiting. The next 0.4 s bring the total to 0.9 s, past the 0.8
        // s delay, so a walk view still live then means the spawn cancelled the cut.
        if (c.spawnDuringDelay) Channel("OnLevelSpawned").Invoke();
        engine.Advance(0.4f);
        if (c.spawnDuringDelay) {
            EXPECT_EQ(brain->ActiveVirtualCamera(), walkView) << c.what;
            EXPECT_EQ(walkView->priority(), 10) << c.what;
        } else {
            EXPECT_EQ(brain->ActiveVirtualCamera(), Camera("AlarmCamera")) << c.what;
            EXPECT_EQ(Camera("AlarmCamera")->priority(), 10) << c.what;
            EXPECT_EQ(walkView->priority(), 0) << c.what;
        }
    }
}

TEST_F(Alarm, WithoutAnAlarmViewNothingIsScheduled) {
    db.Find<Norvane::Game::VirtualCameraReference>("AlarmCamera")->camera = nullptr;
    Channel("OnAlarmStart").Invoke();
    // Checked straight after the raise, before any time passes; the full second afterwards exceeds
    // the 0.8 s delay.
    EXPECT_FALSE(db.Find<AlarmController>("AlarmController")->cutPending());
    engine.Advance(1.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), walkView);
}

TEST_F(Alarm, TheStopReturnsToThePreviousViewFadesTheAlarmAndSetsThePlayerWalking) {
    int& walkOn = CountRaises("OnStartMoving");
    VeskAudioData* alarm = db.Find<VeskAudioData>("AlarmSound");
    alarm->Play();
    engine.AdvanceFrames(1);
    Platform::AudioSource* source =
        db.Find<VeskAudioSystem>("VeskAudioSystem")->DedicatedSource(alarm->sounds[0].clips[0].clip.Get());
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->isPlaying());
    Channel("OnAlarmStart").Invoke();
    engine.Advance(1.0f);
    ASSERT_EQ(brain->ActiveVirtualCamera(), Camera("AlarmCamera"));

    Channel("OnAlarmStop").Invoke();
    EXPECT_EQ(walkOn, 1);
    EXPECT_EQ(Camera("AlarmCamera")->priority(), 0);
    // The stop favours the view bound to AlarmPrevCamera, not the walk view that was live before
    // the alarm here.
    EXPECT_EQ(Camera("AlarmPrevCamera")->priority(), 10);
    engine.AdvanceFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), Camera("AlarmPrevCamera"));

    engine.Advance(0.25f);
    // The wide bounds only ask for a fade in progress about 0.25 s after the stop; by about 0.55 s
    // it must have reached zero.
    EXPECT_GT(source->volume, 0.2f);
    EXPECT_LT(source->volume, 0.8f);
    engine.Advance(0.3f);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
}

// The beacon is dark until the alarm sounds and goes dark again when it stops.
TEST_F(Alarm, TheBeaconShinesOnlyWhileTheAlarmSounds) {
    Platform::SceneObject& beacon = Place("AlarmLight");
    engine.AdvanceFrames(1);
    Platform::Transform* light = beacon.transform().Find("Light");
    ASSERT_TRUE(light);
    EXPECT_FALSE(light->sceneObject().activeInHierarchy());
    Channel("OnAlarmStart").Invoke();
    EXPECT_TRUE(light->sceneObject().activeInHierarchy());
    Channel("OnAlarmStop").Invoke();
    engine.AdvanceFrames(1);
    EXPECT_FALSE(light->sceneObject().activeInHierarchy());
}

} // namespace
