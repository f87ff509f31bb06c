#pragma once
// The audio sources an audio system owns: all under one parent object, cloned from a template,
// the dedicated ones kept per clip. Shared by both generations of the audio system.
#include "audio/Sounds.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/routines/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Norvane::Systems::Audio {

class SourcePool {
public:
    // A new, empty object of that name in the current scene becomes the parent.
    void CreateParent(const std::string& name);
    Platform::Transform* parent() const;

    // A live clone of the template's object under the parent, carrying `clip`; null (and an
    // error line) when there is no template. The copy wakes only once it has its clip.
    Platform::AudioSource* Instantiate(const Platform::Ref<Platform::AudioSource>& sourceTemplate,
                                       const Platform::Ref<Platform::AudioClip>& clip);

    // To the first group of the mixer whose path contains `channel`; an empty channel keeps
    // the template's output.
    static void Route(Platform::AudioSource& source, const Platform::Ref<Platform::AudioMixer>& mixer,
                      const std::string& channel);

    // Set `element` of a sound, or null (with an error line naming the sound) when content left
    // it out or gave it no clips.
    static const Sounds* SetOf(const std::vector<Sounds>& sounds, const std::string& soundName, int element);
    // One clip of a set that has clips, drawn at random.
    static const ClipData& RandomClip(const Sounds& set);

    struct Playback {
        const ClipData& clipData;
        // In place of a pitch drawn from the clip's range.
        std::optional<float> pitch = std::nullopt;
        // On the clip's kept source rather than a temporary one.
        bool dedicated = false;
        bool loop = false;
        const std::string& mixerChannel;
    };
    // Starts a playback with a fresh volume (and pitch) draw. A dedicated source is made and
    // routed on the clip's first play. Returns the temporary source, which the caller releases
    // once its clip has played; null for a dedicated source or when none could be made.
    Platform::AudioSource* Start(const Platform::Ref<Platform::AudioSource>& sourceTemplate,
                                 const Platform::Ref<Platform::AudioMixer>& mixer, const Playback& playback);

    // Awaited by a playback routine: resumes once the output has played a temporary source's
    // clip to the end (at once without an audio output) or the source is gone.
    static Platform::Routine WhenPlayed(Platform::Ref<Platform::AudioSource> source);
    // Takes back a temporary source that has played: from now on it reads as destroyed to
    // every holder, and a later sound from the same template plays on it, set up as a fresh
    // copy would be. A source this pool did not lend is destroyed.
    void Return(Platform::AudioSource& source);
    // Returns a played temporary source to `pool`, or destroys it when its pool is gone.
    static void Release(SourcePool* pool, Platform::AudioSource& source);
    size_t spareCount() const;

    // The clip's dedicated source if it still exists.
    Platform::AudioSource* Dedicated(const Platform::AudioClip* clip) const;
    // `original` is the template the source was copied from, if it came from this pool.
    void AddDedicated(const Platform::Ref<Platform::AudioClip>& clip, Platform::AudioSource& source,
                      const Platform::Ref<Platform::AudioSource>& original = {});
    // Destroys the clip's dedicated source (or takes it back, as Return does) and forgets it.
    void RemoveDedicated(const Platform::AudioClip* clip);
    // The same for every clip of a set.
    void RemoveDedicated(const Sounds& set);
    // Destroys every dedicated source and starts an empty dictionary.
    void RemoveAll();
    size_t dedicatedCount() const;
    // Visits the live dedicated sources in the order they were made, each with a tween slot
    // of its own (for a glide that a later one replaces).
    void ForEachDedicated(const std::function<void(Platform::AudioSource&, Platform::Tween&)>& fn);

private:
    struct Entry {
        Platform::Ref<Platform::AudioClip> clip;
        Platform::Ref<Platform::AudioSource> source;
        Platform::Tween tween;
        Platform::Ref<Platform::AudioSource> original;
    };
    // Silent at once; kept as a spare when it is a reusable copy of `original`, else its
    // object goes at the end of the frame.
    void Retire(Platform::AudioSource& source, const Platform::Ref<Platform::AudioSource>& original);
    // A spare copy of `original` made ready to play `clip`, or null when there is none.
    Platform::AudioSource* TakeSpare(const Platform::AudioSource& original,
                                     const Platform::Ref<Platform::AudioClip>& clip);
    // Entries whose source was destroyed from outside (with the parent, say) are dropped, so
    // the next play of their clip makes a fresh one.
    void Prune();

    std::string _parentName;
    Platform::Ref<Platform::SceneObject> _parent;
    std::vector<Entry> _entries;
    // Temporary sources out playing, each with the template it was copied from; and those
    // back from playing, inactive under the parent. Only copies of a template that is a lone
    // object with nothing but its audio source are kept: every part of such a copy is reset
    // on reuse.
    struct Lent {
        Platform::Ref<Platform::AudioSource> source;
        Platform::Ref<Platform::AudioSource> original;
    };
    std::vector<Lent> _lent, _spares;
};

} // namespace Norvane::Systems::Audio
