#pragma once
// An image file that UI images show. The renderer loads the texture; the toolkit only names it.
#include "platform/content/ContentPath.h"
#include "platform/content/ContentType.h"
#include "platform/math/Math.h"
#include "platform/scene/Asset.h"

#include <string>

namespace Platform {

class Sprite : public Asset {
    BOWMAN_CONTENT(Sprite);

public:
    explicit Sprite(std::string name = {}) : Asset(std::move(name)) {}

    // The image file inside the content directory ("file" in content); may be empty for a
    // plain white sprite.
    const ContentPath& file() const { return _file; }
    void SetFile(ContentPath file) { _file = std::move(file); }
    // The part of the texture shown, in texture coordinates: x, y, width, height.
    const Vector4& uvRect() const { return _uvRect; }
    void SetUvRect(const Vector4& uv) { _uvRect = uv; }

private:
    ContentPath _file;
    Vector4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform
