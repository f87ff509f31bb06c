// Every level of the catalogue, whatever it holds: the bots' results and what a screenshot of
// each level's start and first encounter shows.
#include "E2eSupport.h"
#include "enemies/EnemyShooting.h"
#include "gameflow/LevelHandler.h"
#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <stb/stb_image.h>
#include <thread>

using namespace E2e;
using namespace Platform;

namespace {

int CatalogueSize() {
    return static_cast<int>(Catalogue().size());
}

// The catalogue entries whose level holds a shooter, read from the shipped content.
const std::set<int>& EntriesWithAShooter() {
    static const std::set<int> entries = [] {
        std::set<int> out;
        Engine engine;
        Content::AssetDatabase db(false);
        db.Load(fs::path(BOWMAN_SOURCE_DIR) / "content");
        const auto* handler = db.Find<Norvane::Game::LevelHandler>("LevelHandler");
        if (!handler) return out;
        const auto& levels = handler->GetLevels();
        for (size_t i = 0; i < levels.size(); ++i) {
            const SceneObject* level = levels[i].template_.Get();
            if (level && !level->GetComponentsInChildren<Norvane::Game::Enemy::EnemyShooting>(true).empty())
                out.insert(static_cast<int>(i));
        }
        return out;
    }();
    return entries;
}

// "Autoplay casual: 6 of 7 levels won first try" as (won, played).
std::optional<std::pair<int, int>> Summary(const Result& r, const std::string& skill) {
    const std::regex line("Autoplay " + skill + R"(: (\d+) of (\d+) levels won first try)");
    std::smatch m;
    if (!std::regex_search(r.output, m, line)) return std::nullopt;
    return std::make_pair(std::stoi(m[1]), std::stoi(m[2]));
}

TEST(Catalogue, ThePerfectBotWinsEveryLevelFirstTry) {
    const Result r = Bowman("perfect-catalogue", "--headless --fast --autoplay --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto summary = Summary(r, "perfect");
    ASSERT_TRUE(summary) << r.output;
    EXPECT_EQ(summary->second, CatalogueSize());
    EXPECT_EQ(summary->first, summary->second) << r.output;
    for (const auto& res : r.OfKind("result"))
        EXPECT_EQ(res["result"], "complete") << CatalogueTemplate(res["entry"]) << ": " << res.dump();
}

// The difficulty the levels are built for: a casual player wins most levels at the first try,
// not all of them.
// Each level from a fresh save, so one hard level cannot end a run and count the levels after it
// as lost.
TEST(Catalogue, TheCasualBotWinsSixtyToNinetyPercentOfLevelsFirstTry) {
    const int size = CatalogueSize();
    ASSERT_GT(size, 0);
    const std::vector<int> seeds{1, 2, 3};
    std::vector<int> won(seeds.size() * static_cast<size_t>(size), -1);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < won.size();) {
                const int seed = seeds[i / static_cast<size_t>(size)], entry = static_cast<int>(i % size);
                const Result r = Bowman("casual-level", "--headless --fast --autoplay=casual --seed " +
                                                            std::to_string(seed) + " --level " +
                                                            std::to_string(entry) + " --levels 1");
                const auto results = r.OfKind("result");
                won[i] = r.exitCode == 0 && results.size() == 1 && results[0]["result"] == "complete";
            }
        });
    for (std::thread& t : workers)
        t.join();
    const auto wins = std::count(won.begin(), won.end(), 1);
    const double rate = 100.0 * static_cast<double>(wins) / static_cast<double>(won.size());
    std::cout << "casual first-try wins over seeds 1, 2, 3: " << wins << " of " << won.size() << " ("
              << static_cast<int>(rate + 0.5) << " %)" << std::endl;
    RecordProperty("casualFirstTryPercent", static_cast<int>(rate + 0.5));
    EXPECT_GE(rate, 60.0);
    EXPECT_LE(rate, 90.0);
}

