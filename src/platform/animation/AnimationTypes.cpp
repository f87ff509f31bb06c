/*
 * Makes the animation types known to the type registry by name, so that content naming a type,
 * such as "AnimationClip", can be matched to its class. The strings are therefore part of the
 * content format: changing one leaves existing content with a name that is no longer registered.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/Rig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/SkinnedMeshRenderer.h"
#include "platform/content/TypeRegistry.h"

namespace Platform {

void RegisterAnimationTypes() {
    // Keyframes has no entry here, because its own FieldCodec reads and writes it as a plain list
    // inside a BoneCurve.
    TypeRegistry::Register<BoneCurve>("BoneCurve");
    TypeRegistry::Register<AnimationEvent>("AnimationEvent");
    TypeRegistry::Register<AnimationClip>("AnimationClip");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<AnimatorParameter>("AnimatorParameter");
    TypeRegistry::Register<AnimatorCondition>("AnimatorCondition");
    TypeRegistry::Register<AnimatorTransition>("AnimatorTransition");
    TypeRegistry::Register<AnimatorState>("AnimatorState");
    TypeRegistry::Register<AnimatorController>("AnimatorController");
    TypeRegistry::Register<WeightedTransform>("WeightedTransform");
    TypeRegistry::Register<MultiAimConstraint>("MultiAimConstraint");
    TypeRegistry::Register<Rig>("Rig");
    TypeRegistry::Register<RigLayer>("RigLayer");
    TypeRegistry::Register<RigBuilder>("RigBuilder");
    TypeRegistry::Register<SkinnedMeshPart>("SkinnedMeshPart");
    TypeRegistry::Register<BlendShapeMove>("BlendShapeMove");
    TypeRegistry::Register<BlendShape>("BlendShape");
    TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
}

} // namespace Platform
