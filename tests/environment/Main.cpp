// Registers the content types the tests use, in layer order, as a program does.
#include "EnvironmentFixture.h"
#include "audio/AudioTypes.h"
#include "core/CoreTypes.h"
#include "enemies/EnemiesTypes.h"
#include "environment/EnvironmentTypes.h"
#include "gameflow/GameflowTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/cameras/CameraTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/effects/EffectsTypes.h"
#include "platform/haptics/HapticsTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"

#include <gmock/gmock.h>

// Fills the type registry before any test runs, because the fixtures build their scenes from JSON
// that names components by their registered type. GoogleTest runs the tests only inside
// RUN_ALL_TESTS, so registering first is enough, and its result becomes the exit code: non-zero
// when a test fails.
int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterAnimationTypes();
    Platform::RegisterAudioTypes();
    Platform::RegisterCameraTypes();
    Platform::RegisterHapticsTypes();
    Platform::RegisterEffectsTypes();
    Bowman::RegisterCoreTypes();
    Bowman::RegisterGameflowTypes();
    Bowman::RegisterAudioTypes();
    Bowman::RegisterEnemiesTypes();
    Bowman::RegisterEnvironmentTypes();
    EnvironmentTest::RegisterTestTypes();
    // Initialises GoogleTest along with GoogleMock and removes the flags both recognise from argv.
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
