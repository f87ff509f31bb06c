#include "player/CustomInput.h"

namespace Norvane::Game::Player {

BOWMAN_REGISTER(CustomInput, "CustomInput");
void CustomInput::DescribeContent(Platform::TypeBuilder<CustomInput>&) {}

} // namespace Norvane::Game::Player
