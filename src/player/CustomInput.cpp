/*
 * Describes no content fields, since the asset holds only notifications attached at run time.
 */
#include "player/CustomInput.h"

namespace Norvane::Game::Player {

void CustomInput::DescribeContent(Platform::TypeBuilder<CustomInput>&) {}

} // namespace Norvane::Game::Player
