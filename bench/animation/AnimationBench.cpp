// A crowd of walking characters (20 bones, 9 keys each) evaluated one frame at a time: the
// animation module with its animators against the same sampling written by hand over plain
// arrays (the limit), and a cross-fade frame against a plain frame.
#include "RatioReporter.h"
#include "platform/animation/AnimationModule.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Builds skeletons that share one looping clip and one two-state controller, then times a frame of
// them in two ways. BM_AnimationModule lets the module drive the animators, either in state A or
// held in the fade from A to B; BM_ByHand writes the same kind of bones from precomputed
// quaternions. Each benchmark builds its own Crowd outside the timed loop. main registers the
// platform types first, then compares the runs by name.
constexpr int Bones = 20;
constexpr int Keys = 9;
constexpr float Frame = 1.0f / 60.0f;

struct Crowd {
    // Declared before the engine so that it is destroyed after it: the animators were given plain
    // pointers to these assets.
    std::vector<std::unique_ptr<Asset>> assets;
    Engine engine;
    AnimationClip* walk = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<Animator*> animators;
    std::vector<std::vector<Transform*>> bones;

    explicit Crowd(int characters) {
        auto clip = std::make_unique<AnimationClip>("Walk");
        clip->length = 1.0f;
        clip->loop = true;
        for (int b = 0; b < Bones; ++b) {
            BoneCurve curve;
            curve.bone = "Bone" + std::to_string(b);
            for (int k = 0; k < Keys; ++k) {
                const float t = static_cast<float>(k) / (Keys - 1);
                // The sine makes one full turn over the clip, so the last key matches the first
                // and the loop has no jump; adding b shifts the phase from bone to bone.
                curve.rotation.Add(t, {30.0f * std::sin(6.2832f * t + b), 5.0f * b, 0.0f});
            }
            clip->curves.push_back(curve);
        }
        walk = clip.get();
        auto c = std::make_unique<AnimatorController>("Crowd");
        c->parameters = {{"Go", AnimatorParameterType::Bool}};
        AnimatorState a;
        a.name = "A";
        a.clip = walk;
        AnimatorTransition t;
        t.to = "B";
        t.conditions = {{"Go", AnimatorConditionMode::If, 0.0f}};
        t.duration = 1e9f; // a cross-fade that never ends
        a.transitions = {t};
        // Copied with A's transition, which is then cleared so that B plays the same clip and has
        // no way out.
        AnimatorState b = a;
        b.name = "B";
        b.transitions.clear();
        c->states = {a, b};
        controller = c.get();
        assets.push_back(std::move(clip));
        assets.push_back(std::move(c));
        for (int i = 0; i < characters; ++i) {
            SceneObject& root = engine.scene().CreateObject("Character");
            std::vector<Transform*> chain;
            Transform* parent = &root.transform();
            for (int bone = 0; bone < Bones; ++bone) {
                SceneObject& o = engine.scene().CreateObject("Bone" + std::to_string(bone), parent);
                o.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
                chain.push_back(&o.transform());
                // After bones 3, 7, 11, 15 and 19 the parent returns to the root, giving five
                // chains of four bones.
                parent = bone % 4 == 3 ? &root.transform() : &o.transform();
            }
            bones.push_back(chain);
            Animator& animator = root.AddComponent<Animator>();
            animator.SetController(controller);
            animators.push_back(&animator);
        }
        // Set by hand, because the benchmarks call Animate directly and never tick the engine.
        engine.time().deltaTime = Frame;
    }
};

void BM_AnimationModule(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    AnimationModule& module = AnimationModule::Get();
    const bool fading = state.range(1) != 0;
    if (fading)
        for (Animator* a : crowd.animators)
            a->SetBool("Go", true);
    // An untimed first frame, run after Go is set, keeps first-frame work out of the figures.
    module.Animate(crowd.engine);
    for (auto _ : state)
        module.Animate(crowd.engine);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationModule)->Args({100, 0})->Args({100, 1});

// The same clip sampled by hand: per bone, find the key, slerp, write the bone.
void BM_ByHand(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    std::vector<float> times(Keys);
    std::vector<std::vector<Quaternion>> keys(Bones, std::vector<Quaternion>(Keys));
    for (int b = 0; b < Bones; ++b)
        for (int k = 0; k < Keys; ++k) {
            times[static_cast<size_t>(k)] = static_cast<float>(k) / (Keys - 1);
            // Converted to quaternions before timing, so the loop below pays only for the search,
            // the slerp and the write.
            keys[static_cast<size_t>(b)][static_cast<size_t>(k)] =
                Euler(30.0f * std::sin(6.2832f * times[static_cast<size_t>(k)] + static_cast<float>(b)),
                      5.0f * b, 0.0f);
        }
    std::vector<float> clock(crowd.bones.size(), 0.0f);
    for (auto _ : state) {
        for (size_t c = 0; c < crowd.bones.size(); ++c) {
            clock[c] += Frame;
            const float t = clock[c] - std::floor(clock[c]);
            // The key at or before t. times[0] is 0 and t is not negative, so upper_bound gives at
            // least 1 and the subtraction cannot wrap; the cap at 7 keeps i + 1 inside the nine
            // keys. For t = 0.3 it gives 3, so i = 2 and f = (0.3 - 0.25) / 0.125 = 0.4.
            const size_t i = std::min(
                static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1,
                static_cast<size_t>(Keys - 2));
            const float f = (t - times[i]) / (times[i + 1] - times[i]);
            for (int b = 0; b < Bones; ++b) {
                const auto& k = keys[static_cast<size_t>(b)];
                crowd.bones[c][static_cast<size_t>(b)]->SetLocalRotation(glm::slerp(k[i], k[i + 1], f));
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ByHand)->Arg(100);

} // namespace

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Platform::RegisterAnimationTypes();
    // Run names carry the registered arguments: change the crowd size there and it must change
    // here, or the goal prints as unmeasured and the program returns 1.
    return BenchRatios::RunAndReport(
        argc, argv,
        {
            {"animator_vs_hand_sampling", "BM_AnimationModule/100/0", "BM_ByHand/100", "<=", 1.2},
            {"crossfade_vs_single_state", "BM_AnimationModule/100/1", "BM_AnimationModule/100/0", "<=", 2.0},
        });
}
