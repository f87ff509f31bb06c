/*
 * Shows floating texts, each driven by its own routine, so several can be on screen together.
 * ShowMessage logs the text, checks the template and starts Float, which clones the template,
 * moves and fades the clone frame by frame, and destroys it when its time is up. CancelWith ties
 * the routine to this scene object.
 */
#include "ui/Message.h"

#include "core/Log.h"
#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"
#include "platform/routines/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Norvane::UI::Message {

void Message::DescribeContent(Platform::TypeBuilder<Message>& t) {
    t.Field("textTemplate", &Message::textTemplate);
    t.Field("movingSize", &Message::movingSize);
    t.Field("direction", &Message::direction);
    t.Field("startAlpha", &Message::startAlpha);
    t.Field("endAlpha", &Message::endAlpha);
}

void Message::ShowMessage(const std::string& message, float time) {
    Platform::EngineLog::Info(message);
    if (!textTemplate) {
        Systems::Utility::Log::Error("the message has no text template", name());
        return;
    }
    Platform::Routines::Run(Float(Platform::Ref<Message>(this), message, time)).CancelWith(sceneObject());
}

// The parameters are taken by value because the routine outlives the call that starts it. The
// settings are copied before the loop, which then no longer reads self.
Platform::Routine Message::Float(Platform::Ref<Message> self, std::string message, float time) {
    Platform::SceneObject& clone =
        self->sceneObject().scene().Instantiate(self->textTemplate->sceneObject(), &self->transform());
    Platform::Ref<Platform::SceneObject> shown(&clone);
    Platform::Ref<Platform::Text> text(clone.GetComponentInChildren<Platform::Text>(true));
    const float startAlpha = self->startAlpha;
    const float endAlpha = self->endAlpha;
    if (Platform::Text* t = text.Get()) {
        t->SetText(std::move(message));
        t->SetAlpha(startAlpha);
    }
    const Platform::Vector3 start = clone.transform().position();
    const Platform::Vector3 end = start + self->direction * self->movingSize;
    float t = 0.0f;
    while (shown) {
        // Tested before the step, so the end position gets a frame of its own: with time 1 and
        // frames of 0.4, t runs 0.4, 0.8, 1.2, the last drawn at k = 1, and the frame after
        // destroys the clone.
        if (t > time) {
            shown->scene().Destroy(*shown);
            co_return;
        }
        t += Platform::Time::deltaTime();
        // A zero time jumps straight to the end values instead of dividing by zero.
        const float k = time > 0.0f ? std::clamp(t / time, 0.0f, 1.0f) : 1.0f;
        shown->transform().SetPosition(start + (end - start) * k);
        if (Platform::Text* label = text.Get()) label->SetAlpha(startAlpha + (endAlpha - startAlpha) * k);
        co_await Platform::NextFrame();
    }
}

} // namespace Norvane::UI::Message
