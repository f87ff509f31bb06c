// The audio types as content reads them, and the game's committed sounds.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Resolves files under one folder and "@Name" among a few objects; collects every fault.
class Reader : public FieldReader {
public:
    // The root is the folder that relative file names are joined to, so each test chooses where
    // its content is looked for.
    explicit Reader(fs::path root) : root(std::move(root)) {}
    fs::path root;
    // Plain pointers without ownership: the objects put in here have to outlive the reads that
    // resolve them.
    std::map<std::string, Object*> assets;
    std::vector<std::string> errors;

    void Error(std::string reason) override { errors.push_back(std::move(reason)); }
    // Nesting is ignored, so collected errors carry no field path and can be compared as bare
    // text.
    void Enter(std::string_view) override {}
    void Enter(size_t) override {}
    void Leave() override {}
    // Drops the first character without looking at it, so "@Coin" looks up "Coin"; the text must
    // not be empty, since substr(1) would throw. An object of the wrong type is reported just like
    // an unknown name.
    Object* Resolve(const std::string& text, const RefRequest& request) override {
        auto it = assets.find(text.substr(1));
        if (it == assets.end() || !request.accepts(it->second)) {
            Error("no asset " + text);
            return nullptr;
        }
        return it->second;
    }
    // A missing file gives one error and an empty path. The caller must take the empty path as
    // already reported, or the fault would be counted twice.
    fs::path ResolveFile(const std::string& relative) override {
        const fs::path p = root / relative;
        if (fs::exists(p)) return p;
        Error("no file " + relative);
        return {};
    }
};

// Finds the field through the registry, as content loading by name requires, and hands its reader
// the object cast to the registered type. The ASSERTs leave this helper alone; the calling test
// carries on.
void ReadField(Object& object, std::string_view field, const Json& value, FieldReader& reader) {
    const TypeInfo* type = TypeRegistry::Of(object);
    ASSERT_TRUE(type) << "unregistered type";
    const FieldInfo* f = type->FindField(field);
    ASSERT_TRUE(f) << type->name() << " has no field " << field;
    f->read(type->Cast(&object), value, reader);
}

// ASSERT needs a void function, so an unknown type is marked with EXPECT and answered with null.
std::unique_ptr<Object> Create(const char* typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    EXPECT_TRUE(type) << typeName;
    return type ? type->Create() : nullptr;
}

} // namespace

TEST(AudioContent, EveryGameSoundIsAShortCleanClip) {
    const fs::path folder = fs::path(BOWMAN_SOURCE_DIR) / "content" / "sounds";
    // Kept in sorted order because the folder listing is sorted before the comparison. Adding a
    // sound to the folder means adding it here at its alphabetical place, and any stray file in
    // the folder fails the test too.
    const std::vector<std::string> expected = {
        "alarm_loop.wav",  "arrow_thud.wav", "bow_string.wav",    "coin.wav",        "debris_fall.wav",
        "explosion.wav",   "footstep_1.wav", "footstep_2.wav",    "glass_break.wav", "key_press.wav",
        "pin_correct.wav", "pin_wrong.wav",  "weight_impact.wav", "wood_break.wav"};
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path().filename().string());
    // A directory iterator promises no order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);

    Reader reader(fs::path(BOWMAN_SOURCE_DIR) / "content");
    for (const std::string& file : expected) {
        SCOPED_TRACE(file);
        // At most 102400 bytes for each file, header included.
        EXPECT_LE(fs::file_size(folder / file), 100u * 1024u);
        auto object = Create("AudioClip");
        ReadField(*object, "file", "sounds/" + file, reader);
        auto& clip = dynamic_cast<AudioClip&>(*object);
        EXPECT_GT(clip.length(), 0.05f);
        EXPECT_LE(clip.length(), 2.0f);
        // Held as int so that the magnitude of -32768, which does not fit 16 bits, can be stored.
        int peak = 0;
        for (int16_t s : clip.data())
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32000) << "not clipped";
        const auto& d = clip.data();
        if (file == "alarm_loop.wav") {
            // Looped, the last sample runs on into the first no more steeply than the tone itself.
            int steepest = 0;
            // The largest step between neighbouring samples sets the limit for the step across the
            // seam: if the tone climbs by up to 900 per sample, the last and first samples may
            // differ by 900 at most.
            for (size_t i = 1; i < d.size(); ++i)
                steepest = std::max(steepest, std::abs(d[i] - d[i - 1]));
            EXPECT_LE(std::abs(d.front() - d.back()), steepest);
        } else {
            // A one-shot sound has silence around it, so a large first or last sample would be a
            // jump. The end is held to a tighter limit than the start.
            EXPECT_LT(std::abs(d.front()), 1000) << "starts without a click";
            EXPECT_LT(std::abs(d.back()), 200) << "ends without a click";
        }
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reader.errors.empty()) << reader.errors.front();
}

