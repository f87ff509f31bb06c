/*
 * Plays impulses and patterns through the Haptics calls and checks both outcomes: the records kept
 * of each call and the rumbles that reach the controllers. Connect installs a recording backend
 * that writes into a list owned by the fixture, so the tests read levels, lengths and pads from
 * there. A pattern sends its first rumble at once and the later ones as the engine advances, at 60
 * frames a second, so the tests step time and count calls. Others cover bad input, listeners,
 * strength, the record limit and loading from content.
 */
#include "platform/haptics/Haptics.h"

#include "platform/content/AssetDatabase.h"
#include "platform/content/TextAsset.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/HapticsModule.h"
#include "platform/log/EngineLog.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Stands in for the game controllers: a number of connected pads and every rumble asked of them.
class PadRecorder final : public HapticsBackend {
public:
    struct Call {
        int pad;
        float low, high;
        int ms;
        int64_t frame;
    };
    // Keeps a reference to the caller's list, not a copy, so that list has to outlive the
    // recorder.
    explicit PadRecorder(int pads, std::vector<Call>& calls) : _pads(pads), _calls(calls) {}
    std::string_view name() const override { return "recorder"; }
    int controllerCount() override { return _pads; }
    void Rumble(int pad, float low, float high, int ms) override {
        _calls.push_back({pad, low, high, ms, Time::frameCount()});
    }

private:
    int _pads;
    std::vector<Call>& _calls;
};

class HapticsTest : public ::testing::Test {
protected:
    // The module takes ownership of the recorder, while the calls stay with the fixture and can be
    // read without a pointer to the backend.
    void Connect(int pads) { HapticsModule::Get().SetBackend(std::make_unique<PadRecorder>(pads, calls)); }

    std::vector<PadRecorder::Call> calls; // outlives the engine, whose haptics still the pads
    Engine engine;
};

TEST_F(HapticsTest, ImpulsesAreRecordedWithTheirParametersAndRumbleEveryPad) {
    struct Case {
        HapticImpact type;
        float intensity, sharpness;
        // The length asked for. The next field is the length the pads should receive, which
        // differs only where none was given.
        int ms;
        int expectedMs;
    };
    const Case cases[] = {
        {HapticImpact::Medium, 0.8f, 0.8f, 80, 80}, // a keypad tap
        {HapticImpact::Medium, 0.8f, 0.8f, 20, 20}, // a footstep
        {HapticImpact::Heavy, 1.2f, 1.2f, 80, 80},  // an enemy's death: stronger than the motors go
        {HapticImpact::Light, 0.5f, 0.0f, 0, 20},   // no Android length: the type's own
    };
    Connect(2);
    for (const Case& c : cases)
        Haptics::Impulse(c.type, c.intensity, c.sharpness, c.ms);

    const auto& records = Haptics::records();
    ASSERT_EQ(records.size(), std::size(cases));
    // Each impulse reaches both pads before the next one starts, so the call for impulse i on a
    // pad is at 2 * i + pad. The fourth impulse, for example, fills places 6 and 7.
    ASSERT_EQ(calls.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, HapticRecord::Kind::Impulse);
        EXPECT_EQ(records[i].impulse.type, c.type);
        // The record keeps the intensity as asked, even 1.2, while the levels sent to the motors
        // stop at 1.
        EXPECT_FLOAT_EQ(records[i].impulse.intensity, c.intensity);
        EXPECT_FLOAT_EQ(records[i].impulse.sharpness, c.sharpness);
        EXPECT_EQ(records[i].impulse.androidMilliseconds, c.ms);
        EXPECT_EQ(records[i].controllersRumbled, 2);
        for (int pad = 0; pad < 2; ++pad) {
            const auto& call = calls[2 * i + static_cast<size_t>(pad)];
            EXPECT_EQ(call.pad, pad);
            EXPECT_EQ(call.ms, c.expectedMs);
            EXPECT_GT(call.high, 0.0f);
            EXPECT_LE(call.low, 1.0f);
            EXPECT_LE(call.high, 1.0f);
        }
    }
    // Heavier and stronger pulses drive the motors harder; sharper ones lean on the fast motor.
    EXPECT_GT(calls[4].high, calls[0].high);
    // Places 0, 4 and 6 are the first pad's calls for the keypad tap, the heavy pulse and the
    // light one. The light one has a sharpness of 0, so its slow motor leads.
    EXPECT_GT(calls[0].high, calls[6].high);
    EXPECT_GT(calls[6].low, calls[6].high);
    EXPECT_LT(calls[0].low, calls[0].high);
}

