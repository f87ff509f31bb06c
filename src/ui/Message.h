#pragma once
// A floating text: each message rises along a direction and fades, then goes away.
#include "core/Singleton.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace Norvane::UI::Message {

class Message : public Systems::Utility::Singleton<Message> {
    BOWMAN_CONTENT(Message);

public:
    // A layout rectangle holding a UI text, cloned under this object for each message.
    Platform::Ref<Platform::RectTransform> textTemplate;
    // World units travelled along `direction` over the message's time.
    float movingSize = 100.0f;
    Platform::Vector3 direction{0.0f, 1.0f, 0.0f};
    float startAlpha = 1.0f;
    float endAlpha = 0.0f;

    // Shows `message` for `time` seconds of game time; the first step runs now.
    void ShowMessage(const std::string& message, float time);

private:
    static Platform::Routine Float(Platform::Ref<Message> self, std::string message, float time);
};

} // namespace Norvane::UI::Message
