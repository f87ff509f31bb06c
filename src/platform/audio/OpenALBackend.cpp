#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/EngineLog.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace Platform {
namespace {

// OpenAL Soft reads its configuration once per process, at the first device open; the wave
// writer's file name is part of it.
struct ProcessConfig {
    std::mutex mutex;
    bool loaded = false;
    std::string wavePath;
};
ProcessConfig& processConfig() {
    static ProcessConfig c;
    return c;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Config values substitute "$NAME"; a literal dollar is written twice.
std::string EscapeConfigValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context, std::string name)
        : _device(device), _context(context), _name(std::move(name)) {}

    ~OpenALBackend() override {
        Bind();
        for (auto& [id, source] : _voices)
            ReleaseSource(source);
        for (auto& [id, entry] : _buffers)
            _retired.push_back(entry.buffer);
        for (ALuint b : _retired)
            alDeleteBuffers(1, &b);
        if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::string_view name() const override { return _name; }
    bool audible() const override { return true; }

    Voice CreateVoice() override {
        Bind();
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            source = 0;
            if (!_warnedNoSources) {
                EngineLog::Warning("Audio: the output has no free voices left; further sounds stay silent");
                _warnedNoSources = true;
            }
        } else {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        _voices.emplace(++_next, source);
        return _next;
    }

    void DestroyVoice(Voice voice) override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return;
        Bind();
        ReleaseSource(it->second);
        _voices.erase(it);
    }

    void Play(Voice voice, const AudioClip& clip, const VoiceParams& params) override {
        const ALuint source = SourceOf(voice);
        if (!source) return;
        const ALuint buffer = BufferFor(clip);
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        ApplyTo(source, params);
        if (buffer) alSourcePlay(source);
    }

    void Stop(Voice voice) override {
        if (const ALuint source = SourceOf(voice)) alSourceStop(source);
    }

    void Apply(Voice voice, const VoiceParams& params) override {
        if (const ALuint source = SourceOf(voice)) ApplyTo(source, params);
    }

    VoiceState State(Voice voice) const override {
        auto it = _voices.find(voice);
        if (it == _voices.end() || !it->second) return {};
        Bind();
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) return {};
        ALfloat offset = 0.0f;
        alGetSourcef(it->second, AL_SEC_OFFSET, &offset);
        return {state == AL_PLAYING, offset};
    }

    void Advance(float) override {
        Bind();
        for (auto it = _buffers.begin(); it != _buffers.end();) {
            if (it->second.life.expired()) {
                _retired.push_back(it->second.buffer);
                it = _buffers.erase(it);
            } else {
                ++it;
            }
        }
        // A buffer still queued on a source cannot be deleted yet; try again next frame.
        std::erase_if(_retired, [](ALuint b) {
            alGetError();
            alDeleteBuffers(1, &b);
            return alGetError() == AL_NO_ERROR;
        });
    }

private:
    struct BufferEntry {
        ALuint buffer = 0;
        uint64_t version = 0;
        std::weak_ptr<const int> life;
    };

    void Bind() const {
        if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
    }

    ALuint SourceOf(Voice voice) const {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return 0;
        Bind();
        return it->second;
    }

    void ReleaseSource(ALuint source) {
        if (!source) return;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }

    ALuint BufferFor(const AudioClip& clip) {
        BufferEntry& e = _buffers[clip.GetInstanceID()];
        if (e.buffer && e.version == clip.version()) return e.buffer;
        if (e.buffer) _retired.push_back(e.buffer);
        e = {};
        if (clip.data().empty()) return 0;
        alGetError();
        alGenBuffers(1, &e.buffer);
        const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(e.buffer, format, clip.data().data(),
                     static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            EngineLog::Error("Audio: clip '" + clip.name() + "' could not be handed to the output");
            alDeleteBuffers(1, &e.buffer);
            e.buffer = 0;
            return 0;
        }
        e.version = clip.version();
        e.life = clip.lifetime();
        return e.buffer;
    }

    static void ApplyTo(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, std::max(p.gain, 0.0f));
        alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.0f, 255.0f));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // Our space is left-handed with z forward; OpenAL's listener looks down -z.
        const float blend = std::clamp(p.spatialBlend, 0.0f, 1.0f);
        alSource3f(source, AL_POSITION, p.position.x * blend, p.position.y * blend, -p.position.z * blend);
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::string _name;
    std::unordered_map<Voice, ALuint> _voices;
    std::unordered_map<uint64_t, BufferEntry> _buffers;
    std::vector<ALuint> _retired;
    Voice _next = 0;
    bool _warnedNoSources = false;
};

std::unique_ptr<AudioBackend> MakeBackend(ALCdevice* device) {
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    const char* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::make_unique<OpenALBackend>(device, context, spec ? spec : "OpenAL");
}

} // namespace

std::unique_ptr<AudioBackend> OpenDefaultAudioDevice() {
    ALCdevice* device = nullptr;
    {
        ProcessConfig& config = processConfig();
        std::lock_guard lock(config.mutex);
        config.loaded = true;
        device = alcOpenDevice(nullptr);
    }
    if (!device) return nullptr;
    return MakeBackend(device);
}

std::unique_ptr<AudioBackend> OpenWaveFileOutput(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string target = fs::absolute(path, ec).string();
    if (ec || path.empty()) {
        error = "'" + path + "' is not a usable file name";
        return nullptr;
    }
    ALCdevice* device = nullptr;
    {
        ProcessConfig& config = processConfig();
        std::lock_guard lock(config.mutex);
        if (config.loaded && config.wavePath != target) {
            error = target + ": the audio output of this process was fixed when its first device opened" +
                    (config.wavePath.empty() ? std::string() : " (writing " + config.wavePath + ")") +
                    "; a WAV output must be chosen before that";
            return nullptr;
        }
        if (!config.loaded) {
            const fs::path conf =
                fs::temp_directory_path() / ("bowman-openal-" + std::to_string(getpid()) + ".conf");
            {
                std::ofstream out(conf, std::ios::trunc);
                out << "[general]\ndrivers = wave\n\n[wave]\nfile = " << EscapeConfigValue(target) << "\n";
                if (!out) {
                    error = conf.string() + ": the output configuration cannot be written";
                    return nullptr;
                }
            }
            ScopedEnv confEnv("ALSOFT_CONF", conf.string());
            ScopedEnv driversEnv("ALSOFT_DRIVERS", "wave");
            config.loaded = true;
            config.wavePath = target;
            device = alcOpenDevice(nullptr);
            fs::remove(conf, ec);
        } else {
            device = alcOpenDevice(nullptr);
        }
    }
    if (!device) {
        error = target + ": the WAV writer could not open it";
        return nullptr;
    }
    auto backend = MakeBackend(device);
    if (!backend) error = target + ": the WAV writer opened but refused a context";
    return backend;
}

} // namespace Platform
