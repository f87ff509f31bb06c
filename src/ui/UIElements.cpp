/*
 * Gives buttons, images and texts a common way to reach their toolkit part: it is looked up when
 * the reference is empty and reused afterwards. ButtonElement also forwards clicks to
 * OnButtonClick between OnEnable and OnDisable. The setters for images and texts do nothing when
 * no part is found.
 */
#include "ui/UIElements.h"

#include "platform/content/FieldCodecs.h"
#include "platform/scene/SceneObject.h"

namespace Norvane::Systems::Core::UIElements {

void ButtonElement::DescribeContent(Platform::TypeBuilder<ButtonElement>& t) {
    t.Field("_button", &ButtonElement::_button);
}

// The header declares this destructor pure virtual, which makes the class abstract; subclass
// destructors still call it, so it needs a body.
ButtonElement::~ButtonElement() = default;

Platform::Button* ButtonElement::ThisButton() {
    if (!_button) _button = Platform::Ref<Platform::Button>(GetComponentInChildren<Platform::Button>(true));
    return _button.Get();
}

void ButtonElement::OnEnable() {
    Platform::Button* button = ThisButton();
    if (!button) return;
    _listened = Platform::Ref<Platform::Button>(button);
    // Tied to this component: the button may outlive it.
    _listener = button->onClick().AddListener(*this, [this] { OnButtonClick(); });
}

void ButtonElement::OnDisable() {
    // Uses the button recorded in OnEnable, since the listener id belongs to that button and
    // ThisButton may return another by now.
    if (Platform::Button* button = _listened.Get()) button->onClick().RemoveListener(_listener);
    _listened.Reset();
}

void ImageElement::DescribeContent(Platform::TypeBuilder<ImageElement>& t) {
    t.Field("_image", &ImageElement::_image);
}

ImageElement::~ImageElement() = default;

Platform::Image* ImageElement::ThisImage() {
    if (!_image) _image = Platform::Ref<Platform::Image>(GetComponent<Platform::Image>());
    return _image.Get();
}

void ImageElement::SetImage(Platform::Sprite* sprite) {
    if (Platform::Image* image = ThisImage()) image->SetSprite(sprite);
}

void TextElement::DescribeContent(Platform::TypeBuilder<TextElement>& t) {
    t.Field("_text", &TextElement::_text);
}

TextElement::~TextElement() = default;

Platform::Text* TextElement::ThisText() {
    if (!_text) _text = Platform::Ref<Platform::Text>(GetComponent<Platform::Text>());
    return _text.Get();
}

void TextElement::SetText(const std::string& text) {
    if (Platform::Text* t = ThisText()) t->SetText(text);
}

} // namespace Norvane::Systems::Core::UIElements
