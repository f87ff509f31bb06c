#pragma once
// A rectangle filled with a sprite tinted by the colour, or with the plain colour when there
// is no sprite.
#include "platform/scene/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform {

class Image : public Graphic {
    BOWMAN_CONTENT(Image);

public:
    Image() = default;

    Sprite* sprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = Ref<Sprite>(sprite); }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    // A renderer's material asset for custom shading; null for the default UI shading.
    Asset* material() const { return _material.Get(); }
    void SetMaterial(Asset* material) { _material = Ref<Asset>(material); }

private:
    Ref<Sprite> _sprite;
    Ref<Asset> _material;
    bool _preserveAspect = false;
};

} // namespace Platform
