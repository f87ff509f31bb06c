/*
 * Registers the content fields of sprites and images, an image taking in those of Graphic through
 * Base before adding its own.
 */
#include "platform/ui/Image.h"

#include "platform/content/FieldCodecs.h"

namespace Platform {

void Sprite::DescribeContent(TypeBuilder<Sprite>& t) {
    t.Field("file", &Sprite::_file);
    t.Field("uvRect", &Sprite::_uvRect);
}

void Image::DescribeContent(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::_sprite);
    t.Field("material", &Image::_material);
    t.Field("preserveAspect", &Image::_preserveAspect);
}

} // namespace Platform
