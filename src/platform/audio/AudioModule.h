#pragma once
// The engine's audio facility: owns the output and, once per frame, hands every audio
// source's settings to it and moves the listener.
#include "platform/audio/AudioBackend.h"
#include "platform/engine/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <vector>

namespace Platform {

class AudioListener;
class AudioSource;

class AudioModule : public EngineModule {
public:
    // Null means the null backend.
    explicit AudioModule(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // The default device; when none can be opened, the null backend and one log line.
    static std::unique_ptr<AudioBackend> OpenDefaultOrNull();
    // The module of the current engine, or null.
    static AudioModule* Current();

    AudioBackend& backend() { return *_backend; }
    const AudioBackend& backend() const { return *_backend; }

    // Used while no enabled AudioListener exists; a listener overrides it every frame.
    void SetListenerPose(const Vector3& position, const Quaternion& rotation);
    const Vector3& listenerPosition() const { return _listenerPosition; }
    const Quaternion& listenerRotation() const { return _listenerRotation; }

    // Sources that hold an output voice.
    size_t voiceCount() const { return _voices.size(); }

    void EndFrame(Engine& engine) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    AudioBackend::Voice Acquire(AudioSource& source);
    void Release(AudioBackend::Voice voice);
    VoiceParams ParamsOf(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    void FollowListener();

    struct Entry {
        Ref<AudioSource> source;
        AudioBackend::Voice voice;
    };

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Entry> _voices;
    std::vector<Ref<AudioListener>> _listeners;
    Vector3 _listenerPosition{0.0f};
    Quaternion _listenerRotation = QuaternionIdentity;
};

} // namespace Platform
