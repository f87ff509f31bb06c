#pragma once
// The bases of the game's buttons, images and texts: each finds its toolkit part once and
// keeps it.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Norvane::Systems::Core::UIElements {

// Listens to its button's clicks while enabled; subclasses override OnButtonClick.
class ButtonElement : public Platform::Component {
    BOWMAN_CONTENT(ButtonElement);

public:
    ~ButtonElement() override = 0;

    // The set button while it lives; otherwise the first on this object or below it,
    // inactive ones included (then kept).
    Platform::Button* ThisButton();

    void OnEnable() override;
    void OnDisable() override;
    virtual void OnButtonClick() {}

private:
    Platform::Ref<Platform::Button> _button;
    // The button the click listener went to, and its id there.
    Platform::Ref<Platform::Button> _listened;
    Platform::UIEvent::Id _listener = 0;
};

class ImageElement : public Platform::Component {
    BOWMAN_CONTENT(ImageElement);

public:
    ~ImageElement() override = 0;

    // The image on this same object (found once, then kept).
    Platform::Image* ThisImage();
    virtual void SetImage(Platform::Sprite* sprite);

private:
    Platform::Ref<Platform::Image> _image;
};

class TextElement : public Platform::Component {
    BOWMAN_CONTENT(TextElement);

public:
    ~TextElement() override = 0;

protected:
    // The text on this same object (found once, then kept).
    Platform::Text* ThisText();
    virtual void SetText(const std::string& text);

private:
    Platform::Ref<Platform::Text> _text;
};

} // namespace Norvane::Systems::Core::UIElements