class CatalogueLevel : public ::testing::TestWithParam<int> {
protected:
    // The idle bot on this entry alone: it taps through the screens and never shoots.
    Result IdleRun(const std::string& extra = "") {
        return Bowman("idle-" + CatalogueTemplate(GetParam()),
                      "--headless --fast --autoplay=idle --seed 5 --level " + std::to_string(GetParam()) +
                          " " + extra);
    }
};

TEST_P(CatalogueLevel, TheIdleBotLosesALevelWithAShooter) {
    if (!EntriesWithAShooter().contains(GetParam())) GTEST_SKIP() << "no shooter in this level";
    const Result r = IdleRun("--levels 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto results = r.OfKind("result");
    ASSERT_EQ(results.size(), 1u) << r.output;
    EXPECT_TRUE(r.OfKind("shot").empty());
    // A hint that waits for a touch waits for good for a player who never gives one; the level
    // is not won either way.
    const bool waitsAtAHint = results[0]["result"] == "stalled" && r.HeldByAHint();
    EXPECT_TRUE(results[0]["result"] == "failed" || waitsAtAHint) << results[0].dump();
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

std::optional<Picture> LoadPng(const fs::path& file) {
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &pic.w, &pic.h, &channels, 3);
    if (!data) return std::nullopt;
    pic.px.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 3);
    stbi_image_free(data);
    return pic;
}

// Colours in coarse bins (32 levels a channel) that cover at least 0.5 % of the picture each.
int DistinctColours(const Picture& pic) {
    std::vector<int> bins(32 * 32 * 32, 0);
    for (size_t i = 0; i + 2 < pic.px.size(); i += 3)
        ++bins[(pic.px[i] >> 3) << 10 | (pic.px[i + 1] >> 3) << 5 | (pic.px[i + 2] >> 3)];
    const int floor = pic.w * pic.h / 200;
    int n = 0;
    for (int b : bins)
        n += b >= floor;
    return n;
}

bool InFrame(const nlohmann::json& point, const nlohmann::json& shot) {
    return point["depth"].get<double>() > 0.0 && point["x"].get<double>() >= 0.0 &&
           point["x"].get<double>() <= shot["width"].get<double>() && point["y"].get<double>() >= 0.0 &&
           point["y"].get<double>() <= shot["height"].get<double>();
}

TEST_P(CatalogueLevel, ScreenshotsOfTheStartAndTheFirstEncounterShowThePlayerAndAnEnemy) {
    if (const std::string why = WhyNothingDraws(); !why.empty()) GTEST_SKIP() << why;
    // When the first encounter begins, from a run without drawing (the same seed plays the same).
    const Result probe = IdleRun("--seconds 60");
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    const auto slow = probe.Raises("OnSlowMotionStart");
    ASSERT_FALSE(slow.empty()) << "the level has no encounter";
    const double encounter = slow[0]["unscaledTime"].get<double>() + 0.1;

    for (const auto& [what, at] :
         {std::pair<std::string, double>{"start", 0.5}, {"first encounter", encounter}}) {
        SCOPED_TRACE(what);
        const fs::path png = FreshDir("shot") / "level.png";
        const Result r = IdleRun("--screenshot '" + png.string() + "' --at " + std::to_string(at));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto shots = r.OfKind("screenshot");
        ASSERT_EQ(shots.size(), 1u) << r.output;
        const auto pic = LoadPng(png);
        ASSERT_TRUE(pic) << png;
        EXPECT_GE(DistinctColours(*pic), 4) << "a blank or flat picture: " << png;

        const auto& shot = shots[0];
        ASSERT_FALSE(shot["player"].is_null()) << shot.dump();
        EXPECT_TRUE(InFrame(shot["player"], shot)) << shot["player"].dump();
        bool enemySeen = false;
        for (const auto& enemy : shot["enemies"])
            enemySeen = enemySeen || (!enemy["dead"].get<bool>() && InFrame(enemy, shot));
        EXPECT_TRUE(enemySeen) << shot["enemies"].dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, CatalogueLevel, ::testing::Range(0, CatalogueSize()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return CatalogueTemplate(info.param);
                         });

} // namespace
