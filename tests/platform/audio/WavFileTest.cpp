/*
 * Checks the reading and writing of WAV data and the clips made from it. Byte images come from the
 * encoder or are put together field by field, then go to ReadWav, which fills in float samples or
 * returns false with a reason. The clip tests start from files in the temporary folder or from
 * WavData directly, and look at the 16-bit samples, length and version the clip ends up with.
 */
#include "platform/audio/WavFile.h"

#include "platform/audio/AudioClip.h"
#include "platform/log/EngineLog.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Builds WAV bytes by hand so the reader is checked against layouts the writer never makes.
struct Bytes {
    std::vector<uint8_t> b;
    // Takes exactly four characters, so short names need their padding, as in "fmt ". Like the
    // other writers it returns the builder, which lets a layout be read as one chain.
    Bytes& Tag(const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(t[i]));
        return *this;
    }
    // Low byte first, as RIFF files store numbers: 0x3000 becomes 00 30.
    Bytes& U16(uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
        return *this;
    }
    Bytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& F32(float f) {
        uint32_t u;
        // Copies the bit pattern; a cast would convert the value instead. 0.75 is 0x3F400000 and
        // is stored as 00 00 40 3F.
        std::memcpy(&u, &f, 4);
        return U32(u);
    }
    Bytes& Raw(std::initializer_list<uint8_t> raw) {
        for (uint8_t x : raw)
            b.push_back(x);
        return *this;
    }
};

// fmt chunk fields: format, channels, rate, bits.
Bytes Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes w;
    w.Tag("RIFF").U32(0).Tag("WAVE").Tag("fmt ").U32(16).U16(format).U16(channels).U32(rate);
    // Byte rate and block align follow from the other fields: 2 channels of 16 bits make frames of
    // 4 bytes.
    w.U32(rate * channels * bits / 8).U16(channels * bits / 8).U16(bits);
    return w;
}

std::string TempPath(const std::string& leaf) {
    // The process id keeps parallel runs from writing to the same file.
    return (std::filesystem::temp_directory_path() /
            ("bowman-wavtest-" + std::to_string(getpid()) + "-" + leaf))
        .string();
}

} // namespace

TEST(WavFile, SixteenBitRoundTripKeepsRateChannelsAndSamples) {
    WavData in;
    in.sampleRate = 22050;
    in.channels = 2;
    in.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    WavData out;
    std::string error;
    ASSERT_TRUE(ReadWav(EncodeWav16(in), out, error)) << error;
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_EQ(out.channels, 2);
    ASSERT_EQ(out.samples.size(), in.samples.size());
    // Samples pass through 16 bits, so they come back within about one step of 1/32767, not
    // exactly.
    for (size_t i = 0; i < in.samples.size(); ++i)
        EXPECT_NEAR(out.samples[i], in.samples[i], 1.0 / 32000);
    // Six values in two channels are three frames; length in seconds counts frames, not values.
    EXPECT_EQ(out.frames(), 3u);
    EXPECT_NEAR(out.seconds(), 3.0 / 22050, 1e-9);
}

TEST(WavFile, ReadsOtherSampleLayouts) {
    std::string error;
    {
        // Extensible float, as OpenAL's wave writer makes it; an odd-sized chunk before the data.
        Bytes w;
        // The 40 bytes are the 16 common ones, a 2-byte extension size and the 22 bytes it
        // announces.
        w.Tag("RIFF").U32(0).Tag("WAVE").Tag("fmt ").U32(40).U16(0xFFFE).U16(1).U32(44100);
        w.U32(44100 * 4).U16(4).U16(32).U16(22).U16(32).U32(4);
        // The outer format field says just "extensible"; the real one, 3 for float, opens this
        // identifier.
        w.U16(3).Raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
        // Chunks are padded to an even length but the size field leaves the padding out. A reader
        // that skipped 3 bytes instead of 4 would miss the data chunk by one.
        w.Tag("LIST").U32(3).Raw({1, 2, 3, 0});
        w.Tag("data").U32(8).F32(0.75f).F32(-0.125f);
        WavData out;
        ASSERT_TRUE(ReadWav(w.b, out, error)) << error;
        ASSERT_EQ(out.samples.size(), 2u);
        EXPECT_FLOAT_EQ(out.samples[0], 0.75f);
        EXPECT_FLOAT_EQ(out.samples[1], -0.125f);
    }
    {
        Bytes w = Header(1, 1, 8000, 8);
        w.Tag("data").U32(2).Raw({0, 192});
        WavData out;
        ASSERT_TRUE(ReadWav(w.b, out, error)) << error;
        // 8-bit sound is unsigned around 128: (0 - 128) / 128 = -1 and (192 - 128) / 128 = 0.5.
        EXPECT_FLOAT_EQ(out.samples[0], -1.0f);
        EXPECT_FLOAT_EQ(out.samples[1], 0.5f);
    }
    {
        Bytes w = Header(1, 1, 8000, 24);
        w.Tag("data").U32(6).Raw({0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x3F});
        WavData out;
        ASSERT_TRUE(ReadWav(w.b, out, error)) << error;
        // 24-bit samples are signed, low byte first: 0xC00000 is -4194304, and over 8388608 that
        // is -0.5. The second, 0x3FFFFF, is one step short of 0.5, hence the tolerance.
        EXPECT_FLOAT_EQ(out.samples[0], -0.5f);
        EXPECT_NEAR(out.samples[1], 0.5f, 1e-6);
    }
}

