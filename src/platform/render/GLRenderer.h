#pragma once
// The OpenGL 3.3 forward renderer: a sky, a shadow map for the directional light, lit and
// unlit meshes with point lights and fog, then transparent things far to near.
#include "platform/render/RenderModule.h"

#include <memory>
#include <string>

namespace Platform {

class Window;

struct GLRenderOptions {
    // Point and spot lights that light one view (up to 16): those that light most of it.
    int pointLights = 8;
};

// Draws into `window`'s context (current on this thread); null with the reason in `error`.
std::unique_ptr<RenderBackend> CreateGLRenderBackend(Window& window, std::string& error,
                                                     const GLRenderOptions& options = {});

} // namespace Platform
