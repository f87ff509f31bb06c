/*
 * Describes the reference assets to the content system and fills a SharedReference in one of two
 * ways. SetValue stores the object and notifies, while a ReferenceSetter writes the field directly
 * each time it is enabled.
 */
#include "core/ActionExtensions.h"
#include "core/LensBrainReference.h"
#include "core/ReferenceSetter.h"
#include "core/SharedReference.h"
#include "core/VirtualCameraReference.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

namespace Norvane::Game {

void SharedReference::DescribeContent(Platform::TypeBuilder<SharedReference>&) {}
void VirtualCameraReference::DescribeContent(Platform::TypeBuilder<VirtualCameraReference>&) {}
void LensBrainReference::DescribeContent(Platform::TypeBuilder<LensBrainReference>&) {}
void ReferenceSetter::DescribeContent(Platform::TypeBuilder<ReferenceSetter>& t) {
    t.Field("_reference", &ReferenceSetter::_reference);
}

void SharedReference::SetValue(Platform::Ref<Platform::SceneObject> value) {
    // Stored before the raise, since listeners get no argument and have to read the new object
    // from here.
    ThisSceneObject = std::move(value);
    Systems::Utility::ActionExtensions::Fire(onValueChanged);
}

void ReferenceSetter::OnEnable() {
    GetReference();
}

void ReferenceSetter::GetReference() {
    // An unassigned reference is reported and skipped, so enabling the component still succeeds.
    if (!_reference) {
        Platform::EngineLog::Warning("ReferenceSetter on \"" + sceneObject().name() +
                                     "\" has no _reference to publish into");
        return;
    }
    _reference->ThisSceneObject = Platform::Ref<Platform::SceneObject>(&sceneObject());
}

} // namespace Norvane::Game
