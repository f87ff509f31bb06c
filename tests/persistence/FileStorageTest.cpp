/*
 * Checks two encryption utilities against the openssl command line tool, then the file stores
 * against what is on disk. An outside program shows that key, vector and text form are the
 * standard ones, which a round trip through one class cannot. The stores take bare file names and
 * look under the application's data path, so the fixture points that path at a temporary
 * directory. Both report a missing file with FileError, but for a file that is not encrypted
 * NVUtility_PersistentStorage throws CipherError while LocalStorageSystem returns nullopt.
 */
#include "persistence/EncryptionSystem_AES.h"
#include "persistence/LocalStorageSystem.h"
#include "persistence/NVUtility_Encryption.h"
#include "persistence/NVUtility_PersistentStorage.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Application.h"
#include "platform/storage/OpenSslTool.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TempDir.h"

#include <gtest/gtest.h>

using namespace Platform;
using Norvane::Systems::Core::EncryptionSystem_AES;
using Norvane::Systems::LocalStorage::LocalStorageSystem;

namespace {

// The data path is shared by the whole process, so the previous one is put back after each test.
// TearDown runs before the members are destroyed, so the path has left dir while dir still exists.
class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = Application::persistentDataPath();
        Application::SetPersistentDataPath(dir.path().string());
    }
    void TearDown() override { Application::SetPersistentDataPath(_previous); }

    TempDir dir;

private:
    std::string _previous;
};

// Puts a first and b after it: {1, 2} and {3, 4} give {1, 2, 3, 4}.
template <size_t N>
std::array<uint8_t, 2 * N> Joined(const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b) {
    std::array<uint8_t, 2 * N> out{};
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + N);
    return out;
}

// Covers no bytes at all, exactly one 16-byte cipher block, quotes with backslashes, and UTF-8
// characters of two, three and four bytes.
const char* const Texts[] = {
    "",
    "sixteen bytes!!!",
    "{\"Money\":\"{\\\"val\\\":12.5}\"}",
    "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB9",
};

// A view, not a copy, so the string must outlive the span. It selects the byte form of Encrypt
// instead of the text form.
std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

TEST(Encryption, BothUtilitiesMatchTheOpenSslToolUnderTheirBuildSettings) {
    NVUtility_Encryption halves;
    EncryptionSystem_AES whole;
    // This utility stores key and vector as two halves each, while the tool wants them whole.
    const std::string halvesCipher =
        OpenSslCipher(Joined(NVUtility_Encryption::key1, NVUtility_Encryption::key2),
                      Joined(NVUtility_Encryption::vector1, NVUtility_Encryption::vector2));
    const std::string wholeCipher = OpenSslCipher(EncryptionSystem_AES::key, EncryptionSystem_AES::vector);
    for (const char* text : Texts) {
        SCOPED_TRACE(text);
        // -a asks for Base64 and -A for a single line; without -A the tool would break long output
        // into lines and the texts would differ.
        EXPECT_EQ(halves.Encrypt(text), OpenSsl("enc -a -A " + halvesCipher, text));
        EXPECT_EQ(OpenSsl("enc -d -a -A " + halvesCipher, halves.Encrypt(text)), text);
        EXPECT_EQ(halves.Decrypt(halves.Encrypt(text)), text);

        EXPECT_EQ(whole.Encrypt(text), OpenSsl("enc -a -A " + wholeCipher, text));
        EXPECT_EQ(whole.Decrypt(*OpenSsl("enc -a -A " + wholeCipher, text)), text);
    }
    EXPECT_NE(halves.Encrypt("same"), whole.Encrypt("same")) << "the two utilities have keys of their own";
}

TEST(Encryption, EdgeSizesAndFailures) {
    NVUtility_Encryption tool;
    const std::string empty = tool.Encrypt("");
    // Padding turns no input into one block of 16 bytes, and Base64 writes those as 24 characters.
    // Sixteen is five groups of three with one byte over, hence the "==" at the end.
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_EQ(empty.substr(22), "==");
    const std::string block = "0123456789abcdef";
    // A full block gets a whole block of padding, so 16 bytes become 32. The byte form returns
    // them without Base64.
    EXPECT_EQ(tool.Encrypt(AsBytes(block)).size(), 32u);
    EXPECT_EQ(tool.Decrypt(tool.Encrypt(AsBytes(block))), Bytes(block.begin(), block.end()));
    EXPECT_THROW(tool.Decrypt("*not base64*"), CipherError);
    EXPECT_THROW(tool.Decrypt(EncryptionSystem_AES().Encrypt("other key")), CipherError);
    // The failed calls above must not leave anything behind in the tool.
    EXPECT_EQ(tool.Decrypt(tool.Encrypt("still fine")), "still fine");
}

