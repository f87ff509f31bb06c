/*
 * Reads and writes whole text files by name, plain or encrypted. The encrypted calls are layered
 * on ReadFile and WriteFile, so they share their path handling, atomic replacement and errors.
 */
#include "persistence/NVUtility_PersistentStorage.h"

#include "platform/storage/Storage.h"
#include "platform/text/Utf8.h"

using Platform::Storage;

bool NVUtility_PersistentStorage::FileExists(std::string_view fileName) const {
    return Storage::Exists(Storage::PathOf(fileName));
}

std::string NVUtility_PersistentStorage::ReadFile(std::string_view fileName, size_t maxBytes) const {
    return Platform::Utf8::FromFile(Storage::ReadText(Storage::PathOf(fileName), maxBytes));
}

void NVUtility_PersistentStorage::WriteFile(std::string_view fileName, std::string_view content) const {
    Storage::WriteTextAtomic(Storage::PathOf(fileName), content);
}

std::string NVUtility_PersistentStorage::ReadFileEncrypted(std::string_view fileName) {
    // No size limit is passed, so the default applies. ReadFile's UTF-8 clean-up leaves Base64
    // text unchanged, as that is plain ASCII.
    return encryption_tool.Decrypt(ReadFile(fileName));
}

void NVUtility_PersistentStorage::WriteFileEncrypted(std::string_view fileName, std::string_view content) {
    WriteFile(fileName, encryption_tool.Encrypt(content));
}
