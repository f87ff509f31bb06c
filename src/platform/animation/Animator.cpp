/*
 * Plays an AnimatorController's states on the bones below an object. Binding turns the
 * controller's names into indices kept by this animator in lists parallel to the controller's own,
 * and the public calls that need them bind on demand. Evaluate then advances time, fires clip
 * events, takes transitions and writes the pose, in that order. Parameters set from outside wait
 * until transitions read them. Binding, entering a state and starting a transition raise a
 * generation counter, by which code that has run event handlers notices that the playing state was
 * changed under it.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationModule.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Quote.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Platform {

void Animator::DescribeContent(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::_controller);
    t.Field("speed", &Animator::speed);
    t.Field("updateMode", &Animator::updateMode);
}

namespace {
const char* KindName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "integer";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
// A hash cannot be turned back into its name, so warnings for calls by id show the number.
std::string IdLabel(int id) {
    return "#" + std::to_string(id);
}
} // namespace

Animator::Animator() = default;

Animator::~Animator() {
    // Find rather than Get, so that teardown does not create a module. Remove ignores an animator
    // that has already left the list.
    if (auto* m = AnimationModule::Find()) m->Remove(*this);
}

// The 32-bit FNV-1a hash. It is the same in each run, so callers may keep the result. The unsigned
// types matter: the multiplication wraps without undefined behaviour, and bytes above 127 are not
// sign-extended.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Does not bind; that waits for the first use. An animator that is disabled and enabled again goes
// on from the state and parameters it had.
void Animator::OnEnable() {
    AnimationModule::Get().Add(*this);
}

void Animator::OnDisable() {
    if (auto* m = AnimationModule::Find()) m->Remove(*this);
}

void Animator::OnDestroy() {
    if (auto* m = AnimationModule::Find()) m->Remove(*this);
}

// The new controller is bound at the next use. Setting the same one again also rebinds, which
// returns to the default state and the default parameter values.
void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    _bound = false;
}

// Logs a message once per key, since many of these conditions would otherwise repeat every frame.
// The keys outlast a rebind.
void Animator::Warn(const std::string& key, const std::string& message) const {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
    _warned.push_back(key);
    EngineLog::Warning("Animator on " + Quote(sceneObject().name()) + ": " + message);
}

// ---------------------------------------------------------------------------------------------
// Binding

void Animator::EnsureBound() const {
    const AnimatorController* c = _controller.Get();
    // States or parameters added or removed in code since binding: bind again rather than
    // index past them.
    const bool stale = c && (_bindings.size() != c->states.size() || _params.size() != c->parameters.size());
    // The getters are const but need the binding too, hence the cast. Staleness goes by counts, so
    // an edit in code that leaves both counts equal needs an explicit Rebind.
    if (!_bound || _boundController != c || stale) const_cast<Animator*>(this)->Bind();
}

// Undoes the animation on the channels it has written; a bone whose object is gone is skipped.
void Animator::RestoreRest() {
    for (const Bone& b : _bones) {
        SceneObject* o = b.object.Get();
        if (!o) continue;
        if (b.rotates) o->transform().SetLocalRotation(b.restRotation);
        if (b.moves) o->transform().SetLocalPosition(b.restPosition);
    }
}

void Animator::Rebind() {
    Bind();
}

void Animator::Bind() {
    // Must come before the bones are cleared and looked up again. Otherwise the pose of the moment
    // would be recorded as the rest pose, and repeated binding would drift.
    RestoreRest();
    _bones.clear();
    _bindings.clear();
    _anyBindings.clear();
    _params.clear();
    _transition = {};
    _current = {};
    ++_generation;
    // Set even without a controller, so that EnsureBound does not bind again on each call.
    _bound = true;
    _boundController = _controller.Get();
    const AnimatorController* c = _boundController;
    if (!c) return;

    for (const AnimatorParameter& p : c->parameters) {
        Param param{StringToHash(p.name), p.type};
        param.f = p.defaultFloat;
        param.i = p.defaultInt;
        // Triggers start unset, whatever the default says.
        param.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        _params.push_back(param);
    }

    // Shared by all states, so a bone name used in several clips gets one entry. Failed searches
    // are stored as -1 too, which spares searching the tree again.
    std::unordered_map<std::string, int> byName;
    auto findBone = [&](const std::string& name) -> SceneObject* {
        // A name with a slash is a path from this object; any other is the first match in the
        // tree, and returning false ends the visit there.
        if (name.find('/') != std::string::npos) {
            Transform* t = transform().Find(name);
            return t ? &t->sceneObject() : nullptr;
        }
        SceneObject* found = nullptr;
        sceneObject().VisitTree(true, [&](const SceneObject& o) {
            if (o.name() == name) found = const_cast<SceneObject*>(&o);
            return found == nullptr;
        });
        return found;
    };
    for (const AnimatorState& s : c->states) {
        StateBinding binding;
        binding.speedParameter = s.speedParameter.empty() ? -1 : c->FindParameter(s.speedParameter);
        // A speed parameter that is not a float counts as none, and the state plays at its own
        // speed.
        if (binding.speedParameter >= 0 &&
            c->parameters[static_cast<size_t>(binding.speedParameter)].type != AnimatorParameterType::Float)
            binding.speedParameter = -1;
        for (const AnimatorTransition& t : s.transitions)
            binding.transitions.push_back(BindTransition(t));
        AnimationClip* clip = s.clip.Get();
        if (clip) {
            // Events changed in code may be out of order. Checking first avoids rewriting a clip
            // that is already sorted.
            if (!std::is_sorted(
                    clip->events.begin(), clip->events.end(),
                    [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }))
                clip->SortEvents();
            for (const BoneCurve& curve : clip->curves) {
                auto it = byName.find(curve.bone);
                int index;
                if (it != byName.end()) {
                    index = it->second;
                } else {
                    SceneObject* o = findBone(curve.bone);
                    index = -1;
                    if (o) {
                        index = static_cast<int>(_bones.size());
                        // The current pose is the rest pose here, because RestoreRest ran first.
                        _bones.push_back({Ref<SceneObject>(o), o->transform().localRotation(),
                                          o->transform().localPosition()});
                    } else {
                        Warn("bone:" + curve.bone, "the clip " + Quote(clip->name()) + " moves " +
                                                       Quote(curve.bone) + ", which is not below it");
                    }
                    byName.emplace(curve.bone, index);
                }
                if (index >= 0) {
                    // The flags add up over the clips of all states. A bone turned in one state
                    // and not mentioned in another is thus still written in the second, where it
                    // goes back to rest instead of freezing.
                    _bones[static_cast<size_t>(index)].rotates |= !curve.rotation.empty();
                    _bones[static_cast<size_t>(index)].moves |= !curve.position.empty();
                }
                // Missing bones are pushed as -1, keeping this list parallel to the clip's curves.
                binding.curveBones.push_back(index);
            }
        }
        // The remembered keys live here and not in the clip, because several animators can play
        // one clip at different times.
        binding.rotationKeys.assign(binding.curveBones.size(), 0);
        binding.positionKeys.assign(binding.curveBones.size(), 0);
        _bindings.push_back(std::move(binding));
    }
    for (const AnimatorTransition& t : c->anyStateTransitions)
        _anyBindings.push_back(BindTransition(t));
    const size_t n = _bones.size();
    // Indexed like the bones, so SamplePose and WritePose can fill them without resizing.
    _rotA.assign(n, QuaternionIdentity);
    _rotB.assign(n, QuaternionIdentity);
    _snapRot.assign(n, QuaternionIdentity);
    _posA.assign(n, Vectors::zero);
    _posB.assign(n, Vectors::zero);
    _snapPos.assign(n, Vectors::zero);
    for (size_t i = 0; i < n; ++i) {
        _snapRot[i] = _bones[i].restRotation;
        _snapPos[i] = _bones[i].restPosition;
    }
    // Comes last, because working out the start time needs the bound controller. With a negative
    // index Evaluate would return early and write no pose.
    Enter(c->defaultStateIndex(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Parameters

Animator::Param* Animator::FindParam(int hash, AnimatorParameterType type, std::string_view label) const {
    // The first parameter with this hash decides. If it is missing or of the wrong kind the result
    // is null after a warning; setters then do nothing, and getters return false or 0.
    EnsureBound();
    if (!_boundController) {
        Warn("controller", "it has no controller, so " + Quote(label) + " goes nowhere");
        return nullptr;
    }
    for (const Param& p : _params) {
        if (p.hash != hash) continue;
        // Triggers read and write as bools too.
        const bool fits = p.type == type ||
                          (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger);
        // The allowance goes one way: SetTrigger on a plain bool parameter ends here.
        if (!fits) {
            Warn("kind:" + std::string(label),
                 "the parameter " + Quote(label) + " is a " + KindName(p.type) + ", not a " + KindName(type));
            return nullptr;
        }
        return const_cast<Param*>(&p);
    }
    Warn("missing:" + std::string(label),
         "the controller " + Quote(_boundController->name()) + " has no parameter " + Quote(label));
    return nullptr;
}

// The versions by name hash it on each call. A caller that sets a value often can keep the result
// of StringToHash and use the versions by id.
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(StringToHash(name), AnimatorParameterType::Bool, name)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = FindParam(id, AnimatorParameterType::Bool, IdLabel(id))) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(StringToHash(name), AnimatorParameterType::Bool, name);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id, AnimatorParameterType::Bool, IdLabel(id));
    return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(StringToHash(name), AnimatorParameterType::Float, name)) p->f = value;
}
void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id, AnimatorParameterType::Float, IdLabel(id))) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(StringToHash(name), AnimatorParameterType::Float, name);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id, AnimatorParameterType::Float, IdLabel(id));
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(StringToHash(name), AnimatorParameterType::Int, name)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (Param* p = FindParam(id, AnimatorParameterType::Int, IdLabel(id))) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(StringToHash(name), AnimatorParameterType::Int, name);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id, AnimatorParameterType::Int, IdLabel(id));
    return p ? p->i : 0;
}
// The trigger stays set until a transition that names it in its conditions starts, ResetTrigger
// clears it or the animator rebinds. Set too early, it waits for a state that uses it.
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(StringToHash(name), AnimatorParameterType::Trigger, name)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorParameterType::Trigger, IdLabel(id))) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(StringToHash(name), AnimatorParameterType::Trigger, name)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorParameterType::Trigger, IdLabel(id))) p->b = false;
}
// Asks without a warning on a miss, and does not look at the parameter's kind.
bool Animator::HasParameter(std::string_view name) const {
    EnsureBound();
    const int hash = StringToHash(name);
    return std::any_of(_params.begin(), _params.end(), [&](const Param& p) { return p.hash == hash; });
}

// ---------------------------------------------------------------------------------------------
// States

float Animator::StateLength(int state) const {
    // Falls back to 1 s for a state without a usable clip, so the result is above 0 and callers
    // may divide by it.
    if (!_boundController || state < 0) return 1.0f;
    const AnimationClip* clip = _boundController->states[static_cast<size_t>(state)].clip.Get();
    return clip && clip->length > 0.0f ? clip->length : 1.0f;
}

// The parameter multiplies the state's own speed: 2 with a parameter of 0.5 gives 1, and a
// parameter of 0 holds the state still.
float Animator::StateSpeed(int state) const {
    if (!_boundController || state < 0) return 0.0f;
    float v = _boundController->states[static_cast<size_t>(state)].speed;
    const int p = _bindings[static_cast<size_t>(state)].speedParameter;
    if (p >= 0) v *= _params[static_cast<size_t>(p)].f;
    return v;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!_boundController || p.state < 0) return info;
    const AnimatorState& s = _boundController->states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    info.length = StateLength(p.state);
    // Not wrapped for loops: 2.5 s into a clip of 1 s gives 2.5, so the whole part counts the
    // loops done.
    info.normalizedTime = p.time / info.length;
    info.speed = StateSpeed(p.state);
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    EnsureBound();
    return InfoOf(_current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    EnsureBound();
    return _transition.active ? InfoOf(_transition.next) : AnimatorStateInfo{};
}

// Cuts straight to a state and drops any cross-fade. A normalized time of 0.5 in a clip of 2 s
// starts at 1 s.
void Animator::Enter(int state, float normalizedTime) {
    _current = {state, normalizedTime * StateLength(state)};
    _transition = {};
    ++_generation;
}

// An unknown name warns and leaves what is playing untouched.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureBound();
    const int state = _boundController ? _boundController->FindState(stateName) : -1;
    if (state >= 0)
        Enter(state, normalizedTime);
    else
        Warn("play:" + std::string(stateName), "there is no state " + Quote(stateName) + " to play");
}

void Animator::Play(int stateHash, float normalizedTime) {
    EnsureBound();
    if (_boundController)
        for (size_t i = 0; i < _boundController->states.size(); ++i)
            if (StringToHash(_boundController->states[i].name) == stateHash) {
                Enter(static_cast<int>(i), normalizedTime);
                return;
            }
    Warn("play:" + IdLabel(stateHash), "there is no state " + IdLabel(stateHash) + " to play");
}

void Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    EnsureBound();
    const int state = _boundController ? _boundController->FindState(stateName) : -1;
    if (state < 0) {
        Warn("play:" + std::string(stateName), "there is no state " + Quote(stateName) + " to cross-fade to");
        return;
    }
    if (seconds <= 0.0f) {
        Enter(state, normalizedTime);
        return;
    }
    // Borrows the path of authored transitions. The bound part lists no parameters, so no trigger
    // is reset, and the local transition may go away because its duration and offset are copied.
    AnimatorTransition t;
    t.duration = seconds;
    t.offset = normalizedTime;
    BoundTransition bound;
    bound.destination = state;
    StartTransition(t, bound);
}

// ---------------------------------------------------------------------------------------------
// Transitions

Animator::BoundTransition Animator::BindTransition(const AnimatorTransition& t) const {
    // Names that are not found stay as negative indices instead of being dropped. That keeps the
    // parameters parallel to the conditions; TryTransitions passes over a negative destination,
    // and ConditionsHold fails on a negative parameter.
    BoundTransition b;
    b.destination = _boundController->FindState(t.to);
    for (const AnimatorCondition& c : t.conditions)
        b.parameters.push_back(_boundController->FindParameter(c.parameter));
    return b;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const BoundTransition& bound) const {
    // A condition added in code since binding waits for Rebind, and holds nothing up to then.
    if (bound.parameters.size() != t.conditions.size()) return false;
    // All conditions must hold, and an empty list does; TryTransitions decides when a transition
    // without conditions may be taken.
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const int index = bound.parameters[k];
        if (index < 0) return false;
        const Param& p = _params[static_cast<size_t>(index)];
        const float value = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = p.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !p.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = value > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = value < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The threshold is stored as a float, so it is rounded to the nearest whole number
            // before the comparison: 2.9999 means 3.
            ok = p.i == static_cast<int>(std::lround(c.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            ok = p.i != static_cast<int>(std::lround(c.threshold));
            break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const Playing& p, float before) const {
    if (!t.hasExitTime) return true;
    const float length = StateLength(p.state);
    const float n0 = before / length, n1 = p.time / length;
    const AnimationClip* clip = _boundController->states[static_cast<size_t>(p.state)].clip.Get();
    // In a loop the exit point comes round again, so what counts is crossing it in this step. With
    // an exit time of 0.75, going from 1.7 to 1.8 loops moves the floor from 0 to 1 and passes;
    // 1.8 to 1.9 stays at 1 and does not.
    if (clip && clip->loop && t.exitTime < 1.0f)
        return std::floor(n1 - t.exitTime) > std::floor(n0 - t.exitTime);
    // Here the test stays true once reached, so a transition whose conditions come true later can
    // still be taken.
    return n1 >= t.exitTime;
}

void Animator::StartTransition(const AnimatorTransition& t, const BoundTransition& bound) {
    const int destination = bound.destination;
    // Uses up the triggers this transition names, so one SetTrigger starts one transition. Other
    // triggers stay set.
    for (const int index : bound.parameters)
        if (index >= 0 && _params[static_cast<size_t>(index)].type == AnimatorParameterType::Trigger)
            _params[static_cast<size_t>(index)].b = false;
    if (t.duration <= 0.0f) {
        Enter(destination, t.offset);
        return;
    }
    // Interrupting a cross-fade fades on from the pose it had reached.
    const bool interrupt = _transition.active;
    if (interrupt) {
        _snapRot = _rotA;
        // Blended rotations are left unnormalised by BlendRotation, and the snapshot is itself
        // blended again, so it is brought back to unit length here.
        for (Quaternion& q : _snapRot)
            q = glm::normalize(q);
        _snapPos = _posA;
        // The state being faded to becomes the current one. This has to happen before the
        // transition is reset below.
        _current = _transition.next;
    }
    _transition = {};
    _transition.active = true;
    _transition.fromSnapshot = interrupt;
    // The offset is a fraction of the destination's length, while the playing time is in seconds.
    _transition.next = {destination, t.offset * StateLength(destination)};
    _transition.duration = t.duration;
    ++_generation;
}

// List order is priority: the first transition that qualifies starts, and the rest are not looked
// at. Transitions added in code have no bound entry yet and wait for a rebind.
bool Animator::TryTransitions(const std::vector<AnimatorTransition>& list,
                              const std::vector<BoundTransition>& bound, bool fromAnyState, float before) {
    // During a cross-fade the state being faded to counts as playing. Otherwise an any-state
    // transition whose condition stays true would restart the fade into the same state each frame.
    const int playing = _transition.active ? _transition.next.state : _current.state;
    for (size_t i = 0; i < list.size() && i < bound.size(); ++i) {
        const AnimatorTransition& t = list[i];
        const int destination = bound[i].destination;
        if (destination < 0) continue;
        if (fromAnyState && !t.canTransitionToSelf && destination == playing) continue;
        // Without a condition the transition would be taken every frame.
        if (t.conditions.empty() && (fromAnyState || !t.hasExitTime)) continue;
        if (!ConditionsHold(t, bound[i])) continue;
        if (!fromAnyState && !ExitTimeReached(t, _current, before)) continue;
        StartTransition(t, bound[i]);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Events

void Animator::Dispatch(const AnimationEvent& e, const AnimationClip& clip) {
    // The receivers are gathered before the first call, because a handler may add or remove
    // components and so change the list being walked.
    std::vector<Ref<Component>> targets;
    for (const auto& c : sceneObject().components()) {
        const TypeInfo* type = TypeRegistry::Of(*c);
        if (type && type->FindMethod(e.function)) targets.emplace_back(c.get());
    }
    if (targets.empty()) {
        Warn("event:" + e.function,
             "the event " + Quote(e.function) + " of the clip " + Quote(clip.name()) + " has no receiver");
        return;
    }
    Ref<Animator> self(this);
    for (const Ref<Component>& target : targets) {
        // An earlier handler may have destroyed this receiver, or the animator itself, after which
        // no member may be touched.
        if (Component* c = target.Get()) TypeRegistry::Of(*c)->Call(*c, e.function);
        if (!self) return;
    }
}

void Animator::FireEvents(const Playing& p, float from, float to) {
    // A step that stands still or runs backwards fires nothing.
    if (!_boundController || p.state < 0 || !(to > from)) return;
    const AnimationClip* clip = _boundController->states[static_cast<size_t>(p.state)].clip.Get();
    if (!clip || clip->events.empty()) return;
    Ref<Animator> self(this);
    const uint64_t generation = _generation;
    // A handler may change the clip's list or this animator's state: stop at the first sign.
    auto fire = [&](size_t i) {
        // A copy, since a handler that changes the clip's events could leave a reference dangling.
        const AnimationEvent e = clip->events[i];
        Dispatch(e, *clip);
        return self && _generation == generation && i < clip->events.size();
    };
    if (clip->loop && clip->length > 0.0f) {
        const float length = clip->length;
        // A long frame on a short clip passes each event once per loop, within reason.
        int loops = 0;
        // With a length of 1, a step from 0.9 to 2.1 looks at loops 0, 1 and 2, and an event at
        // 0.4 fires once, at 1.4. The start belongs to the step and the end does not, so an event
        // on the border of two steps fires in the second alone.
        for (double k = std::floor(from / length); k * length < to && loops < 1000; k += 1.0, ++loops)
            for (size_t i = 0; i < clip->events.size(); ++i) {
                const double at = k * length + clip->events[i].time;
                if (at >= from && at < to && !fire(i)) return;
            }
    } else {
        // The playing time runs on past the end of a clip that does not loop, so an event at
        // exactly the clip's length is still passed.
        for (size_t i = 0; i < clip->events.size(); ++i) {
            const float at = clip->events[i].time;
            if (at >= from && at < to && !fire(i)) return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Pose

void Animator::SamplePose(const Playing& p, std::vector<Quaternion>& rotations,
                          std::vector<Vector3>& positions) const {
    // Starts from the rest pose, so bones and channels this state's clip leaves out get their rest
    // values and nothing from an earlier state.
    for (size_t i = 0; i < _bones.size(); ++i) {
        rotations[i] = _bones[i].restRotation;
        positions[i] = _bones[i].restPosition;
    }
    if (p.state < 0) return;
    const AnimationClip* clip = _boundController->states[static_cast<size_t>(p.state)].clip.Get();
    if (!clip) return;
    const StateBinding& binding = _bindings[static_cast<size_t>(p.state)];
    // The clip may have gained curves since binding; those wait for a rebind.
    const size_t n = std::min(binding.curveBones.size(), clip->curves.size());
    const float t = clip->ClipTime(p.time);
    for (size_t c = 0; c < n; ++c) {
        // Curves whose bone was not found at binding are passed over.
        const int b = binding.curveBones[c];
        if (b < 0) continue;
        const BoneCurve& curve = clip->curves[c];
        if (!curve.rotation.empty())
            rotations[static_cast<size_t>(b)] = curve.rotation.SampleRotation(t, &binding.rotationKeys[c]);
        if (!curve.position.empty())
            positions[static_cast<size_t>(b)] = curve.position.SampleVector(t, &binding.positionKeys[c]);
    }
}

namespace {

// Poses blend by the normalised lerp the shorter way round, as pose blending usually does: for
// the angles two poses of a fade differ by it stays within a hair of a slerp (and equals it
// halfway), at a fraction of the cost. The bone's SetLocalRotation normalises, so the blend
// leaves that to it (a snapshot of a blended pose normalises its own).
Quaternion BlendRotation(const Quaternion& a, const Quaternion& b, float w) {
    // Negating the weight does the work of negating b, which is the same rotation on the nearer
    // side.
    const float toward = glm::dot(a, b) < 0.0f ? -w : w;
    return a * (1.0f - w) + b * toward;
}

} // namespace

void Animator::WritePose() {
    if (_transition.active) {
        // After an interruption the fade starts from the frozen pose, as two fades at once would
        // need three states sampled.
        if (_transition.fromSnapshot) {
            _rotA = _snapRot;
            _posA = _snapPos;
        } else {
            SamplePose(_current, _rotA, _posA);
        }
        SamplePose(_transition.next, _rotB, _posB);
        // At 0.1 s into a fade of 0.25 s the weight is 0.4; the clamp holds it at 1 when a step
        // overshoots.
        const float w =
            _transition.duration > 0.0f ? Mathf::Clamp01(_transition.elapsed / _transition.duration) : 1.0f;
        // Only what is written below: most bones of a clip only turn.
        for (size_t i = 0; i < _bones.size(); ++i) {
            // Blends in place, so _rotA and _posA end up holding the pose shown. StartTransition
            // copies them when this fade is interrupted.
            if (_bones[i].rotates) _rotA[i] = BlendRotation(_rotA[i], _rotB[i], w);
            if (_bones[i].moves) _posA[i] = Lerp(_posA[i], _posB[i], w);
        }
    } else {
        SamplePose(_current, _rotA, _posA);
    }
    for (size_t i = 0; i < _bones.size(); ++i) {
        SceneObject* o = _bones[i].object.Get();
        if (!o) continue;
        if (_bones[i].rotates) o->transform().SetLocalRotation(_rotA[i]);
        if (_bones[i].moves) o->transform().SetLocalPosition(_posA[i]);
    }
}

void Animator::Evaluate(float deltaTime) {
    EnsureBound();
    if (!_boundController || _current.state < 0) return;
    // Event handlers run below and may destroy this animator, so it is checked after each round of
    // them.
    Ref<Animator> self(this);
    const float step = deltaTime * speed;

    const float beforeCurrent = _current.time;
    _current.time += step * StateSpeed(_current.state);
    float beforeNext = 0.0f;
    if (_transition.active) {
        beforeNext = _transition.next.time;
        _transition.next.time += step * StateSpeed(_transition.next.state);
        // The fade runs on the animator's speed but not on the states' speeds, and the absolute
        // value lets it finish when playing backwards.
        _transition.elapsed += std::fabs(step);
    }

    const uint64_t generation = _generation;
    // A state faded from a snapshot is no longer sampled, so its events stay silent too.
    if (!_transition.active || !_transition.fromSnapshot) FireEvents(_current, beforeCurrent, _current.time);
    if (!self) return;
    if (_generation == generation && _transition.active) {
        // A copy, because a handler that calls Play or CrossFade replaces the transition while its
        // events are being fired.
        const Playing next = _transition.next;
        FireEvents(next, beforeNext, next.time);
        if (!self) return;
    }

    // If a handler changed the state, the earlier times belong to another state. Transitions then
    // wait for the next frame, and the new state's pose is still written below.
    if (_generation == generation) {
        float before = beforeCurrent;
        // Finishing the fade comes before looking for transitions, so the new state's own
        // transitions can be taken in this same step. The earlier time is swapped along with it,
        // for the exit time check.
        if (_transition.active && _transition.elapsed >= _transition.duration) {
            _current = _transition.next;
            _transition = {};
            before = beforeNext;
        }
        const auto current = static_cast<size_t>(_current.state);
        // Any-state transitions go first and may interrupt a fade; the state's own are looked at
        // when no fade is running.
        if (!TryTransitions(_boundController->anyStateTransitions, _anyBindings, true, before) &&
            !_transition.active)
            TryTransitions(_boundController->states[current].transitions, _bindings[current].transitions,
                           false, before);
    }
    if (_current.state >= 0) WritePose();
}

} // namespace Platform
