#pragma once
// File operations in the application data directory, as an asset content can reach. Failures
// throw Platform::FileError.
#include "platform/content/ContentType.h"
#include "platform/scene/Asset.h"

#include <optional>
#include <string>
#include <string_view>

namespace Norvane::Systems::LocalStorage {

class LocalStorageSystem : public Platform::Asset {
    BOWMAN_CONTENT(LocalStorageSystem);

public:
    using Platform::Asset::Asset;

    // The application data directory, with a trailing separator.
    std::string Path() const;

    std::string ReadFile(std::string_view fileName) const;
    void WriteFile(std::string_view fileName, std::string_view content) const;
    bool FileExists(std::string_view fileName) const;
    // False when there was no such file.
    bool Delete(std::string_view fileName) const;

    // Despite the names, no cipher: the text is stored as one serialised text object in the
    // engine's binary object form, and reading gives nothing when the file holds anything else.
    std::optional<std::string> ReadFileEncrypted(std::string_view fileName) const;
    void WriteFileEncrypted(std::string_view fileName, std::string_view content) const;
};

} // namespace Norvane::Systems::LocalStorage
