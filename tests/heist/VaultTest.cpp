/*
 * Puts a vault and a tagged player body into a running scene and checks how the vault's cameras,
 * animators, hand and money board respond. Each test causes something (a move into the trigger, a
 * channel call, a variable change), then reads the resulting state. Camera priorities and the
 * board's text are read straight after a channel or variable changes, while animator states and
 * the hand need frames or time to pass first.
 */
#include "HeistFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

using namespace HeistTest;
using Platform::Vector3;

namespace {

class Vault : public Heist {
protected:
    void SetUp() override {
        Heist::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the code below would go on with a half-built scene.
        if (HasFatalFailure()) return;
        vault = &Place("Vault");
        // The bowman as the vault sees him: a body tagged "Player" that walks.
        player = &engine.scene().CreateObject("Player");
        player->SetTag("Player");
        player->transform().SetPosition({0, 0.9f, -6});
        player->AddComponent<Platform::Rigidbody>().SetIsKinematic(true);
        player->AddComponent<Platform::CapsuleCollider>();
        engine.AdvanceFrames(2);
    }
    // Sets the position in one step, then runs three frames so that the trigger can notice the
    // body arriving or leaving.
    void WalkTo(float z) {
        player->transform().SetPosition({0, 0.9f, z});
        engine.AdvanceFrames(3);
    }
    std::string VaultState() {
        return vault->GetComponent<Platform::Animator>()->GetCurrentAnimatorStateInfo().name;
    }

    Platform::SceneObject* vault = nullptr;
    Platform::SceneObject* player = nullptr;
};

TEST_F(Vault, TheFirstArrivalShowsTheKeypadAndTheOpeningShowsTheVault) {
    Platform::VirtualCamera* pin = Camera("VaultPinCamera");
    Platform::VirtualCamera* clear = Camera("VaultClearCamera");
    ASSERT_TRUE(pin && clear);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);

    WalkTo(-1.6f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), pin);
    EXPECT_EQ(pin->priority(), 1);
    EXPECT_EQ(VaultState(), "Closed");

    // Another view takes over; leaving and entering the trigger again does not switch back.
    Platform::SceneObject& other = engine.scene().CreateObject("Other view");
    // Ties with the pin camera at priority 1. The pin's priority is still 1 afterwards, so only
    // the active camera shows whether entering the trigger again switched the view back.
    other.AddComponent<Platform::VirtualCamera>().SetPriority(1);
    WalkTo(-6.0f);
    WalkTo(-1.6f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), other.GetComponent<Platform::VirtualCamera>());
    EXPECT_EQ(pin->priority(), 1);

    // Leaves the clear camera alone at priority 1 once the channel has dropped the pin camera to
    // 0.
    other.GetComponent<Platform::VirtualCamera>()->SetPriority(0);
    Channel("OnVaultOpen").Invoke();
    EXPECT_EQ(pin->priority(), 0);
    EXPECT_EQ(clear->priority(), 1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), clear);
    engine.Advance(0.1f);
    EXPECT_EQ(VaultState(), "VaultHinge");
    Platform::Transform& hinge = *vault->transform().Find("Hinge");
    engine.Advance(3.0f);
    // The door turns by -115 degrees, which reads as 245 because the angle is reported between 0
    // and 360.
    EXPECT_NEAR(hinge.localEulerAngles().y, 360.0f - 115.0f, 1.0f) << "the door swings open";
}

TEST_F(Vault, TheHandComesInAfterThePinZoomAndLeavesWhenTheVaultOpens) {
    Platform::Transform& controller = *vault->transform().Find("Keypad/HandController");
    Platform::SceneObject& hand = controller.Find("Hand")->sceneObject();
    auto* animator = controller.sceneObject().GetComponent<Platform::Animator>();
    auto* mesh = hand.GetComponent<Platform::SkinnedMeshRenderer>();
    ASSERT_TRUE(animator && mesh);
    EXPECT_FALSE(hand.activeSelf());

    Channel("OnPinZoom").Invoke();
    engine.Advance(0.5f); // the content's delay is 0.6 s
    EXPECT_FALSE(hand.activeSelf());
    // 0.5 + 0.15 = 0.65 s, just past the delay.
    engine.Advance(0.15f);
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_TRUE(mesh->enabled());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Begin");

    Channel("OnVaultOpen").Invoke();
    engine.AdvanceFrames(1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "End");
    EXPECT_TRUE(hand.activeSelf());
    engine.Advance(0.12f);
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_FALSE(mesh->enabled());
}

TEST_F(Vault, TheBoardOverTheDoorCountsTheMoneyOnlyOnceItMoves) {
    Platform::Transform* board = vault->transform().Find("Take Board/Text");
    ASSERT_TRUE(board);
    auto* text = board->sceneObject().GetComponent<Platform::Text>();
    EXPECT_EQ(text->text(), "VAULT");
    // No frame is advanced before the next check, so the board has to follow the variable's change
    // at once.
    db.Find<FloatVariable>("DisplayedMoney")->SetValue(1250.0f);
    EXPECT_EQ(text->text(), "$1,250.00");
}

} // namespace
