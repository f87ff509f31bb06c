#pragma once
// The state machine an Animator runs: parameters with defaults, states that play clips, and
// transitions between them on parameter conditions and exit times. Content:
//   {"type": "AnimatorController", "name": "PlayerAnimator", "defaultState": "Idle",
//    "parameters": [{"name": "Started", "type": "Bool"},
//                   {"name": "MoveSpeed", "type": "Float", "defaultFloat": 1},
//                   {"name": "Reload", "type": "Trigger"}],
//    "states": [{"name": "Idle", "clip": "@Player_Idle",
//                "transitions": [{"to": "Walk", "duration": 0.2,
//                                 "conditions": [{"parameter": "Started", "mode": "If"}]}]},
//               {"name": "Walk", "clip": "@Player_Walk", "speedParameter": "MoveSpeed"}],
//    "anyStateTransitions": [{"to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "If"}]}]}
#include "platform/animation/AnimationClip.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
BOWMAN_ENUM(AnimatorParameterType, {{"Float", AnimatorParameterType::Float},
                                    {"Int", AnimatorParameterType::Int},
                                    {"Bool", AnimatorParameterType::Bool},
                                    {"Trigger", AnimatorParameterType::Trigger}});

// If / IfNot test a bool or a set trigger; the others compare a float or an int with the
// threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
BOWMAN_ENUM(AnimatorConditionMode, {{"If", AnimatorConditionMode::If},
                                    {"IfNot", AnimatorConditionMode::IfNot},
                                    {"Greater", AnimatorConditionMode::Greater},
                                    {"Less", AnimatorConditionMode::Less},
                                    {"Equals", AnimatorConditionMode::Equals},
                                    {"NotEqual", AnimatorConditionMode::NotEqual}});

struct AnimatorParameter {
    BOWMAN_CONTENT(AnimatorParameter);
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    BOWMAN_CONTENT(AnimatorCondition);
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    BOWMAN_CONTENT(AnimatorTransition);
    // The destination state's name.
    std::string to;
    // All must hold. Triggers among them are consumed when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    // Also wait until the source state's normalised time reaches exitTime (below 1 on a
    // looping state: the next time each loop passes that point).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of cross-fade; 0 switches at once.
    float duration = 0.25f;
    // Normalised time the destination starts at.
    float offset = 0.0f;
    // For transitions from any state: whether one may restart the state that is playing.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    BOWMAN_CONTENT(AnimatorState);
    std::string name;
    // None: the bones hold their rest pose.
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    // A float parameter multiplying the speed ("MoveSpeed", "AnimSpeed"); empty for none.
    std::string speedParameter;
    // Tried in order; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Asset {
    BOWMAN_CONTENT(AnimatorController);

public:
    explicit AnimatorController(std::string name = {});

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Tried before the playing state's own transitions, also while a cross-fade runs; each
    // needs a condition, and exit times do not apply to them.
    std::vector<AnimatorTransition> anyStateTransitions;
    // Empty: the first state.
    std::string defaultState;

    // -1 when there is no state of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int defaultStateIndex() const;

    // Every fault of the graph (duplicate or unknown names, conditions that do not fit their
    // parameter, transitions that can never be taken), each as
    // "states/2/transitions/0: the parameter \"Strated\" is not declared".
    std::vector<std::string> Validate() const;

    // Logs the faults Validate finds.
    void OnEnable() override;
};

} // namespace Platform
