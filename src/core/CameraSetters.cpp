/*
 * Publishes a camera or brain into a reference asset, where other objects can find it without a
 * direct link to its scene object. Both setters work alike: OnEnable calls GetReference, which
 * looks for the component on its own object, has Publishable check both ends and then stores a
 * Ref. Storing overwrites the earlier entry, so of two setters sharing an asset, the last to
 * publish wins.
 */
#include "core/LensBrainSetter.h"
#include "core/VirtualCameraSetter.h"
#include "platform/cameras/LensBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

namespace Norvane::Game {

void VirtualCameraSetter::DescribeContent(Platform::TypeBuilder<VirtualCameraSetter>& t) {
    t.Field("_cameraReference", &VirtualCameraSetter::_cameraReference);
}
void LensBrainSetter::DescribeContent(Platform::TypeBuilder<LensBrainSetter>& t) {
    t.Field("_lensBrainReference", &LensBrainSetter::_lensBrainReference);
}

namespace {
// The asset is checked before the component, so if both are missing only the first warning is
// logged. The three strings serve the message text alone, and true means both pointers can be
// used.
template <class Found, class Reference>
bool Publishable(const Platform::Component& setter, const char* type, const Reference& reference,
                 const Found* found, const char* field, const char* what) {
    if (!reference) {
        Platform::EngineLog::Warning(std::string(type) + " on \"" + setter.sceneObject().name() +
                                     "\" has no " + field + " to publish into");
        return false;
    }
    if (!found) {
        Platform::EngineLog::Warning(std::string(type) + " on \"" + setter.sceneObject().name() +
                                     "\" finds no " + what + " on its object");
        return false;
    }
    return true;
}
} // namespace

void VirtualCameraSetter::OnEnable() {
    GetReference();
}
void VirtualCameraSetter::GetReference() {
    auto* camera = GetComponent<Platform::VirtualCamera>();
    // When the check fails, the asset keeps its earlier entry instead of being set to null.
    if (Publishable(*this, "VirtualCameraSetter", _cameraReference, camera, "_cameraReference",
                    "VirtualCamera"))
        _cameraReference->camera = Platform::Ref<Platform::VirtualCamera>(camera);
}

void LensBrainSetter::OnEnable() {
    GetReference();
}
void LensBrainSetter::GetReference() {
    auto* brain = GetComponent<Platform::LensBrain>();
    if (Publishable(*this, "LensBrainSetter", _lensBrainReference, brain, "_lensBrainReference", "LensBrain"))
        _lensBrainReference->brain = Platform::Ref<Platform::LensBrain>(brain);
}

} // namespace Norvane::Game
