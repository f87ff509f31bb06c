/*
 * Plays clips through OpenAL, either on a real device or on a loopback device whose mix is written
 * to a WAV file. Each voice maps to an OpenAL source, and each clip to a buffer that is uploaded
 * on first play and again when the clip's version changes. Replaced buffers, and those of clips
 * that have gone, wait in a retired list until OpenAL agrees to delete them. OpenAL calls act on
 * the current context, so the backend binds its own before using sources or buffers. When
 * recording, Advance also pulls the frame's samples out of the device.
 */
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/EngineLog.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
namespace {

// The WAV output: a loopback device whose mix is pulled once a frame for exactly the frame's
// time, so a recording holds the time the game simulated however fast it ran.
class WaveRecorder {
public:
    static constexpr int Rate = 44100;
    static constexpr int Channels = 2;

    // The device is only borrowed: the backend closes it, and Render must not be called after
    // that.
    WaveRecorder(ALCdevice* device, LPALCRENDERSAMPLESSOFT render, std::string path)
        : _device(device), _render(render), _path(std::move(path)) {}

    bool Open(std::string& error) {
        _out.open(_path, std::ios::binary | std::ios::trunc);
        // Writes a header for zero samples to reserve its 44 bytes; the real sizes follow in
        // Flush. A failed open also shows in the stream check below.
        WriteHeader();
        if (!_out) {
            error = _path + ": cannot be written";
            return false;
        }
        return true;
    }

    void Render(float seconds) {
        // Carries the fraction of a sample frame over to the next call, so rounding does not add
        // up. At 1/64 s a call owes 689.0625 frames: 689 are written and 0.0625 is kept, which
        // yields one extra frame every 16 calls.
        _owed += static_cast<double>(seconds) * Rate;
        auto frames = static_cast<size_t>(_owed);
        _owed -= static_cast<double>(frames);
        while (frames > 0) {
            // The chunk holds 4096 frames, so a step of 10000 frames is rendered as 4096, 4096 and
            // 1808.
            const size_t n = std::min(frames, _chunk.size() / Channels);
            _render(_device, _chunk.data(), static_cast<ALCsizei>(n));
            _out.write(reinterpret_cast<const char*>(_chunk.data()),
                       static_cast<std::streamsize>(n * Channels * sizeof(int16_t)));
            _frames += n;
            frames -= n;
        }
    }

    // Brings the header up to date, so the file is complete up to here.
    bool Flush(std::string& error) {
        // Remembers the end of the samples, because WriteHeader jumps to the start; without going
        // back, the next Render would overwrite the beginning of the recording.
        const auto end = _out.tellp();
        WriteHeader();
        _out.seekp(end);
        _out.flush();
        if (!_out) {
            error = _path + ": could not be written completely";
            return false;
        }
        return true;
    }

private:
    void WriteHeader() {
        // One second of sound is 44100 * 2 * 2 = 176400 bytes, and the RIFF size is then 176436.
        // The cap below leaves room for those extra 36 bytes, so the sum cannot wrap.
        const uint64_t data = _frames * Channels * sizeof(int16_t);
        // RIFF sizes are 32-bit; past 4 GiB the header says as much as it can.
        const auto data32 = static_cast<uint32_t>(std::min<uint64_t>(data, 0xFFFFFFFFu - 36));
        auto u32 = [this](uint32_t v) {
            // WAV stores numbers with the lowest byte first; shifting gives that order on any
            // machine.
            const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
            _out.write(b, 4);
        };
        auto u16 = [this](uint16_t v) {
            const char b[2] = {char(v), char(v >> 8)};
            _out.write(b, 2);
        };
        _out.seekp(0);
        _out.write("RIFF", 4);
        u32(36 + data32);
        _out.write("WAVEfmt ", 8);
        u32(16);
        u16(1); // integer PCM
        u16(Channels);
        u32(Rate);
        u32(Rate * Channels * 2);
        u16(Channels * 2);
        u16(16);
        _out.write("data", 4);
        u32(data32);
    }

