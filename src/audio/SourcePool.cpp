/*
 * Supplies audio sources for playbacks and recycles them. Start gets a source through Instantiate,
 * which prefers a spare copy of the template to a new clone, then sets volume, pitch, loop and
 * mixer group before playing it. A temporary source is noted in _lent until Return hands it to
 * Retire; a dedicated one stays in _entries under its clip until it is removed, and then goes to
 * Retire as well. Retire either destroys the source or parks it in _spares for TakeSpare. The
 * lists hold Refs, which turn null when a source is destroyed elsewhere.
 */
#include "audio/SourcePool.h"

#include "audio/Extensions.h"
#include "core/Log.h"
#include "platform/audio/AudioModule.h"
#include "platform/math/Random.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Norvane::Systems::Audio {

using Platform::AudioClip;
using Platform::AudioSource;
using Platform::Ref;
using Utility::Log;

void SourcePool::CreateParent(const std::string& name) {
    _parentName = name;
    _parent = Ref<Platform::SceneObject>(&Platform::Scene::Current().CreateObject(name));
}

Platform::Transform* SourcePool::parent() const {
    Platform::SceneObject* p = _parent.Get();
    return p ? &p->transform() : nullptr;
}

AudioSource* SourcePool::Instantiate(const Ref<AudioSource>& sourceTemplate, const Ref<AudioClip>& clip) {
    AudioSource* original = sourceTemplate.Get();
    if (!original) {
        Log::Error("The audio system has no audio source template; the sound is not played");
        return nullptr;
    }
    Platform::Scene& scene = Platform::Scene::Current();
    // Sources made before the parent existed, or after it was destroyed, still get one.
    if (!_parent) _parent = Ref<Platform::SceneObject>(&scene.CreateObject(_parentName));
    if (AudioSource* spare = TakeSpare(*original, clip)) return spare;
    Platform::SceneObject& copy = scene.InstantiateHeld(original->sceneObject(), parent());
    AudioSource* source = copy.GetComponent<AudioSource>();
    if (source) source->clip = clip;
    scene.Release(copy);
    return source;
}

void SourcePool::Route(AudioSource& source, const Ref<Platform::AudioMixer>& mixer,
                       const std::string& channel) {
    if (channel.empty()) return;
    Platform::AudioMixerGroup* group = mixer ? mixer->FindFirstMatchingGroup(channel) : nullptr;
    if (!group) {
        Log::Error("No audio mixer group matches \"" + channel + "\"; the sound keeps its template's output");
        return;
    }
    source.outputAudioMixerGroup = group;
}

const Sounds* SourcePool::SetOf(const std::vector<Sounds>& sounds, const std::string& soundName,
                                int element) {
    // With two sets, 0 and 1 pass and 2 is refused. The pointer returned below leads into the
    // caller's vector, so it holds only while that vector is left unchanged.
    if (element < 0 || static_cast<size_t>(element) >= sounds.size()) {
        Log::Error("The sound " + soundName + " has no set " + std::to_string(element));
        return nullptr;
    }
    const Sounds& set = sounds[static_cast<size_t>(element)];
    if (set.clips.empty()) {
        Log::Error("The sound " + soundName + " has no clips under lang key " + set.langKey);
        return nullptr;
    }
    return &set;
}

const ClipData& SourcePool::RandomClip(const Sounds& set) {
    // Three clips give Range(0, 3) for the indices 0 to 2, so this relies on the integer overload
    // excluding its upper end. An empty set has no valid index, which is why SetOf refuses one.
    return set.clips[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(set.clips.size())))];
}

AudioSource* SourcePool::Start(const Ref<AudioSource>& sourceTemplate, const Ref<Platform::AudioMixer>& mixer,
                               const Playback& playback) {
    const ClipData& clipData = playback.clipData;
    const Ref<AudioClip>& clip = clipData.clip;
    // Volume before pitch: the order of the draws is part of a seeded run.
    auto volumeAndPitch = [&](AudioSource& source) {
        ::Extensions::SetVolume(source, clipData.Volume());
        ::Extensions::SetPitch(source, playback.pitch ? *playback.pitch : clipData.Pitch());
    };

    if (playback.dedicated) {
        // The clip is the key, so two sounds that share a clip also share its dedicated source.
        AudioSource* source = Dedicated(clip.Get());
        if (!source) {
            source = Instantiate(sourceTemplate, clip);
            if (!source) return nullptr;
            ::Extensions::SetLoop(*source, playback.loop);
            // Loop and routing are set only when the source is made, so a later playback of the
            // clip keeps the first one's values for as long as that source is kept.
            Route(*source, mixer, playback.mixerChannel);
            AddDedicated(clip, *source, sourceTemplate);
        }
        volumeAndPitch(*source);
        ::Extensions::PlayAudioSource(*source);
        return nullptr;
    }

    AudioSource* source = Instantiate(sourceTemplate, clip);
    if (!source) return nullptr;
    // Sources destroyed without coming back through Return would otherwise pile up here.
    std::erase_if(_lent, [](const Lent& l) { return !l.source; });
    _lent.push_back({Ref<AudioSource>(source), sourceTemplate});
    volumeAndPitch(*source);
    ::Extensions::SetLoop(*source, playback.loop);
    Route(*source, mixer, playback.mixerChannel);
    ::Extensions::PlayAudioSource(*source);
    return source;
}

AudioSource* SourcePool::Dedicated(const AudioClip* clip) const {
    // Entries whose source is gone are passed over, so Start makes a new source for the clip.
    for (const Entry& e : _entries)
        if (e.clip.Get() == clip && e.source) return e.source.Get();
    return nullptr;
}

