// Registers the content types the tests use, in layer order, as a program does.
#include "audio/AudioTypes.h"
#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "environment/EnvironmentTypes.h"
#include "gameflow/GameflowTypes.h"
#include "heist/HeistTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/cameras/CameraTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"
#include "ui/UITypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterUITypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterAnimationTypes();
    Platform::RegisterAudioTypes();
    Platform::RegisterCameraTypes();
    Bowman::RegisterCoreTypes();
    Bowman::RegisterGameflowTypes();
    Bowman::RegisterAudioTypes();
    Bowman::RegisterEnvironmentTypes();
    Bowman::RegisterCameraTypes();
    Bowman::RegisterHeistTypes();
    // The vault's sign and camera triggers are the ui/ and camera/ folders' types.
    Bowman::RegisterUITypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
