#pragma once
// Plays an AnimatorController on the bones below its object. The animation module evaluates it
// once a frame, after routines and tweens and before LateUpdate, by the frame's scaled time
// (or real time in UnscaledTime mode) times `speed`. While disabled the pose stays as it was
// and the state machine waits where it stood. Content:
//   {"type": "Animator", "controller": "@PlayerAnimator", "speed": 1, "updateMode": "Normal"}
#include "platform/animation/AnimatorController.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
BOWMAN_ENUM(AnimatorUpdateMode,
            {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    // Loops played so far plus the fraction of the current one (past 1 once a clip that does
    // not loop has ended).
    float normalizedTime = 0.0f;
    // Seconds of the clip (1 for a state without one).
    float length = 0.0f;
    // The state's speed times its speed parameter.
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

class Animator : public Component {
    BOWMAN_CONTENT(Animator);

public:
    Animator();
    ~Animator() override;

    // Parameter and state identifiers: a hash of the name, the same in every run.
    static int StringToHash(std::string_view name);

    AnimatorController* controller() const { return _controller.Get(); }
    // Restarts from the default state with the parameters at their defaults.
    void SetController(AnimatorController* controller);

    // Multiplies every state's speed; 0 holds the pose still (the state machine still runs).
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Parameters by name or by StringToHash(name). An unknown name, or one of another kind,
    // is reported once and otherwise ignored (getters return 0 / false). Triggers also read and
    // write as bools.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // A trigger stays set until a transition that tests it is taken, which resets it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const;

    // Switches to the state at once, at `normalizedTime` of its clip, dropping any cross-fade.
    // An unknown state is reported (once) and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateHash, float normalizedTime = 0.0f);
    // Cross-fades from the present pose to the state over `seconds`.
    void CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The state being faded to; empty name when no cross-fade runs.
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return _transition.active; }

    // Advances the state machine by `deltaTime` seconds (times `speed`), fires the events
    // passed and writes the pose. The module calls it; tests may too.
    void Evaluate(float deltaTime);
    // Finds the bones and names again (after the controller or its clips were changed in code)
    // and puts the bones it has moved back to how it found them.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Param {
        int hash;
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Bone {
        Ref<SceneObject> object;
        Quaternion restRotation;
        Vector3 restPosition;
        bool rotates = false;
        bool moves = false;
    };
    // Names resolved once: -1 where nothing has that name.
    struct BoundTransition {
        int destination = -1;
        std::vector<int> parameters; // one per condition
    };
    struct StateBinding {
        std::vector<int> curveBones;                              // one per curve of the clip
        mutable std::vector<uint32_t> rotationKeys, positionKeys; // the keys last found
        int speedParameter = -1;
        std::vector<BoundTransition> transitions;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f; // seconds played, by the state's own speed
    };
    struct Transition {
        bool active = false;
        bool fromSnapshot = false; // fading from a frozen pose rather than a playing state
        Playing next;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };

    void EnsureBound() const;
    void Bind();
    void RestoreRest();
    Param* FindParam(int hash, AnimatorParameterType type, std::string_view label) const;
    void Warn(const std::string& key, const std::string& message) const;
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    AnimatorStateInfo InfoOf(const Playing& p) const;
    BoundTransition BindTransition(const AnimatorTransition& t) const;
    bool ConditionsHold(const AnimatorTransition& t, const BoundTransition& bound) const;
    bool ExitTimeReached(const AnimatorTransition& t, const Playing& p, float before) const;
    // Takes the first transition that holds; true when one was taken.
    bool TryTransitions(const std::vector<AnimatorTransition>& list,
                        const std::vector<BoundTransition>& bound, bool fromAnyState, float before);
    void StartTransition(const AnimatorTransition& t, const BoundTransition& bound);
    void Enter(int state, float normalizedTime);
    void FireEvents(const Playing& p, float from, float to);
    void Dispatch(const AnimationEvent& e, const AnimationClip& clip);
    void SamplePose(const Playing& p, std::vector<Quaternion>& rotations,
                    std::vector<Vector3>& positions) const;
    void WritePose();
    void Snapshot();

    Ref<AnimatorController> _controller;

    // Runtime.
    mutable bool _bound = false;
    const AnimatorController* _boundController = nullptr;
    std::vector<Param> _params;
    std::vector<Bone> _bones;
    std::vector<StateBinding> _bindings;
    std::vector<BoundTransition> _anyBindings;
    Playing _current;
    Transition _transition;
    // Changes on every state switch, so event dispatch notices a handler's Play.
    uint64_t _generation = 0;
    std::vector<Quaternion> _rotA, _rotB, _snapRot;
    std::vector<Vector3> _posA, _posB, _snapPos;
    mutable std::vector<std::string> _warned;
    int _registryIndex = -1;
    friend class AnimationModule;
};

} // namespace Platform
