#include "platform/ui/Image.h"

namespace Platform {

BOWMAN_REGISTER(Sprite, "Sprite");
void Sprite::DescribeContent(TypeBuilder<Sprite>& t) {
    t.Field("file", &Sprite::_file);
    t.Field("uvRect", &Sprite::_uvRect);
}

BOWMAN_REGISTER(Image, "Image");
void Image::DescribeContent(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::_sprite);
    t.Field("material", &Image::_material);
    t.Field("preserveAspect", &Image::_preserveAspect);
}

} // namespace Platform
