/*
 * Checks how a mixer finds its groups and how loudness runs down their tree. Groups are added
 * under an optional parent; lookups match part of the slash-joined path, and a group's gain is the
 * product of the volumes up to its root. Parents can be reassigned afterwards, so a loop is
 * possible: it is reported on enabling and left out of lookups, while path and gain still return.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/log/EngineLog.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {
// Turns groups into their paths, so that order and parentage are compared together and a failure
// prints readable text.
std::vector<std::string> Paths(const std::vector<AudioMixerGroup*>& groups) {
    std::vector<std::string> out;
    for (auto* g : groups)
        out.push_back(g->path());
    return out;
}

// Master with Music and SFX; SFX/Steps added after Music but still listed right after its parent.
void AddGameTree(AudioMixer& mixer) {
    AudioMixerGroup& master = mixer.AddGroup("Master");
    AudioMixerGroup& music = mixer.AddGroup("Music", &master);
    AudioMixerGroup& sfx = mixer.AddGroup("SFX", &master);
    mixer.AddGroup("Steps", &sfx);
    mixer.AddGroup("SFXLoud", &music);
}
} // namespace

TEST(AudioMixer, FindMatchingGroupsSearchesPathsInHierarchyOrder) {
    AudioMixer mixer("Mixer");
    AddGameTree(mixer);

    using L = std::vector<std::string>;
    // The walk goes down each branch before the next sibling: SFXLoud was added last but comes
    // first, as Music precedes SFX. Steps matches through its parent's name in the path.
    EXPECT_EQ(Paths(mixer.FindMatchingGroups("SFX")),
              (L{"Master/Music/SFXLoud", "Master/SFX", "Master/SFX/Steps"}));
    EXPECT_EQ(Paths(mixer.FindMatchingGroups("Master/SFX")), (L{"Master/SFX", "Master/SFX/Steps"}));
    EXPECT_EQ(Paths(mixer.FindMatchingGroups("Steps")), (L{"Master/SFX/Steps"}));
    // Every path contains the empty text, so all five groups come back.
    EXPECT_EQ(mixer.FindMatchingGroups("").size(), 5u);
    EXPECT_TRUE(mixer.FindMatchingGroups("sfx").empty()) << "names are case-sensitive";
    EXPECT_TRUE(mixer.FindMatchingGroups("Voice").empty());
}

TEST(AudioMixer, FirstMatchingGroupIsTheListsFirst) {
    AudioMixer mixer("Mixer");
    AddGameTree(mixer);
    // A loop of its own beside the tree: never routed through.
    AudioMixerGroup& a = mixer.AddGroup("LoopA");
    AudioMixerGroup& b = mixer.AddGroup("LoopB", &a);
    a.parent = &b;
    for (const char* sub : {"SFX", "Master/SFX", "Steps", "", "sfx", "Voice", "Loop", "Music/SFXLoud"}) {
        const std::vector<AudioMixerGroup*> all = mixer.FindMatchingGroups(sub);
        // The shortcut must agree with the full search, including null when nothing matches, as
        // for "Loop", whose groups hang from no root.
        EXPECT_EQ(mixer.FindFirstMatchingGroup(sub), all.empty() ? nullptr : all.front()) << sub;
    }
}

TEST(AudioMixer, GainMultipliesUpTheTreeAndMuteSilencesChildren) {
    AudioMixer mixer;
    AudioMixerGroup& master = mixer.AddGroup("Master");
    AudioMixerGroup& sfx = mixer.AddGroup("SFX", &master);
    master.volume = 0.5f;
    sfx.volume = 0.4f;
    // 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(sfx.EffectiveGain(), 0.2f);
    master.mute = true;
    EXPECT_EQ(sfx.EffectiveGain(), 0.0f);
    master.mute = false;
    sfx.volume = -1.0f;
    // A negative volume counts as silence; multiplied through it would give -0.5.
    EXPECT_EQ(sfx.EffectiveGain(), 0.0f);
}

TEST(AudioMixer, ParentLoopInContentIsReportedAndDoesNotHang) {
    AudioMixer mixer("Mixer");
    AudioMixerGroup& a = mixer.AddGroup("A");
    AudioMixerGroup& b = mixer.AddGroup("B", &a);
    a.parent = &b;
    Platform::LogCapture log;
    mixer.OnEnable();
    // One report for each of the two groups in the loop.
    EXPECT_EQ(log.Count("is its own parent's ancestor"), 2u);
    EXPECT_TRUE(mixer.FindMatchingGroups("").empty()) << "a loop has no root to route through";
    EXPECT_FALSE(b.path().empty());
    EXPECT_GE(b.EffectiveGain(), 0.0f);
}
