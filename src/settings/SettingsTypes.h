#pragma once

namespace Bowman {

// Registers the content types of settings/; every program calls it once, in layer order.
void RegisterSettingsTypes();

} // namespace Bowman
