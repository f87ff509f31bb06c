/*
 * Registers the engine's types, the game's and the sandbox's helpers, and works out from the order
 * of those calls which components belong to the game. A snapshot of the registry taken after the
 * engine's calls is compared with one taken after the game's, and what is new in the second is
 * filtered by kind, by abstractness and by whether other components build on it. The names that
 * pass are kept in one sorted list, which stays empty until the registration has run.
 */
#include "GameTypes.h"

#include "SandboxComponents.h"
#include "audio/AudioTypes.h"
#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "enemies/EnemiesTypes.h"
#include "environment/EnvironmentTypes.h"
#include "gameflow/EncounterTypes.h"
#include "gameflow/GameflowTypes.h"
#include "heist/HeistTypes.h"
#include "persistence/PersistenceTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/cameras/CameraTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/TypeRegistry.h"
#include "platform/effects/EffectsTypes.h"
#include "platform/haptics/HapticsTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"
#include "player/PlayerTypes.h"
#include "roadtools/RoadtoolsTypes.h"
#include "settings/SettingsTypes.h"
#include "tutorial/TutorialTypes.h"
#include "ui/UITypes.h"

#include <algorithm>
#include <set>

namespace {

// The static is built at the first call, so both the registration that fills the list and the
// accessor that reads it reach the same vector without depending on start-up order.
std::vector<std::string>& GameplayTypes() {
    static std::vector<std::string> types;
    return types;
}

// A copy of the registry's pointers at the moment of the call; later registrations don't change
// it. Types are told apart by address, and the set's order is address order, which means nothing
// to a reader.
std::set<const Platform::TypeInfo*> RegisteredTypes() {
    const std::vector<const Platform::TypeInfo*> all = Platform::TypeRegistry::All();
    return {all.begin(), all.end()};
}

} // namespace

const std::vector<std::string>& GameplayComponentTypes() {
    return GameplayTypes();
}

void RegisterGameTypes() {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Platform::RegisterAnimationTypes();
    Platform::RegisterAudioTypes();
    Platform::RegisterCameraTypes();
    Platform::RegisterHapticsTypes();
    Platform::RegisterEffectsTypes();
    // This must stay between the last engine call and the first game call. An engine registration
    // moved below it would have its components listed as the game's, and a game registration moved
    // above it would lose its own.
    const std::set<const Platform::TypeInfo*> engineTypes = RegisteredTypes();
    Bowman::RegisterCoreTypes();
    Bowman::RegisterPersistenceTypes();
    Bowman::RegisterGameflowTypes();
    Bowman::RegisterAudioTypes();
    Bowman::RegisterEnemiesTypes();
    Bowman::RegisterPlayerTypes();
    Bowman::RegisterEncounterTypes();
    Bowman::RegisterCameraTypes();
    Bowman::RegisterHeistTypes();
    Bowman::RegisterUITypes();
    Bowman::RegisterEnvironmentTypes();
    Bowman::RegisterTutorialTypes();
    Bowman::RegisterSettingsTypes();
    Bowman::RegisterRoadtoolsTypes();
    std::vector<std::string>& gameplay = GameplayTypes();
    gameplay.clear();
    std::vector<const Platform::TypeInfo*> components;
    for (const Platform::TypeInfo* type : RegisteredTypes())
        if (!engineTypes.contains(type) && type->kind() == Platform::TypeKind::Component)
            components.push_back(type);
    // A base with no content fields of its own gives content nothing to set: what content places
    // is one of the types built on it.
    auto isBareBase = [&](const Platform::TypeInfo* base) {
        // One field is enough to keep a base in the list, whatever is built on it.
        if (!base->fields().empty()) return false;
        // The type itself is skipped, so a component without fields drops out only when a
        // different one builds on it; with none, it stays placeable.
        return std::any_of(components.begin(), components.end(), [&](const Platform::TypeInfo* other) {
            return other != base && other->IsA(*base);
        });
    };
    // Abstract components are dropped only here, because until now they still count as types built
    // on a base.
    for (const Platform::TypeInfo* type : components)
        if (!type->isAbstract() && !isBareBase(type)) gameplay.push_back(type->name());
    std::sort(gameplay.begin(), gameplay.end());

    using Platform::TypeRegistry;
    // These come after the list is built, which is what keeps them out of it.
    TypeRegistry::Register<ChannelRaiser>("ChannelRaiser");
    TypeRegistry::Register<PointerChannelRelay>("PointerChannelRelay");
    TypeRegistry::Register<TapMarker>("TapMarker");
    TypeRegistry::Register<TapLauncher>("TapLauncher");
}