TEST(WavFile, DamagedInputSaysWhy) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    Bytes truncated = Header(1, 1, 8000, 16);
    // Announces 1000 bytes and supplies 2.
    truncated.Tag("data").U32(1000).U16(0);
    Bytes noData = Header(1, 1, 8000, 16);
    Bytes twelveBits = Header(1, 1, 8000, 12);
    twelveBits.Tag("data").U32(0);
    Bytes dataFirst;
    dataFirst.Tag("RIFF").U32(0).Tag("WAVE").Tag("data").U32(0);
    Bytes badAlign = Header(1, 2, 8000, 16);
    // Offset 32 is the low byte of the block align: 20 bytes up to the fmt fields, then 2 + 2 + 4
    // + 4. The right value would be 4.
    badAlign.b[32] = 3; // block align
    badAlign.Tag("data").U32(0);
    // Fits the unsigned 32-bit field of the file but not a signed int, whose largest value is
    // 2147483647.
    Bytes hugeRate = Header(1, 1, 3'000'000'000u, 16);
    hugeRate.Tag("data").U32(0);
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"truncated", truncated.b, "claims 1000 bytes but only 2 remain"},
        {"no data", noData.b, "no data chunk"},
        {"12 bits", twelveBits.b, "unsupported sample format 1 with 12 bits"},
        {"data first", dataFirst.b, "data chunk comes before the format chunk"},
        {"block align", badAlign.b, "block align 3 does not match 2 channels of 16 bits"},
        {"rate beyond an int", hugeRate.b, "1 channels at 3000000000 Hz"},
    };
    for (const Case& c : cases) {
        WavData out;
        std::string error;
        EXPECT_FALSE(ReadWav(c.bytes, out, error)) << c.what;
        // Looks for the telling part of the message, so the wording around it may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClip, LoadsFileWithLengthAndReportsBadFilesByName) {
    WavData wav;
    wav.sampleRate = 8000;
    wav.channels = 1;
    // 4000 samples at 8000 Hz make the half second expected below.
    wav.samples.assign(4000, 0.25f);
    const std::string path = TempPath("half.wav");
    std::string error;
    ASSERT_TRUE(WriteWavFile(path, wav, error)) << error;

    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "bowman-wavtest-" + std::to_string(getpid()) + "-half");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    // 0.25 * 32767 = 8191.75, rounded to 8192.
    EXPECT_EQ(clip->data()[0], static_cast<int16_t>(std::lround(0.25 * 32767)));
    EXPECT_EQ(clip->file(), path);

    // Overwrites the file behind the loaded clip, whose samples are already in memory.
    std::ofstream(path, std::ios::trunc) << "not audio";
    // Started after the good load, so the single line must come from the failing one.
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(path));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Audio clip " + path + ": not a RIFF/WAVE file");

    // The version must stand still on a failed reload, so that nobody watching it takes the old
    // data for new.
    const uint64_t before = clip->version();
    EXPECT_FALSE(clip->LoadFile(path + ".missing", error));
    EXPECT_EQ(error, path + ".missing: cannot be opened");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f) << "a failed reload keeps the old data";
    EXPECT_EQ(clip->version(), before);
    std::filesystem::remove(path);
}

TEST(AudioClip, FoldsMoreThanTwoChannelsIntoMono) {
    WavData wav;
    wav.sampleRate = 100;
    wav.channels = 3;
    wav.samples = {0.3f, 0.3f, 0.3f, -0.6f, 0.0f, 0.0f};
    auto clip = AudioClip::FromWav("surround", wav);
    EXPECT_EQ(clip->channels(), 1);
    ASSERT_EQ(clip->frames(), 2u);
    // A frame folds to the mean of its channels: three times 0.3 stays 0.3, and (-0.6 + 0 + 0) / 3
    // = -0.2.
    EXPECT_NEAR(clip->data()[0] / 32767.0, 0.3, 1e-3);
    EXPECT_NEAR(clip->data()[1] / 32767.0, -0.2, 1e-3);
}

// A clip takes 16-bit sound as the file holds it; other layouts go through floats and 16 bits.
TEST(AudioClip, KeepsSixteenBitSamplesExactlyAndConvertsOtherLayouts) {
    struct Case {
        const char* what;
        Bytes bytes;
        int channels;
        std::vector<int16_t> expected;
    };
    // -32768 is the telling value: scaled through floats by 32767 it would come back as -32767.
    const std::vector<int16_t> extremes = {-32768, 32767, 1, -1, 12345, -12345};
    Bytes stereo = Header(1, 2, 22050, 16);
    stereo.Tag("data").U32(12);
    for (int16_t s : extremes)
        stereo.U16(static_cast<uint16_t>(s));
    Bytes mono8 = Header(1, 1, 8000, 8);
    // As floats these are -1, 0 and 0.5; times 32767 and rounded, -32767, 0 and 16384.
    mono8.Tag("data").U32(3).Raw({0, 128, 192}).Raw({0}); // odd chunk, padded
    Bytes threeChannels = Header(1, 3, 8000, 16);
    // One frame of three equal samples, so the mean equals each of them and the conversion alone
    // decides the result.
    threeChannels.Tag("data").U32(6).U16(0x3000).U16(0x3000).U16(0x3000);
    const Case cases[] = {
        {"16-bit stereo", stereo, 2, extremes},
        {"8-bit mono", mono8, 1, {-32767, 0, 16384}},
        {"16-bit, three channels folded",
         threeChannels,
         1,
         {static_cast<int16_t>(std::lround(0x3000 / 32768.0 * 32767))}},
    };
    const std::string path = TempPath("layouts.wav");
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Load opens it. Truncating matters because the cases share one path and differ in
        // length.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.b.data()),
                   static_cast<std::streamsize>(c.bytes.b.size()));
        auto clip = AudioClip::Load(path);
        ASSERT_TRUE(clip) << c.what;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->data(), c.expected) << c.what;
    }
    std::filesystem::remove(path);
}
