#pragma once
// The text of a file in the content directory (haptic patterns, for example), or text given inline.
#include "platform/content/ContentPath.h"
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"

#include <string>

namespace Platform {

class TextAsset : public Asset {
    BOWMAN_CONTENT(TextAsset);

public:
    using Asset::Asset;

    const std::string& text() const { return _text; }
    const ContentPath& file() const { return _file; }

    // Reads the file, when one is named; a file that cannot be read leaves the text empty.
    void OnEnable() override;

private:
    ContentPath _file;
    std::string _text;
};

} // namespace Platform
