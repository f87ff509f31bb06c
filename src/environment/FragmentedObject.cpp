#include "environment/FragmentedObject.h"

// VeskAudioData's inline members need the system's full type.
#include "audio/VeskAudioData.h"
#include "audio/VeskAudioSystem.h"
#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/effects/Shatter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Game::Environment {

using namespace Platform;
using Systems::Utility::Log;

void FragmentedObject::DescribeContent(TypeBuilder<FragmentedObject>& t) {
    t.Field("_audio", &FragmentedObject::_audio);
    t.Field("_fragments", &FragmentedObject::_fragments);
    t.Field("_interactWithEnemy", &FragmentedObject::_interactWithEnemy);
}

void FragmentedObject::Awake() {
    if (!_fragments)
        Log::Warning("no fragments to break into", sceneObject().name());
    else if (_fragments->transform().IsChildOf(transform()))
        Log::Warning("the fragments are under the object they replace and vanish with it",
                     sceneObject().name());
}

void FragmentedObject::OnTriggerEnter(Collider& other) {
    // Another volume is no body: an enemy's wide awareness sphere must not break glass metres off.
    if (other.isTrigger()) return;
    if (!_interactWithEnemy && other.sceneObject().CompareTag("Target")) return;
    if (_audio) _audio->Play();
    _destroyed = true;
    ShowFragments();
}

void FragmentedObject::Explode(Transform&) {
    if (_destroyed) return;
    ShowFragments();
    if (_audio) _audio->Play();
    SceneObject* fragments = _fragments.Get();
    if (!fragments) return;
    // The pieces just joined the world; their bodies take their mass and centres now, not at
    // the next step, so that the push below has a direction.
    Physics::SyncTransforms();
    Scene& scene = sceneObject().scene();
    for (Rigidbody* body : fragments->GetComponentsInChildren<Rigidbody>()) {
        // From the piece's own pivot: pieces pivoted at the whole object's centre fly apart.
        body->AddExplosionForce(EXPLOSION_FORCE, body->position(), EXPLOSION_RADIUS);
        for (Collider* collider : body->sceneObject().GetComponents<Collider>())
            scene.Destroy(*collider, COLLIDER_LIFETIME);
    }
}

void FragmentedObject::ShowFragments() {
    sceneObject().SetActive(false);
    SceneObject* fragments = _fragments.Get();
    if (!fragments) return;
    fragments->SetActive(true);
    // Fragments may be cut from a mesh as they appear; Shatter leaves gravity to the game, and
    // a broken prop's pieces fall at once.
    if (Shatter* shatter = fragments->GetComponent<Shatter>(); shatter && !shatter->initialized()) {
        shatter->Initialize();
        for (const Ref<SceneObject>& piece : shatter->pieceObjects())
            if (piece)
                if (Rigidbody* body = piece->GetComponent<Rigidbody>()) body->SetUseGravity(true);
    }
}

} // namespace Norvane::Game::Environment
