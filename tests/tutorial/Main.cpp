// Registers the content types the tests use, in layer order, as a program does.
#include "TutorialFixture.h"
#include "core/CoreTypes.h"
#include "gameflow/GameflowTypes.h"
#include "platform/cameras/CameraTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"
#include "tutorial/TutorialTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Platform::RegisterCameraTypes();
    Bowman::RegisterCoreTypes();
    Bowman::RegisterGameflowTypes();
    Bowman::RegisterTutorialTypes();
    TutorialTest::RegisterTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
