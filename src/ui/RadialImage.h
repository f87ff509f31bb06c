#pragma once
// An image whose material shades a radial fill: the shader needs the rectangle's size.
#include "platform/content/ContentType.h"
#include "platform/ui/Image.h"

class RadialImage : public Platform::Image {
    BOWMAN_CONTENT(RadialImage);

public:
    static const int Width;
    static const int Height;

    void OnEnable() override;
};
