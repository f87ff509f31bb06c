#pragma once
// A mixer: a tree of named groups, each with a volume and a mute switch, that audio sources
// route their output through. In content each group is an asset of its own, listed by its mixer:
//   { "type": "AudioMixerGroup", "name": "SFX", "parent": "@Master", "volume": 0.8 }
//   { "type": "AudioMixer", "name": "Mixer", "groups": ["@Master", "@SFX"] }
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AudioMixerGroup : public Asset {
    BOWMAN_CONTENT(AudioMixerGroup);

public:
    explicit AudioMixerGroup(std::string name = {});

    // Linear gain, 0..1.
    float volume = 1.0f;
    bool mute = false;
    // Empty for a root group.
    Ref<AudioMixerGroup> parent;

    // Names from the root group down, joined by '/': "Master/SFX/Footsteps".
    std::string path() const;
    // The product of the volumes up to the root; 0 when this group or a parent is muted.
    float EffectiveGain() const;
};

class AudioMixer : public Asset {
    BOWMAN_CONTENT(AudioMixer);

public:
    explicit AudioMixer(std::string name = {});
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;

    // A new group owned by the mixer and listed in it.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // Listing order; groups that no longer exist are left out.
    std::vector<AudioMixerGroup*> groups() const;

    // Groups whose path contains `subPath` (all groups for an empty one), in hierarchy order:
    // depth first, parents before children. "SFX" finds "Master/SFX" before "Master/SFX/Steps".
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    // FindMatchingGroups' first group, or null, found without building any list: what a
    // sound's routing asks on every play.
    AudioMixerGroup* FindFirstMatchingGroup(std::string_view subPath) const;

    // Reports groups whose parents loop back to themselves; routing ignores them.
    void OnEnable() override;

private:
    void Visit(const AudioMixerGroup* parent, const std::vector<AudioMixerGroup*>& all,
               std::vector<AudioMixerGroup*>& out) const;
    bool Listed(const AudioMixerGroup* group) const;
    AudioMixerGroup* FirstMatchUnder(const AudioMixerGroup* parent, std::string_view subPath,
                                     int depth) const;
    bool PathContains(const AudioMixerGroup& group, std::string_view subPath) const;

    std::vector<Ref<AudioMixerGroup>> _groups;
    std::vector<std::unique_ptr<AudioMixerGroup>> _owned;
    mutable std::string _pathScratch;
};

} // namespace Platform
