// Replays, through the fuzzers' own entries, every input that once broke a reader, and the
// seeds the fuzzers start from: a fault that comes back fails here, without clang.
#include "FuzzEntries.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each file under `dir`, any depth, whose name ends in one of `suffixes` (any when empty).
std::vector<fs::path> Files(const fs::path& dir, std::vector<std::string> suffixes = {}) {
    std::vector<fs::path> found;
    if (!fs::exists(dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        bool wanted = suffixes.empty();
        for (const auto& suffix : suffixes)
            wanted = wanted || (name.size() >= suffix.size() && name.ends_with(suffix));
        if (wanted) found.push_back(entry.path());
    }
    return found;
}

} // namespace

TEST(FuzzRegressions, EveryKeptInputAndSeedRunsThroughItsReader) {
    Bowman::Fuzz::Setup();
    const fs::path source = BOWMAN_SOURCE_DIR;
    for (const auto& target : Bowman::Fuzz::Targets) {
        std::vector<fs::path> inputs = Files(source / "fuzz/regressions" / target.name);
        for (const auto& seed : Files(source / "fuzz/seeds" / target.name))
            inputs.push_back(seed);
        if (target.name == "content")
            for (const char* dir : {"content", "tests/content"})
                for (const auto& file : Files(source / dir, {".json"}))
                    inputs.push_back(file);
        if (target.name == "script") inputs.push_back(source / "app/demo.jsonl");
        if (target.name == "wav")
            for (const auto& file : Files(source / "content", {".wav"}))
                inputs.push_back(file);
        EXPECT_FALSE(inputs.empty()) << target.name;
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.string());
            const std::vector<uint8_t> bytes = Bytes(input);
            target.run(bytes);
        }
    }
}
