/*
 * Tests the handler that turns game events into sound by raising its channels and looking at which
 * sources exist and which clips they hold. LoadHandler comes first in every test; a level spawn
 * then draws the kill order, and each kill plays the next sound in it. Randomness comes from one
 * shared generator, so a test that needs a known order seeds it right before raising the spawn
 * channel.
 */
#include "AudioFixture.h"
#include "core/SimpleEvent.h"
#include "platform/math/Random.h"

#include <algorithm>

using Norvane::Game::AudioHandler;
using Norvane::Systems::Core::Events::SimpleEvent;
using Platform::AudioSource;

namespace {

// Asset entries in the form Load expects, without outer brackets or a comma at the ends. Each kill
// sound has a clip of its own, which lets LastKill tell them apart. Alarm loops on a separate
// source, so it keeps playing until something stops it.
const char* Channels = R"(
  { "type": "SimpleEvent", "name": "OnLevelSpawned" },
  { "type": "SimpleEvent", "name": "OnSlowMotionStart" },
  { "type": "SimpleEvent", "name": "OnSlowMotionEnd" },
  { "type": "SimpleEvent", "name": "OnEnemyKill" },
  { "type": "SimpleEvent", "name": "OnVaultOpen" },
  { "type": "VeskAudioData", "name": "Kill0", "audioSystem": "@AudioSystem",
    "sounds": [ { "clips": [ { "clip": "@OneSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Kill1", "audioSystem": "@AudioSystem",
    "sounds": [ { "clips": [ { "clip": "@HalfSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Kill2", "audioSystem": "@AudioSystem",
    "sounds": [ { "clips": [ { "clip": "@QuarterSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Alarm", "audioSystem": "@AudioSystem", "useDifferentAudioSource": true,
    "isLoop": true, "sounds": [ { "clips": [ { "clip": "@OneSecond" } ] } ] },
  { "type": "VeskAudioData", "name": "Vault", "audioSystem": "@AudioSystem",
    "sounds": [ { "clips": [ { "clip": "@QuarterSecond" } ] } ] })";

class AudioHandlerTest : public AudioFixture {
protected:
    // The handler under test, with `kills` as its kill sounds.
    void LoadHandler(const std::string& kills) {
        // `kills` is pasted in as JSON text, so it must be a whole array such as ["@Kill0"], or []
        // for none.
        Load(std::string(Channels) + R"(,
          { "type": "AudioHandler", "name": "AudioHandler", "_enemyKillAudios": )" +
             kills + R"(,
            "_onLevelSpawned": "@OnLevelSpawned", "_onSlowMotionStarted": "@OnSlowMotionStart",
            "_onSlowMotionStopped": "@OnSlowMotionEnd", "_onEnemyKill": "@OnEnemyKill",
            "_audioSystem": "@AudioSystem",
            "_audioEvents": [ { "data": "@Vault", "Event": "@OnVaultOpen" } ] })");
        handler = db.Find<AudioHandler>("AudioHandler");
        ASSERT_TRUE(handler);
    }
    SimpleEvent& Channel(const char* name) { return *db.Find<SimpleEvent>(name); }

    // Which kill sound the newest source plays, by its clip.
    int LastKill() {
        // Relies on the newest source being last in the parent's order. Returns -1 when no source
        // is in use or when its clip belongs to none of the kill sounds.
        const auto sources = Sources();
        if (sources.empty()) return -1;
        const Platform::AudioClip* clip = sources.back()->clip.Get();
        const char* names[] = {"OneSecond", "HalfSecond", "QuarterSecond"};
        for (int i = 0; i < 3; ++i)
            if (clip == Clip(names[i])) return i;
        return -1;
    }
    std::vector<int> Kills(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            Channel("OnEnemyKill").Invoke();
            out.push_back(LastKill());
        }
        return out;
    }
    // The order a spawn makes: indices sorted by keys drawn from the same generator state.
    static std::vector<int> ExpectedOrder(int seed, int n) {
        // This reseeds the shared generator and uses up draws, so a caller has to seed again
        // before raising the spawn it wants to compare.
        Platform::Random::InitState(seed);
        std::vector<std::pair<float, int>> keyed;
        for (int i = 0; i < n; ++i)
            keyed.emplace_back(Platform::Random::Range(0.0f, 1.0f), i);
        // The stable sort keeps equal keys in index order. As an example, keys 0.7, 0.2, 0.5 give
        // the order 1, 2, 0.
        std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<int> order;
        for (auto& k : keyed)
            order.push_back(k.second);
        return order;
    }

    AudioHandler* handler = nullptr;
};

} // namespace

TEST_F(AudioHandlerTest, KillsCycleThroughTheShuffledOrder) {
    LoadHandler(R"(["@Kill0", "@Kill1", "@Kill2"])");
    // A seed whose draws do not already sort into 0, 1, 2, so the order visibly shuffles.
    int seed = 1;
    while (ExpectedOrder(seed, 3) == std::vector<int>{0, 1, 2})
        ++seed;
    const std::vector<int> order = ExpectedOrder(seed, 3);
    Platform::Random::InitState(seed);
    Channel("OnLevelSpawned").Invoke();
    EXPECT_EQ(handler->killOrder(), (std::vector<int32_t>{order[0], order[1], order[2]}));
    // Seven kills make two full passes and one more sound, which shows that the order wraps to its
    // front without being drawn again.
    EXPECT_EQ(Kills(7),
              (std::vector<int>{order[0], order[1], order[2], order[0], order[1], order[2], order[0]}));
}

TEST_F(AudioHandlerTest, LevelSpawnStopsKeptSoundsAndStartsANewPass) {
    LoadHandler(R"(["@Kill0", "@Kill1", "@Kill2"])");
    Platform::Random::InitState(7);
    Channel("OnLevelSpawned").Invoke();
    const std::vector<int32_t> first = handler->killOrder();
    Kills(1);
    // Alarm plays on a dedicated source, found by its clip; this is the kept sound that the next
    // spawn must stop.
    Sound("Alarm").Play();
    ASSERT_TRUE(system->DedicatedSource(Clip("OneSecond")));

    // The same seed again, after one kill has already advanced the order. An equal result shows
    // that the shuffle does not build on where the previous pass stood.
    Platform::Random::InitState(7);
    Channel("OnLevelSpawned").Invoke();
    EXPECT_EQ(system->dedicatedSourceCount(), 0u);
    EXPECT_EQ(handler->killOrder(), first) << "the same draws give the same order, from its front again";
    EXPECT_EQ(Kills(1), std::vector<int>{first[0]});

    // Other draws reshuffle; every pass still plays each sound once.
    for (int seed = 100; seed < 110; ++seed) {
        Platform::Random::InitState(seed);
        Channel("OnLevelSpawned").Invoke();
        // Sorted before comparing because only completeness matters here: any order is right as
        // long as no sound is missing or repeated.
        std::vector<int> pass = Kills(3);
        std::sort(pass.begin(), pass.end());
        EXPECT_EQ(pass, (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(AudioHandlerTest, OneKillSoundPlaysOnEveryKill) {
    LoadHandler(R"(["@Kill1"])");
    Channel("OnLevelSpawned").Invoke();
    EXPECT_EQ(Kills(3), (std::vector<int>{1, 1, 1}));
    // No time passes between the kills, so all three plays overlap, each on a source of its own.
    EXPECT_EQ(Playing().size(), 3u);
}

// The order is drawn by a level spawn. Until then it is empty, and a kill must be ignored even
// though a kill sound is configured.
TEST_F(AudioHandlerTest, KillBeforeAnySpawnPlaysNothing) {
    LoadHandler(R"(["@Kill0"])");
    Channel("OnEnemyKill").Invoke();
    EXPECT_TRUE(Sources().empty());
}

TEST_F(AudioHandlerTest, AudioEventPlaysItsSoundOnEveryRaise) {
    LoadHandler("[]");
    Channel("OnVaultOpen").Invoke();
    Channel("OnVaultOpen").Invoke();
    EXPECT_EQ(Playing().size(), 2u);
}

TEST_F(AudioHandlerTest, CoolDownDropsAKillSoundButTheOrderStillAdvances) {
    LoadHandler(R"(["@Kill0", "@Kill1"])");
    // Both sounds get the cool-down, so the outcome does not depend on which of them the shuffle
    // puts first.
    Sound("Kill0").coolDownAfter = true;
    Sound("Kill1").coolDownAfter = true;
    Channel("OnLevelSpawned").Invoke();
    const std::vector<int32_t> order = handler->killOrder();
    Channel("OnEnemyKill").Invoke();
    Channel("OnEnemyKill").Invoke();
    EXPECT_EQ(Sources().size(), 1u) << "the second kill falls in the cool-down";
    // Each kill turns the order by one place, dropped or not, so two kills on two sounds bring it
    // back to where it began.
    EXPECT_EQ(handler->killOrder(), order) << "two kills: a full turn of the order";
    // Long enough for the cool-down to pass and for the longest clip, one second, to end. The
    // third kill then plays the first sound again; had the dropped kill not advanced the order, it
    // would be the second.
    engine.Advance(1.6f);
    Channel("OnEnemyKill").Invoke();
    EXPECT_EQ(LastKill(), order[0]);
}

TEST_F(AudioHandlerTest, SlowMotionChannelsBendKeptSounds) {
    LoadHandler("[]");
    Sound("Alarm").Play();
    // The pitch is read from this same source throughout; as a looping sound it is still alive
    // after both waits.
    AudioSource* alarm = system->DedicatedSource(Clip("OneSecond"));
    Channel("OnSlowMotionStart").Invoke();
    EXPECT_TRUE(system->slowMotionStarted());
    // The pitch is checked after 0.6 s, not right after the raise, and again 0.6 s after the end
    // event, by when it must be back at 1.
    engine.Advance(0.6f);
    EXPECT_FLOAT_EQ(alarm->pitch, 0.5f);
    Channel("OnSlowMotionEnd").Invoke();
    engine.Advance(0.6f);
    EXPECT_FALSE(system->slowMotionStarted());
    EXPECT_FLOAT_EQ(alarm->pitch, 1.0f);
}

TEST_F(AudioHandlerTest, UnloadedHandlerNoLongerListens) {
    LoadHandler(R"(["@Kill0"])");
    Channel("OnLevelSpawned").Invoke();
    // Called directly to stand for unloading. It must drop the event subscriptions from
    // `_audioEvents` as well as the handler's own, so both kinds of channel are counted and then
    // raised.
    handler->OnDisable();
    EXPECT_EQ(Channel("OnEnemyKill").SubscriptionCount(), 0u);
    EXPECT_EQ(Channel("OnVaultOpen").SubscriptionCount(), 0u);
    Channel("OnEnemyKill").Invoke();
    Channel("OnVaultOpen").Invoke();
    EXPECT_TRUE(Sources().empty());
}
