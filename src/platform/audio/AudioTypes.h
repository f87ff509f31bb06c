#pragma once

namespace Platform {

// Registers the content types of platform/audio/; every program calls it once, in layer order.
void RegisterAudioTypes();

} // namespace Platform