TEST_F(HapticsTest, WithoutAControllerNothingRumblesButEverythingIsRecorded) {
    Connect(0);
    Haptics::Impulse(HapticImpact::Heavy);
    HapticPattern p;
    p.rumblePattern = {100};
    p.rumbleLowFrequency = {1.0f};
    p.rumbleHighFrequency = {1.0f};
    Haptics::Pattern(p);
    // Gives the pattern time to run past its 100 ms, so a late rumble would be noticed too.
    engine.Advance(0.5f);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(Haptics::records().size(), 2u);
    EXPECT_EQ(Haptics::records()[0].controllersRumbled, 0);
    EXPECT_EQ(Haptics::records()[1].kind, HapticRecord::Kind::Pattern);
}

TEST_F(HapticsTest, APatternRumblesSegmentBySegmentOnRealTimeAndStillsAtItsEnd) {
    Connect(1);
    Time::SetTimeScale(0.0f); // a paused or slowed game does not stretch the pattern
    HapticPattern p;
    // The segments start at 0, 0.1, 0.1 and 0.3 s and the pattern ends at 0.35 s. The second takes
    // no time, so its levels of 0.9 should not reach the pad.
    p.rumblePattern = {100, 0, 200, 50};
    p.rumbleLowFrequency = {0.2f, 0.9f, 0.0f, 0.5f};
    p.rumbleHighFrequency = {0.4f, 0.9f, 0.0f, 1.0f};
    Haptics::Pattern(p);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].low, 0.2f);
    EXPECT_FLOAT_EQ(calls[0].high, 0.4f);
    EXPECT_GE(calls[0].ms, 100); // lasts until the next segment takes over

    engine.AdvanceFrames(6); // 0.1 s: the empty segment is passed over
    ASSERT_EQ(calls.size(), 2u);
    // A silent segment that has a length is still sent, as a rumble with both levels at zero.
    EXPECT_FLOAT_EQ(calls[1].low, 0.0f);
    EXPECT_FLOAT_EQ(calls[1].high, 0.0f);
    engine.AdvanceFrames(12); // 0.3 s
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[2].high, 1.0f);
    EXPECT_TRUE(HapticsModule::Get().playing());
    engine.AdvanceFrames(3); // 0.35 s: the end
    ASSERT_EQ(calls.size(), 4u);
    // The end is marked by one more call with a length of 0, since the last rumble may have been
    // asked to run longer than its segment.
    EXPECT_EQ(calls[3].ms, 0);
    EXPECT_FALSE(HapticsModule::Get().playing());
    engine.Advance(1.0f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(HapticsTest, ARepeatingPatternLoopsFromItsIndexUntilStoppedOrReplaced) {
    Connect(3);
    HapticPattern p;
    p.rumblePattern = {50, 100, 100};
    p.rumbleLowFrequency = {1.0f, 0.3f, 0.6f};
    p.rumbleHighFrequency = {1.0f, 0.3f, 0.6f};
    // After the last segment play goes back to index 1, so the 50 ms lead-in is heard only once.
    p.rumbleRepeat = 1;
    // Names one pad of the three connected. The other two should receive nothing, which the loop
    // below checks.
    p.controller = 2;
    Haptics::Pattern(p);
    engine.Advance(1.0f);
    std::vector<float> levels;
    for (const auto& c : calls) {
        EXPECT_EQ(c.pad, 2);
        levels.push_back(c.low);
    }
    // 0.05 s of the lead-in, then 0.1 s segments: 0.3, 0.6, 0.3, ... up to 0.95 s.
    ASSERT_EQ(levels.size(), 11u);
    EXPECT_FLOAT_EQ(levels[0], 1.0f);
    // Segments 1 and 2 take turns after the lead-in, so odd places hold 0.3 and even ones 0.6.
    // They start at 0.05, 0.15 and so on to 0.95 s, ten calls that make 11 with the first.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_FLOAT_EQ(levels[i], i % 2 ? 0.3f : 0.6f) << i;

    Haptics::Impulse(HapticImpact::Light); // replaces the pattern
    EXPECT_FALSE(HapticsModule::Get().playing());
    // Counted after the impulse, which adds calls of its own. Any growth from here on would come
    // from a pattern still running.
    const size_t after = calls.size();
    engine.Advance(1.0f);
    EXPECT_EQ(calls.size(), after);

    Haptics::Pattern(p);
    Haptics::Stop();
    EXPECT_FALSE(HapticsModule::Get().playing());
    EXPECT_EQ(Haptics::records().back().kind, HapticRecord::Kind::Stop);
}

TEST_F(HapticsTest, UnevenListsAndABadRepeatAreReportedAndPlayedSafely) {
    Connect(1);
    LogCapture log;
    HapticPattern p;
    p.rumblePattern = {100, 100, 100};
    // One entry shorter than the other lists. The shortest list sets how many segments can be
    // played, here two.
    p.rumbleLowFrequency = {0.5f, 0.5f};
    p.rumbleHighFrequency = {0.5f, 0.5f, 0.5f};
    // Beyond the end of the pattern, so there is nowhere to loop back to and it plays once.
    p.rumbleRepeat = 5;
    Haptics::Pattern(p);
    EXPECT_TRUE(log.Contains("playing the first 2"));
    EXPECT_TRUE(log.Contains("repeat index 5"));
    engine.Advance(0.5f);
    EXPECT_FALSE(HapticsModule::Get().playing()); // played once, two segments
    // Two segments and the closing call that stills the motors.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back().ms, 0);
}

TEST_F(HapticsTest, ListenersSeeEachCallAsAnEventLine) {
    Connect(0);
    std::vector<Json> lines;
    // Each record is turned to JSON while the listener runs, so the checks need no record
    // afterwards. The id is what removes the listener again.
    const int id = Haptics::AddListener([&](const HapticRecord& r) { lines.push_back(r.ToJson()); });
    // Gives the records a frame and a time that are not zero: frame 3, at 3 / 60 = 0.05 s.
    engine.AdvanceFrames(3);
    Haptics::Impulse(HapticImpact::Medium, 0.8f, 0.8f, 80);
    // All three assets may be null. The pattern can still be filled in by hand and played.
    HapticPattern p = HapticPattern::FromAssets(nullptr, nullptr, nullptr);
    p.iosPattern = "{\"Pattern\": []}";
    Haptics::Pattern(p);
    Haptics::RemoveListener(id);
    // Made after the listener was removed, so the count of lines has to stay at two.
    Haptics::Impulse(HapticImpact::Light);

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "haptic");
    EXPECT_EQ(lines[0]["kind"], "impulse");
    EXPECT_EQ(lines[0]["type"], "Medium");
    EXPECT_FLOAT_EQ(lines[0]["intensity"].get<float>(), 0.8f);
    EXPECT_EQ(lines[0]["androidMilliseconds"], 80);
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_NEAR(lines[0]["unscaledTime"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_EQ(lines[1]["kind"], "pattern");
    EXPECT_EQ(lines[1]["iosPatternLength"], p.iosPattern.size());
    EXPECT_EQ(lines[1]["fallback"], "Light");
}

TEST_F(HapticsTest, RecordsKeepEachPlaysOwnPatternAcrossStrengthsAndTheRecordLimit) {
    Connect(0);
    HapticPattern p;
    p.rumblePattern = p.androidPattern = {40, 60};
    p.androidAmplitudes = {200, 100};
    p.rumbleLowFrequency = p.rumbleHighFrequency = {0.8f, 0.4f};
    // Differs from p only in its amplitudes, so a mix-up between the two patterns would show
    // there.
    HapticPattern other = p;
    other.androidAmplitudes = {50, 50};
    const float strengths[] = {1.0f, 0.5f, 1.0f};
    for (float strength : strengths) {
        HapticsModule::Get().SetStrength(strength);
        Haptics::Pattern(p);
        // Playing the two in turn at 1, 0.5 and 1 again puts p at the even records and the other
        // at the odd ones. Anything kept from an earlier play or strength would give a wrong
        // number in one of them.
        Haptics::Pattern(other);
    }
    const auto& records = Haptics::records();
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        const float s = strengths[i];
        ASSERT_TRUE(records[2 * i].pattern && records[2 * i + 1].pattern);
        // At half strength 200 becomes 100 and the other pattern's 50 becomes 25. The third round
        // is back at 200 and 50, so scaling leaves the caller's pattern as it was.
        EXPECT_EQ(records[2 * i].pattern->androidAmplitudes[0], static_cast<int>(std::lround(200 * s))) << i;
        EXPECT_FLOAT_EQ(records[2 * i].pattern->rumbleLowFrequency[1], 0.4f * s) << i;
        EXPECT_EQ(records[2 * i + 1].pattern->androidAmplitudes[0], static_cast<int>(std::lround(50 * s)))
            << i;
    }
    // Past the limit the oldest half goes and the newest stay whole.
    HapticsModule::Get().SetStrength(1.0f);
    // The start value is read once, at 6 records, and the loop runs up to and including the limit.
    // That asks for one record more than the limit allows, which forces the old ones out.
    for (size_t i = records.size(); i <= HapticsModule::RecordLimit; ++i)
        Haptics::Impulse(HapticImpact::Light);
    Haptics::Pattern(other);
    EXPECT_LE(records.size(), HapticsModule::RecordLimit);
    EXPECT_EQ(records.back().kind, HapticRecord::Kind::Pattern);
    // Compared after the trimming, so the newest record has to keep its pattern when older ones
    // are dropped.
    EXPECT_EQ(records.back().pattern->androidAmplitudes, other.androidAmplitudes);
}

TEST_F(HapticsTest, WaveformAssetsFromContentMakeThePatternTheGamePlays) {
    Connect(1);
    Content::AssetDatabase db;
    ASSERT_TRUE(db.LoadText("content/haptics.json", R"({"assets": [
        {"type": "TextAsset", "name": "SoftAHAP", "text": "{\"Version\": 1}"},
        {"type": "WaveFormAsset", "name": "SoftWave", "Pattern": [0, 40, 60], "Amplitudes": [0, 180, 90]},
        {"type": "RumbleWaveFormAsset", "name": "SoftRumble",
         "LowFrequencyAmplitudes": [0, 0.7, 0.35], "HighFrequencyAmplitudes": [0, 0.5, 0.25]}]})"));
    const HapticPattern p =
        HapticPattern::FromAssets(db.Find<TextAsset>("SoftAHAP"), db.Find<WaveFormAsset>("SoftWave"),
                                  db.Find<RumbleWaveFormAsset>("SoftRumble"));
    EXPECT_EQ(p.iosPattern, "{\"Version\": 1}");
    EXPECT_EQ(p.androidPattern, (std::vector<int64_t>{0, 40, 60}));
    EXPECT_EQ(p.androidAmplitudes, (std::vector<int>{0, 180, 90}));
    // The rumble asset has levels but no lengths, so its timing is taken from the waveform asset.
    EXPECT_EQ(p.rumblePattern, p.androidPattern);
    // None of the assets names a repeat index or a pad, so these three fields stay at -1.
    EXPECT_EQ(p.androidRepeat, -1);
    EXPECT_EQ(p.rumbleRepeat, -1);
    EXPECT_EQ(p.controller, -1);

    Haptics::Pattern(p);
    ASSERT_EQ(calls.size(), 1u); // the silent lead of 0 ms is skipped
    // The first call already carries the second entry of each list, 0.7 and 0.5, so levels and
    // lengths stay in step when the lead is skipped.
    EXPECT_FLOAT_EQ(calls[0].low, 0.7f);
    EXPECT_FLOAT_EQ(calls[0].high, 0.5f);

    Content::AssetDatabase bad;
    // One entry that is not a number makes the whole load fail.
    EXPECT_FALSE(bad.LoadText("content/bad.json", R"({"assets": [
        {"type": "WaveFormAsset", "name": "Broken", "Pattern": [10, "long"]}]})"));
}

} // namespace
