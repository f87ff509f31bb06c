/*
 * Hands the rectangle's width and height to the image's material each time the image is enabled.
 */
#include "ui/RadialImage.h"

#include "platform/content/FieldCodecs.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/ui/RectTransform.h"

const int RadialImage::Width = Platform::Shader::PropertyToID("_Width");
const int RadialImage::Height = Platform::Shader::PropertyToID("_Height");

void RadialImage::DescribeContent(Platform::TypeBuilder<RadialImage>& t) {
    t.Base<Platform::Image>();
}

void RadialImage::OnEnable() {
    Image::OnEnable();
    auto* material = dynamic_cast<Platform::Material*>(this->material());
    Platform::RectTransform* rect = rectTransform();
    // Without a Platform::Material or a rectangle the shader values stay untouched. The size is
    // read only here, so a later resize needs another enable to reach the shader.
    if (!material || !rect) return;
    const Platform::Rect r = rect->rect();
    material->SetFloat(Width, r.width);
    material->SetFloat(Height, r.height);
}
