/*
 * Plays the vault keypad as a player would: taps go to the screen position of a key, and the
 * results are read from the entry variable, the two text displays, the screen material, the haptic
 * records and the OnVaultOpen channel. The keypad draws its code when it starts, so tests build
 * right and wrong entries from targetPin. The entry lives in a shared asset and carries over from
 * tap to tap, which makes the order of taps within a test matter. Opening follows the last right
 * digit after a delay, so time must be advanced before raises are counted.
 */
#include "HeistFixture.h"
#include "heist/VaultKey.h"
#include "heist/VaultPinHandler.h"
#include "platform/engine/Accessibility.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <set>

using namespace HeistTest;
using Norvane::Game::VaultKey;
using Norvane::Game::VaultPinHandler;
using Platform::Vector2;
using Platform::Vector3;

namespace {

class Keypad : public Heist {
protected:
    void SetUp() override {
        Heist::SetUp();
        if (HasFatalFailure()) return;
        vault = &Place("Vault");
        keypad = vault->transform().Find("Keypad")->sceneObject().GetComponent<VaultPinHandler>();
        ASSERT_TRUE(keypad);
        // The close-up the player sees when he reaches the vault.
        Camera("VaultPinCamera")->SetPriority(1);
        // Frames have to pass before the close-up is in force, since OnScreen projects key
        // positions through the main camera.
        engine.AdvanceFrames(2);
        // Tests index code[3] directly. When an assertion in SetUp fails, googletest skips the
        // test body, so that index stays within the code.
        ASSERT_EQ(keypad->targetPin().size(), 4u);
    }

    Platform::SceneObject& Key(char digit) {
        return vault->transform().Find(std::string("Keypad/Keys/") + digit)->sceneObject();
    }
    Vector2 OnScreen(char digit) {
        return Vector2(camera->WorldToScreenPoint(Key(digit).transform().position()));
    }
    // A finger on the key, through the scene's tap.
    void Tap(char digit) {
        input.Tap(OnScreen(digit));
        engine.AdvanceFrames(2);
    }
    std::string Screen() {
        return vault->transform()
            .Find("Keypad/Screen/Text")
            ->sceneObject()
            .GetComponent<Platform::Text>()
            ->text();
    }
    std::string Paper() {
        return vault->transform()
            .Find("Keypad/Paper/Note/Text")
            ->sceneObject()
            .GetComponent<Platform::Text>()
            ->text();
    }
    Platform::Color ScreenColor() {
        auto* pad = vault->transform().Find("Keypad")->sceneObject().GetComponent<Platform::MeshRenderer>();
        return pad->MaterialAt(VaultPinHandler::ScreenMaterial).color;
    }
    std::string Entry() { return db.Find<StringVariable>("VaultPin")->Value(); }

