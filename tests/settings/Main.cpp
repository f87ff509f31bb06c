// Registers the content types the tests use, in layer order, as a program does: every type the
// game registers.
#include "GameTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    RegisterGameTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
