#pragma once
// Plain and encrypted text files in the application data directory. Every file name is relative
// to that directory. Failures throw Platform::FileError (and Platform::CipherError for
// encrypted text that does not decrypt).
#include "persistence/NVUtility_Encryption.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

class NVUtility_PersistentStorage {
public:
    bool FileExists(std::string_view fileName) const;
    // The whole file as UTF-8 text (a byte-order mark dropped, ill-formed bytes replaced).
    // Throws when the file is missing, unreadable or larger than `maxBytes`.
    std::string ReadFile(std::string_view fileName,
                         size_t maxBytes = std::numeric_limits<size_t>::max()) const;
    // Creates the file or replaces its whole content in one step: after a crash the file holds
    // either the old content or the new.
    void WriteFile(std::string_view fileName, std::string_view content) const;
    std::string ReadFileEncrypted(std::string_view fileName);
    void WriteFileEncrypted(std::string_view fileName, std::string_view content);

    NVUtility_Encryption encryption_tool;
};
