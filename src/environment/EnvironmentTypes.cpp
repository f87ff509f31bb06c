/*
 * Ties the environment components to the names they are registered under. Each entry pairs a
 * class, given as a template argument, with a string, which is why the header of every listed
 * component is included above. A component added to this folder needs both its include and its
 * entry here.
 */
#include "environment/EnvironmentTypes.h"

#include "environment/AnimatorBoolTrigger.h"
#include "environment/AnimatorDelay.h"
#include "environment/ChangeMaterialOnEvent.h"
#include "environment/DeactivateOnEvent.h"
#include "environment/EnableOnEvent.h"
#include "environment/EnableRendererOnTrigger.h"
#include "environment/EventReaction.h"
#include "environment/ExplosiveBarrel.h"
#include "environment/FanAnimation.h"
#include "environment/FragmentedObject.h"
#include "environment/LightAnimation.h"
#include "environment/ParticleSlowMotionController.h"
#include "environment/PlayParticleOnEvent.h"
#include "environment/RotatingDoor.h"
#include "environment/SimpleEventTrigger.h"
#include "environment/SlidingDoorAnimation.h"
#include "environment/StopParticleOnEvent.h"
#include "environment/StopParticlesOnTrigger.h"
#include "environment/Weight.h"
#include "environment/WeightTrap.h"
#include "platform/content/TypeRegistry.h"

namespace Bowman {

void RegisterEnvironmentTypes() {
    using Platform::TypeRegistry;
    // The string is separate from the C++ name and leaves out the namespace: renaming a class does
    // not change the name it is registered under.
    TypeRegistry::Register<Norvane::Game::Environment::AnimatorBoolTrigger>("AnimatorBoolTrigger");
    TypeRegistry::Register<Norvane::Game::Environment::AnimatorDelay>("AnimatorDelay");
    // This type, DeactivateOnEvent and EnableOnEvent each name EventReaction as their base in
    // DescribeContent, which brings in the shared _event field.
    TypeRegistry::Register<Norvane::Game::Environment::ChangeMaterialOnEvent>("ChangeMaterialOnEvent");
    TypeRegistry::Register<Norvane::Game::Environment::DeactivateOnEvent>("DeactivateOnEvent");
    TypeRegistry::Register<Norvane::Game::Environment::EnableOnEvent>("EnableOnEvent");
    TypeRegistry::Register<Norvane::Game::Environment::EnableRendererOnTrigger>("EnableRendererOnTrigger");
    // EventReaction leaves OnEvent pure virtual, so it cannot be created by itself; it is listed
    // after some of the types that derive from it.
    TypeRegistry::Register<Norvane::Game::Environment::EventReaction>("EventReaction");
    TypeRegistry::Register<Norvane::Game::Environment::ExplosiveBarrel>("ExplosiveBarrel");
    TypeRegistry::Register<Norvane::Game::Environment::FanAnimation>("FanAnimation");
    // The barrel above finds this type through IExplodable, not by its registered name.
    TypeRegistry::Register<Norvane::Game::Environment::FragmentedObject>("FragmentedObject");
    TypeRegistry::Register<Norvane::Game::Environment::LightAnimation>("LightAnimation");
    TypeRegistry::Register<Norvane::Game::Environment::ParticleSlowMotionController>(
        "ParticleSlowMotionController");
    TypeRegistry::Register<Norvane::Game::Environment::PlayParticleOnEvent>("PlayParticleOnEvent");
    TypeRegistry::Register<Norvane::Game::Environment::RotatingDoor>("RotatingDoor");
    TypeRegistry::Register<Norvane::Game::Environment::SimpleEventTrigger>("SimpleEventTrigger");
    TypeRegistry::Register<Norvane::Game::Environment::SlidingDoorAnimation>("SlidingDoorAnimation");
    TypeRegistry::Register<Norvane::Game::Environment::StopParticleOnEvent>("StopParticleOnEvent");
    TypeRegistry::Register<Norvane::Game::Environment::StopParticlesOnTrigger>("StopParticlesOnTrigger");
    TypeRegistry::Register<Norvane::Game::Environment::Weight>("Weight");
    TypeRegistry::Register<Norvane::Game::Environment::WeightTrap>("WeightTrap");
}

} // namespace Bowman
