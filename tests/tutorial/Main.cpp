// Registers the content types the tests use, in layer order, as a program does: every type the
// game registers, then the tests' own.
#include "GameTypes.h"
#include "TutorialFixture.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    RegisterGameTypes();
    TutorialTest::RegisterTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