    ALCdevice* _device;
    LPALCRENDERSAMPLESSOFT _render;
    std::string _path;
    std::ofstream _out;
    std::array<int16_t, 4096 * Channels> _chunk{};
    uint64_t _frames = 0;
    double _owed = 0.0;
};

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context, std::string name,
                  std::unique_ptr<WaveRecorder> recorder = nullptr)
        : _device(device), _context(context), _name(std::move(name)), _recorder(std::move(recorder)) {}

    // The order matters: the recording is completed first, then sources go before buffers, since
    // OpenAL refuses to delete a buffer that is attached to a source. The context must no longer
    // be current when it is destroyed, and the device is closed last.
    ~OpenALBackend() override {
        if (_recorder) {
            std::string error;
            if (!_recorder->Flush(error)) EngineLog::Error("Audio: " + error);
        }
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
    void SetPaused(bool paused) override {
        // A recording advances only with the engine, so it holds still by itself.
        if (_recorder || !alcIsExtensionPresent(_device, "ALC_SOFT_pause_device")) return;
        // These functions belong to an extension, so they are looked up by name at run time
        // instead of being linked.
        const auto call = reinterpret_cast<void(ALC_APIENTRY*)(ALCdevice*)>(
            alcGetProcAddress(_device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
        if (call) call(_device);
    }

    Voice CreateVoice() override {
        Bind();
        // Clears any earlier error, so that the check below speaks only for alGenSources.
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
            // Positions arrive already relative to the listener, so the source must not be placed
            // in world space.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        // A voice is handed out even when no source could be made. It maps to 0, which Play, Stop
        // and Apply skip and State reports as stopped, so callers need no special case.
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
        // OpenAL does not let the buffer of a playing source be changed, so the source is stopped
        // first. This also makes a repeated Play start from the beginning.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        ApplyTo(source, params);
        // Buffer 0 means there is nothing to play; the source has then merely been detached from
        // its former clip.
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
        // A source that has run to its end or was never started reports time 0, while a paused one
        // keeps its offset but does not count as playing.
        if (state != AL_PLAYING && state != AL_PAUSED) return {};
        ALfloat offset = 0.0f;
        alGetSourcef(it->second, AL_SEC_OFFSET, &offset);
        return {state == AL_PLAYING, offset};
    }

    void Advance(float seconds) override {
        Bind();
        // Only a recording uses the seconds; a real device keeps its own time.
        if (_recorder) _recorder->Render(seconds);
        for (auto it = _buffers.begin(); it != _buffers.end();) {
            // The weak pointer expires with the clip, so its buffer can be freed without the clip
            // having to tell the backend.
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
            // Name 0, which an entry for an empty or refused clip leaves behind, is accepted by
            // OpenAL and does nothing, so it drops out of the list at once.
            alDeleteBuffers(1, &b);
            return alGetError() == AL_NO_ERROR;
        });
    }

    bool Flush(std::string& error) override { return !_recorder || _recorder->Flush(error); }

private:
    struct BufferEntry {
        ALuint buffer = 0;
        uint64_t version = 0;
        std::weak_ptr<const int> life;
    };

    void Bind() const {
        // The current context is shared by the process, and another backend or AudioLibraryVersion
        // may change it. Comparing first avoids needless switches.
        if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
    }

    // Also binds the context when the voice exists, so callers can use the returned source
    // straight away. Both an unknown voice and one without a source give 0.
    ALuint SourceOf(Voice voice) const {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return 0;
        Bind();
        return it->second;
    }

    void ReleaseSource(ALuint source) {
        if (!source) return;
        alSourceStop(source);
        // Detaches the buffer so that it can be deleted later.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }

    ALuint BufferFor(const AudioClip& clip) {
        BufferEntry& e = _buffers[clip.GetInstanceID()];
        if (e.buffer && e.version == clip.version()) return e.buffer;
        // The old buffer may still be attached to a source, perhaps one that is playing, so it is
        // retired rather than deleted here.
        if (e.buffer) _retired.push_back(e.buffer);
        // Until the upload succeeds the entry has no lifetime to watch and counts as expired, so
        // the next Advance removes it. A failed upload is therefore tried again on a later Play.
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
        // Recorded only after a successful upload; from here on the same version of the clip
        // reuses the buffer, however many voices play it.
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
        // The blend pulls the position towards the listener: (4, 0, 10) at blend 0.5 becomes (2,
        // 0, -5), and at blend 0 the source sits on the listener, so it has no direction.
        alSource3f(source, AL_POSITION, p.position.x * blend, p.position.y * blend, -p.position.z * blend);
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::string _name;
    std::unordered_map<Voice, ALuint> _voices;
    std::unordered_map<uint64_t, BufferEntry> _buffers;
    std::vector<ALuint> _retired;
    std::unique_ptr<WaveRecorder> _recorder;
    Voice _next = 0;
    bool _warnedNoSources = false;
};

// Takes over the device: it is closed here on failure and by the backend otherwise.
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
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    return MakeBackend(device);
}

std::unique_ptr<AudioBackend> OpenWaveFileOutput(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return nullptr;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback device to record from";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Both functions are needed, so no device is opened if either is missing.
    ALCdevice* device = open && render ? open(nullptr) : nullptr;
    if (!device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    // Pairs of key and value, ended by 0. They must match what WaveRecorder expects, since its
    // chunk is filled in this format and its header describes it.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 WaveRecorder::Rate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        error = "the loopback device refused 16-bit stereo at 44100 Hz";
        return nullptr;
    }
    auto recorder = std::make_unique<WaveRecorder>(device, render, path);
    // No backend exists yet to clean up, so the context and device are released here; the recorder
    // has already set the error text.
    if (!recorder->Open(error)) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context, "WAV file " + path, std::move(recorder));
}

std::string AudioLibraryVersion() {
    // The version belongs to a context; a loopback device needs no sound card.
    auto open = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                    ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                          alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                    : nullptr;
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) return "unknown";
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 44100,
                                 0};
    std::string version = "unknown";
    if (ALCcontext* context = alcCreateContext(device, attributes)) {
        // Reading the version needs a current context, so the one in use is remembered and put
        // back before the temporary context is destroyed.
        ALCcontext* previous = alcGetCurrentContext();
        alcMakeContextCurrent(context);
        // The answer stays "unknown" if no text comes back, and a text without the "ALSOFT " mark
        // is returned whole.
        if (const ALchar* text = alGetString(AL_VERSION)) version = text;
        // "1.1 ALSOFT 1.19.1": the API's version, then the implementation's.
        if (const size_t at = version.find("ALSOFT "); at != std::string::npos)
            version = version.substr(at + 7);
        alcMakeContextCurrent(previous);
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return version;
}

} // namespace Platform
