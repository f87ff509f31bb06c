/*
 * Stands in for a sound device by keeping only the clock of each voice. Play stores the clip's
 * length, and Advance moves the position on until the clip ends or wraps, so isPlaying and time
 * behave for game code much as they would with real output. The clip itself is not kept after
 * Play. Calls with an unknown voice do nothing, and State reports such a voice as stopped.
 */
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/BlockCache.h"

#include <cmath>
#include <unordered_map>

namespace Platform {
namespace {

class NullAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
    bool audible() const override { return false; }

    Voice CreateVoice() override {
        // Counts up before use, so the first voice is 1 and 0 stays free to mean none.
        _voices.emplace(++_next, VoiceData{});
        return _next;
    }
    void DestroyVoice(Voice voice) override { _voices.erase(voice); }

    void Play(Voice voice, const AudioClip& clip, const VoiceParams& params) override {
        VoiceData* v = Find(voice);
        if (!v) return;
        v->length = clip.length();
        // An empty clip never starts, which also guarantees that the fmod in Advance does not
        // divide by zero.
        v->playing = v->length > 0.0f;
        v->time = 0.0f;
        v->params = params;
    }
    void Stop(Voice voice) override {
        if (VoiceData* v = Find(voice)) {
            v->playing = false;
            v->time = 0.0f;
        }
    }
    void Apply(Voice voice, const VoiceParams& params) override {
        if (VoiceData* v = Find(voice)) v->params = params;
    }
    VoiceState State(Voice voice) const override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return {};
        return {it->second.playing, it->second.time};
    }

    void Advance(float seconds) override {
        for (auto& [id, v] : _voices) {
            if (!v.playing) continue;
            // Pitch scales time: at pitch 2, half a second of game time uses up a whole second of
            // the clip.
            v.time += seconds * std::max(v.params.pitch, 0.0f);
            if (v.time < v.length) continue;
            if (v.params.loop) {
                // Keeps the overshoot: a 2 second clip that reaches 2.2 goes on from 0.2, and a
                // long step may skip several rounds.
                v.time = std::fmod(v.time, v.length);
            } else {
                v.playing = false;
                v.time = 0.0f;
            }
        }
    }

private:
    struct VoiceData {
        VoiceParams params;
        float length = 0.0f;
        float time = 0.0f;
        bool playing = false;
    };
    VoiceData* Find(Voice voice) {
        auto it = _voices.find(voice);
        return it == _voices.end() ? nullptr : &it->second;
    }

    // A voice comes and goes with every sound; its node is a kept block.
    std::unordered_map<Voice, VoiceData, std::hash<Voice>, std::equal_to<Voice>,
                       BlockCache::Allocator<std::pair<const Voice, VoiceData>>>
        _voices;
    Voice _next = 0;
};

} // namespace

std::unique_ptr<AudioBackend> CreateNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

} // namespace Platform
