// Registers the content types the tests use, in layer order, as a program does: every type the
// game registers (the target-group tests load the shipped templates), then the tests' probes.
#include "GameFlowFixture.h"
#include "GameTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    RegisterGameTypes();
    GameFlowTest::RegisterTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
