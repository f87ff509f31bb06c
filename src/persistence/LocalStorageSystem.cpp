/*
 * Gives content a set of file operations, each resolving its name through Storage::PathOf and then
 * making one Storage call. No state is kept between calls. The encrypted pair differs from the
 * plain one only in the BinaryObject form wrapped around the text.
 */
#include "persistence/LocalStorageSystem.h"

#include "platform/content/FieldCodecs.h"
#include "platform/storage/BinaryObject.h"
#include "platform/storage/Storage.h"
#include "platform/text/Utf8.h"

namespace Norvane::Systems::LocalStorage {

using Platform::Storage;

void LocalStorageSystem::DescribeContent(Platform::TypeBuilder<LocalStorageSystem>&) {}

std::string LocalStorageSystem::Path() const {
    std::string path = Storage::DataDirectory().string();
    // Adds the separator only when it is missing, so "/saves" and "/saves/" both give "/saves/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string LocalStorageSystem::ReadFile(std::string_view fileName) const {
    return Platform::Utf8::FromFile(Storage::ReadText(Storage::PathOf(fileName)));
}

void LocalStorageSystem::WriteFile(std::string_view fileName, std::string_view content) const {
    Storage::WriteTextAtomic(Storage::PathOf(fileName), content);
}

bool LocalStorageSystem::FileExists(std::string_view fileName) const {
    return Storage::Exists(Storage::PathOf(fileName));
}

bool LocalStorageSystem::Delete(std::string_view fileName) const {
    return Storage::Delete(Storage::PathOf(fileName));
}

std::optional<std::string> LocalStorageSystem::ReadFileEncrypted(std::string_view fileName) const {
    // Utf8::FromFile is left out here, unlike in ReadFile: replacing ill-formed bytes would alter
    // the binary form before it is parsed.
    return Platform::BinaryObject::DeserializeText(Storage::ReadText(Storage::PathOf(fileName)));
}

void LocalStorageSystem::WriteFileEncrypted(std::string_view fileName, std::string_view content) const {
    Storage::WriteTextAtomic(Storage::PathOf(fileName), Platform::BinaryObject::SerializeText(content));
}

} // namespace Norvane::Systems::LocalStorage
