/*
 * Works out paths, gains and search results for mixer groups by climbing their parent links, which
 * alone hold the tree; the mixer itself keeps a flat listing. FindMatchingGroups builds the
 * depth-first order and then filters it, while FindFirstMatchingGroup walks in the same order and
 * stops at its first hit. Climbs are cut off at a fixed depth because content can link parents in
 * a loop. The first-match search writes to a scratch string kept in the mixer, so two threads must
 * not search one mixer at once.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <algorithm>
#include <array>

namespace Platform {

void AudioMixerGroup::DescribeContent(TypeBuilder<AudioMixerGroup>& t) {
    t.Field("volume", &AudioMixerGroup::volume);
    t.Field("mute", &AudioMixerGroup::mute);
    t.Field("parent", &AudioMixerGroup::parent);
}

void AudioMixer::DescribeContent(TypeBuilder<AudioMixer>& t) {
    // Only the listing is content. Groups made by AddGroup are also held in _owned, which is not
    // described here.
    t.Field("groups", &AudioMixer::_groups);
}

AudioMixerGroup::AudioMixerGroup(std::string name) : Asset(std::move(name)) {}

std::string AudioMixerGroup::path() const {
    std::string out = name();
    // A parent loop in content must not hang the game: stop after any sane depth.
    int depth = 0;
    // Builds from the leaf up by prepending: "Steps" becomes "SFX/Steps", then "Master/SFX/Steps".
    for (const AudioMixerGroup* g = parent.Get(); g && depth < 64; g = g->parent.Get(), ++depth)
        out = g->name() + "/" + out;
    return out;
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < 64; g = g->parent.Get(), ++depth) {
        if (g->mute) return 0.0f;
        // A volume of 0.5 under a parent at 0.8 gives 0.4. Negative volumes count as 0, but values
        // above 1 are not capped here.
        gain *= std::max(g->volume, 0.0f);
    }
    return gain;
}

AudioMixer::AudioMixer(std::string name) : Asset(std::move(name)) {}
AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    _owned.push_back(std::make_unique<AudioMixerGroup>(std::move(name)));
    // The group lives in its own allocation, so this reference stays valid when later calls make
    // _owned grow.
    AudioMixerGroup& g = *_owned.back();
    g.parent = parent;
    _groups.emplace_back(g);
    return g;
}

void AudioMixer::OnEnable() {
    for (AudioMixerGroup* g : groups()) {
        int depth = 0;
        for (const AudioMixerGroup* p = g->parent.Get(); p && depth < 64; p = p->parent.Get(), ++depth) {
            // Only a group that is itself part of the loop gets reported; one that merely hangs
            // below a loop never meets itself on the way up.
            if (p != g) continue;
            EngineLog::Error("AudioMixer '" + name() + "': group '" + g->name() +
                             "' is its own parent's ancestor");
            break;
        }
    }
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
    std::vector<AudioMixerGroup*> out;
    for (const auto& g : _groups)
        if (g) out.push_back(g.Get());
    return out;
}

void AudioMixer::Visit(const AudioMixerGroup* parent, const std::vector<AudioMixerGroup*>& all,
                       std::vector<AudioMixerGroup*>& out) const {
    for (AudioMixerGroup* g : all) {
        // The search in `out` keeps a group listed twice from appearing twice, and ends the
        // recursion if parents loop.
        if (g->parent.Get() != parent || std::find(out.begin(), out.end(), g) != out.end()) continue;
        out.push_back(g);
        Visit(g, all, out);
    }
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    const std::vector<AudioMixerGroup*> all = groups();
    std::vector<AudioMixerGroup*> ordered;
    // Roots are the listed groups whose parent is not listed in this mixer.
    for (AudioMixerGroup* g : all) {
        // groups() leaves out nulls, so a group without a parent is never taken for one with a
        // listed parent. Groups that form a loop within the listing all have listed parents, so
        // none of them becomes a root and the search does not reach them.
        const bool parentListed = std::find(all.begin(), all.end(), g->parent.Get()) != all.end();
        if (parentListed || std::find(ordered.begin(), ordered.end(), g) != ordered.end()) continue;
        ordered.push_back(g);
        Visit(g, all, ordered);
    }
    std::vector<AudioMixerGroup*> out;
    for (AudioMixerGroup* g : ordered)
        if (g->path().find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

bool AudioMixer::Listed(const AudioMixerGroup* group) const {
    if (!group) return false;
    for (const auto& g : _groups)
        if (g.Get() == group) return true;
    return false;
}

bool AudioMixer::PathContains(const AudioMixerGroup& group, std::string_view subPath) const {
    if (subPath.empty()) return true;
    // path(), spelt into a kept string: root first, as path() joins them.
    std::array<const AudioMixerGroup*, 65> chain{};
    // The chain holds the group and up to 64 parents, the same cut-off as in path(), so both
    // searches compare equal strings.
    size_t n = 0;
    for (const AudioMixerGroup* g = &group; g && n < chain.size(); g = g->parent.Get())
        chain[n++] = g;
    _pathScratch.clear();
    while (n > 0) {
        _pathScratch += chain[--n]->name();
        if (n > 0) _pathScratch += '/';
    }
    return _pathScratch.find(subPath) != std::string::npos;
}

// Duplicates in the listing need no check here: a group seen again was a miss the first time.
AudioMixerGroup* AudioMixer::FirstMatchUnder(const AudioMixerGroup* parent, std::string_view subPath,
                                             int depth) const {
    // Ends the descent should the parent links not form a tree; the roots' children start at depth
    // 1.
    if (depth > 64) return nullptr;
    for (const auto& ref : _groups) {
        AudioMixerGroup* g = ref.Get();
        if (!g || g->parent.Get() != parent) continue;
        if (PathContains(*g, subPath)) return g;
        if (AudioMixerGroup* found = FirstMatchUnder(g, subPath, depth + 1)) return found;
    }
    return nullptr;
}

AudioMixerGroup* AudioMixer::FindFirstMatchingGroup(std::string_view subPath) const {
    for (const auto& ref : _groups) {
        AudioMixerGroup* g = ref.Get();
        // Listed() is false for null, so a group with no parent counts as a root, just like one
        // whose parent belongs elsewhere.
        if (!g || Listed(g->parent.Get())) continue;
        if (PathContains(*g, subPath)) return g;
        if (AudioMixerGroup* found = FirstMatchUnder(g, subPath, 1)) return found;
    }
    return nullptr;
}

} // namespace Platform