    Platform::SceneObject* vault = nullptr;
    VaultPinHandler* keypad = nullptr;
};

const Platform::Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, White{1, 1, 1, 1};

TEST_F(Keypad, KeysAreReadableAndTappableInTheCloseUp) {
    const std::string digits = "0123456789";
    // Starts above any distance on the screen so that the first pair replaces it. The loops then
    // find the smallest gap between two keys, which must be at least 40 pixels.
    float closest = 1e9f;
    for (char a : digits) {
        const Vector2 p = OnScreen(a);
        EXPECT_TRUE(p.x > 20 && p.x < 520 && p.y > 20 && p.y < 940) << a << " is off the 540 x 960 screen";
        for (char b : digits)
            if (a != b) closest = std::min(closest, glm::distance(p, OnScreen(b)));
    }
    EXPECT_GE(closest, 40.0f);
    // Each key types its own name, and only it.
    for (char d : digits) {
        // Emptied before each key, because the entry accumulates: without this the second tap
        // would give "01" instead of "1", and the fourth would complete a code.
        db.Find<StringVariable>("VaultPin")->SetValEventless("");
        Tap(d);
        EXPECT_EQ(Entry(), std::string(1, d));
    }
}

TEST_F(Keypad, TheRightCodeTurnsTheScreenGreenAndOpensTheVault0_7sLater) {
    int& opened = CountRaises("OnVaultOpen");
    const std::string code = keypad->targetPin();
    EXPECT_EQ(Paper(), code);
    EXPECT_EQ(Screen(), "");
    for (size_t i = 0; i < code.size(); ++i) {
        Tap(code[i]);
        EXPECT_EQ(Screen(), code.substr(0, i + 1));
    }
    EXPECT_EQ(ScreenColor(), Green);
    // The checks close in on the 0.7 s delay from both sides: nothing by 0.6 s, one raise by 0.75
    // s, plus the two frames the last tap ran. The further 2 s show that the raise does not
    // repeat.
    engine.Advance(0.6f);
    EXPECT_EQ(opened, 0);
    engine.Advance(0.15f);
    EXPECT_EQ(opened, 1);
    engine.Advance(2.0f);
    EXPECT_EQ(opened, 1);
}

TEST_F(Keypad, AWrongEntryFlashesRedAndClears) {
    int& opened = CountRaises("OnVaultOpen");
    const std::string code = keypad->targetPin();
    // Differs from the right digit whatever the code is: 1 is used unless the code ends in 1, and
    // then 2.
    const char wrong = code[3] == '1' ? '2' : '1';
    struct Case {
        const char* what;
        std::string taps;
    } cases[] = {{"a wrong fourth digit", code.substr(0, 3) + wrong},
                 {"a 9, which no code holds", std::string("9") + code.substr(1)},
                 // Nothing locks the pad: a fifth digit after the right four is wrong.
                 {"one digit past the code", code + code[0]}};
    for (const Case& c : cases) {
        // All but the last digit go in first, so the red can be pinned to the last tap. Each case
        // starts from an empty entry because the wrong one before it was cleared.
        for (size_t i = 0; i + 1 < c.taps.size(); ++i)
            Tap(c.taps[i]);
        EXPECT_NE(ScreenColor(), Red) << c.what;
        Tap(c.taps.back());
        EXPECT_EQ(ScreenColor(), Red) << c.what;
        EXPECT_EQ(Entry(), "") << c.what;
        EXPECT_EQ(Screen(), "") << c.what;
        engine.Advance(0.12f);
        EXPECT_EQ(ScreenColor(), White) << c.what;
    }
    // The right four inside the last case still open the vault, once.
    engine.Advance(1.0f);
    // The fourth digit of the last case started the 0.7 s delay, and the wrong fifth digit did not
    // cancel it.
    EXPECT_EQ(opened, 1);
}

TEST_F(Keypad, UnderReducedFlashesAWrongCodeTurnsTheScreenRedUntilTheNextKey) {
    Platform::Accessibility::SetReducedFlashes(true);
    const std::string code = keypad->targetPin();
    const char wrong = code[3] == '1' ? '2' : '1';
    for (char c : code.substr(0, 3) + wrong)
        Tap(c);
    // Far beyond the 0.12 s after which the ordinary flash is already white again.
    engine.Advance(1.0f);
    EXPECT_EQ(ScreenColor(), Red) << "a steady change, not a flash";
    // This key both clears the red and counts as the first digit, so the remaining three complete
    // the code.
    Tap(code[0]);
    EXPECT_EQ(ScreenColor(), White);
    for (char c : code.substr(1))
        Tap(c);
    EXPECT_EQ(ScreenColor(), Green);
}

// Without the colours: the last key of a wrong code and of the right one each bring a pulse of
// their own beside the key's press pulse, which every key gives.
TEST_F(Keypad, WrongAndRightCodesFeelDifferent) {
    const std::string code = keypad->targetPin();
    const char wrong = code[3] == '1' ? '2' : '1';
    using Platform::HapticImpact;
    const auto lastKeyPulses = [&](const std::string& taps) {
        for (size_t i = 0; i + 1 < taps.size(); ++i)
            Tap(taps[i]);
        // Records from this index on belong to the last tap. Sorting them makes the comparison
        // independent of the order in which the pulses were given.
        const size_t before = Platform::Haptics::records().size();
        Tap(taps.back());
        std::vector<std::pair<HapticImpact, int>> pulses;
        const auto& records = Platform::Haptics::records();
        for (size_t i = before; i < records.size(); ++i)
            pulses.emplace_back(records[i].impulse.type, records[i].impulse.androidMilliseconds);
        std::sort(pulses.begin(), pulses.end());
        return pulses;
    };
    const auto press = lastKeyPulses(code.substr(0, 1));
    ASSERT_EQ(press.size(), 1u) << "a key that decides nothing gives its press pulse alone";
    // Continues from the digit typed for press. With a code of 4725 the entry goes 4, then 7 and
    // 2, then the wrong 1, and is cleared, so the right code below starts afresh.
    const auto onWrong = lastKeyPulses(code.substr(1, 2) + wrong);
    const auto onRight = lastKeyPulses(code);
    ASSERT_EQ(onWrong.size(), 2u);
    ASSERT_EQ(onRight.size(), 2u);
    EXPECT_NE(onWrong, onRight);
    EXPECT_TRUE(std::count(onWrong.begin(), onWrong.end(), press[0]) == 1 &&
                std::count(onRight.begin(), onRight.end(), press[0]) == 1);
}

TEST_F(Keypad, CodesHoldFourDigitsFrom1To8AndShowOnThePaper) {
    std::set<char> seen;
    for (int i = 0; i < 1000; ++i) {
        // Calling Start again draws a new code and rewrites the paper, without placing a new
        // vault.
        keypad->Start();
        const std::string& code = keypad->targetPin();
        ASSERT_EQ(code.size(), 4u);
        for (char d : code) {
            ASSERT_TRUE(d >= '1' && d <= '8') << code;
            seen.insert(d);
        }
        ASSERT_EQ(Paper(), code);
    }
    EXPECT_EQ(seen.size(), 8u) << "both ends of 1..8 are drawn";
}

TEST_F(Keypad, TwoQuickTapsTypeTwiceAndRestartThePressFromTheRestHeight) {
    Platform::SceneObject& key = Key('7');
    const float rest = key.transform().localPosition().y;
    auto* renderer = key.GetComponent<Platform::MeshRenderer>();
    auto glow = [&] {
        Platform::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block, VaultKey::FaceMaterial);
        return block.GetColor("_EmissionColor");
    };
    Platform::Haptics::ClearRecords();

