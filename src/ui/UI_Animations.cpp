/*
 * Each component plays one tween on the transform of its own object and ties it to that scene
 * object: a single punch for one, an endless swing of the scale for the other.
 */
#include "ui/UI_Animations.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Norvane::Game::UI {

void UI_ComboText::DescribeContent(Platform::TypeBuilder<UI_ComboText>& t) {
    t.Field("_duration", &UI_ComboText::_duration);
    t.Field("_size", &UI_ComboText::_size);
}

void UI_ComboText::Start() {
    // The punch strength is fixed at 0.9 on each axis; content sets only the duration.
    Platform::Tweens::PunchScale(transform(), Platform::Vector3(0.9f), _duration, 10, 1.0f)
        .SetUpdate(true)
        .SetLink(sceneObject());
}

void UI_ScaleAnimation::DescribeContent(Platform::TypeBuilder<UI_ScaleAnimation>& t) {
    t.Field("_duration", &UI_ScaleAnimation::_duration);
    t.Field("_size", &UI_ScaleAnimation::_size);
}

void UI_ScaleAnimation::Start() {
    // With -1 the loops never end, and Yoyo runs back after each pass forth.
    Platform::Tweens::Scale(transform(), _size, _duration)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetLink(sceneObject())
        .SetUpdate(true);
}

} // namespace Norvane::Game::UI
