#include "E2eSupport.h"

#include <gtest/gtest.h>

using namespace E2e;

TEST(Props, InTheSandboxATapThrowsAnArrowThatBlowsTheBarrelAndTheWalkerTripsItsVolume) {
    const fs::path dir = FreshDir("props");
    const fs::path script = WriteFile(dir / "taps.jsonl", R"({"at": 1.0, "tap": "Explosive Barrel"}
)");
    const Result r = Bowman("props", "--headless --fast --seed 3 --scene sandbox --seconds 8 --script '" +
                                         script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The barrel's soft pattern is the one haptic pattern the sandbox plays.
    std::vector<nlohmann::json> patterns;
    for (const auto& h : r.OfKind("haptic"))
        if (h["kind"] == "pattern") patterns.push_back(h);
    ASSERT_EQ(patterns.size(), 1u) << r.output;
    EXPECT_GT(patterns[0]["unscaledTime"].get<double>(), 1.0);
    EXPECT_LT(patterns[0]["unscaledTime"].get<double>(), 1.8) << "15 m of flight at 28 m/s";
    // The walker reaches the arrival volume after 7 s of its patrol (about 6.5 s) and the
    // volume raises the button's channel half a second later, once.
    const auto raised = r.Raises("SandboxButtonPressed");
    ASSERT_EQ(raised.size(), 1u) << r.output;
    EXPECT_GT(raised[0]["unscaledTime"].get<double>(), 6.0);
    EXPECT_LT(raised[0]["unscaledTime"].get<double>(), 7.6);
}
