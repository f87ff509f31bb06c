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
#include "tutorial/TutorialTypes.h"
#include "ui/UITypes.h"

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

    using Platform::TypeRegistry;
    TypeRegistry::Register<ChannelRaiser>("ChannelRaiser");
    TypeRegistry::Register<PointerChannelRelay>("PointerChannelRelay");
    TypeRegistry::Register<TapMarker>("TapMarker");
    TypeRegistry::Register<TapLauncher>("TapLauncher");
}
