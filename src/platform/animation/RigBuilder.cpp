/*
 * Gathers the aim constraints under each layer's rig into _bound, then bends their bones once a
 * frame. Build fixes which bone and source belong together, while Evaluate reads the weights anew
 * and blends from each entry's base rotation. Each entry remembers what it last wrote, which lets
 * Evaluate and Clear tell an untouched bone from one that something else has posed since. Enabling
 * registers the builder with the animation module; disabling or destroying it takes it out.
 */
#include "platform/animation/RigBuilder.h"

#include "platform/animation/AnimationModule.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void Rig::DescribeContent(TypeBuilder<Rig>& t) {
    t.Field("weight", &Rig::weight);
}

void RigLayer::DescribeContent(TypeBuilder<RigLayer>& t) {
    t.Field("rig", &RigLayer::rig);
    t.Field("active", &RigLayer::active);
}

void RigBuilder::DescribeContent(TypeBuilder<RigBuilder>& t) {
    t.Field("layers", &RigBuilder::layers);
}

RigBuilder::RigBuilder() = default;

RigBuilder::~RigBuilder() {
    // Find can give null, so a builder destroyed when there is no module has nothing to leave.
    if (auto* m = AnimationModule::Find()) m->Remove(*this);
}

void RigBuilder::OnEnable() {
    AnimationModule::Get().Add(*this);
}

void RigBuilder::OnDisable() {
    if (auto* m = AnimationModule::Find()) m->Remove(*this);
}

void RigBuilder::OnDestroy() {
    if (auto* m = AnimationModule::Find()) m->Remove(*this);
}

void RigBuilder::Clear() {
    // Bones nothing else poses go back to how they were before the constraints.
    for (const Bound& b : _bound)
        if (SceneObject* bone = b.bone.Get();
            bone && b.wrote && bone->transform().localRotation() == b.written)
            bone->transform().SetLocalRotation(b.base);
    // Forgetting the entries also forgets their base rotations, so the bones have to be put back
    // before this.
    _bound.clear();
    _built = false;
}

bool RigBuilder::Build() {
    Clear();
    // Set before the loop, so a constraint without a bone is reported once per Build and not again
    // by every Evaluate.
    _built = true;
    bool ok = true;
    for (size_t i = 0; i < layers.size(); ++i) {
        Rig* rig = layers[i].rig.Get();
        if (!rig) continue;
        for (MultiAimConstraint* c : rig->GetComponentsInChildren<MultiAimConstraint>(true)) {
            if (!c->constrainedObject) {
                EngineLog::Warning("RigBuilder on \"" + sceneObject().name() +
                                   "\": the aim constraint on \"" + c->sceneObject().name() +
                                   "\" has no constrained object");
                ok = false;
                continue;
            }
            Bound b;
            // The index is kept, not a copy of the layer, so Evaluate sees later changes to its
            // active flag and rig. An index past the end of a shortened list is skipped there.
            b.layer = i;
            b.constraint = c;
            b.bone = c->constrainedObject;
            // Without a source the weight stays 0, and Evaluate then writes the bone's base
            // rotation.
            if (!c->sourceObjects.empty()) {
                b.source = c->sourceObjects.front().transform;
                b.sourceWeight = Mathf::Clamp01(c->sourceObjects.front().weight);
            }
            _bound.push_back(std::move(b));
        }
    }
    return ok;
}

void RigBuilder::Evaluate() {
    if (!_built) Build();
    // A character with no Animator at all still gets its constraints; only one that is present but
    // not active and enabled stops them.
    if (const Animator* animator = GetComponent<Animator>(); animator && !animator->isActiveAndEnabled())
        return;
    for (Bound& b : _bound) {
        MultiAimConstraint* c = b.constraint.Get();
        SceneObject* bone = b.bone.Get();
        if (!c || !bone || b.layer >= layers.size()) continue;
        Transform& t = bone->transform();
        const Quaternion now = t.localRotation();
        // Unchanged since we wrote it: nothing posed the bone this frame, so start again from
        // the pose under the constraint rather than bending further.
        if (!(b.wrote && now == b.written)) b.base = now;

        const RigLayer& layer = layers[b.layer];
        const Rig* rig = layer.rig.Get();
        // Stays 0 for an inactive layer or a missing or disabled rig. The entry is still
        // processed, so that the bone gets its base rotation back instead of keeping the last
        // bend. A rig at 0.5, a constraint at 0.8 and a source at 1 give 0.4, which is 40% of the
        // way from base to aimed.
        float w = 0.0f;
        if (layer.active && rig && rig->isActiveAndEnabled())
            w = Mathf::Clamp01(rig->weight) * Mathf::Clamp01(c->weight) * b.sourceWeight;
        Quaternion result = b.base;
        if (const SceneObject* source = b.source.Get(); source && w > 0.0f) {
            // Read at this point in the loop, so a parent turned by an earlier entry counts as
            // turned. Order therefore matters for constraints along one chain.
            const Quaternion parent = t.parent() ? t.parent()->rotation() : QuaternionIdentity;
            const Quaternion aimed =
                c->AimedLocalRotation(parent, b.base, t.position(), source->transform().position());
            result = Slerp(b.base, aimed, w);
        }
        t.SetLocalRotation(result);
        // Read back from the transform instead of copied from the result, because the next
        // comparison is exact and must be against the value the transform holds.
        b.written = t.localRotation();
        b.wrote = true;
    }
}

} // namespace Platform