TEST(AudioContent, DamagedOrMissingWavIsReportedAndLeavesTheClipEmpty) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("bowman-audio-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read. The 12-byte file header is well formed, but the four bytes after it are too few for a
    // chunk header, which leads to the missing format chunk.
    std::ofstream(dir / "broken.wav") << "RIFF....WAVEjunk";
    Reader reader(dir);
    auto object = Create("AudioClip");
    ReadField(*object, "file", "broken.wav", reader);
    ReadField(*object, "file", "absent.wav", reader);
    // A number where a path belongs is turned down before any file is looked for.
    ReadField(*object, "file", 3, reader);
    // Exactly one error per read; the ASSERT also guards the indexing below.
    ASSERT_EQ(reader.errors.size(), 3u);
    EXPECT_EQ(reader.errors[0], (dir / "broken.wav").string() + ": no format chunk");
    EXPECT_EQ(reader.errors[1], "no file absent.wav");
    EXPECT_EQ(reader.errors[2], "expected the path of a WAV file, found 3");
    EXPECT_EQ(dynamic_cast<AudioClip&>(*object).length(), 0.0f);
    fs::remove_all(dir);
}

TEST(AudioContent, SourceAndMixerFieldsReadByName) {
    Reader reader(BOWMAN_SOURCE_DIR);
    AudioClip clip("Coin");
    auto master = Create("AudioMixerGroup");
    auto sfx = Create("AudioMixerGroup");
    master->SetName("Master");
    sfx->SetName("SFX");
    // Names stand without the "@" that the references carry, since Resolve strips it.
    reader.assets = {{"Coin", &clip}, {"Master", master.get()}, {"SFX", sfx.get()}};
    ReadField(*sfx, "parent", "@Master", reader);
    ReadField(*sfx, "volume", 0.5, reader);
    ReadField(*master, "mute", false, reader);
    auto mixer = Create("AudioMixer");
    // A list field resolves its references one by one through the same reader.
    ReadField(*mixer, "groups", Json::array({"@Master", "@SFX"}), reader);
    auto source = Create("AudioSource");
    ReadField(*source, "clip", "@Coin", reader);
    ReadField(*source, "outputAudioMixerGroup", "@SFX", reader);
    ReadField(*source, "pitch", 1.5, reader);
    ReadField(*source, "loop", true, reader);
    ASSERT_TRUE(reader.errors.empty()) << reader.errors.front();

    auto& s = dynamic_cast<AudioSource&>(*source);
    EXPECT_EQ(s.clip.Get(), &clip);
    EXPECT_FLOAT_EQ(s.pitch, 1.5f);
    EXPECT_TRUE(s.loop);
    auto& m = dynamic_cast<AudioMixer&>(*mixer);
    ASSERT_EQ(m.FindMatchingGroups("SFX").size(), 1u);
    EXPECT_EQ(m.FindMatchingGroups("SFX")[0], s.outputAudioMixerGroup.Get());
    // The path proves that the parent read from content is linked, not just stored by name.
    EXPECT_EQ(m.FindMatchingGroups("SFX")[0]->path(), "Master/SFX");
    // The volume of 0.5 times the untouched master, which counts as 1.
    EXPECT_FLOAT_EQ(s.outputAudioMixerGroup->EffectiveGain(), 0.5f);

    // The name exists, so this error can come only from the type check in Resolve.
    ReadField(*source, "clip", "@SFX", reader);
    EXPECT_EQ(reader.errors, std::vector<std::string>{"no asset @SFX"}) << "a group is not a clip";
}
