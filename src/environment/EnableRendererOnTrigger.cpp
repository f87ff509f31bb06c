/*
 * Reacts to colliders with a matching tag by scheduling a delayed call that enables a renderer,
 * which may belong to another object.
 */
#include "environment/EnableRendererOnTrigger.h"

#include "platform/content/FieldCodecs.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/routines/Routines.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;

void EnableRendererOnTrigger::DescribeContent(TypeBuilder<EnableRendererOnTrigger>& t) {
    t.Field("_renderer", &EnableRendererOnTrigger::_renderer);
    t.Field("_tag", &EnableRendererOnTrigger::_tag);
    t.Field("_delay", &EnableRendererOnTrigger::_delay);
}

void EnableRendererOnTrigger::OnTriggerEnter(Collider& other) {
    if (!other.sceneObject().CompareTag(_tag)) return;
    // Each matching entry schedules its own call; later ones just enable the renderer again. This
    // object's end cancels those still waiting.
    Routines::CallDelayed(_delay, [renderer = _renderer] {
        if (Renderer* r = renderer.Get()) r->SetEnabled(true);
    }).CancelWith(sceneObject());
}

} // namespace Norvane::Game::Environment
