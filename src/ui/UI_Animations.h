#pragma once
// Scale animations that start on their own before the first frame: the combo message's punch
// and a looping pulse. Both run in real time, so slow motion does not drag them.
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Norvane::Game::UI {

class UI_ComboText : public Platform::Component {
    BOWMAN_CONTENT(UI_ComboText);

public:
    void Start() override;

private:
    float _duration = 0.5f;
    // Kept for content; nothing reads it.
    float _size = 1.0f;
};

class UI_ScaleAnimation : public Platform::Component {
    BOWMAN_CONTENT(UI_ScaleAnimation);

public:
    void Start() override;

private:
    float _duration = 1.0f;
    Platform::Vector3 _size{1.0f};
};

} // namespace Norvane::Game::UI
