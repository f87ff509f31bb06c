// Registers the content types the tests use, in layer order, as a program does.
#include "platform/audio/AudioTypes.h"
#include "platform/content/ContentTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    Platform::RegisterContentTypes();
    Platform::RegisterAudioTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