void SourcePool::AddDedicated(const Ref<AudioClip>& clip, AudioSource& source,
                              const Ref<AudioSource>& original) {
    // Dead entries go first, so the clip does not end up with a stale entry beside the new one.
    Prune();
    _entries.push_back({clip, Ref<AudioSource>(&source), {}, original});
}

void SourcePool::RemoveDedicated(const AudioClip* clip) {
    Prune();
    auto it =
        std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.clip.Get() == clip; });
    if (it == _entries.end()) return;
    it->tween.Kill(); // a glide must not go on into the source's next use
    Retire(*it->source, it->original);
    _entries.erase(it);
}

void SourcePool::RemoveDedicated(const Sounds& set) {
    for (const ClipData& clipData : set.clips)
        RemoveDedicated(clipData.clip.Get());
}

Platform::Routine SourcePool::WhenPlayed(Ref<AudioSource> source) {
    // The output plays in real time at the source's pitch, which may change on the way (slow
    // motion bends it), so only the output can tell when the clip has played. Polled rather
    // than awaited with Until: GCC 12 may destroy a capturing predicate's temporaries twice.
    if (Platform::AudioModule::Current())
        while (source && source->isPlaying())
            co_await Platform::NextFrame();
}

namespace {
// One component, the audio source itself, and no children: TakeSpare resets only the object's own
// settings and that source, so anything more could carry state over from the last playback.
bool Reusable(const AudioSource& original) {
    const Platform::SceneObject& o = original.sceneObject();
    return o.components().size() == 1 && o.transform().children().empty();
}
} // namespace

void SourcePool::Return(AudioSource& source) {
    auto it = std::find_if(_lent.begin(), _lent.end(), [&](const Lent& l) { return l.source == &source; });
    Ref<AudioSource> original;
    if (it != _lent.end()) {
        // Taken out before the last element overwrites this slot. The order of _lent has no
        // meaning, so the gap can be filled from the back.
        original = std::move(it->original);
        *it = std::move(_lent.back());
        _lent.pop_back();
    }
    Retire(source, original);
}

void SourcePool::Release(SourcePool* pool, AudioSource& source) {
    if (pool)
        pool->Return(source);
    else
        source.sceneObject().scene().Destroy(source.sceneObject());
}

void SourcePool::Retire(AudioSource& source, const Ref<AudioSource>& originalRef) {
    const AudioSource* original = originalRef.Get();
    Platform::SceneObject& object = source.sceneObject();
    // The test of _parent is needed beside the comparison: with the parent gone, parent() is null
    // and would equal the null parent of an object at the top of the scene.
    if (!original || !Reusable(*original) || object.components().size() != 1 ||
        !object.transform().children().empty() || !_parent || object.transform().parent() != parent()) {
        source.Stop();
        object.scene().Destroy(object);
        return;
    }
    source.ResetTo(*original);
    object.SetActive(false);
    // Makes the Refs still held elsewhere read as destroyed. The spare's own Ref must be created
    // after this, or it would go dead with them.
    object.RenewLifetimes();
    _spares.push_back({Ref<AudioSource>(&source), originalRef});
}

AudioSource* SourcePool::TakeSpare(const AudioSource& original, const Ref<AudioClip>& clip) {
    std::erase_if(_spares, [](const Lent& s) { return !s.source; });
    auto it =
        std::find_if(_spares.begin(), _spares.end(), [&](const Lent& s) { return s.original == &original; });
    // The template is checked again because it may have gained a component or a child since the
    // spare was stored.
    if (it == _spares.end() || !Reusable(original)) return nullptr;
    AudioSource* source = it->source.Get();
    _spares.erase(it);
    // As InstantiateHeld copies the template's object, with the clip set before it wakes.
    const Platform::SceneObject& from = original.sceneObject();
    Platform::SceneObject& object = source->sceneObject();
    // Compared first: a copy of a long name would take a heap block.
    if (object.name() != from.name()) object.SetName(from.name());
    if (object.tag() != from.tag()) object.SetTag(from.tag());
    object.SetLayer(from.layer());
    Platform::Transform& t = object.transform();
    t.SetLocalPositionAndRotation(from.transform().localPosition(), from.transform().localRotation());
    t.SetLocalScale(from.transform().localScale());
    t.SetAsLastSibling();
    // Reset a second time because the template may have changed while the spare lay idle; the clip
    // is set afterwards so that the reset cannot overwrite it.
    source->ResetTo(original);
    source->SetEnabled(original.enabled());
    source->clip = clip;
    // Done last, so that the source wakes with its settings in place; a copy of an inactive
    // template stays inactive.
    object.SetActive(from.activeSelf());
    return source;
}

size_t SourcePool::spareCount() const {
    return static_cast<size_t>(
        std::count_if(_spares.begin(), _spares.end(), [](const Lent& s) { return bool(s.source); }));
}

void SourcePool::RemoveAll() {
    for (Entry& e : _entries) {
        e.tween.Kill(); // a glide must not go on into the source's next use
        if (AudioSource* s = e.source.Get()) Retire(*s, e.original);
    }
    _entries.clear();
}

size_t SourcePool::dedicatedCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return bool(e.source); }));
}

void SourcePool::ForEachDedicated(const std::function<void(AudioSource&, Platform::Tween&)>& fn) {
    // fn must not add or remove dedicated sources, since that would invalidate the iterators of
    // this loop.
    for (Entry& e : _entries)
        if (AudioSource* s = e.source.Get()) fn(*s, e.tween);
}

void SourcePool::Prune() {
    std::erase_if(_entries, [](const Entry& e) { return !e.source; });
}

} // namespace Norvane::Systems::Audio
