/*
 * Turns RIFF/WAVE bytes into samples and back. Reading goes through FindLayout, which checks the
 * chunks and notes where the samples lie; Decode then converts them to floats without further
 * checks, so it must only get a Layout that FindLayout accepted. ReadWav16File skips the floats
 * when the file already holds 16-bit mono or stereo. For writing, EncodeWav16 builds the whole
 * file in memory and WriteWavFile puts it on disk.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace Platform {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

// Puts little-endian bytes together one by one, so neither the host's byte order nor alignment
// matters: 34 12 gives 0x1234.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// Relies on FindLayout for the format and width: a float that is not 32 bits is read as 64, an
// integer that is not 8, 16 or 24 bits as 32. Integers are divided by half their range, so the
// lowest one gives exactly -1. Floats pass through unclamped.
float DecodeSample(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == FormatFloat) {
        if (bits == 32) {
            float f;
            uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            return f;
        }
        uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
    // Eight-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
    case 8:
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
        int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Bit 23 is the sign: FF FF FF reads as 16777215, and taking off 16777216 leaves -1.
        if (v & 0x800000) v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        // Divided as a double because a float cannot hold every 32-bit integer; the value is
        // rounded once, at the end.
        return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

} // namespace

float WavData::Mono(size_t frame) const {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c)
        sum += samples[frame * channels + c];
    return channels > 0 ? sum / channels : 0.0f;
}

namespace {

// Where the samples are and how they are laid out, once the chunks have been checked.
struct Layout {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    // Points into the caller's bytes, which must stay alive and unmoved until the samples are
    // decoded.
    const uint8_t* data = nullptr;
    size_t count = 0; // samples, whole frames only
};

// Walks the chunks up to the first data chunk and fills `out` only when every check has passed.
// Unknown chunks are skipped, and nothing after the data chunk is looked at.
bool FindLayout(std::span<const uint8_t> bytes, Layout& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps `body` within the buffer, so this subtraction cannot wrap,
        // while body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' at byte " +
                    std::to_string(pos) + " claims " + std::to_string(size) + " bytes but only " +
                    std::to_string(bytes.size() - body) + " remain (truncated file?)";
            return false;
        }
        const uint8_t* data = bytes.data() + body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "format chunk is " + std::to_string(size) + " bytes, expected at least 16";
                return false;
            }
            format = U16(data);
            channels = U16(data + 2);
            rate = U32(data + 4);
            blockAlign = U16(data + 12);
            bits = U16(data + 14);
            if (format == FormatExtensible) {
                if (size < 40) {
                    error = "extensible format chunk is " + std::to_string(size) + " bytes, expected 40";
                    return false;
                }
                format = U16(data + 24); // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk comes before the format chunk";
                return false;
            }
            const bool intOk = format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floatOk = format == FormatFloat && (bits == 32 || bits == 64);
            if (!intOk && !floatOk) {
                error = "unsupported sample format " + std::to_string(format) + " with " +
                        std::to_string(bits) + " bits (PCM 8/16/24/32 or float 32/64 are read)";
                return false;
            }
            // WavData holds the rate as an int: a larger one would read back negative.
            if (channels == 0 || rate == 0 || rate > static_cast<uint32_t>(std::numeric_limits<int>::max())) {
                error = "format chunk has " + std::to_string(channels) + " channels at " +
                        std::to_string(rate) + " Hz";
                return false;
            }
            const size_t bytesPerSample = bits / 8;
            // Decode steps from sample to sample without gaps, so a frame must be exactly its
            // samples: 16-bit stereo has to say 4.
            if (blockAlign != bytesPerSample * channels) {
                error = "block align " + std::to_string(blockAlign) + " does not match " +
                        std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
                return false;
            }
            out.format = format;
            out.channels = channels;
            out.bits = bits;
            out.rate = rate;
            out.data = data;
            // Integer division drops a partial frame: 11 bytes of 16-bit stereo are 5 samples, 2
            // frames, so 4 samples count.
            out.count = size / bytesPerSample / channels * channels;
            return true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body at
        // 20 puts the next chunk at 26.
        pos = body + size + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

void Decode(const Layout& layout, WavData& out) {
    const size_t bytesPerSample = layout.bits / 8;
    out.sampleRate = static_cast<int>(layout.rate);
    out.channels = layout.channels;
    out.samples.resize(layout.count);
    for (size_t i = 0; i < layout.count; ++i)
        out.samples[i] = DecodeSample(layout.data + i * bytesPerSample, layout.format, layout.bits);
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    // Opened at the end so that tellg gives the length. An empty file passes here as zero bytes
    // and is turned down by FindLayout.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = path + ": cannot be opened";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

} // namespace

Wav16 Wav16::From(const WavData& wav) {
    Wav16 s;
    s.sampleRate = wav.sampleRate;
    // Any count other than 2, even 0, comes out as mono; with 0 channels there are no frames
    // either.
    s.channels = wav.channels == 2 ? 2 : 1;
    const size_t frames = wav.frames();
    s.samples.resize(frames * s.channels);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < s.channels; ++c) {
            const float v = s.channels == wav.channels ? wav.samples[f * wav.channels + c] : wav.Mono(f);
            // Scaling by 32767 keeps +1 within int16_t; -1 becomes -32767.
            s.samples[f * s.channels + c] =
                static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return s;
}

bool ReadWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
    Layout layout;
    // On failure `out` keeps what it held.
    if (!FindLayout(bytes, layout, error)) return false;
    Decode(layout, out);
    return true;
}

bool ReadWavFile(const std::string& path, WavData& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    if (!ReadWav(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ReadWav16File(const std::string& path, Wav16& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    Layout layout;
    if (!FindLayout(bytes, layout, error)) {
        error = path + ": " + error;
        return false;
    }
    // Copied straight across because the trip through floats is not exact: 32767 / 32768 * 32767
    // rounds to 32766.
    if (layout.format == FormatPcm && layout.bits == 16 && layout.channels <= 2) {
        out.sampleRate = static_cast<int>(layout.rate);
        out.channels = layout.channels;
        out.samples.resize(layout.count);
        for (size_t i = 0; i < layout.count; ++i)
            out.samples[i] = static_cast<int16_t>(U16(layout.data + 2 * i));
        return true;
    }
    WavData wav;
    Decode(layout, wav);
    out = Wav16::From(wav);
    return true;
}

// The header is 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data chunk's
// tag and size.
std::vector<uint8_t> EncodeWav16(const WavData& data) {
    const uint32_t dataBytes = static_cast<uint32_t>(data.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field, 44 - 8 plus the samples: 4 samples are 8 bytes, so 44 in
    // a 52-byte file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, FormatPcm);
    Put16(out, static_cast<uint16_t>(data.channels));
    Put32(out, static_cast<uint32_t>(data.sampleRate));
    Put32(out, static_cast<uint32_t>(data.sampleRate * data.channels * 2));
    Put16(out, static_cast<uint16_t>(data.channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    // Two-byte samples make this even, so no pad byte follows.
    Put32(out, dataBytes);
    for (float s : data.samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

bool WriteWavFile(const std::string& path, const WavData& data, std::string& error) {
    const std::vector<uint8_t> bytes = EncodeWav16(data);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a failure shows in the check below and not unseen in
    // the destructor.
    out.flush();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

} // namespace Platform
