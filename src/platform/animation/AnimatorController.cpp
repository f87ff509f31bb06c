/*
 * Maps the animator graph's content fields to C++ members, looks names up in the graph and checks
 * it for faults. States, parameters and transitions refer to each other by name, so both the
 * checks and the default state lookup go through the same two linear searches. Validation walks
 * parameters, states with their own transitions, any-state transitions and then the default state,
 * adding one message per fault to a list. Enabling the controller runs that walk and logs the
 * result; nothing here changes or rejects a faulty graph.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/text/Quote.h"

#include <set>

namespace Platform {

// The quoted keys are the spelling content files use, so changing one breaks existing content even
// if the member keeps its name. The same holds for the other DescribeContent functions below.
void AnimatorParameter::DescribeContent(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("type", &AnimatorParameter::type);
    t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    t.Field("defaultInt", &AnimatorParameter::defaultInt);
    t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::DescribeContent(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter);
    t.Field("mode", &AnimatorCondition::mode);
    t.Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::DescribeContent(TypeBuilder<AnimatorTransition>& t) {
    t.Field("to", &AnimatorTransition::to);
    t.Field("conditions", &AnimatorTransition::conditions);
    t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    t.Field("exitTime", &AnimatorTransition::exitTime);
    t.Field("duration", &AnimatorTransition::duration);
    t.Field("offset", &AnimatorTransition::offset);
    t.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorState::DescribeContent(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("clip", &AnimatorState::clip);
    t.Field("speed", &AnimatorState::speed);
    t.Field("speedParameter", &AnimatorState::speedParameter);
    t.Field("transitions", &AnimatorState::transitions);
}

void AnimatorController::DescribeContent(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("states", &AnimatorController::states);
    t.Field("anyStateTransitions", &AnimatorController::anyStateTransitions);
    t.Field("defaultState", &AnimatorController::defaultState);
}

AnimatorController::AnimatorController(std::string name) : Asset(std::move(name)) {}

// Exact, case-sensitive match. With duplicate names the first entry wins, so later ones can't be
// reached by name.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns -1 only for a controller without states. An unknown default name falls back to index 0,
// just as an empty one does, so a misspelt "Idel" still yields a state to start in.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    const int i = FindState(defaultState);
    return i < 0 ? 0 : i;
}

namespace {
// Appends the faults of one transition to `out`. `at` is the path of the transition and prefixes
// each message, for example "states/2/transitions/0".
void CheckTransition(const AnimatorController& c, const AnimatorTransition& t, const std::string& at,
                     bool fromAnyState, std::vector<std::string>& out) {
    if (t.to.empty())
        out.push_back(at + "/to: a transition needs a destination state");
    else if (c.FindState(t.to) < 0)
        out.push_back(at + "/to: there is no state " + Quote(t.to));
    // Exit times don't apply to any-state transitions, so hasExitTime can't make up for missing
    // conditions there as it does for a state's own transitions.
    if (fromAnyState && t.conditions.empty())
        out.push_back(at + ": a transition from any state needs a condition, or it is never taken");
    else if (t.conditions.empty() && !t.hasExitTime)
        out.push_back(at + ": a transition without conditions needs an exit time, or it is never taken");
    if (t.duration < 0.0f) out.push_back(at + "/duration: a cross-fade cannot be negative");
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& cond = t.conditions[k];
        const std::string here = at + "/conditions/" + std::to_string(k);
        const int p = c.FindParameter(cond.parameter);
        // Skips the mode checks for an undeclared parameter: there is no type to check against,
        // and -1 cast to size_t would index far out of range.
        if (p < 0) {
            out.push_back(here + "/parameter: the parameter " + Quote(cond.parameter) + " is not declared");
            continue;
        }
        const AnimatorParameterType type = c.parameters[static_cast<size_t>(p)].type;
        const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool test = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        // A Bool or Trigger must pair with If or IfNot, a number with a comparison. An Int takes
        // all four comparisons, while a Float with Equals or NotEqual reaches the last branch,
        // since exact float equality is unreliable.
        if (flag && !test)
            out.push_back(here + "/mode: " + Quote(cond.parameter) +
                          " is a bool or trigger: use If or IfNot");
        else if (!flag && test)
            out.push_back(here + "/mode: " + Quote(cond.parameter) +
                          " is a number: compare it with a threshold");
        else if (type == AnimatorParameterType::Float &&
                 (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual))
            out.push_back(here + "/mode: " + Quote(cond.parameter) + " is a float: use Greater or Less");
    }
}
} // namespace

// Collects every fault instead of stopping at the first; an empty result means none was found.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = "parameters/" + std::to_string(i);
        // Unnamed entries are reported but not put in `seen`, so two of them don't also count as
        // duplicates. Each repeat of a real name is reported at its own index.
        if (parameters[i].name.empty())
            out.push_back(at + "/name: a parameter needs a name");
        else if (!seen.insert(parameters[i].name).second)
            out.push_back(at + "/name: the parameter " + Quote(parameters[i].name) + " is declared twice");
    }
    // Parameters and states have separate namespaces: a state and a parameter may both be called
    // "Reload".
    seen.clear();
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        const std::string at = "states/" + std::to_string(i);
        if (s.name.empty())
            out.push_back(at + "/name: a state needs a name");
        else if (!seen.insert(s.name).second)
            out.push_back(at + "/name: the state " + Quote(s.name) + " is declared twice");
        // A state without a clip is valid and is skipped here.
        if (s.clip && s.clip->length <= 0.0f)
            out.push_back(at + "/clip: the clip " + Quote(s.clip->name()) + " has no length");
        if (!s.speedParameter.empty()) {
            const int p = FindParameter(s.speedParameter);
            if (p < 0)
                out.push_back(at + "/speedParameter: the parameter " + Quote(s.speedParameter) +
                              " is not declared");
            else if (parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                out.push_back(at + "/speedParameter: " + Quote(s.speedParameter) + " is not a float");
        }
        // Indices nest into the path, so a fault may read
        // "states/2/transitions/0/conditions/1/parameter: ...".
        for (size_t k = 0; k < s.transitions.size(); ++k)
            CheckTransition(*this, s.transitions[k], at + "/transitions/" + std::to_string(k), false, out);
    }
    for (size_t k = 0; k < anyStateTransitions.size(); ++k)
        CheckTransition(*this, anyStateTransitions[k], "anyStateTransitions/" + std::to_string(k), true, out);
    // Reported even though defaultStateIndex would quietly use the first state.
    if (!defaultState.empty() && FindState(defaultState) < 0)
        out.push_back("defaultState: there is no state " + Quote(defaultState));
    return out;
}

// Faults are logged one by one and the controller stays in use, so code that runs it must cope
// with names that resolve to -1.
void AnimatorController::OnEnable() {
    for (const std::string& fault : Validate())
        EngineLog::Error("animator controller " + Quote(name()) + ": " + fault);
}

} // namespace Platform
