#include "audio/SourcePool.h"

#include "core/Log.h"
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
    Platform::SceneObject& copy = scene.InstantiateHeld(original->sceneObject(), parent());
    AudioSource* source = copy.GetComponent<AudioSource>();
    if (source) source->clip = clip;
    scene.Release(copy);
    return source;
}

void SourcePool::Route(AudioSource& source, const Ref<Platform::AudioMixer>& mixer,
                       const std::string& channel) {
    if (channel.empty()) return;
    const std::vector<Platform::AudioMixerGroup*> groups =
        mixer ? mixer->FindMatchingGroups(channel) : std::vector<Platform::AudioMixerGroup*>{};
    if (groups.empty()) {
        Log::Error("No audio mixer group matches \"" + channel + "\"; the sound keeps its template's output");
        return;
    }
    source.outputAudioMixerGroup = groups.front();
}

AudioSource* SourcePool::Dedicated(const AudioClip* clip) const {
    for (const Entry& e : _entries)
        if (e.clip.Get() == clip && e.source) return e.source.Get();
    return nullptr;
}

void SourcePool::AddDedicated(const Ref<AudioClip>& clip, AudioSource& source) {
    Prune();
    _entries.push_back({clip, Ref<AudioSource>(&source), {}});
}

void SourcePool::RemoveDedicated(const AudioClip* clip) {
    Prune();
    auto it =
        std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.clip.Get() == clip; });
    if (it == _entries.end()) return;
    DestroySource(*it->source);
    _entries.erase(it);
}

void SourcePool::RemoveAll() {
    for (Entry& e : _entries)
        if (AudioSource* s = e.source.Get()) DestroySource(*s);
    _entries = {};
}

size_t SourcePool::dedicatedCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return bool(e.source); }));
}

void SourcePool::ForEachDedicated(const std::function<void(AudioSource&, Platform::Tween&)>& fn) {
    for (Entry& e : _entries)
        if (AudioSource* s = e.source.Get()) fn(*s, e.tween);
}

void SourcePool::DestroySource(AudioSource& source) {
    // Silent at once; the object itself goes at the end of the frame.
    source.Stop();
    source.sceneObject().scene().Destroy(source.sceneObject());
}

void SourcePool::Prune() {
    std::erase_if(_entries, [](const Entry& e) { return !e.source; });
}

} // namespace Norvane::Systems::Audio
