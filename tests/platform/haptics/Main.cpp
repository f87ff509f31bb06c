// Registers the content types the tests use, in layer order, as a program does.
#include "platform/content/ContentTypes.h"
#include "platform/haptics/HapticsTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterHapticsTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
