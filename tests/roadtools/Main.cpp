// Registers the content types the tests use, in layer order, as a program does.
#include "platform/content/ContentTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"
#include "roadtools/RoadtoolsTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Bowman::RegisterRoadtoolsTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