TEST_F(FileStorageTest, PlainFilesRoundTripAndAShorterWriteLeavesNoRemainder) {
    NVUtility_PersistentStorage storage;
    EXPECT_FALSE(storage.FileExists("data.pv"));
    EXPECT_THROW(storage.ReadFile("data.pv"), FileError);

    storage.WriteFile("data.pv", "a longer first text \xC3\xA9");
    EXPECT_TRUE(storage.FileExists("data.pv"));
    EXPECT_EQ(storage.ReadFile("data.pv"), "a longer first text \xC3\xA9");
    storage.WriteFile("data.pv", "short");
    EXPECT_EQ(storage.ReadFile("data.pv"), "short");
    EXPECT_EQ(Storage::ReadText(dir.path() / "data.pv"), "short") << "written without a byte-order mark";

    // Here the file does start with a byte-order mark, and ReadFile has to drop its three bytes.
    Storage::WriteTextAtomic(dir.path() / "bom.txt", "\xEF\xBB\xBFtext");
    EXPECT_EQ(storage.ReadFile("bom.txt"), "text");
}

TEST_F(FileStorageTest, EncryptedFilesHoldTheBase64CipherText) {
    NVUtility_PersistentStorage storage;
    const std::string text = "{\"CurrentLevel\":\"{\\\"val\\\":3}\"} \xE5\xBC\x93";
    storage.WriteFileEncrypted("secret.pv", text);
    const std::string onDisk = Storage::ReadText(dir.path() / "secret.pv");
    // Key and vector are fixed, so encrypting the same text again gives the same result and can be
    // compared with the file.
    EXPECT_EQ(onDisk, storage.encryption_tool.Encrypt(text));
    EXPECT_EQ(storage.ReadFileEncrypted("secret.pv"), text);

    storage.WriteFile("plain.pv", "not cipher text");
    EXPECT_THROW(storage.ReadFileEncrypted("plain.pv"), CipherError);
}

TEST_F(FileStorageTest, LocalStorageSystemOperationsAndItsTextObjectFiles) {
    ASSERT_NE(TypeRegistry::Find("LocalStorageSystem"), nullptr);
    std::unique_ptr<Object> created = TypeRegistry::Find("LocalStorageSystem")->Create();
    // Only borrowed; created keeps ownership until the end of the test.
    auto* local = dynamic_cast<LocalStorageSystem*>(created.get());
    ASSERT_NE(local, nullptr);

    // The trailing slash lets a file name be appended directly.
    EXPECT_EQ(local->Path(), dir.path().string() + "/");
    local->WriteFile("notes.txt", "plain text");
    EXPECT_TRUE(local->FileExists("notes.txt"));
    EXPECT_EQ(local->ReadFile("notes.txt"), "plain text");
    EXPECT_EQ(local->ReadFileEncrypted("notes.txt"), std::nullopt) << "plain text is no text object";

    local->WriteFileEncrypted("object.bin", "caf\xC3\xA9");
    EXPECT_NE(local->ReadFile("object.bin"), "caf\xC3\xA9");
    EXPECT_EQ(local->ReadFileEncrypted("object.bin"), "caf\xC3\xA9");
    local->WriteFileEncrypted("object.bin", "");
    // An empty text is a value of its own, distinct from the nullopt given for a file that holds
    // no text object.
    EXPECT_EQ(local->ReadFileEncrypted("object.bin"), "");

    EXPECT_TRUE(local->Delete("notes.txt"));
    EXPECT_FALSE(local->FileExists("notes.txt"));
    // Deleting a file that is not there is reported by false, not by an exception.
    EXPECT_FALSE(local->Delete("notes.txt"));
    EXPECT_THROW(local->ReadFileEncrypted("notes.txt"), FileError);
}
