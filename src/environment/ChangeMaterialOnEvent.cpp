/*
 * Looks up the renderer once in Awake and swaps its material when the inherited event subscription
 * calls OnEvent.
 */
#include "environment/ChangeMaterialOnEvent.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void ChangeMaterialOnEvent::DescribeContent(TypeBuilder<ChangeMaterialOnEvent>& t) {
    t.Field("_material", &ChangeMaterialOnEvent::_material);
    t.Base<EventReaction>();
}

void ChangeMaterialOnEvent::Awake() {
    _renderer = GetComponent<Renderer>();
}

void ChangeMaterialOnEvent::OnEvent() {
    // If either the renderer or the material is missing, the look stays as it was.
    if (_renderer && _material) _renderer->SetMaterial(*_material);
}

} // namespace Norvane::Game::Environment
