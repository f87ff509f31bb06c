// Registers the content types the tests use, in layer order, as a program does.
#include "platform/animation/AnimationTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/effects/EffectsTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UITypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterUITypes();
    Platform::RegisterAnimationTypes();
    Platform::RegisterEffectsTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
