// Registers every content type the shipped content uses, in layer order, as the game does.
#include "GameTypes.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    RegisterGameTypes();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
