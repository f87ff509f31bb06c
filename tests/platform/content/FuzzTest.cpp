/*
 * Feeds damaged content files to the loader and checks that it reports faults or carries on, but
 * does not crash. The intact file sets the baseline, then every shorter prefix and 1500 random
 * mutations are tried, each after the same supporting files.
 */
#include "TestTypes.h"
#include "support/ContentFuzz.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

std::string Fixture(const std::string& relative) {
    std::ifstream in(std::string(BOWMAN_TEST_CONTENT_DIR) + "/loader/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything level.json refers to, loaded before each input.
std::vector<std::string> Before() {
    return {Fixture("settings.json"), Fixture("more/second.json"), Fixture("templates/enemy.json")};
}

} // namespace

TEST(ContentFuzz, TheIntactFileLoadsCleanly) {
    // As an asset file it is clean; as a scene file it is one fault (no "objects").
    EXPECT_EQ(Platform::Content::FuzzLoad(Fixture("templates/level.json"), Before()), 1u);
}

TEST(ContentFuzz, EveryTruncationIsAFaultNeverACrash) {
    const std::string full = Fixture("templates/level.json");
    // This is the index of the last character that is not white space, so the longest prefix tried
    // lacks just that one.
    const size_t end = full.find_last_not_of(" \n\r\t");
    const auto before = Before();
    for (size_t n = 0; n < end; ++n)
        EXPECT_GT(Platform::Content::FuzzLoad(std::string_view(full).substr(0, n), before), 0u)
            << "length " << n;
}

TEST(ContentFuzz, MutationsNeverCrash) {
    const std::vector<std::string> files = {Fixture("templates/level.json"), Fixture("templates/enemy.json"),
                                            Fixture("scenes/main.json")};
    const std::string alphabet = "{}[]\":,0-9e.@#/: tnfx\\";
    // The fixed seed repeats the same mutations on every run, so a crash can be reproduced.
    std::mt19937 rng(1234);
    const auto before = Before();
    for (int round = 0; round < 1500; ++round) {
        std::string text = files[round % files.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        // An erase can empty the text, and the check then stops before a remainder by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0:
                text[at] = alphabet[rng() % alphabet.size()];
                break;
            case 1:
                text.erase(at, 1 + rng() % 8);
                break;
            case 2:
                text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 40));
                break;
            default:
                text[at] = static_cast<char>(rng() % 256);
                break;
            }
        }
        // The fault count is ignored because a mutated file may still be valid; getting through
        // the loop is the test.
        Platform::Content::FuzzLoad(text, before);
    }
    SUCCEED();
}
