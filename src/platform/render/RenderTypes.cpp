/*
 * Ties each content type of the rendering layer to the name that content files give it, as in
 * "type": "ParticleSystem".
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace Platform {

// The strings are part of the content format: renaming a class is harmless as long as its string
// stays the same, while changing a string breaks content that uses it. Parts held inside other
// types, such as ParticleBurst in a ParticleSystem's bursts, are registered as well.
void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<LineRenderer>("LineRenderer");
    TypeRegistry::Register<Material>("Material");
    TypeRegistry::Register<MeshPart>("MeshPart");
    TypeRegistry::Register<Mesh>("Mesh");
    TypeRegistry::Register<MeshFilter>("MeshFilter");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<ParticleBurst>("ParticleBurst");
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    TypeRegistry::Register<RenderSettings>("RenderSettings");
    TypeRegistry::Register<Renderer>("Renderer");
}

} // namespace Platform