    Tap('7');
    engine.Advance(0.09f); // most of the way down (0.12 s)
    EXPECT_LT(key.transform().localPosition().y, rest - 0.005f);
    Tap('7');
    EXPECT_EQ(Entry(), "77");
    float lowest = rest;
    for (int frame = 0; frame < 40; ++frame) {
        lowest = std::min(lowest, key.transform().localPosition().y);
        engine.AdvanceFrames(1);
    }
    // Down by the press depth from rest, not from where the first press had got to.
    EXPECT_NEAR(lowest, rest - VaultKey::PressDepth, 0.0005f);
    EXPECT_NEAR(key.transform().localPosition().y, rest, 1e-5f);

    // Each tap a medium pulse; the face glows for the press time after the last tap only.
    const auto& pulses = Platform::Haptics::records();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].impulse.type, Platform::HapticImpact::Medium);
    EXPECT_FLOAT_EQ(pulses[0].impulse.intensity, 0.8f);
    EXPECT_FLOAT_EQ(pulses[0].impulse.sharpness, 0.8f);
    EXPECT_EQ(pulses[0].impulse.androidMilliseconds, 80);
    EXPECT_EQ(glow(), (Platform::Color(0, 0, 0, 1)));
    // The third digit leaves the entry one short of a code, so nothing is decided and the glow
    // seen is that of the press alone.
    Tap('7');
    EXPECT_NE(glow(), (Platform::Color(0, 0, 0, 1)));
    engine.Advance(0.15f);
    EXPECT_EQ(glow(), (Platform::Color(0, 0, 0, 1)));
}

TEST_F(Keypad, AKeypadWithoutAPlaceholderCodeDoesNotOpenWhenItStarts) {
    ASSERT_TRUE(db.LoadText("blank.json", R"({"type": "Template", "name": "BlankKeypad", "children": [
        {"template": "@Keypad", "name": "Keypad", "components": [{"type": "VaultPinHandler", "_targetPin": ""}]}]})"));
    // Leaves the new keypad as the only one that could raise the channel. The fixture's vault and
    // keypad pointers must not be used after this.
    engine.scene().Destroy(*vault);
    // Counting starts before the keypad is placed, so a raise during its start would be caught
    // too.
    int& opened = CountRaises("OnVaultOpen");
    Place("BlankKeypad");
    engine.Advance(1.0f);
    EXPECT_EQ(opened, 0);
}

TEST_F(Keypad, TheRightCodeNoLongerOpensAVaultWhoseLevelIsGone) {
    int& opened = CountRaises("OnVaultOpen");
    for (char d : keypad->targetPin())
        Tap(d);
    // The fourth digit is only two frames old, so the vault goes while the 0.7 s delay is still
    // running.
    engine.scene().Destroy(*vault);
    engine.Advance(1.0f);
    EXPECT_EQ(opened, 0);
}

} // namespace
