#pragma once

namespace Bowman {

// Registers the content types of audio/; every program calls it once, in layer order.
void RegisterAudioTypes();

} // namespace Bowman
